// Shared helper of the discovery lab tests: simulated devices started in the lab of this run.
#ifndef SETROVA_TESTS_DISCOVERY_LAB_SUPPORT_H
#define SETROVA_TESTS_DISCOVERY_LAB_SUPPORT_H

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "lab/labkit/lab_env.h"
#include "tests/support/lab_current.h"

namespace labsupport {

inline std::unique_ptr<lab::DiscoverySimulator>
StartSimulator(const std::string& ns, std::vector<std::string> deviceLines, bool answerAll = false) {
    lab::DiscoverySimulator::Options options;
    options.deviceLines = std::move(deviceLines);
    options.answerAll = answerAll;
    std::string error;
    auto simulator = lab::DiscoverySimulator::Start(lab::Current(), ns, options, &error);
    EXPECT_TRUE(simulator) << error;
    return simulator;
}

} // namespace labsupport

#endif
