// Linked into test programs that send packets: before the first test the process moves into an empty
// network namespace of its own, so nothing can reach the machine's real interfaces.
#include <gtest/gtest.h>

#include <string>

#include "lab/labkit/lab_env.h"

namespace {

class PrivateNetworkNamespace : public ::testing::Environment {
  public:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(lab::EnterPrivateNetworkNamespace(&error))
            << "this test program must run as root in a private network namespace: " << error;
    }
};

const ::testing::Environment* const kPrivateNetworkNamespace =
    ::testing::AddGlobalTestEnvironment(new PrivateNetworkNamespace);

} // namespace
