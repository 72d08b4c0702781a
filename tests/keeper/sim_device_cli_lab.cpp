/*
 * StartDevices turns each device into one device line and starts a single simulator for them in
 * the lab's dev1 namespace. Every test then shares that simulator through the static pointer.
 * SetUp fails a test when the start failed, and TearDownTestSuite deletes the simulator. RunCli
 * puts the setrova-cli path before the arguments, and Param reads a device's current value by its
 * MAC.
 */
#include "tests/keeper/sim_device_cli_lab.h"

#include <utility>

#include "tests/support/lab_current.h"

lab::DeviceSimulator* SimDeviceCliLab::simulator_ = nullptr;

void SimDeviceCliLab::StartDevices(const std::vector<SimDevice>& devices) {
    const lab::LabEnvironment& lab = lab::Current();
    lab::DeviceSimulator::Options options;
    for (const SimDevice& device : devices)
        options.deviceLines.push_back(SimDeviceLine(device));
    std::string error;
    // release() hands ownership to the static raw pointer, which only TearDownTestSuite deletes.
    simulator_ = lab::DeviceSimulator::Start(lab, lab.nsDev1, options, &error).release();
    // An ASSERT in a void function only returns from it, so SetUp repeats the null check to fail
    // each test.
    ASSERT_NE(simulator_, nullptr) << error;
}

void SimDeviceCliLab::TearDownTestSuite() {
    delete simulator_;
    simulator_ = nullptr;
}

void SimDeviceCliLab::SetUp() {
    ASSERT_NE(simulator_, nullptr);
}

ProgramRun SimDeviceCliLab::RunCli(std::vector<std::string> args, std::chrono::seconds limit,
                                   const std::optional<std::string>& input) {
    args.insert(args.begin(), SETROVA_CLI_PATH);
    return RunProgram(args, limit, input);
}

std::string SimDeviceCliLab::Param(const SimDevice& device, const std::string& name) {
    std::string value;
    EXPECT_TRUE(simulator_->Param(device.mac, name, &value)) << name;
    return value;
}
