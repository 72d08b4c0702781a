/* Result codes of the server keeper (0x8000600x and 0x8000601x) besides the device-control library's own
 * codes, which it passes on unchanged. */
#ifndef SETROVA_KEEPER_SERVER_KEEPER_RESULT_H
#define SETROVA_KEEPER_SERVER_KEEPER_RESULT_H

#include <stdint.h>

/* Connect: the user cancelled the password prompt, or gave up after three wrong passwords. */
#define SERVER_KEEPER_E_LOGIN_CANCELLED ((int32_t)0x80006003)
/* Load: "network_resetip" holds no boolean word of any known spelling. */
#define SERVER_KEEPER_E_NOT_BOOLEAN ((int32_t)0x80006008)
/* Load: the model name allows no decision whether the device has wireless. */
#define SERVER_KEEPER_E_NO_WIRELESS_DECISION ((int32_t)0x80006009)
/* Site survey: the device has no wireless LAN; nothing was sent. */
#define SERVER_KEEPER_E_NO_WIRELESS ((int32_t)0x8000600A)

/* The PPPoE account test ended with the device's test status "01" to "04". */
#define SERVER_KEEPER_E_PPPOE_TEST_01 ((int32_t)0x8000600C)
#define SERVER_KEEPER_E_PPPOE_TEST_02 ((int32_t)0x8000600D)
#define SERVER_KEEPER_E_PPPOE_TEST_03 ((int32_t)0x8000600E)
#define SERVER_KEEPER_E_PPPOE_TEST_04 ((int32_t)0x8000600F)

/* DDNS update status "01", "02", "03" (still in progress after the extra requests), any other, and a
 * device without the status CGI. */
#define SERVER_KEEPER_E_DDNS_STATUS_01 ((int32_t)0x80006010)
#define SERVER_KEEPER_E_DDNS_STATUS_02 ((int32_t)0x80006011)
#define SERVER_KEEPER_E_DDNS_IN_PROGRESS ((int32_t)0x80006012)
#define SERVER_KEEPER_E_DDNS_STATUS_OTHER ((int32_t)0x80006013)
#define SERVER_KEEPER_E_DDNS_NO_STATUS ((int32_t)0x80006014)

/* UPnP port-forwarding status, the same five cases. */
#define SERVER_KEEPER_E_UPNP_STATUS_01 ((int32_t)0x80006015)
#define SERVER_KEEPER_E_UPNP_STATUS_02 ((int32_t)0x80006016)
#define SERVER_KEEPER_E_UPNP_IN_PROGRESS ((int32_t)0x80006017)
#define SERVER_KEEPER_E_UPNP_STATUS_OTHER ((int32_t)0x80006018)
#define SERVER_KEEPER_E_UPNP_NO_STATUS ((int32_t)0x80006019)

/* The reboot wait could not search for the device: no discovery module could be created or started on
 * any of the ports it tried. */
#define SERVER_KEEPER_E_SEARCH_FAILED ((int32_t)0x80006021)
/* Apply: the device's region size ("capability_videoin_resolution") is no WIDTHxHEIGHT of digits, so the
 * mobile stream was not switched on. */
#define SERVER_KEEPER_E_BAD_REGION_SIZE ((int32_t)0x80006022)

/* The keeper's codes lie in 0x80006000 to 0x800060FF, inside the generic range. */
#define SERVER_KEEPER_RESULT_IS_OWN(code) (((uint32_t)(code)&0xFFFFFF00u) == 0x80006000u)

#ifdef __cplusplus
extern "C" {
#endif

/* Short English text for a keeper code, for traces and the CLI; any other code goes to the device-control
 * library's text function. Never NULL. */
const char* ServerKeeperResult_Text(int32_t code);

#ifdef __cplusplus
}
#endif

#endif
