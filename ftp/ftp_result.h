/* Result codes of the FTP client. Besides these, an operation ends with the porting layer's codes of
 * base/os_result.h (time-out, peer closed, connect failed, ...), which share the 0x8007xxxx range. With
 * FTP_E_GREETING, FTP_E_LOGIN, FTP_E_COMMAND and FTP_E_TRANSFER the completion also carries the server's reply
 * code. */
#ifndef SETROVA_FTP_RESULT_H
#define SETROVA_FTP_RESULT_H

#include <stdint.h>

#define FTP_E_BAD_ARGUMENT ((int32_t)0x800700d1) /* unknown command code, missing path, CR/LF/NUL in a text */
#define FTP_E_GREETING ((int32_t)0x800700d2)     /* the server's greeting was a 4xx reply */
#define FTP_E_LOGIN ((int32_t)0x800700d3)        /* the login was refused (4xx or 5xx) */
#define FTP_E_COMMAND ((int32_t)0x800700d4)      /* a simple command was not answered with 2xx */
#define FTP_E_TRANSFER ((int32_t)0x800700d5)     /* a transfer command or its final reply was not 1xx/2xx */
#define FTP_E_LOCAL_FILE ((int32_t)0x800700d6)   /* the local file could not be opened, read or written */
#define FTP_E_LIMIT ((int32_t)0x800700d7)        /* a reply line, listing or folder tree beyond the limits */
#define FTP_E_PASSIVE_REPLY ((int32_t)0x800700d8) /* the PASV reply could not be read */

#ifdef __cplusplus
extern "C" {
#endif

/* Short English text for a code of this header, for traces and the CLI; other codes are named by
 * OSResult_Text. Never NULL. */
const char* FtpResult_Text(int32_t code);

#ifdef __cplusplus
}
#endif

#endif
