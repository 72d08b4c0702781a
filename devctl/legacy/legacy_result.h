/* Result codes of the legacy model families: the status words their CGIs answer with, the codes of the
 * legacy HTTP and FTP transport (0x8004020x) and those of the legacy library itself (0x8006xxxx). The
 * device-control library maps most of them onto its own codes; the rest reach its callers unchanged. */
#ifndef SETROVA_LEGACY_RESULT_H
#define SETROVA_LEGACY_RESULT_H

#include <stdint.h>

#define LEGACY_RESULT_RANGE 0x80060000u           /* OS_RESULT_RANGE of the legacy library's codes */
#define LEGACY_TRANSPORT_RESULT_RANGE 0x80040000u /* OS_RESULT_RANGE of the transport's codes */

/* Status words of a legacy device's CGI reply. */
#define LEGACY_STATUS_CONNECT_FAILED 200
#define LEGACY_STATUS_AUTH_REFUSED 201
#define LEGACY_STATUS_202 202
#define LEGACY_STATUS_203 203
#define LEGACY_STATUS_204 204
#define LEGACY_STATUS_205 205
#define LEGACY_STATUS_206 206

/* The HTTP statuses the legacy transport tells apart; every other one is LEGACY_TRANSPORT_E_STATUS. */
#define LEGACY_HTTP_OK 200
#define LEGACY_HTTP_UNAUTHORIZED 401
#define LEGACY_HTTP_NOT_FOUND 404
#define LEGACY_HTTP_PROXY_AUTH_REQUIRED 407

/* The legacy transport. */
#define LEGACY_TRANSPORT_E_AUTH ((int32_t)0x80040201)    /* HTTP 401 or 407 without (accepted) credentials */
#define LEGACY_TRANSPORT_E_OPEN ((int32_t)0x80040203)    /* no transport, or the FTP connection refused */
#define LEGACY_TRANSPORT_E_TIMEOUT ((int32_t)0x80040205) /* time-out */
#define LEGACY_TRANSPORT_E_NOT_FOUND ((int32_t)0x80040206) /* HTTP 404: the CGI does not exist */
#define LEGACY_TRANSPORT_E_REQUEST ((int32_t)0x8004020A)   /* the request could not be made (bad URL) */
#define LEGACY_TRANSPORT_E_STATUS ((int32_t)0x8004020B)    /* any other HTTP status, or a failed transfer */

/* The legacy library. */
#define LEGACY_E_FTP_REFUSED ((int32_t)0x80060301)  /* the device refused the FTP credentials */
#define LEGACY_E_FTP_TIMEOUT ((int32_t)0x80060302)  /* the device's FTP server did not answer in time */
#define LEGACY_E_NO_MEMORY ((int32_t)0x80060303)    /* no memory for the operation, or a reply too large */
#define LEGACY_E_BUSY ((int32_t)0x80060305)         /* another long operation is running on the device */
#define LEGACY_E_NO_FTP_PORT ((int32_t)0x80060307)  /* no FTP port worked and none could be learned */
#define LEGACY_E_NOT_OPENED ((int32_t)0x80060308)   /* the device or its work file could not open */
#define LEGACY_E_UNKNOWN_NAME ((int32_t)0x8006030A) /* no parameter of that name */
#define LEGACY_E_NAME_ABSENT ((int32_t)0x80060315)  /* the configuration holds no value of that name */

/* The legacy adapter's parameter access, reported as the device-control library's own codes. */
#define LEGACY_E_NAME_NOT_IN_TABLE ((int32_t)0x80090005) /* the name is not in the legacy name table */
#define LEGACY_E_GROUP_OVERFLOW ((int32_t)0x80090016)    /* a group listing does not fit the buffer */

/* The legacy adapter's reads, with the parameter layer's codes for the same outcomes, so that the public
 * layer maps both families alike. */
#define LEGACY_MORE_DATA ((int32_t)0x80020)          /* a command's reply filled the buffer; not a failure */
#define LEGACY_E_VALUE_CUT ((int32_t)0x80080013)     /* a value was cut to fit the caller's buffer */

#ifdef __cplusplus
extern "C" {
#endif

/* Short English text for a code of this header, for traces and the CLI; other codes are named by
 * OSResult_Text. Never NULL. */
const char* LegacyResult_Text(int32_t code);

#ifdef __cplusplus
}
#endif

#endif
