// What the operations tests read back from simulated devices of one identity once an operation has ended:
// a parameter as the device holds it, and the events of its log.
#ifndef SETROVA_TESTS_GUI_OPERATIONS_DEVICE_READBACK_H
#define SETROVA_TESTS_GUI_OPERATIONS_DEVICE_READBACK_H

#include <cstddef>
#include <string>

#include "lab/labkit/device_lab.h"

// The value of `name` on the device; a test failure (and "") when the device lacks it.
std::string DeviceParam(const lab::DeviceSimulator& devices, const char* macHex, const char* name);
// How many events of `kind` (up, down, reboot, pppoe-test-start, ...) the device has logged.
size_t DeviceEventCount(const lab::DeviceSimulator& devices, const char* macHex, const char* kind);
// Whether the device has come up at `address`, at its start or back from a reboot.
bool DeviceCameUpAt(const lab::DeviceSimulator& devices, const char* macHex, const std::string& address);

#endif
