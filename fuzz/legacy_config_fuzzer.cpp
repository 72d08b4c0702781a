// libFuzzer target: a legacy device's config.ini and setup pages as a device might send them. The first byte
// picks the section, item and index; the rest is the text. A value written must be found again where it was
// written, and a port read from a page must be a port.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "base/os_result.h"
#include "devctl/legacy/config_ini.h"
#include "devctl/legacy/legacy_pages.h"

namespace {

const char* const kSections[] = {"SYSTEM", "network", "SERIAL", "x"};
const char* const kItems[] = {"host name", "ftp port", "custom ccd commands", "a"};
const int32_t kIndexes[] = {CONFIG_INI_NO_INDEX, 0, 2, 7};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    const std::string section = kSections[data[0] & 3];
    const std::string item = kItems[(data[0] >> 2) & 3];
    const int32_t index = kIndexes[(data[0] >> 4) & 3];
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);

    std::string value;
    ConfigIni_GetValue(text, section, item, index, &value);
    ConfigIni_GetPairValue(text, section, item, "zoom in", &value);
    ConfigIni_TidyLineEnds(text);

    std::string changed = text;
    if (ConfigIni_SetValue(&changed, section, item, index, "new value") == OS_OK &&
        (ConfigIni_GetValue(changed, section, item, index, &value) != OS_OK || value != "new value"))
        std::abort();
    changed = text;
    if (ConfigIni_SetPairValue(&changed, section, item, "zoom in", "8101") == OS_OK &&
        (ConfigIni_GetPairValue(changed, section, item, "zoom in", &value) != OS_OK || value != "8101"))
        std::abort();

    LegacyPages_ConfigText(text, &value);
    uint32_t port = 0;
    if (LegacyPages_FtpPort(text, &port) && (port == 0 || port > 65535))
        std::abort();
    return 0;
}
