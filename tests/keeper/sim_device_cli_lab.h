// What the lab tests of setrova-cli against devices that really reboot (setrova-devsim device in dev1) share:
// one simulator for the suite, setrova-cli run as a program, and the devices' parameters as they are now.
#ifndef SETROVA_TESTS_KEEPER_SIM_DEVICE_CLI_LAB_H
#define SETROVA_TESTS_KEEPER_SIM_DEVICE_CLI_LAB_H

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "lab/labkit/device_lab.h"
#include "tests/support/run_program.h"
#include "tests/support/sim_device_line.h"

class SimDeviceCliLab : public testing::Test {
  protected:
    // Starts the suite's devices in dev1; a derived suite calls it from its SetUpTestSuite.
    static void StartDevices(const std::vector<SimDevice>& devices);
    static void TearDownTestSuite();

    void SetUp() override;

    // Runs setrova-cli with these arguments, ended after `limit`.
    static ProgramRun RunCli(std::vector<std::string> args, std::chrono::seconds limit,
                             const std::optional<std::string>& input);

    // The device's value of a parameter.
    static std::string Param(const SimDevice& device, const std::string& name);

    static lab::DeviceSimulator* simulator_;
};

#endif
