/* Result codes of the firmware upgrade of one device. Besides these, a run ends with the codes of the FTP
 * client (ftp/ftp_result.h), of the device HTTP client (devctl/http/device_http_result.h) and of the porting
 * layer (base/os_result.h), passed through unchanged.
 *
 * The privileged helper's results (netadmin/netadmin_result.h) use the same 0x800A00xx numbers, so a bare
 * number does not say whose it is: UpgradeResult_Text names only what the upgrade returns and is used for
 * codes that came from the upgrade; it never guesses at a helper's code. */
#ifndef SETROVA_UPGRADE_RESULT_H
#define SETROVA_UPGRADE_RESULT_H

#include <stdint.h>

#define UPGRADE_RESULT_RANGE 0x800a0000u /* the upper half of the codes below (OS_RESULT_RANGE) */
#define UPGRADE_E_EVENT ((int32_t)0x800a0000)          /* the completion event could not be created */
#define UPGRADE_E_IDENTIFY ((int32_t)0x800a0001)       /* the firmware file could not be identified */
#define UPGRADE_E_UNPACK ((int32_t)0x800a0003)         /* the package could not be unpacked */
#define UPGRADE_E_FTP_LOGIN ((int32_t)0x800a0006)      /* the FTP login did not succeed */
#define UPGRADE_E_FILE_OPEN ((int32_t)0x800a000a)      /* a local file could not be opened */
#define UPGRADE_E_FILE_WRITE ((int32_t)0x800a000b)     /* a local file could not be written */
#define UPGRADE_E_FILE_READ ((int32_t)0x800a000c)      /* a local file could not be read */
#define UPGRADE_E_UPLOAD ((int32_t)0x800a000d)         /* an upload failed, or the way back to the FTP root */
#define UPGRADE_E_ECHO_SOCKET ((int32_t)0x800a0010)    /* no ICMP socket */
#define UPGRADE_E_ECHO_IO ((int32_t)0x800a0011)        /* an ICMP send or receive error */
#define UPGRADE_E_ECHO_OPTIONS ((int32_t)0x800a0012)   /* the ICMP socket options could not be set */
#define UPGRADE_E_ECHO_ANSWERING ((int32_t)0x800a0013) /* the device kept answering for the whole wait */
#define UPGRADE_E_NOT_BACK ((int32_t)0x800a0014)       /* the device did not come back after the restart */

/* Firmware identification's own results (the porting layer's generic numbers). */
#define UPGRADE_E_FIRMWARE_OPEN ((int32_t)0x80000002)     /* the file could not be opened or read */
#define UPGRADE_E_FIRMWARE_UNKNOWN ((int32_t)0x80000003)  /* neither a package nor a raw image */
#define UPGRADE_E_FIRMWARE_CHECKSUM ((int32_t)0x80000005) /* a raw image whose bytes do not add up */

/* Library set-up. */
#define UPGRADE_E_BAD_ARGUMENT ((int32_t)0x80000003) /* missing callback, transport or argument */
#define UPGRADE_E_VERSION ((int32_t)0x80000005)      /* an interface version other than UPGRADE_LIB_VERSION */

#ifdef __cplusplus
extern "C" {
#endif

/* Short English text of an upgrade result (UPGRADE_E_*); codes of the layers below are named by their own
 * text functions. Never NULL. */
const char* UpgradeResult_Text(int32_t code);

#ifdef __cplusplus
}
#endif

#endif
