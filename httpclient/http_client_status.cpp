// The status table: the HTTP statuses the client recognises, numbered from 1 in this order. A status
// answer is reported as HTTPCLIENT_STATUS_BASE plus its number.
#include "httpclient/http_client_context.h"

namespace {

const int kStatusTable[] = {
    100, 101,                                                                                 // 1-2
    200, 201, 202, 203, 204, 205, 206,                                                        // 3-9
    300, 301, 302, 303, 304, 305, 307,                                                        // 10-16
    400, 401, 402, 403, 404, 405, 406, 407, 408, 409, 410, 411, 412, 413, 414, 415, 416, 417, // 17-34
    500, 501, 502, 503, 504, 505, 510,                                                        // 35-41
};
const int kStatusCount = sizeof kStatusTable / sizeof kStatusTable[0];

} // namespace

int HTTPClient_StatusIndex(const char digits[3]) {
    for (int i = 0; i < 3; ++i)
        if (digits[i] < '0' || digits[i] > '9')
            return 0;
    const int status = (digits[0] - '0') * 100 + (digits[1] - '0') * 10 + (digits[2] - '0');
    for (int i = 0; i < kStatusCount; ++i)
        if (kStatusTable[i] == status)
            return i + 1;
    return 0;
}

int HTTPClient_StatusOfIndex(int index) {
    return index >= 1 && index <= kStatusCount ? kStatusTable[index - 1] : 0;
}
