// Texts of the legacy model families' result codes.
#include "devctl/legacy/legacy_result.h"

#include "base/os_result.h"

// Each code maps to a static text. Codes without a case here, such as LEGACY_MORE_DATA and
// LEGACY_E_VALUE_CUT, fall through to OSResult_Text.
const char* LegacyResult_Text(int32_t code) {
    switch (code) {
    // The status words share their values with HTTP statuses (LEGACY_HTTP_OK is also 200), so a
    // code of 200 always reads as the connection-failure status word.
    case LEGACY_STATUS_CONNECT_FAILED:
        return "legacy device status 200: connection failed";
    case LEGACY_STATUS_AUTH_REFUSED:
        return "legacy device status 201: authentication refused";
    // Status words 202 to 206 carry no known meaning and are texted by number only.
    case LEGACY_STATUS_202:
        return "legacy device status 202";
    case LEGACY_STATUS_203:
        return "legacy device status 203";
    case LEGACY_STATUS_204:
        return "legacy device status 204";
    case LEGACY_STATUS_205:
        return "legacy device status 205";
    case LEGACY_STATUS_206:
        return "legacy device status 206";
    case LEGACY_TRANSPORT_E_AUTH:
        return "legacy transport: authentication refused";
    case LEGACY_TRANSPORT_E_OPEN:
        return "legacy transport: the connection could not be opened";
    case LEGACY_TRANSPORT_E_TIMEOUT:
        return "legacy transport: time-out";
    case LEGACY_TRANSPORT_E_NOT_FOUND:
        return "legacy transport: HTTP 404, the CGI does not exist";
    case LEGACY_TRANSPORT_E_REQUEST:
        return "legacy transport: the request could not be made";
    case LEGACY_TRANSPORT_E_STATUS:
        return "legacy transport: unexpected HTTP status or failed transfer";
    case LEGACY_E_FTP_REFUSED:
        return "the device refused the FTP credentials";
    case LEGACY_E_FTP_TIMEOUT:
        return "the device's FTP server did not answer in time";
    // The same code covers both a failed allocation and a reply too large for its buffer, so the
    // text names both.
    case LEGACY_E_NO_MEMORY:
        return "no memory for the legacy operation, or a reply too large";
    case LEGACY_E_BUSY:
        return "another operation is running on the legacy device";
    case LEGACY_E_NO_FTP_PORT:
        return "no FTP port of the legacy device could be found";
    case LEGACY_E_NOT_OPENED:
        return "the device or its local work file could not be opened";
    case LEGACY_E_UNKNOWN_NAME:
        return "parameter name unknown to a legacy device";
    case LEGACY_E_NAME_ABSENT:
        return "the legacy configuration holds no such parameter";
    // These two codes lie in the device-control library's range, not 0x8006xxxx, but are texted
    // here all the same.
    case LEGACY_E_NAME_NOT_IN_TABLE:
        return "parameter name not in the legacy name table";
    case LEGACY_E_GROUP_OVERFLOW:
        return "the group listing does not fit the buffer";
    // The transport and library codes above are matched by exact value, so any other code of their
    // ranges is named by OSResult_Text.
    default:
        return OSResult_Text(code);
    }
}
