/*
 * Extracts the data port from a PASV reply: six numbers after the last "(", each 0 to 255,
 * comma-separated and closed by ")"; the first four are checked but dropped.
 */
#include "ftp/ftp_passive.h"

#include <string.h>

#include "base/os_result.h"
#include "ftp/ftp_result.h"

int32_t FtpPassive_Port(const char* line, uint16_t* outPort) {
    *outPort = 0;
    const char* open = strrchr(line, '(');
    if (open == nullptr)
        return FTP_E_PASSIVE_REPLY;
    const char* p = open + 1;
    uint32_t numbers[6];
    for (int i = 0; i < 6; ++i) {
        uint32_t value = 0;
        int digits = 0;
        for (; *p >= '0' && *p <= '9'; ++p) {
            // Three digits are enough for 255; more could only overflow.
            if (++digits > 3)
                return FTP_E_PASSIVE_REPLY;
            value = value * 10 + static_cast<uint32_t>(*p - '0');
        }
        if (digits == 0 || value > 255)
            return FTP_E_PASSIVE_REPLY;
        numbers[i] = value;
        const char separator = i < 5 ? ',' : ')';
        // The sixth number must end at ")": "(1,2,3,4,4,1)" gives port 4 * 256 + 1 = 1025, while
        // "(1,2,3,4,4,1,9)" fails.
        if (*p++ != separator)
            return FTP_E_PASSIVE_REPLY;
    }
    *outPort = static_cast<uint16_t>(numbers[4] * 256 + numbers[5]);
    return OS_OK;
}
