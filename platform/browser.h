/* Opening a web address with the user's web browser: the device's web page from the device list and the
 * maker's address from the About box. */
#ifndef SETROVA_PLATFORM_BROWSER_H
#define SETROVA_PLATFORM_BROWSER_H

#include <stdint.h>

#include "platform/platform_result.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Starts the user's web browser on `url` and returns without waiting for it: `xdg-open URL` found on PATH,
 * or, when xdg-open cannot be started, the first command of $BROWSER (a colon-separated list of commands;
 * each "%s" in a word becomes the address, "%%" a percent sign, and without any "%s" the address is the last
 * argument). The address always reaches the program as one argument of its own: no shell ever reads it.
 * The started program is reaped when it ends, so it never lingers as a zombie.
 * 0 when a program was started; PLATFORM_E_URL_REFUSED, PLATFORM_E_NO_BROWSER, or OS_E_BAD_ARGUMENT for a
 * NULL address. */
int32_t Platform_OpenUrl(const char* url);

#ifdef __cplusplus
}
#endif

#endif
