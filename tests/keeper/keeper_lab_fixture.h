// What the network keeper's lab tests share: the lab, a state directory of the test's own, commands run in
// the lab's namespaces with their undo, and the kernel's state read back through iproute2.
#ifndef SETROVA_TESTS_KEEPER_LAB_FIXTURE_H
#define SETROVA_TESTS_KEEPER_LAB_FIXTURE_H

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "keeper/network_keeper.h"
#include "lab/labkit/lab_env.h"
#include "netenv/dotted_text.h"
#include "tests/support/scoped_env.h"
#include "tests/support/scoped_temp_dir.h"

namespace keeper_test {

bool Contains(const std::string& text, const std::string& part);

class KeeperLab : public testing::Test {
  protected:
    void SetUp() override;
    // Runs the undo commands in reverse order (the state directory goes with the fixture).
    void TearDown() override;

    // Runs a shell command in a namespace (empty: the pc's) and, once the test ends, its undo (if any).
    void Change(const std::string& ns, const std::string& command, const std::string& undo);
    // A keeper for the pc namespace as it stands now (a failed creation fails the test).
    std::unique_ptr<CNetworkKeeper> NewKeeper(NetworkKeeperOptions options = NetworkKeeperOptions());

    lab::LabEnvironment lab_;
    std::optional<ScopedTempDir> stateDir_; // XDG_STATE_HOME while the test runs

  private:
    std::optional<ScopedEnv> stateHome_;
    std::vector<std::pair<std::string, std::string>> undo_; // namespace, command
};

} // namespace keeper_test

#endif
