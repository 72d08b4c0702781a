// setrova-cli command: one CGI request to a connected device, with its reply printed.
#include <stdio.h>
#include <string.h>

#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli/device_session.h"

namespace {

constexpr const char* kCommand = "command";
constexpr const char* kUsage =
    "usage: setrova-cli command URL [--post] --host HOST [options]\n"
    "  URL     path and query of a CGI on the device, such as /cgi-bin/admin/getparam.cgi?system_hostname\n"
    "  --post  send the query as the body of a POST to the path\n";
// 256 KiB reply buffer. The reply is printed up to its first zero byte, so at most kReplySize - 1
// bytes of text fit, the count the truncation notice reports.
constexpr uint32_t kReplySize = 256 * 1024;

int UsageError(const std::string& message) {
    fprintf(stderr, "setrova-cli command: %s\n%s%s", message.c_str(), kUsage, kConnectionUsage);
    return 2;
}

} // namespace

int RunCommandCommand(int argc, char** argv) {
    DeviceOptions options;
    std::string url;
    bool post = false;
    // Every argument is first offered to ParseConnectionOption. Anything it does not take must be
    // --help, --post or the single URL. A second argument beginning with '/' is refused as
    // unexpected.
    for (int i = 0; i < argc; ++i) {
        std::string error;
        const int taken = ParseConnectionOption(argc, argv, &i, &options, &error);
        if (taken < 0)
            return UsageError(error);
        if (taken)
            continue;
        if (!strcmp(argv[i], "--help") || !strcmp(argv[i], "-h")) {
            printf("%s%s", kUsage, kConnectionUsage);
            return 0;
        }
        if (!strcmp(argv[i], "--post")) {
            post = true;
        } else if (argv[i][0] == '/' && url.empty()) {
            url = argv[i];
        } else {
            return UsageError(std::string("unexpected argument \"") + argv[i] + "\"");
        }
    }
    if (url.empty())
        return UsageError("a URL beginning with \"/\" is required");
    std::string error;
    // Runs only after all arguments are read, so whatever the connection options still lack is
    // reported as a usage error with status 2.
    if (!CompleteDeviceOptions(&options, &error))
        return UsageError(error);

    CDeviceSession session;
    int32_t result = session.Connect(options);
    if (result)
        return ReportDeviceFailure(kCommand, ("connecting to " + options.host).c_str(), result);
    std::vector<char> reply(kReplySize);
    // size starts as the buffer's full capacity.
    uint32_t size = kReplySize;
    result = ServerManager_SendCommandReadBlock(session.manager(), url.c_str(), post ? 1 : 0, reply.data(),
                                                &size, nullptr);
    // SERVER_MORE_DATA is not a failure: the buffer holds the start of the reply, which is
    // printed, followed by a notice on stderr and exit status 0.
    if (result && result != SERVER_MORE_DATA)
        return ReportDeviceFailure(kCommand, url.c_str(), result);
    fwrite(reply.data(), 1, strlen(reply.data()), stdout);
    if (result == SERVER_MORE_DATA)
        fprintf(stderr, "setrova-cli command: the reply was cut after %u bytes\n", kReplySize - 1);
    return 0;
}
