// The firmware upgrade under load: 16 simulated devices with real FTP servers (vsftpd), one firmware file of
// 40 MB upgraded on all of them at once by `setrova-cli upgrade`; then 16 parallel `curl -T` uploads of the
// same file to the same servers in the same lab. Prints the throughput of both (MB/s over all 16 uploads)
// and their ratio, one figure per line. Runs inside `setrova-lab run` (see bench/upgrade.sh).
//
// The file is a package of type 1, which the upgrade sends unchanged as flash.pkg with no restart, so both
// sides move the same bytes. The upgrade's figure covers its upload phase: from the first device's "Try to
// upload file" line to the last device's result line (its search and logins come before; its figure over the
// whole command is printed too).
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "lab/labkit/device_lab.h"
#include "lab/labkit/firmware_fixtures.h"
#include "lab/labkit/lab_env.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kDevices = 16;
constexpr uint64_t kFirmwareBytes = 40ull << 20;
constexpr char kUser[] = "root";
constexpr char kPassword[] = "bench-upgrade-pw";
constexpr char kVersion[] = "PN2100-SETR-0211";
constexpr double kMegabyte = 1 << 20;

std::string Address(int index) {
    return "10.61.11." + std::to_string(index + 1);
}

double Seconds(Clock::duration duration) {
    return std::chrono::duration<double>(duration).count();
}

bool Contains(const std::string& text, const char* part) {
    return text.find(part) != std::string::npos;
}

// setrova-cli upgrade with its per-device event lines read as they come: the upload phase runs from the first
// "Try to upload file" to the last result. *wholeSeconds is the whole command; *upgraded counts the devices
// that said "upgraded".
double SetrovaRun(const lab::LabEnvironment& lab, const std::string& firmware, const std::string& passwordFile,
                  double* wholeSeconds, int* upgraded) {
    int lines[2];
    if (pipe(lines) != 0)
        return 0;
    const Clock::time_point start = Clock::now();
    const pid_t child = fork();
    if (child == 0) {
        dup2(lines[1], STDOUT_FILENO);
        close(lines[0]);
        close(lines[1]);
        const std::string cli = lab.binDir + "/setrova-cli";
        execl(cli.c_str(), "setrova-cli", "upgrade", "--firmware", firmware.c_str(), "--all-of-model", "PN2100",
              "--password-file", passwordFile.c_str(), "--seconds", "1", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(lines[1]);
    FILE* in = fdopen(lines[0], "r");
    Clock::time_point uploadStart{}, uploadEnd{};
    bool uploading = false;
    char line[512];
    while (in && std::fgets(line, sizeof line, in)) {
        const Clock::time_point now = Clock::now();
        if (!uploading && Contains(line, ": Try to upload file")) {
            uploading = true;
            uploadStart = now;
        }
        if (Contains(line, ": upgraded: ") || Contains(line, ": failed: ")) {
            uploadEnd = now;
            *upgraded += Contains(line, ": upgraded: ");
        }
    }
    if (in)
        std::fclose(in);
    waitpid(child, nullptr, 0);
    *wholeSeconds = Seconds(Clock::now() - start);
    return uploading ? Seconds(uploadEnd - uploadStart) : 0;
}

// One curl process per device, each uploading the file as flash.pkg. *failures counts those that failed.
double CurlRun(const lab::LabEnvironment& lab, const std::string& firmware, int* failures) {
    // The password goes in a config file, not on the command line.
    const std::string config = lab.dir + "/bench-upgrade-curl.conf";
    std::ofstream(config) << "silent\nshow-error\nuser = \"" << kUser << ':' << kPassword << "\"\n";
    std::vector<pid_t> children;
    const Clock::time_point start = Clock::now();
    for (int i = 0; i < kDevices; ++i) {
        const std::string url = "ftp://" + Address(i) + "/flash.pkg";
        const pid_t child = fork();
        if (child == 0) {
            execlp("curl", "curl", "-K", config.c_str(), "-T", firmware.c_str(), url.c_str(),
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        children.push_back(child);
    }
    for (pid_t child : children) {
        int status = 0;
        waitpid(child, &status, 0);
        *failures += !(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    return Seconds(Clock::now() - start);
}

} // namespace

int main() {
    lab::LabEnvironment lab;
    std::string error;
    if (!lab::LabEnvironment::FromEnvironment(&lab, &error)) {
        fprintf(stderr, "bench_upgrade: run inside setrova-lab run: %s\n", error.c_str());
        return 1;
    }
    // Second-generation cameras with an FTP port (their version's character 13 names the generation).
    lab::DeviceSimulator::Options options;
    for (int i = 0; i < kDevices; ++i) {
        char mac[13];
        snprintf(mac, sizeof mac, "0002D1000C%02X", i + 1);
        options.deviceLines.push_back(std::string("mac=") + mac + " name=PN2100-SETR-0210 model=PN2100 address=" +
                                      Address(i) + " auth=basic password=" + kPassword + " ftp params=" + lab::FixturePath("gen2-ftp.params"));
    }
    auto simulator = lab::DeviceSimulator::Start(lab, lab.nsDev1, options, &error);
    if (!simulator) {
        fprintf(stderr, "bench_upgrade: %s\n", error.c_str());
        return 1;
    }
    devsim::FirmwareRecipe recipe;
    recipe.kind = devsim::FirmwareKind::kPackage1;
    recipe.version = kVersion;
    recipe.size = kFirmwareBytes;
    const std::string firmware = lab::MakeFirmwareFile(lab.dir, "bench-upgrade.pkg", recipe);
    const std::string passwordFile = lab.dir + "/bench-upgrade.password";
    std::ofstream(passwordFile) << kPassword << "\n";
    chmod(passwordFile.c_str(), 0600);

    constexpr double kTotalMegabytes = kDevices * (kFirmwareBytes / kMegabyte);
    double wholeSeconds = 0;
    int upgraded = 0, curlFailures = 0;
    const double uploadSeconds = SetrovaRun(lab, firmware, passwordFile, &wholeSeconds, &upgraded);
    const double curlSeconds = CurlRun(lab, firmware, &curlFailures);
    const double setrovaRate = uploadSeconds > 0 ? kTotalMegabytes / uploadSeconds : 0;
    const double curlRate = curlSeconds > 0 ? kTotalMegabytes / curlSeconds : 0;
    printf("setrova-cli upgrade: MB/s over the upload phase (16 devices x 40 MB): %.0f\n", setrovaRate);
    printf("setrova-cli upgrade: MB/s over the whole command (search, logins, upload): %.0f\n",
           wholeSeconds > 0 ? kTotalMegabytes / wholeSeconds : 0);
    printf("curl -T: MB/s (16 processes x 40 MB): %.0f\n", curlRate);
    printf("ratio setrova-cli upgrade / curl: %.2f\n", curlRate > 0 ? setrovaRate / curlRate : 0);
    if (upgraded != kDevices || curlFailures) {
        fprintf(stderr, "bench_upgrade: upgraded %d of %d devices; curl failures %d\n", upgraded, kDevices,
                curlFailures);
        return 1;
    }
    return 0;
}
