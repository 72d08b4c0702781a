// The shared fixture of the network keeper's lab tests.
#include "tests/keeper/keeper_lab_fixture.h"
#include "netenv/dotted_text.h"
#include "tests/support/lab_current.h"

#include <arpa/inet.h>

#include <cstdio>
#include <cstdlib>

namespace keeper_test {

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

void KeeperLab::SetUp() {
    lab_ = lab::Current();
    // The alias records and the firewall registration go to a state directory of this test alone.
    stateDir_.emplace("keeper-state", lab_.dir);
    stateHome_.emplace("XDG_STATE_HOME", stateDir_->path());
}

void KeeperLab::TearDown() {
    for (auto undo = undo_.rbegin(); undo != undo_.rend(); ++undo) {
        if (undo->first.empty())
            EXPECT_EQ(std::system(undo->second.c_str()), 0) << undo->second;
        else
            EXPECT_EQ(lab::RunInNamespace(undo->first, {"sh", "-c", undo->second}), 0) << undo->second;
    }
}

void KeeperLab::Change(const std::string& ns, const std::string& command, const std::string& undo) {
    const int status = ns.empty() ? std::system(command.c_str()) : lab::RunInNamespace(ns, {"sh", "-c", command});
    ASSERT_EQ(status, 0) << command;
    if (!undo.empty())
        undo_.emplace_back(ns, undo);
}

std::unique_ptr<CNetworkKeeper> KeeperLab::NewKeeper(NetworkKeeperOptions options) {
    std::unique_ptr<CNetworkKeeper> keeper;
    EXPECT_EQ(CNetworkKeeper::Create(options, &keeper), 0);
    return keeper;
}

} // namespace keeper_test
