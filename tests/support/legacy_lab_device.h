// One simulated legacy device of the lab (lab/fixtures/legacy-family1 to 4): who it is and the device line
// that starts it with its FTP server, config.ini as its settings and a reboot of 1.5 s.
#ifndef SETROVA_TESTS_SUPPORT_LEGACY_LAB_DEVICE_H
#define SETROVA_TESTS_SUPPORT_LEGACY_LAB_DEVICE_H

#include <string>

#include "lab/labkit/device_lab.h"

struct LegacyLabDevice {
    int family;
    const char* model;
    const char* fixture; // a file of lab/fixtures
    const char* mac;     // 12 hex digits
    const char* address;
    const char* auth; // basic or digest
};

// `extra` adds simulator words ("name=...").
inline std::string LegacyDeviceLine(const LegacyLabDevice& device, const std::string& password,
                                    const std::string& extra = "") {
    return std::string("mac=") + device.mac + " address=" + device.address + " auth=" + device.auth +
           " password=" + password + " ftp reboot-ms=1500 params=" + lab::FixturePath(device.fixture) +
           (extra.empty() ? "" : " " + extra);
}

#endif
