// One HTTP/1.x request as a simulated device reads it from its connection, a piece at a time.
#ifndef SETROVA_LAB_DEVSIM_HTTP_REQUEST_H
#define SETROVA_LAB_DEVSIM_HTTP_REQUEST_H

#include <cstddef>
#include <map>
#include <string>

namespace devsim {

struct HttpRequest {
    std::string method;
    std::string target;                         // as in the request line: path and query
    std::string path;                           // up to the first "?"
    std::string query;                          // after the first "?" ("" when there is none)
    std::map<std::string, std::string> headers; // lower-case names; values without surrounding blanks
    std::string body;                           // Content-Length bytes

    // The header's value, "" when absent. `name` is lower-case.
    std::string Header(const std::string& name) const;
};

class HttpRequestReader {
  public:
    enum class State { kIncomplete, kComplete, kBad };

    // Takes the next bytes of the connection. The header ends at CR LF CR LF or LF LF; a body follows
    // when Content-Length says so. A header of 20000 bytes or more, a body over 65536 bytes or a broken
    // request line is kBad. Bytes after a complete request are ignored.
    State Feed(const char* data, size_t size);
    const HttpRequest& request() const { return request_; }

  private:
    bool ParseHead(size_t headEnd);

    std::string buffer_;
    State state_ = State::kIncomplete;
    size_t bodyStart_ = 0; // 0 until the header is complete
    size_t contentLength_ = 0;
    HttpRequest request_;
};

} // namespace devsim

#endif
