// The client over the socketpair to setrova-netadmin, and the front end's choice between it and the
// in-process client.
#include <fcntl.h>
#include <linux/capability.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <mutex>

#include "netadmin/netadmin_client.h"
#include "netadmin/netadmin_wire.h"

namespace {

// Holds one end of the socketpair and the helper's process id, and gives both up only in the
// destructor.
class HelperClient : public NetadminClient {
  public:
    HelperClient(int socket, pid_t helper) : socket_(socket), helper_(helper) {}
    // Closing first matters: the helper then reads end of input and leaves, so waitpid returns and
    // reaps it; waiting first would block while the helper still waits for a request.
    ~HelperClient() override {
        close(socket_); // the helper reads the end of its input and leaves
        waitpid(helper_, nullptr, 0);
    }

    NetadminReply Call(const NetadminRequest& request) override {
        // Held across the write and the read so that two threads cannot interleave frames or take
        // each other's replies.
        std::lock_guard<std::mutex> lock(mutex_);
        NetadminReply reply;
        reply.status = NETADMIN_E_HELPER_UNAVAILABLE;
        uint8_t frame[4 + kNetadminRequestSize];
        NetadminWire_EncodeRequest(request, frame);
        uint8_t body[kNetadminMaxFrame];
        uint32_t length = 0;
        // A failed write, a broken or oversized frame, or a reply body of the wrong length all
        // come back as NETADMIN_E_HELPER_UNAVAILABLE; a refusal the helper sent arrives as its own
        // status.
        if (!NetadminWire_Write(socket_, frame, sizeof frame) ||
            NetadminWire_ReadFrame(socket_, body, &length) != 0 ||
            NetadminWire_DecodeReply(body, length, &reply) != 0)
            reply.status = NETADMIN_E_HELPER_UNAVAILABLE;
        return reply;
    }

  private:
    std::mutex mutex_; // one request and its reply at a time on the socket
    int socket_;
    pid_t helper_;
};

} // namespace

int32_t NetadminClient_StartHelper(const std::vector<std::string>& argv,
                                   std::shared_ptr<NetadminClient>* out) {
    // argv[0] must name an executable file; the empty path that the helper-path lookup returns on
    // failure is refused here, before any socket or process exists.
    if (argv.empty() || access(argv[0].c_str(), X_OK) != 0)
        return NETADMIN_E_HELPER_UNAVAILABLE;
    int ends[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0)
        return NETADMIN_E_HELPER_UNAVAILABLE;
    std::vector<char*> arguments;
    for (const std::string& argument : argv)
        arguments.push_back(const_cast<char*>(argument.c_str()));
    arguments.push_back(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        // dup2 leaves the copy open across exec; every other descriptor of ours closes there.
        if (dup2(ends[1], STDIN_FILENO) == STDIN_FILENO)
            execv(arguments[0], arguments.data());
        // _exit skips the parent's atexit handlers and stdio flushing in the child; 127 reports a
        // failed dup2 or exec.
        _exit(127);
    }
    // The parent closes this end on both paths, so the child's stdin is the copy left open.
    close(ends[1]);
    if (child < 0) {
        close(ends[0]);
        return NETADMIN_E_HELPER_UNAVAILABLE;
    }
    *out = std::make_shared<HelperClient>(ends[0], child);
    return 0;
}

bool Netadmin_HasNetworkCapabilities() {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2] = {};
    if (syscall(SYS_capget, &header, data) != 0)
        return false;
    // Both capabilities number below 32, so they lie in data[0], the first of the two words that
    // version 3 fills; both must be effective.
    const uint32_t wanted = (1u << CAP_NET_ADMIN) | (1u << CAP_NET_RAW);
    return (data[0].effective & wanted) == wanted;
}

std::string Netadmin_HelperBesideProgram() {
    char path[PATH_MAX];
    // readlink appends no NUL, so the returned length bounds the string; /opt/app/bin/front gives
    // /opt/app/bin/setrova-netadmin.
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0)
        return std::string();
    const std::string program(path, static_cast<size_t>(length));
    return program.substr(0, program.rfind('/') + 1) + "setrova-netadmin";
}

std::shared_ptr<NetadminClient> NetadminClient_ForFrontEnd() {
    // When the helper cannot be started, a message goes to stderr and the in-process client is
    // returned all the same.
    if (Netadmin_HasNetworkCapabilities())
        return NetadminClient_InProcess();
    std::shared_ptr<NetadminClient> helper;
    if (NetadminClient_StartHelper({Netadmin_HelperBesideProgram()}, &helper) == 0)
        return helper;
    std::fprintf(stderr, "%s\n", NetadminResult_Text(NETADMIN_E_HELPER_UNAVAILABLE));
    return NetadminClient_InProcess();
}
