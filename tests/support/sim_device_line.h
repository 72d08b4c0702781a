// Simulated devices that really reboot (setrova-devsim device) as the keeper's lab tests describe them: each
// a PN2100 of the second generation (lab/fixtures/gen2-general.params) that stays down 1.5 s per reboot.
#ifndef SETROVA_TESTS_SUPPORT_SIM_DEVICE_LINE_H
#define SETROVA_TESTS_SUPPORT_SIM_DEVICE_LINE_H

#include <string>

struct SimDevice {
    const char* mac;     // 12 hex digits
    const char* address; // where it starts
    const char* extra;   // further keys of its device line
};

// The device's line of a device file (lab::DeviceSimulator::Options::deviceLines).
std::string SimDeviceLine(const SimDevice& device);

#endif
