// What the server keeper's lab tests share: one simulator in dev1 with a device per case, a controller
// with one manager slot (so a keeper that failed and did not give its manager back stops the next test),
// short waits, the scripted prompter and the trace lines.
#ifndef SETROVA_TESTS_KEEPER_SERVER_KEEPER_LAB_FIXTURE_H
#define SETROVA_TESTS_KEEPER_SERVER_KEEPER_LAB_FIXTURE_H

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "devctl/adapter/server_adapter.h"
#include "keeper/server_keeper.h"
#include "lab/labkit/lab_env.h"
#include "tests/support/scripted_prompter.h"

namespace server_keeper_test {

// The one account of the locked devices.
constexpr char kPassword[] = "lab-pw";

// Simulated devices in dev1, by case. Every one asks for Digest; only kOpen has an empty root password.
constexpr char kOpen[] = "10.61.1.1";     // generation 2, no password
constexpr char kLocked[] = "10.61.1.2";   // generation 2
constexpr char kGen3[] = "10.61.1.3";     // OEM firmware, no network_type, WPA2
constexpr char kGen4[] = "10.61.1.4";     // "Q7" family, WEP key kept as hex, no network_rtsp_port
constexpr char kGen6[] = "10.61.1.5";     // "Marlow" family, custom server, WPA
constexpr char kGen7[] = "10.61.1.6";     // firmware character 7 on a parameter-model device
constexpr char kUnknown[] = "10.61.1.7";  // firmware of no known generation
constexpr char kPppoe[] = "10.61.1.8";    // PPPoE, still at 0.0.0.0
constexpr char kBadHex[] = "10.61.1.10";  // like kGen4 with a key that is no hexadecimal text
constexpr char kMoved[] = "10.61.1.11";   // generation 2 whose own address is kMovedTo
constexpr char kMovedTo[] = "10.61.1.12"; // answers echo (a device of its own)
constexpr char kUnlisted[] = "10.61.1.13"; // like kGen7 with a provider outside the provider table
constexpr char kLate[] = "10.61.1.14";    // on port 80 from the start; kLatePort only once a test starts it
constexpr uint16_t kLatePort = 8080;

// "ADDRESS:PORT" as the simulator's log names a device.
std::string Device(const std::string& address, uint16_t port = 80);

class ServerKeeperLab : public testing::Test {
  protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    // Replaces the controller with one over these inner libraries (the real ones by default).
    void UseTables(const ServerAdapterTable* parameter, const ServerAdapterTable* legacy);

    // The prompter, a trace sink into traces_, waits short enough for a test and no echo probe.
    ServerKeeperServices Services();
    // The descriptor of a device found at `address`, as the search would record it.
    ServerKeeperDescriptor Describe(const std::string& address, uint16_t port = 80, uint32_t capability = 0);
    // Creates a keeper for a locked device: kPassword is entered at the one prompt.
    int32_t CreateLocked(const std::string& address, std::unique_ptr<CServerKeeper>* keeper,
                         uint32_t capability = 0);
    int32_t Create(const ServerKeeperDescriptor& descriptor, std::unique_ptr<CServerKeeper>* keeper) {
        return CServerKeeper::Create(descriptor, Services(), keeper);
    }

    // Requests the device answered 200 on `path`, with the query `data` when given.
    static size_t Answered(const std::string& device, const std::string& path, const std::string* data = nullptr);

    static lab::LabEnvironment lab_;
    static lab::HttpDeviceSimulator* simulator_;
    CScriptedPrompter prompter_;
    std::vector<std::string> traces_;
    ServerController* controller_ = nullptr;

  private:
    AsyncService* service_ = nullptr;
};

} // namespace server_keeper_test

#endif
