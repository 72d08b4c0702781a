/*
 * Reads one named parameter of a simulated device, and counts or scans that device's logged
 * events, matching the device by its MAC hex string.
 */
#include "tests/gui/operations/device_readback.h"

#include <gtest/gtest.h>

std::string DeviceParam(const lab::DeviceSimulator& devices, const char* macHex, const char* name) {
    std::string value;
    // A missing parameter fails the test without stopping it, and the empty value is returned.
    EXPECT_TRUE(devices.Param(macHex, name, &value)) << macHex << " has no " << name;
    return value;
}

size_t DeviceEventCount(const lab::DeviceSimulator& devices, const char* macHex, const char* kind) {
    size_t count = 0;
    // Each event that matches both device and kind adds its comparison result, true counting as 1.
    for (const lab::DeviceSimulator::Event& event : devices.Events())
        count += event.device == macHex && event.kind == kind;
    return count;
}

bool DeviceCameUpAt(const lab::DeviceSimulator& devices, const char* macHex, const std::string& address) {
    // The scan stops at the first "up" event of this device at that address.
    for (const lab::DeviceSimulator::Event& event : devices.Events())
        if (event.device == macHex && event.kind == "up" && event.address == address)
            return true;
    return false;
}
