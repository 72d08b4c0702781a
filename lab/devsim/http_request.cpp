/*
 * Builds an HttpRequest from bytes that arrive in pieces. Feed appends each piece to a buffer,
 * finds where the header ends, parses the request line and headers once through ParseHead, and
 * then waits until Content-Length body bytes are buffered before reporting the request complete.
 * Once the state is complete or bad it sticks, and later bytes are ignored.
 */
#include "lab/devsim/http_request.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <sstream>

namespace devsim {
namespace {

constexpr size_t kHeaderLimit = 20000;
constexpr size_t kBodyLimit = 65536;

std::string Trim(const std::string& text) {
    // Strips CR along with blanks, so CR LF lines and bare LF lines parse alike; a line of only
    // blanks gives "".
    size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return "";
    size_t last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

} // namespace

std::string HttpRequest::Header(const std::string& name) const {
    auto found = headers.find(name);
    return found == headers.end() ? "" : found->second;
}

bool HttpRequestReader::ParseHead(size_t headEnd) {
    std::istringstream lines(buffer_.substr(0, headEnd));
    std::string line;
    std::getline(lines, line);
    std::istringstream words(Trim(line));
    std::string version, extra;
    // The request line needs exactly three words, with a version beginning "HTTP/1."; a fourth
    // word makes the request bad.
    if (!(words >> request_.method >> request_.target >> version) || (words >> extra) ||
        version.compare(0, 7, "HTTP/1.") != 0 || request_.target.empty())
        return false;
    size_t question = request_.target.find('?');
    request_.path = request_.target.substr(0, question);
    if (question != std::string::npos)
        request_.query = request_.target.substr(question + 1);
    while (std::getline(lines, line)) {
        line = Trim(line);
        // The blank line that ends the header, and any other blank line, is skipped.
        if (line.empty())
            continue;
        size_t colon = line.find(':');
        if (colon == std::string::npos || colon == 0)
            return false;
        // Names are lower-cased so that Header lookups ignore case; a header given twice keeps its
        // last value.
        request_.headers[Lower(Trim(line.substr(0, colon)))] = Trim(line.substr(colon + 1));
    }
    const std::string length = request_.Header("content-length");
    if (!length.empty()) {
        // Digits only and at most six of them, so no sign or blank gets through and strtoul cannot
        // overflow before the body limit check.
        if (length.size() > 6 || length.find_first_not_of("0123456789") != std::string::npos)
            return false;
        contentLength_ = std::strtoul(length.c_str(), nullptr, 10);
        if (contentLength_ > kBodyLimit)
            return false;
    }
    return true;
}

HttpRequestReader::State HttpRequestReader::Feed(const char* data, size_t size) {
    // After a complete or bad request the state is final and new bytes are not even buffered.
    if (state_ != State::kIncomplete)
        return state_;
    buffer_.append(data, size);
    // bodyStart_ stays 0 until the header is parsed, and a parsed header always ends at offset 2
    // or later, so the header is parsed only once.
    if (bodyStart_ == 0) {
        size_t crlf = buffer_.find("\r\n\r\n");
        size_t lf = buffer_.find("\n\n");
        // Whichever terminator comes first wins: for "GET / HTTP/1.0\n\n" the LF pair is found at
        // 14, so headEnd is 16.
        size_t headEnd = std::min(crlf == std::string::npos ? std::string::npos : crlf + 4,
                                  lf == std::string::npos ? std::string::npos : lf + 2);
        if (headEnd == std::string::npos) {
            // With no terminator yet, 20000 buffered bytes already make the request bad.
            if (buffer_.size() >= kHeaderLimit)
                state_ = State::kBad;
            return state_;
        }
        if (headEnd >= kHeaderLimit || !ParseHead(headEnd))
            return state_ = State::kBad;
        bodyStart_ = headEnd;
    }
    // Without a Content-Length, contentLength_ is 0 and the request completes as soon as the
    // header does.
    if (buffer_.size() - bodyStart_ < contentLength_)
        return state_;
    // Bytes past the body are dropped with the buffer.
    request_.body = buffer_.substr(bodyStart_, contentLength_);
    buffer_.clear();
    return state_ = State::kComplete;
}

} // namespace devsim
