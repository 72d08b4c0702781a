// Test-side access to the lab: the namespaces and addresses of the running lab, processes started inside
// its namespaces, and the simulated devices. Tests link this as setrova_labkit.
#ifndef SETROVA_LAB_LAB_ENV_H
#define SETROVA_LAB_LAB_ENV_H

#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace lab {

// Moves the calling process into a new, empty network namespace with only loopback up. The namespace
// vanishes with the process, so nothing is left behind. Needs root; false with a reason otherwise.
bool EnterPrivateNetworkNamespace(std::string* error);

// The lab that `setrova-lab run` built for this process (read from the SETROVA_LAB_* variables it exports).
struct LabEnvironment {
    std::string id;          // per-run suffix of every name
    std::string dir;         // per-run scratch folder (logs, configuration files)
    std::string binDir;      // folder holding setrova-devsim and setrova-lab
    std::string nsPc;        // where the program under test runs (the test itself runs here)
    std::string nsDev1;      // a device host on LAN 1
    std::string nsDev2;      // a device host on LAN 2
    std::string nsRouter;    // LAN 1's router: default gateway, DNS (dnsmasq), the well-known web hosts
    std::string pcLan1Ip;    // the PC's address on LAN 1 (adapter "lan0")
    std::string pcLan2Ip;    // the PC's address on LAN 2 (adapter "lan1")
    std::string routerIp;    // LAN 1 gateway and DNS server
    std::string dev1Ip;      // nsDev1's own address on LAN 1
    std::string dev2Ip;      // nsDev2's own address on LAN 2
    std::vector<std::string> webHostIps; // the three well-known web hosts, in brand order
    std::vector<std::string> checkIpIps; // where the check-IP service names resolve, in rotation order
    std::string makerDdnsIp;             // where the maker DDNS server's name resolves

    // False with a reason when the process does not run inside `setrova-lab run`.
    static bool FromEnvironment(LabEnvironment* out, std::string* error);
};

// A process started inside a lab namespace. Destruction stops it (SIGTERM, then SIGKILL after 2 s) and
// reaps it.
class LabProcess {
public:
    // argv[0] is a path or a name found on PATH. Standard output and error go to `logPath` when given.
    static std::unique_ptr<LabProcess> Start(const std::string& ns, const std::vector<std::string>& argv,
                                             const std::string& logPath, std::string* error);
    ~LabProcess();
    LabProcess(const LabProcess&) = delete;
    LabProcess& operator=(const LabProcess&) = delete;

    pid_t pid() const { return pid_; }
    bool Running();
    // Stops the process as the destructor does and returns its exit status (128 + signal when killed).
    int Stop();

private:
    explicit LabProcess(pid_t pid) : pid_(pid) {}
    pid_t pid_;
    int status_ = -1;
};

// Runs a command to completion inside a namespace; its exit status, or -1 when it could not be started.
int RunInNamespace(const std::string& ns, const std::vector<std::string>& argv);
// The same in the calling process's own namespace (for tests that build interfaces in a private one).
int RunCommand(const std::vector<std::string>& argv);
// What a shell command run in the calling process's namespace prints on standard output (tests read the
// kernel's state back through iproute2 this way).
std::string CommandOutput(const std::string& shellCommand);

// Simulated devices answering discovery (setrova-devsim discovery) in one namespace.
class DiscoverySimulator {
public:
    struct Options {
        std::vector<std::string> deviceLines; // lines of a device file (see lab/README.md)
        bool answerAll = false;               // answer searches whose MAC filter names another device
    };
    // Writes the device file, starts the simulator and waits until it listens. nullptr with a reason.
    static std::unique_ptr<DiscoverySimulator> Start(const LabEnvironment& lab, const std::string& ns,
                                                     const Options& options, std::string* error);

    struct Ack {
        std::string mac;      // 12 upper-case hex digits of the device the acknowledgement reached
        uint32_t requestId;   // identifier carried by the acknowledgement
    };
    // Every acknowledgement logged so far, in arrival order.
    std::vector<Ack> Acks() const;
    // Every search request logged so far: its identifier and the MAC filter text ("" when none).
    struct Request {
        uint32_t requestId;
        std::string macFilter;
    };
    std::vector<Request> Requests() const;

private:
    DiscoverySimulator() = default;
    std::unique_ptr<LabProcess> process_;
    std::string logPath_;
};

// A file of lab/fixtures/ (parameter lists and device files), by its name.
std::string FixturePath(const std::string& name);

// Simulated parameter-API devices (setrova-devsim http) in one namespace, each on its own address and port.
class HttpDeviceSimulator {
public:
    struct Options {
        std::vector<std::string> deviceLines; // lines of an HTTP device file (see lab/README.md)
        // Parameter lists written beside the device file, by file name, so that params=NAME finds them;
        // params= may also name a file of lab/fixtures/ through FixturePath().
        std::vector<std::pair<std::string, std::string>> fixtures;
    };
    // Adds the devices' addresses to the namespace's eth0 where missing, writes the files, starts the
    // simulator and waits until it listens. nullptr with a reason.
    static std::unique_ptr<HttpDeviceSimulator> Start(const LabEnvironment& lab, const std::string& ns,
                                                      const Options& options, std::string* error);

    // One logged request. `device` is "ADDRESS:PORT"; `data` is the query (GET) or the body (POST), with
    // blanks, controls and non-ASCII bytes as %XX; `auth` is none, basic, digest or other; `nc` the Digest
    // nonce count ("-" when none); `status` the status answered, or "silent" / "closed" (close-at-once).
    struct Request {
        std::string device, method, path, data, auth, nc, status;
    };
    std::vector<Request> Requests() const;
    // Requests of one device only.
    std::vector<Request> Requests(const std::string& device) const;
    // "reboot", "restore", "password" or "datetime", in arrival order.
    struct Event {
        std::string device, kind;
    };
    std::vector<Event> Events() const;
    // The device's parameter list as it stands (name='value' CR LF lines), "" when unknown.
    std::string Params(const std::string& device) const;
    // One value of that list; false when the device lacks the name.
    bool Param(const std::string& device, const std::string& name, std::string* value) const;

private:
    HttpDeviceSimulator() = default;
    std::unique_ptr<LabProcess> process_;
    std::string logPath_;
    std::string stateDir_;
};

// A real Digest-auth web server (lighttpd) in a lab namespace, with a configuration written for the run.
// Everything under /cgi-bin/admin/ needs Digest (MD5, qop="auth"); kParamPath and kParamCachePath serve
// a static parameter list.
class DigestWebServer {
public:
    static constexpr const char* kParamPath = "/cgi-bin/admin/getparam.cgi";
    static constexpr const char* kParamCachePath = "/cgi-bin/admin/getparam_cache.cgi";
    struct Options {
        std::string address; // added to the namespace's eth0 when missing
        uint16_t port = 80;
        std::string realm = "lab-digest";
        std::string user = "root";
        std::string password = "lab-secret";
        std::string paramsFixture = "camera.params"; // file of lab/fixtures/ served as the parameter list
    };
    // Starts the server and waits until it accepts connections. nullptr with a reason.
    static std::unique_ptr<DigestWebServer> Start(const LabEnvironment& lab, const std::string& ns,
                                                  const Options& options, std::string* error);

    const std::string& address() const { return options_.address; }
    uint16_t port() const { return options_.port; }
    const std::string& realm() const { return options_.realm; }
    const std::string& user() const { return options_.user; }
    const std::string& password() const { return options_.password; }
    // The exact body both parameter paths serve.
    const std::string& body() const { return body_; }
    // The server's error log (refused logins are written there).
    std::string ErrorLog() const;

private:
    DigestWebServer() = default;
    std::unique_ptr<LabProcess> process_;
    Options options_;
    std::string body_;
    std::string errorLogPath_;
};

} // namespace lab

#endif
