// The state store: name = value lines in one file per store, rewritten whole and renamed into place.
#include "platform/state_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "base/os_result.h"
#include "base/runtime_paths.h"

namespace {

using Records = std::map<std::string, std::string>;

bool IsPlainWord(const std::string& word) {
    if (word.empty() || word[0] == '.')
        return false;
    for (char c : word) {
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '.'))
            return false;
    }
    return true;
}

// The store's file, its folder created (mode 0700) when it has one; empty for a bad name or an unusable
// state directory (*badName tells which).
std::string StorePath(const char* store, bool* badName) {
    *badName = true;
    const std::string name(store);
    const size_t slash = name.find('/');
    const std::string folder = slash == std::string::npos ? std::string() : name.substr(0, slash);
    const std::string file = slash == std::string::npos ? name : name.substr(slash + 1);
    if (!IsPlainWord(file) || (slash != std::string::npos && !IsPlainWord(folder)))
        return std::string();
    *badName = false;
    std::string path = platform::StateDirectory();
    if (path.empty())
        return path;
    if (!folder.empty()) {
        path += "/" + folder;
        if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
            return std::string();
    }
    return path + "/" + file;
}

// Names and values may hold any byte but NUL; the few that would break a line are kept as %XX.
std::string Escape(const std::string& text) {
    std::string out;
    for (unsigned char c : text) {
        if (c == '%' || c == '=' || c == '\n' || c == '\r') {
            char code[4];
            std::snprintf(code, sizeof code, "%%%02X", c);
            out += code;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

std::string Unescape(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
            out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// A missing file is an empty store. False when the file exists but cannot be read.
bool Load(const std::string& path, Records* records) {
    std::ifstream in(path);
    if (!in)
        return errno == ENOENT;
    std::string line;
    while (std::getline(in, line)) {
        const size_t equals = line.find('=');
        if (equals != std::string::npos)
            (*records)[Unescape(line.substr(0, equals))] = Unescape(line.substr(equals + 1));
    }
    return !in.bad();
}

// Writes a temporary file beside the store, flushes it to the disk and renames it over the store.
bool Save(const std::string& path, const Records& records) {
    std::ostringstream text;
    for (const auto& record : records)
        text << Escape(record.first) << '=' << Escape(record.second) << '\n';
    const std::string content = text.str();
    const std::string temporary = path + ".tmp" + std::to_string(getpid());
    const int file = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (file < 0)
        return false;
    const bool written =
        write(file, content.data(), content.size()) == static_cast<ssize_t>(content.size()) &&
        fsync(file) == 0;
    if (close(file) != 0 || !written || rename(temporary.c_str(), path.c_str()) != 0) {
        unlink(temporary.c_str());
        return false;
    }
    return true;
}

// Finds the store's file and reads its records; 0 or a code.
int32_t OpenStore(const char* store, const char* name, std::string* path, Records* records) {
    if (store == nullptr || name == nullptr)
        return OS_E_BAD_ARGUMENT;
    bool badName = false;
    *path = StorePath(store, &badName);
    if (path->empty())
        return badName ? OS_E_BAD_ARGUMENT : PLATFORM_E_STATE_STORE;
    return Load(*path, records) ? OS_OK : PLATFORM_E_STATE_STORE;
}

} // namespace

int32_t Platform_StateRead(const char* store, const char* name, char* value, uint32_t size) {
    if (value == nullptr || size == 0)
        return OS_E_BAD_ARGUMENT;
    value[0] = '\0';
    std::string path;
    Records records;
    const int32_t result = OpenStore(store, name, &path, &records);
    if (result != OS_OK)
        return result;
    const auto found = records.find(name);
    if (found == records.end())
        return PLATFORM_E_NOT_FOUND;
    if (found->second.size() >= size)
        return OS_E_BAD_ARGUMENT;
    std::memcpy(value, found->second.c_str(), found->second.size() + 1);
    return OS_OK;
}

int32_t Platform_StateWrite(const char* store, const char* name, const char* value) {
    if (value == nullptr)
        return OS_E_BAD_ARGUMENT;
    std::string path;
    Records records;
    const int32_t result = OpenStore(store, name, &path, &records);
    if (result != OS_OK)
        return result;
    records[name] = value;
    return Save(path, records) ? OS_OK : PLATFORM_E_STATE_STORE;
}

int32_t Platform_StateDelete(const char* store, const char* name) {
    std::string path;
    Records records;
    const int32_t result = OpenStore(store, name, &path, &records);
    if (result != OS_OK)
        return result;
    if (records.erase(name) == 0)
        return PLATFORM_E_NOT_FOUND;
    return Save(path, records) ? OS_OK : PLATFORM_E_STATE_STORE;
}
