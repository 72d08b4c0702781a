// The text rules of the SSDP answer: the LOCATION header, a URL's port and path, and header values.
#include <cstdio>
#include <cstring>

#include "upnp/upnp_xml_parser.h"
#include "devctl/porting/os_trace.h"

namespace {

constexpr char kHttpScheme[] = "http://";
constexpr uint16_t kDefaultHttpPort = 80;
constexpr unsigned kMaxPortDigits = 5;
constexpr unsigned long kMaxPort = 65535;

// URLs and header values end at a line break as well as at the NUL.
bool EndsLine(char c) {
    return c == '\0' || c == '\r' || c == '\n';
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Copies the path that starts at `text` (up to CR, LF or the end) into path. False when it is empty or longer
// than UPNP_PATH_MAX.
bool TakePath(const char* text, char* path) {
    // The length is counted before anything is copied, so a path of UPNP_PATH_MAX + 1 characters
    // fails without touching the buffer.
    size_t length = 0;
    while (!EndsLine(text[length])) {
        if (++length > UPNP_PATH_MAX)
            return false;
    }
    if (length == 0)
        return false;
    std::memcpy(path, text, length);
    path[length] = '\0';
    return true;
}

int32_t PathFailed() {
    OSTrace("[UPnPXmlParser_RetrievePortPath] Retrieve path from URL failed\r\n");
    return UPNP_E_PARSE;
}

} // namespace

extern "C" int32_t UPnPXmlParser_RetrievePortPath(const char* text, char* path, uint16_t* port) {
    if (!text || !port)
        return UPNP_E_ARGUMENT;
    const char* rest = text;
    if (std::strncmp(text, kHttpScheme, sizeof kHttpScheme - 1) == 0) {
        const char* cursor = text + sizeof kHttpScheme - 1;
        // The host is skipped, not kept, up to a port colon, the path slash or the line end.
        while (!EndsLine(*cursor) && *cursor != ':' && *cursor != '/')
            ++cursor;
        if (*cursor == ':') {
            ++cursor;
            unsigned digits = 0;
            unsigned long value = 0;
            while (IsDigit(cursor[digits]) && digits <= kMaxPortDigits) {
                value = value * 10 + static_cast<unsigned long>(cursor[digits] - '0');
                ++digits;
            }
            // A sixth digit or a number beyond the port range would wrap into another port: refuse it.
            if (digits == 0 || digits > kMaxPortDigits || value > kMaxPort) {
                OSTrace("[UPnPXmlParser_RetrievePortPath] Retrieve port from URL failed\r\n");
                return UPNP_E_PARSE;
            }
            *port = static_cast<uint16_t>(value);
            rest = cursor + digits;
        } else {
            *port = kDefaultHttpPort;
            rest = cursor;
        }
    }
    // With a null path only the port is taken.
    if (path && !TakePath(rest, path))
        return PathFailed();
    return UPNP_OK;
}

extern "C" int32_t UPnPXmlParser_Discovery(const char* answer, UPnPUrlPlace* location) {
    static constexpr char kMixedCase[] = "Location:";
    static constexpr char kUpperCase[] = "LOCATION:";
    if (!answer || !location)
        return UPNP_E_ARGUMENT;
    const char* header = std::strstr(answer, kMixedCase);
    if (!header)
        header = std::strstr(answer, kUpperCase);
    if (!header) {
        OSTrace("[UPnPXmlParser_Discovery] Retrieve Device description URL failed\r\n");
        return UPNP_E_PARSE;
    }
    // Both spellings have the same length, so this offset fits either.
    const char* url = header + sizeof kMixedCase - 1;
    if (*url == ' ')
        ++url;
    return UPnPXmlParser_RetrievePortPath(url, location->path, &location->port);
}

extern "C" int32_t UPnPXmlParser_HTTPRetriever(const char* text, const char* word, uint32_t minLength,
                                               uint32_t maxLength, char* value) {
    if (!text || !word || !value)
        return UPNP_E_ARGUMENT;
    // Only the first occurrence counts, even when it lies inside a longer word.
    const char* found = std::strstr(text, word);
    if (!found)
        return UPNP_E_PARSE;
    const char* start = found + std::strlen(word);
    if (*start == ' ')
        ++start;
    uint32_t length = 0;
    // A comma ends the value as well as a line break.
    while (!EndsLine(start[length]) && start[length] != ',') {
        // The limit is checked while counting, before any copy, so value needs maxLength + 1
        // bytes.
        if (++length > maxLength)
            return UPNP_E_PARSE;
    }
    if (length < minLength)
        return UPNP_E_PARSE;
    std::memcpy(value, start, length);
    value[length] = '\0';
    return UPNP_OK;
}
