/*
 * Prepares, in the child before the program starts, the network the program will see. The lab's
 * network is left as it is, a seccomp filter makes netlink sockets fail, or the child enters a
 * namespace of its own and reshapes its loopback with the ip command. Every path reports failure
 * through a false result and a reason in error.
 */
#include "tests/gui/startup/child_network.h"

#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/syscall.h>

#include <cerrno>
#include <cstddef>
#include <vector>

#include "lab/labkit/lab_env.h"
#include "tests/support/run_program.h"

namespace {

// A discovery module opens at most 20 sockets, one per local address.
constexpr int kTooManyAddresses = 21;

// Runs ip with the given arguments; a nonzero status puts ip's error output into error.
bool RunIp(const std::vector<std::string>& arguments, std::string* error) {
    std::vector<std::string> argv = {"ip"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    const ProgramRun run = RunProgram(argv);
    if (run.status == 0)
        return true;
    *error = "ip failed: " + run.err;
    return false;
}

// The adapter list comes from rtnetlink; refusing every netlink socket is what a system that cannot list its
// adapters looks like to the program. Everything else runs as before.
bool RefuseNetlinkSockets(std::string* error) {
    // On x86-64 only, socket(AF_NETLINK, ...) fails with EACCES. Every other call, and every call
    // from another architecture, is allowed.
    sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, AUDIT_ARCH_X86_64, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_socket, 0, 3),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args[0])),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, AF_NETLINK, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EACCES),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    sock_fprog program = {static_cast<unsigned short>(sizeof filter / sizeof filter[0]), filter};
    // The kernel takes a filter from a process without CAP_SYS_ADMIN only once no-new-privileges
    // is set, so that flag comes first.
    if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 ||
        prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) != 0) {
        *error = "the netlink filter cannot be installed";
        return false;
    }
    return true;
}

} // namespace

bool PrepareChildNetwork(ChildNetwork network, std::string* error) {
    switch (network) {
    case ChildNetwork::kLab:
        return true;
    case ChildNetwork::kAdapterListRefused:
        return RefuseNetlinkSockets(error);
    case ChildNetwork::kNoAddress:
        // The loopback's IPv4 addresses are flushed first and the link is then taken down, so no
        // usable address is left.
        return lab::EnterPrivateNetworkNamespace(error) &&
               RunIp({"-4", "address", "flush", "dev", "lo"}, error) &&
               RunIp({"link", "set", "lo", "down"}, error);
    case ChildNetwork::kTooManyAddresses:
        if (!lab::EnterPrivateNetworkNamespace(error)) // the loopback comes up with 127.0.0.1
            return false;
        for (int host = 2; host <= kTooManyAddresses; ++host) {
            if (!RunIp({"address", "add", "127.0.0." + std::to_string(host) + "/8", "dev", "lo"}, error))
                return false;
        }
        return true;
    }
    // A value outside the enumerators reaches this line and counts as failure.
    return false;
}
