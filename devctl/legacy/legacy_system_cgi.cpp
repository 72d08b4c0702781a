/*
 * Builds the URLs that set a legacy device's host name, date, time and root password. FormOf picks
 * one of three fixed request forms from the model name and family. Add escapes each given value
 * into a name=value parameter of either the system list or the password list. Put joins each list
 * behind its CGI path into a caller buffer. LegacySystemCgi_Compose runs these steps in order and
 * leaves both buffers empty when any step fails.
 */
#include "devctl/legacy/legacy_system_cgi.h"

#include <strings.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/os_result.h"
#include "brand/brand.h"
#include "devctl/adapter/param_escape.h"

namespace {

constexpr size_t kModelLength = 6;
constexpr size_t kModelDigit = 2; // the third character of the model name
constexpr int32_t kFamilyThree = 3;

// The CGIs and parameter names of one form of the requests.
struct SystemForm {
    const char* systemPath;
    const char* hostName;
    const char* dateLead; // sent in front of the date, or NULL
    const char* date;
    const char* time;
    const char* passwordPath; // NULL: the password goes with the system request
    const char* password;
};

const SystemForm kSetparamForm = {
    "/cgi-bin/admin/setparam.cgi", "System_hostname", nullptr, "System_date", "System_time", nullptr,
    "Security_userpass_0"};
const SystemForm kFamilyThreeForm = {"/setup/system.cgi",   "host",    "method=menu", "date", "time",
                                     "/setup/security.cgi", "rootpass"};
const SystemForm kOlderForm = {"/cgi-bin/system.cgi",   "host",    nullptr, "date", "time",
                               "/cgi-bin/security.cgi", "rootpass"};

// The model test comes first, so a family-3 device whose model qualifies still gets the
// parameter-CGI form.
const SystemForm& FormOf(int32_t family, const char* modelName) {
    if (LegacySystemCgi_TakesSetparamForm(modelName))
        return kSetparamForm;
    return family == kFamilyThree ? kFamilyThreeForm : kOlderForm;
}

// Adds name=escaped value to the parameters when the value is given.
bool Add(std::vector<std::string>* parameters, const char* name, const char* value) {
    // A NULL setting adds no parameter and counts as success, so that setting is left unchanged on
    // the device.
    if (!value)
        return true;
    // Each input character can grow to three ("%XX"), plus one for the NUL. A value the escaper
    // rejects fails the whole request rather than being cut short.
    char escaped[PARAM_ESCAPE_INPUT_MAX * 3 + 1];
    if (ParamEscape_Value(value, escaped, sizeof escaped, nullptr) != OS_OK)
        return false;
    parameters->push_back(std::string(name) + "=" + escaped);
    return true;
}

// path?a&b&c into out, or "" when there are no parameters.
bool Put(const char* path, const std::vector<std::string>& parameters, char* out, size_t size) {
    std::string url;
    for (const std::string& parameter : parameters)
        url += (url.empty() ? std::string(path) + "?" : std::string("&")) + parameter;
    // ">=" keeps room for the NUL. Too long a URL empties out rather than sending a cut request.
    if (url.size() >= size) {
        out[0] = '\0';
        return false;
    }
    std::snprintf(out, size, "%s", url.c_str());
    return true;
}

} // namespace

int LegacySystemCgi_TakesSetparamForm(const char* modelName) {
    // strnlen stops at 6, so any name of 6 or more characters has length 6. The comparison then
    // looks only at its first 6 characters, case-insensitively. A name of 3 to 5 characters passes
    // only by its third character.
    const size_t length = strnlen(modelName, kModelLength);
    if (length > kModelDigit && modelName[kModelDigit] >= '4' && modelName[kModelDigit] <= '9')
        return 1;
    return length == kModelLength && strncasecmp(modelName, brand::kLegacySetparamSystemModel, kModelLength) == 0;
}

int32_t LegacySystemCgi_Compose(int32_t family, const char* modelName, const LegacySystemSettings* settings,
                                char* systemUrl, size_t systemSize, char* passwordUrl, size_t passwordSize) {
    if (!modelName || !settings || !systemUrl || !passwordUrl || systemSize == 0 || passwordSize == 0)
        return OS_E_BAD_ARGUMENT;
    systemUrl[0] = '\0';
    passwordUrl[0] = '\0';
    const SystemForm& form = FormOf(family, modelName);
    std::vector<std::string> system;
    std::vector<std::string> password;
    bool added = Add(&system, form.hostName, settings->hostName);
    // "method=menu" goes between the host name and the date, and only when a date is sent.
    if (form.dateLead && settings->date)
        system.push_back(form.dateLead);
    added = added && Add(&system, form.date, settings->date) && Add(&system, form.time, settings->time) &&
            Add(form.passwordPath ? &password : &system, form.password, settings->rootPassword);
    // Put runs only when every Add succeeded. Any failure clears both buffers, so the caller never
    // sends just one half.
    if (!added || !Put(form.systemPath, system, systemUrl, systemSize) ||
        !Put(form.passwordPath ? form.passwordPath : form.systemPath, password, passwordUrl, passwordSize)) {
        systemUrl[0] = '\0';
        passwordUrl[0] = '\0';
        return OS_E_BAD_ARGUMENT;
    }
    return OS_OK;
}
