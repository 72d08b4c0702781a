// The search's local port when the process may not bind privileged ports (the front ends run without
// privileges), in the program's own network namespace (tests/support/private_netns_environment.cpp). The
// namespace's unprivileged ports start at 9999, so of the range 1000 to 9999 only 9999 needs no privilege.
#include <gtest/gtest.h>

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "discovery/drm_control.h"
#include "discovery/drm_result.h"
#include "discovery/search_controller.h"
#include "discovery/search_result_queue.h"
#include "lab/labkit/lab_env.h"

namespace {

constexpr char kPortStartFile[] = "/proc/sys/net/ipv4/ip_unprivileged_port_start";
constexpr uint16_t kOnlyUnprivilegedPort = 9999;

// Takes CAP_NET_BIND_SERVICE out of this thread's effective set (binding happens on the calling thread)
// and puts it back when the object goes.
class WithoutBindPrivilege {
  public:
    WithoutBindPrivilege() {
        header_.version = _LINUX_CAPABILITY_VERSION_3;
        syscall(SYS_capget, &header_, saved_);
        __user_cap_data_struct reduced[2] = {saved_[0], saved_[1]};
        reduced[0].effective &= ~(1u << CAP_NET_BIND_SERVICE);
        dropped_ = syscall(SYS_capset, &header_, reduced) == 0;
    }
    ~WithoutBindPrivilege() { syscall(SYS_capset, &header_, saved_); }
    bool Dropped() const { return dropped_; }

  private:
    __user_cap_header_struct header_{};
    __user_cap_data_struct saved_[2]{};
    bool dropped_ = false;
};

class SearchPort : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        ASSERT_EQ(lab::RunCommand({"ip", "link", "add", "sp0", "type", "veth", "peer", "name", "sp1"}), 0);
        ASSERT_EQ(lab::RunCommand({"ip", "addr", "add", "10.79.0.1/24", "dev", "sp0"}), 0);
        ASSERT_EQ(lab::RunCommand({"ip", "link", "set", "sp0", "up"}), 0);
        std::ofstream(kPortStartFile) << kOnlyUnprivilegedPort << "\n";
    }
};

TEST_F(SearchPort, APrivilegedPortIsReportedAsSuch) {
    WithoutBindPrivilege unprivileged;
    ASSERT_TRUE(unprivileged.Dropped());
    DRMCreateParams params{1500, 1};
    DRMControl* module = nullptr;
    EXPECT_EQ(DRMControl_Create(&module, &params), DRM_E_PORT_DENIED);
    EXPECT_EQ(module, nullptr);
}

TEST_F(SearchPort, TheSearchTakesAPortThatNeedsNoPrivilege) {
    WithoutBindPrivilege unprivileged;
    ASSERT_TRUE(unprivileged.Dropped());
    CSearchResultQueue queue;
    CSearchController controller;
    ASSERT_EQ(controller.CreateSearch(&queue), 0);
    EXPECT_EQ(controller.LocalPort(), kOnlyUnprivilegedPort);
    EXPECT_EQ(controller.StopSearch(), 0);
}

} // namespace
