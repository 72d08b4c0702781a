/* The requests that set a legacy device's system settings (host name, date, time, root password).
 *
 * A model whose third character is a digit of 4 or higher, and the one legacy model of the product data
 * (brand::kLegacySetparamSystemModel), take them all in one "/cgi-bin/admin/setparam.cgi" request
 * (System_hostname, System_date, System_time, Security_userpass_0). Family 3 takes host name, date and time
 * in "/setup/system.cgi" (host, method=menu then date, time) and the root password in
 * "/setup/security.cgi?rootpass=..."; the other families the same in "/cgi-bin/system.cgi" (host, date,
 * time) and "/cgi-bin/security.cgi". Several settings of one request are joined with "&".
 *
 * Every value is percent-escaped (devctl/adapter/param_escape.h), so no value can add parameters to the
 * request or change its path. */
#ifndef SETROVA_LEGACY_SYSTEM_CGI_H
#define SETROVA_LEGACY_SYSTEM_CGI_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The settings to change; NULL leaves one as it is. */
typedef struct LegacySystemSettings {
    const char* hostName;
    const char* date;
    const char* time;
    const char* rootPassword;
} LegacySystemSettings;

/* Whether the model takes the newer parameter-CGI form ("/cgi-bin/admin/setparam.cgi"): a third
 * character of 4 to 9, or the one listed legacy model. The legacy firmware upgrade restarts by the same
 * rule. */
int LegacySystemCgi_TakesSetparamForm(const char* modelName);

/* Writes the system request into systemUrl and the root-password request into passwordUrl; either is ""
 * when it has nothing to send (the parameter-CGI form sends everything as the system request).
 * OS_E_BAD_ARGUMENT for a missing argument or a request that does not fit its buffer. */
int32_t LegacySystemCgi_Compose(int32_t family, const char* modelName, const LegacySystemSettings* settings,
                                char* systemUrl, size_t systemSize, char* passwordUrl, size_t passwordSize);

#ifdef __cplusplus
}
#endif

#endif
