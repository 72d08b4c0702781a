// What the server keeper's lab tests against devices that really reboot (setrova-devsim device in dev1)
// share: one simulator for the suite, a fresh service and controller per test, short waits with the real echo
// probe, and a keeper created for one simulated device.
#ifndef SETROVA_TESTS_KEEPER_REBOOTING_DEVICE_LAB_H
#define SETROVA_TESTS_KEEPER_REBOOTING_DEVICE_LAB_H

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "devctl/api/server_controller.h"
#include "keeper/server_keeper.h"
#include "lab/labkit/device_lab.h"
#include "tests/support/scripted_prompter.h"

class RebootingDeviceLab : public testing::Test {
  protected:
    // Starts the suite's devices in dev1; a derived suite calls it from its SetUpTestSuite.
    static void StartDevices(const lab::DeviceSimulator::Options& options);
    static void TearDownTestSuite();

    void SetUp() override;
    void TearDown() override;

    // Short waits for devices that reboot in a second and a half; the real echo probe, so that the reboot
    // wait begins its search only once the device has gone. A suite adds the waits only it needs.
    ServerKeeperServices ShortWaits();
    // The services keepers are created with.
    virtual ServerKeeperServices Services() { return ShortWaits(); }

    // Creates keeper_ for the device at this MAC (12 hex digits) and address.
    void CreateKeeper(const char* mac, const char* address, uint32_t capability = 0);

    // The device's value of a parameter.
    static std::string Param(const char* mac, const std::string& name);
    // The data of the device's setparam requests, in order.
    static std::vector<std::string> SetParamData(const char* mac);

    ServerController* Controller() const { return controller_; }

    static lab::LabEnvironment lab_;
    static lab::DeviceSimulator* simulator_;
    CScriptedPrompter prompter_;
    std::vector<std::string> traces_;
    std::unique_ptr<CServerKeeper> keeper_;

  private:
    AsyncService* service_ = nullptr;
    ServerController* controller_ = nullptr;
};

#endif
