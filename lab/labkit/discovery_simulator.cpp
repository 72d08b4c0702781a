// Simulated devices for one test: a device file in the lab's scratch folder, `setrova-devsim discovery`
// in a lab namespace, and the simulator's log read back as requests and acknowledgements.
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "lab/labkit/lab_env.h"

namespace lab {
namespace {

constexpr auto kReadyBudget = std::chrono::seconds(5);
constexpr auto kPollStep = std::chrono::milliseconds(20);

std::vector<std::string> ReadLines(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream file(path);
    for (std::string line; std::getline(file, line);)
        lines.push_back(line);
    return lines;
}

std::string ReadAll(const std::string& path) {
    std::ifstream file(path);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The value of `key=` in a log line of blank-separated key=value words ("" when absent).
std::string Field(const std::string& line, const std::string& key) {
    std::istringstream words(line);
    for (std::string word; words >> word;) {
        if (word.compare(0, key.size() + 1, key + "=") == 0)
            return word.substr(key.size() + 1);
    }
    return "";
}

bool StartsWith(const std::string& line, const char* word) {
    return line.compare(0, std::char_traits<char>::length(word), word) == 0;
}

bool LogSaysReady(const std::string& path) {
    for (const std::string& line : ReadLines(path)) {
        if (StartsWith(line, "ready "))
            return true;
    }
    return false;
}

} // namespace

std::unique_ptr<DiscoverySimulator> DiscoverySimulator::Start(const LabEnvironment& lab, const std::string& ns,
                                                              const Options& options, std::string* error) {
    // Several simulators may run during one lab (one after the other in a namespace, or side by side in
    // different ones): each gets files of its own.
    static std::atomic<unsigned> serial{0};
    const std::string base = lab.dir + "/devsim-" + ns + "-" + std::to_string(getpid()) + "-" +
                             std::to_string(serial++);
    const std::string devicesPath = base + ".devices";
    {
        std::ofstream devices(devicesPath, std::ios::trunc);
        for (const std::string& line : options.deviceLines)
            devices << line << '\n';
        if (!devices.flush()) {
            *error = "cannot write " + devicesPath;
            return nullptr;
        }
    }
    std::unique_ptr<DiscoverySimulator> simulator(new DiscoverySimulator());
    simulator->logPath_ = base + ".log";
    std::vector<std::string> argv = {lab.binDir + "/setrova-devsim", "discovery", "--devices", devicesPath,
                                     "--log", simulator->logPath_};
    if (options.answerAll)
        argv.push_back("--answer-all");
    const std::string outputPath = base + ".out";
    simulator->process_ = LabProcess::Start(ns, argv, outputPath, error);
    if (!simulator->process_)
        return nullptr;

    const auto deadline = std::chrono::steady_clock::now() + kReadyBudget;
    while (!LogSaysReady(simulator->logPath_)) {
        if (!simulator->process_->Running() || std::chrono::steady_clock::now() >= deadline) {
            simulator->process_->Stop();
            *error = "setrova-devsim discovery did not get ready in " + ns + ": " + ReadAll(outputPath);
            return nullptr;
        }
        std::this_thread::sleep_for(kPollStep);
    }
    return simulator;
}

std::vector<DiscoverySimulator::Ack> DiscoverySimulator::Acks() const {
    std::vector<Ack> acks;
    for (const std::string& line : ReadLines(logPath_)) {
        if (StartsWith(line, "ack "))
            acks.push_back({Field(line, "mac"), static_cast<uint32_t>(std::strtoul(Field(line, "id").c_str(),
                                                                                 nullptr, 10))});
    }
    return acks;
}

std::vector<DiscoverySimulator::Request> DiscoverySimulator::Requests() const {
    std::vector<Request> requests;
    for (const std::string& line : ReadLines(logPath_)) {
        if (StartsWith(line, "request "))
            requests.push_back({static_cast<uint32_t>(std::strtoul(Field(line, "id").c_str(), nullptr, 10)),
                                Field(line, "filter")});
    }
    return requests;
}

} // namespace lab
