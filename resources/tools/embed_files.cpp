// Build step: turns files into one C++ source of byte arrays, each with the name it is registered under in
// the memory file system.
//   setrova_embed_files <output.cpp> <memory name>=<file>...
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

// One input: the name it is registered under and the file's whole content.
struct Entry {
    std::string name;
    std::vector<unsigned char> bytes;
};

// Names are written into a string literal as they are, so only plain printable characters are taken.
bool IsPlainName(const std::string& name) {
    if (name.empty())
        return false;
    for (unsigned char c : name)
        if (c < 0x20 || c > 0x7E || c == '"' || c == '\\' || c == '?')
            return false;
    return true;
}

bool ReadEntry(const std::string& argument, Entry* entry, std::string* error) {
    // Splits at the first '=', so a name never holds '=' while the path may.
    const std::size_t equals = argument.find('=');
    if (equals == std::string::npos) {
        *error = "expected <memory name>=<file>: " + argument;
        return false;
    }
    entry->name = argument.substr(0, equals);
    if (!IsPlainName(entry->name)) {
        *error = "a memory name must be plain printable text: " + entry->name;
        return false;
    }
    const std::string path = argument.substr(equals + 1);
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        *error = "cannot read " + path;
        return false;
    }
    // Binary mode keeps the bytes exact; an empty file gives an empty entry.
    entry->bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

// Each entry becomes an array kFile<i> of decimal bytes, 24 to a line, and one row of the kFiles
// table pairing its name, its array and its size. The generated EmbeddedFiles() returns that table
// and its count.
std::string Source(const std::vector<Entry>& entries) {
    std::ostringstream out;
    out << "// Made by setrova_embed_files at build time.\n"
           "#include \"resources/embedded_file_table.h\"\n\n"
           "namespace {\n\n";
    for (std::size_t i = 0; i < entries.size(); ++i) {
        out << "const unsigned char kFile" << i << "[] = {";
        const std::vector<unsigned char>& bytes = entries[i].bytes;
        // A new indented line starts whenever b is a multiple of 24.
        for (std::size_t b = 0; b < bytes.size(); ++b)
            out << (b % 24 ? "" : "\n   ") << ' ' << static_cast<unsigned>(bytes[b]) << ',';
        // An empty file still needs one element; its size below stays 0.
        out << (bytes.empty() ? " 0" : "") << "\n};\n\n";
    }
    out << "const EmbeddedFile kFiles[] = {\n";
    for (std::size_t i = 0; i < entries.size(); ++i)
        out << "    {\"" << entries[i].name << "\", kFile" << i << ", " << entries[i].bytes.size() << "},\n";
    out << "};\n\n"
           "}  // namespace\n\n"
           "EmbeddedFileList EmbeddedFiles() {\n"
           "    return {kFiles, sizeof kFiles / sizeof kFiles[0]};\n"
           "}\n";
    return out.str();
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <output.cpp> <memory name>=<file>...\n", argv[0]);
        return 2;
    }
    // Sized up front so that each argument fills the entry at its own index.
    std::vector<Entry> entries(argc - 2);
    for (int i = 2; i < argc; ++i) {
        std::string error;
        if (!ReadEntry(argv[i], &entries[i - 2], &error)) {
            std::fprintf(stderr, "%s: %s\n", argv[0], error.c_str());
            return 1;
        }
    }
    // The output is opened only after every input has been read, so a bad argument leaves an older
    // output untouched.
    std::ofstream out(argv[1], std::ios::trunc);
    out << Source(entries);
    // Checked after writing, so it catches a failed open and a failed write alike.
    if (!out) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[1]);
        return 1;
    }
    return 0;
}
