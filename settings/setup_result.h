/* Result codes of the setup wizard's own decisions (0x80005xxx). */
#ifndef SETROVA_SETTINGS_SETUP_RESULT_H
#define SETROVA_SETTINGS_SETUP_RESULT_H

#include <stdint.h>

/* The user cancelled a question of the access-point choice (hidden SSID, channel, key), or the chosen
 * access point cannot be used (WPA2 on a device without it): no access point is chosen. */
#define SETUP_E_CANCELLED ((int32_t)0x80005001)

#endif
