// A controller bound to two scripted inner libraries, with the calls they received as text lines.
#ifndef SETROVA_TESTS_FRAME_FIXTURE_H
#define SETROVA_TESTS_FRAME_FIXTURE_H

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "devctl/api/server_controller.h"
#include "devctl/api/server_internal.h"
#include "tests/devapi/fake_adapter.h"

class FrameTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(AsyncService_Initial(&service, 1), 0);
        ServerController_InitVersionInfo(&version);
    }
    void TearDown() override {
        if (controller) {
            EXPECT_EQ(ServerController_Release(&controller), 0);
        }
        AsyncService_Release(&service);
    }

    int32_t MakeController(uint32_t maxManagers = 16, bool withParameterApi = true, bool withLegacy = true) {
        return ServerController_InitialWithTables(&controller, service, maxManagers, 0, &version,
                                                  withParameterApi ? param.Table() : nullptr,
                                                  withLegacy ? legacy.Table() : nullptr);
    }

    // A new manager connected with `info`; the model name it received goes to *modelName.
    int32_t Connect(ServerInfo info, ServerManager** manager, std::string* modelName = nullptr) {
        if (int32_t result = ServerManager_Initial(controller, manager))
            return result;
        ServerManager_SetServerInfo(*manager, &info);
        char model[64] = {};
        int32_t result = ServerManager_Connect(*manager, model, sizeof model);
        if (modelName)
            *modelName = model;
        return result;
    }

    // A manager connected as a device of `family`: family 0 through the parameter probe, the legacy
    // families through the legacy probe with a model name that decides the family.
    ServerManager* ConnectedAs(int32_t family) {
        ServerInfo info{};
        if (family != 0) {
            info.legacyFirst = 1;
            legacy.script.capabilityResult = (int32_t)0x80080012;
            legacy.script.modelName = family == 1   ? "AB7000"
                                      : family == 2 ? "AB6000"
                                      : family == 3 ? "QN1100"
                                      : family == 4 ? "QN5200"
                                                    : "AB5000";
        }
        ServerManager* manager = nullptr;
        EXPECT_EQ(Connect(info, &manager), 0);
        int32_t got = 99;
        ServerManager_GetModelFamily(manager, &got);
        EXPECT_EQ(got, family);
        calls.clear();
        return manager;
    }

    // The calls that show what reached a device, without the bookkeeping of opening inner managers.
    std::vector<std::string> DeviceCalls() const {
        std::vector<std::string> shown;
        for (const std::string& call : calls) {
            if (call.find(":OpenManager") == std::string::npos &&
                call.find(":ApplyProxy") == std::string::npos &&
                call.find(":SetServerInfo") == std::string::npos)
                shown.push_back(call);
        }
        return shown;
    }

    AsyncService* service = nullptr;
    ServerInterfaceVersion version{};
    std::vector<std::string> calls;
    fake::Library param{0, "param", &calls};
    fake::Library legacy{1, "legacy", &calls};
    ServerController* controller = nullptr;
};

#endif
