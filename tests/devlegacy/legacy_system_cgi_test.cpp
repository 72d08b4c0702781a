// The system-settings requests of the legacy families: which CGI and parameter names each model takes, the
// joining of several settings, and values that cannot change the request.
#include <gtest/gtest.h>

#include <string>

#include "base/os_result.h"
#include "brand/brand.h"
#include "devctl/legacy/legacy_system_cgi.h"

namespace {

// One family and model, the settings given, and the two paths Compose should write; an empty
// expected path means that request is not composed.
struct SystemCase {
    const char* name;
    int32_t family;
    std::string model;
    LegacySystemSettings settings;
    const char* systemUrl;
    const char* passwordUrl;
};

class LegacySystemCgi : public ::testing::TestWithParam<SystemCase> {};

// Compose writes the system-settings request into one buffer and the password request into the
// other, and both are compared as whole strings.
TEST_P(LegacySystemCgi, ComposesTheFamilysRequests) {
    const SystemCase& c = GetParam();
    char system[512];
    char password[512];
    ASSERT_EQ(LegacySystemCgi_Compose(c.family, c.model.c_str(), &c.settings, system, sizeof system, password,
                                      sizeof password),
              OS_OK);
    EXPECT_STREQ(system, c.systemUrl);
    EXPECT_STREQ(password, c.passwordUrl);
}

// The fields are host name, date, time and password, in the order the expected queries show them.
const LegacySystemSettings kAll = {"cam1", "2026/12/14", "10:20:30", "secret"};

// Family 1 and the listed family-3 model put all four settings, the password too, into one
// setparam.cgi request and leave the password path empty. Other family-3 models use /setup/ with
// method=menu after the host, and family 4 uses /cgi-bin/. A null setting drops its parameter, and
// with none left that request is empty. Values are percent-escaped in lowercase hex, so
// "2026/12/14" becomes "2026%2f12%2f14".
INSTANTIATE_TEST_SUITE_P(
    Cases, LegacySystemCgi,
    ::testing::Values(
        SystemCase{"NewerModelTakesTheParameterCgi", 1, "QN7100", kAll,
                   "/cgi-bin/admin/setparam.cgi?System_hostname=cam1&System_date=2026%2f12%2f14"
                   "&System_time=10%3a20%3a30&Security_userpass_0=secret",
                   ""},
        SystemCase{"ListedModelTakesTheParameterCgi", 3, brand::kLegacySetparamSystemModel, kAll,
                   "/cgi-bin/admin/setparam.cgi?System_hostname=cam1&System_date=2026%2f12%2f14"
                   "&System_time=10%3a20%3a30&Security_userpass_0=secret",
                   ""},
        SystemCase{"FamilyThree", 3, "QN3100", kAll,
                   "/setup/system.cgi?host=cam1&method=menu&date=2026%2f12%2f14&time=10%3a20%3a30",
                   "/setup/security.cgi?rootpass=secret"},
        SystemCase{"OtherFamily", 4, "QN2100", kAll,
                   "/cgi-bin/system.cgi?host=cam1&date=2026%2f12%2f14&time=10%3a20%3a30",
                   "/cgi-bin/security.cgi?rootpass=secret"},
        SystemCase{"HostNameAlone",
                   4,
                   "QN2100",
                   {"cam1", nullptr, nullptr, nullptr},
                   "/cgi-bin/system.cgi?host=cam1",
                   ""},
        SystemCase{"PasswordAlone",
                   3,
                   "QN3100",
                   {nullptr, nullptr, nullptr, "pw"},
                   "",
                   "/setup/security.cgi?rootpass=pw"},
        SystemCase{"TimeAloneOnFamilyThree",
                   3,
                   "QN3100",
                   {nullptr, nullptr, "08:00:00", nullptr},
                   "/setup/system.cgi?time=08%3a00%3a00",
                   ""},
        // A value cannot add parameters, start a query or cut the request short.
        SystemCase{"ValuesAreEscaped",
                   4,
                   "QN2100",
                   {"a&rootpass=x", nullptr, nullptr, "p w#?/\r\n"},
                   "/cgi-bin/system.cgi?host=a%26rootpass%3dx",
                   "/cgi-bin/security.cgi?rootpass=p%20w%23%3f%2f%0d%0a"}),
    [](const ::testing::TestParamInfo<SystemCase>& info) { return info.param.name; });

// The 24-byte buffer cannot hold the family-4 system request: "/cgi-bin/system.cgi?host" alone is
// 24 characters. The call fails with OS_E_BAD_ARGUMENT and empties both buffers, even though the
// 37-character password request would fit in 64 bytes.
TEST(LegacySystemCgiRefusal, RefusesARequestThatDoesNotFit) {
    char system[24];
    char password[64];
    EXPECT_EQ(LegacySystemCgi_Compose(4, "QN2100", &kAll, system, sizeof system, password, sizeof password),
              OS_E_BAD_ARGUMENT);
    EXPECT_STREQ(system, "");
    EXPECT_STREQ(password, "");
}

} // namespace
