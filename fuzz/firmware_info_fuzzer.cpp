// Firmware files from outside through identification and the unpacking walk (into a sink that keeps
// nothing): every length is checked against the bytes left, so no input may read past its end.
#include <stddef.h>
#include <stdint.h>

#include "upgrade/firmware_format.h"

namespace {

class DiscardingSink : public upgrade::UnpackSink {
  public:
    bool Image(const uint8_t*, size_t) override { return true; }
    bool Folder(const std::string&) override { return true; }
    bool File(const std::string&, const std::string&, const uint8_t*, size_t) override { return true; }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    UpgradeFirmwareInfo info;
    upgrade::IdentifyFirmware(data, size, &info);
    DiscardingSink sink;
    upgrade::UnpackPackage(data, size, &sink);
    return 0;
}
