// setrova-cli: the headless front end. Dispatches to one subcommand.
#include <cstdio>
#include <cstring>

#include "cli/commands.h"
#include "devctl/porting/os_trace.h"

namespace {

struct Subcommand {
    const char* name;
    int (*run)(int argc, char** argv);
    const char* usage;
};

const Subcommand kSubcommands[] = {
    {"discover", RunDiscoverCommand, "discover [--seconds S] [--mac MAC12] [--all] [--json]"},
    {"netenv", RunNetenvCommand, "netenv [--json]"},
    {"params", RunParamsCommand,
     "params get NAME... | set NAME=VALUE... | dump  --host HOST [--port P] [--user U] "
     "[--password P] [--timeout MS]"},
    {"command", RunCommandCommand,
     "command URL [--post]  --host HOST [--port P] [--user U] [--password P] [--timeout MS]"},
};

int PrintUsage(FILE* out) {
    std::fprintf(out, "usage:\n");
    for (const Subcommand& sub : kSubcommands)
        std::fprintf(out, "  setrova-cli %s\n", sub.usage);
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    // The standard output carries the tables and the JSON that scripts read; the libraries' trace lines go
    // beside them on standard error.
    OSTrace_SetStream(stderr);
    if (argc < 2)
        return PrintUsage(stderr);
    if (!std::strcmp(argv[1], "--help") || !std::strcmp(argv[1], "-h")) {
        PrintUsage(stdout);
        return 0;
    }
    for (const Subcommand& sub : kSubcommands) {
        if (!std::strcmp(argv[1], sub.name))
            return sub.run(argc - 2, argv + 2);
    }
    std::fprintf(stderr, "setrova-cli: unknown command \"%s\"\n", argv[1]);
    return PrintUsage(stderr);
}
