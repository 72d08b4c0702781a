// Shared helpers of the discovery lab tests: the lab of this run, simulated devices, and bounded waits.
#ifndef SETROVA_TESTS_DISCOVERY_LAB_SUPPORT_H
#define SETROVA_TESTS_DISCOVERY_LAB_SUPPORT_H

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "lab/labkit/lab_env.h"

namespace labsupport {

// The lab this test program runs in; fails the test (never skips) outside `setrova-lab run`.
inline const lab::LabEnvironment& Lab() {
    static lab::LabEnvironment environment;
    static std::string error;
    static const bool ok = lab::LabEnvironment::FromEnvironment(&environment, &error);
    if (!ok)
        ADD_FAILURE() << "this test runs inside `setrova-lab run` as root: " << error;
    return environment;
}

inline std::unique_ptr<lab::DiscoverySimulator>
StartSimulator(const std::string& ns, std::vector<std::string> deviceLines, bool answerAll = false) {
    lab::DiscoverySimulator::Options options;
    options.deviceLines = std::move(deviceLines);
    options.answerAll = answerAll;
    std::string error;
    auto simulator = lab::DiscoverySimulator::Start(Lab(), ns, options, &error);
    EXPECT_TRUE(simulator) << error;
    return simulator;
}

// Polls `done` until it holds or `budget` runs out; the final answer of `done`.
inline bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds budget) {
    const auto deadline = std::chrono::steady_clock::now() + budget;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return done();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

} // namespace labsupport

#endif
