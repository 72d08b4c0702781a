// Fixture for tests that send packets: each test runs in a fresh network namespace of its own that holds
// only loopback, so nothing leaves it.
#ifndef SETROVA_TESTS_NETENV_PRIVATE_NAMESPACE_TEST_H
#define SETROVA_TESTS_NETENV_PRIVATE_NAMESPACE_TEST_H

#include <gtest/gtest.h>

#include <string>

#include "lab/labkit/lab_env.h"

namespace netenv_test {

class PrivateNamespaceTest : public testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(lab::EnterPrivateNetworkNamespace(&error)) << "this test needs root: " << error;
    }
};

} // namespace netenv_test

#endif
