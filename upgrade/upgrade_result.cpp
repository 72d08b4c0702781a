/*
 * Maps an upgrade result code to a short English text for logs and messages. The switch returns
 * string literals, so the result is never NULL and needs no freeing. Every code not listed falls
 * into one generic text.
 */
#include "upgrade/upgrade_result.h"

const char* UpgradeResult_Text(int32_t code) {
    switch (code) {
    case 0:
        return "upgrade done";
    case UPGRADE_E_EVENT:
        return "upgrade: the completion event could not be created";
    case UPGRADE_E_IDENTIFY:
        return "upgrade: the firmware file could not be identified";
    case UPGRADE_E_UNPACK:
        return "upgrade: the firmware package could not be unpacked";
    case UPGRADE_E_FTP_LOGIN:
        return "upgrade: the device's FTP login did not succeed";
    case UPGRADE_E_FILE_OPEN:
        return "upgrade: a local file could not be opened";
    case UPGRADE_E_FILE_WRITE:
        return "upgrade: a local file could not be written";
    case UPGRADE_E_FILE_READ:
        return "upgrade: a local file could not be read";
    case UPGRADE_E_UPLOAD:
        return "upgrade: a file could not be uploaded to the device";
    case UPGRADE_E_ECHO_SOCKET:
        return "upgrade: no ICMP socket for the echo wait";
    case UPGRADE_E_ECHO_IO:
        return "upgrade: an ICMP send or receive error";
    case UPGRADE_E_ECHO_OPTIONS:
        return "upgrade: the ICMP socket options could not be set";
    case UPGRADE_E_ECHO_ANSWERING:
        return "upgrade: the device kept answering echo requests";
    case UPGRADE_E_NOT_BACK:
        return "upgrade: the device did not come back after the restart";
    case UPGRADE_E_FIRMWARE_OPEN:
        return "upgrade: the firmware file could not be opened";
    // 0x80000003 is also UPGRADE_E_BAD_ARGUMENT, so this one case, and its text, covers both a
    // file that is not firmware and a bad library argument.
    case UPGRADE_E_FIRMWARE_UNKNOWN:
        return "upgrade: not a firmware file, or a bad argument";
    // Shares 0x80000005 with UPGRADE_E_VERSION, hence the two readings in one text.
    case UPGRADE_E_FIRMWARE_CHECKSUM:
        return "upgrade: the firmware image is damaged (checksum), or a wrong interface version";
    // Any other value lands here, such as 0x800a0002, which no constant uses, or a passed-through
    // FTP, HTTP or porting-layer code.
    default:
        return "upgrade: failure of a lower layer";
    }
}
