// The device-control library under load: 16 managers, each making 500 parameter-list requests
// (ServerManager_GetRemoteConfigBlock) to its own simulated device, all at once through the one service
// thread; then the same load made by 16 parallel curl processes in the same lab. Prints the requests per
// second of each and their ratio, one figure per line. Runs inside `setrova-lab run` (see bench/devctl.sh).
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "devctl/api/server_controller.h"
#include "lab/labkit/lab_env.h"

namespace {

using Clock = std::chrono::steady_clock;

// 16 x 500 gives the 8000 requests that each run's time is divided into.
constexpr int kDevices = 16;
constexpr int kRequestsPerDevice = 500;
constexpr char kUser[] = "root";
constexpr char kPassword[] = "bench-pw";
constexpr char kPath[] = "/cgi-bin/admin/getparam.cgi";
// Per-request limit for the library; the curl run passes --max-time 10 as its counterpart.
constexpr uint32_t kTimeoutMs = 10000;

std::string Address(int index) {
    return "10.61.5." + std::to_string(index + 1);
}

double Seconds(Clock::duration duration) {
    return std::chrono::duration<double>(duration).count();
}

// The library's run: connects 16 managers, then times the 16 x 500 loads. The failed calls go to *failures.
double LibraryRun(int* failures) {
    AsyncService* service = nullptr;
    ServerController* controller = nullptr;
    ServerInterfaceVersion version;
    ServerController_InitVersionInfo(&version);
    // All managers share the one service thread. If either setup fails, all 8000 requests count as
    // failed and 0 seconds is returned, which main turns into a rate of 0.
    if (AsyncService_Initial(&service, 1) ||
        ServerController_Initial(&controller, service, kDevices, 0, &version)) {
        *failures = kDevices * kRequestsPerDevice;
        return 0;
    }
    ServerManager* managers[kDevices] = {};
    // Atomic because all 16 workers add to it at once, on top of the connect failures counted
    // before them.
    std::atomic<int> failed{0};
    for (int i = 0; i < kDevices; ++i) {
        ServerInfo info{};
        snprintf(info.host, sizeof info.host, "%s", Address(i).c_str());
        snprintf(info.user, sizeof info.user, "%s", kUser);
        snprintf(info.password, sizeof info.password, "%s", kPassword);
        info.timeoutMs = kTimeoutMs;
        char model[64];
        // The chain stops at the first nonzero result, and the device is charged all 500 of its
        // requests.
        if (ServerManager_Initial(controller, &managers[i]) ||
            ServerManager_SetServerInfo(managers[i], &info) ||
            ServerManager_Connect(managers[i], model, sizeof model)) {
            fprintf(stderr, "bench_devctl: %s did not connect\n", info.host);
            failed += kRequestsPerDevice;
        }
    }
    std::vector<std::thread> workers;
    // The clock starts after every connect, so connection setup is left out of the rate.
    const Clock::time_point start = Clock::now();
    for (int i = 0; i < kDevices; ++i) {
        // i is captured by value so each thread keeps its own device; failed and managers are
        // shared by reference.
        workers.emplace_back([&, i] {
            for (int n = 0; n < kRequestsPerDevice && managers[i]; ++n) {
                if (ServerManager_GetRemoteConfigBlock(managers[i]) != 0)
                    ++failed;
            }
        });
    }
    for (std::thread& worker : workers)
        worker.join();
    const double seconds = Seconds(Clock::now() - start);
    ServerController_Release(&controller);
    AsyncService_Release(&service);
    *failures = failed;
    return seconds;
}

// curl's run: one process per device, each fetching the list 500 times from a config file of its own and
// writing each status code on a line of its own output file. The requests not answered with 200 go to
// *failures.
double CurlRun(const lab::LabEnvironment& lab, int* failures) {
    std::vector<std::string> outputs;
    std::vector<std::string> configs;
    for (int i = 0; i < kDevices; ++i) {
        // Index 3, for example, uses bench-curl-3.conf and bench-curl-3.codes in the lab
        // directory.
        const std::string base = lab.dir + "/bench-curl-" + std::to_string(i);
        std::ofstream config(base + ".conf");
        // Silent output, basic authentication with the bench credentials, and a write-out that
        // prints each transfer's status code on its own line.
        config << "silent\nbasic\nuser = \"" << kUser << ':' << kPassword
               << "\"\nwrite-out = \"%{http_code}\\n\"\n";
        // One url and output pair per request, so one process makes all 500 fetches in turn and
        // discards the bodies.
        for (int n = 0; n < kRequestsPerDevice; ++n)
            config << "url = \"http://" << Address(i) << kPath << "\"\noutput = \"/dev/null\"\n";
        configs.push_back(base + ".conf");
        outputs.push_back(base + ".codes");
    }
    std::vector<pid_t> children;
    const Clock::time_point start = Clock::now();
    for (int i = 0; i < kDevices; ++i) {
        const pid_t child = fork();
        if (child == 0) {
            const int out = open(outputs[i].c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(out, 1);
            execlp("curl", "curl", "--max-time", "10", "-K", configs[i].c_str(), static_cast<char*>(nullptr));
            // Reached only if exec fails; the codes file then holds no 200 lines, so all of that
            // device's requests count as failed.
            _exit(127);
        }
        children.push_back(child);
    }
    for (pid_t child : children)
        waitpid(child, nullptr, 0);
    const double seconds = Seconds(Clock::now() - start);
    // Only a line of exactly 200 counts; 498 such lines in one file, for example, add 2 failures.
    int answered = 0;
    for (const std::string& output : outputs) {
        std::ifstream codes(output);
        for (std::string line; std::getline(codes, line);)
            answered += line == "200";
    }
    *failures = kDevices * kRequestsPerDevice - answered;
    return seconds;
}

} // namespace

int main() {
    lab::LabEnvironment lab;
    std::string error;
    if (!lab::LabEnvironment::FromEnvironment(&lab, &error)) {
        fprintf(stderr, "bench_devctl: run inside setrova-lab run: %s\n", error.c_str());
        return 1;
    }
    lab::HttpDeviceSimulator::Options options;
    // One line declares all 16 devices from Address(0), with the credentials and parameter fixture
    // that both runs use.
    options.deviceLines = {"count=" + std::to_string(kDevices) + " address=" + Address(0) +
                           " port=80 auth=basic realm=bench user=" + kUser + " password=" + kPassword +
                           " params=" + lab::FixturePath("camera.params")};
    auto simulator = lab::HttpDeviceSimulator::Start(lab, lab.nsDev1, options, &error);
    if (!simulator) {
        fprintf(stderr, "bench_devctl: %s\n", error.c_str());
        return 1;
    }

    constexpr double kTotal = kDevices * kRequestsPerDevice;
    int libraryFailures = 0, curlFailures = 0;
    const double librarySeconds = LibraryRun(&libraryFailures);
    const double curlSeconds = CurlRun(lab, &curlFailures);
    // A zero duration, as from a failed library setup, gives a rate of 0 instead of a division by
    // zero.
    const double libraryRate = librarySeconds > 0 ? kTotal / librarySeconds : 0;
    const double curlRate = curlSeconds > 0 ? kTotal / curlSeconds : 0;
    printf("devctl: requests per second (16 managers x 500 getparam): %.0f\n", libraryRate);
    printf("curl: requests per second (16 processes x 500 getparam): %.0f\n", curlRate);
    // 4000 against 2000 requests per second, for example, prints 2.00; a curl rate of 0 prints 0.
    printf("ratio devctl / curl: %.2f\n", curlRate > 0 ? libraryRate / curlRate : 0);
    if (libraryFailures || curlFailures) {
        fprintf(stderr, "bench_devctl: failed requests: devctl %d, curl %d\n", libraryFailures, curlFailures);
        return 1;
    }
    return 0;
}
