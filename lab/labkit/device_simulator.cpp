// Simulated devices of one identity for one test: a device file and its parameter lists in the lab's
// scratch folder, `setrova-devsim device` in a lab namespace, its log read back as events and requests, and
// each device's parameter file (named after its MAC) read back as its current list.
#include <thread>

#include "lab/devsim/param_list.h"
#include "lab/labkit/device_lab.h"
#include "lab/labkit/sim_files.h"

namespace lab {

using internal::Field;
using internal::ReadLines;
using internal::StartsWith;

namespace {

// Pause between two rereads of the log in WaitForEvent, so a 1000 ms timeout allows at most about
// 50 scans.
constexpr auto kPollStep = std::chrono::milliseconds(20);

} // namespace

std::unique_ptr<DeviceSimulator> DeviceSimulator::Start(const LabEnvironment& lab, const std::string& ns,
                                                        const Options& options, std::string* error) {
    // Every file of this simulator lives under one folder: the scratch base plus ".d", holding the
    // device file, the fixtures, the log and the state folder.
    const std::string folder = internal::NewScratchBase(lab, "devsim-device", ns) + ".d";
    if (!internal::WriteDevsimFolder(folder, options.deviceLines, options.fixtures, error))
        return nullptr;
    // The constructor is private, so std::make_unique cannot reach it and plain new is used.
    std::unique_ptr<DeviceSimulator> simulator(new DeviceSimulator());
    // Only the paths are stored; Events, Requests and Params reread these files on every call, so
    // each call sees what the simulator has written by then.
    simulator->logPath_ = folder + "/log";
    simulator->stateDir_ = folder + "/state";
    simulator->process_ = internal::StartDevsim(lab, ns, "device", folder, error);
    // On failure the half-built object is dropped and StartDevsim's reason is left in `error`.
    if (!simulator->process_)
        return nullptr;
    return simulator;
}

std::vector<DeviceSimulator::Event> DeviceSimulator::Events() const {
    std::vector<Event> events;
    // Only lines starting with "event " count, in log order, so an index here is a position among
    // events alone, which is what EventCount and WaitForEvent's `from` refer to.
    for (const std::string& line : ReadLines(logPath_)) {
        if (StartsWith(line, "event "))
            events.push_back({Field(line, "device"), Field(line, "kind"), Field(line, "address")});
    }
    return events;
}

size_t DeviceSimulator::EventCount() const {
    // Rereads and parses the whole log; take it before the action under test and pass it as
    // `from`, so earlier events cannot match.
    return Events().size();
}

bool DeviceSimulator::WaitForEvent(const std::string& mac, const std::string& kind, size_t from,
                                   std::chrono::milliseconds timeout, Event* found) const {
    // The log is scanned before the deadline is checked, so a zero timeout still looks once, and
    // one last scan follows the sleep that crosses the deadline.
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        const std::vector<Event> events = Events();
        // A `from` at or past the end gives no candidates.
        for (size_t i = from; i < events.size(); ++i) {
            if (events[i].device == mac && events[i].kind == kind) {
                if (found)
                    *found = events[i];
                return true;
            }
        }
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(kPollStep);
    }
}

// The log is parsed by the same reader HttpDeviceSimulator uses; here the `device` field compares
// against the MAC.
std::vector<HttpDeviceSimulator::Request> DeviceSimulator::Requests(const std::string& mac) const {
    std::vector<HttpDeviceSimulator::Request> requests;
    for (HttpDeviceSimulator::Request& request : internal::ReadHttpRequests(logPath_)) {
        if (request.device == mac)
            requests.push_back(std::move(request));
    }
    return requests;
}

std::string DeviceSimulator::Params(const std::string& mac) const {
    // The state file is named MAC.params, so the MAC must be written exactly as the simulator
    // names it.
    return internal::ReadAll(stateDir_ + "/" + mac + ".params");
}

bool DeviceSimulator::Param(const std::string& mac, const std::string& name, std::string* value) const {
    // A list that fails to parse also gives false, just as a missing name does.
    return internal::FindParam(Params(mac), name, value);
}

std::string DeviceSimulator::FtpRoot(const std::string& mac) const {
    // Only builds the path; nothing checks that the folder exists.
    return stateDir_ + "/ftp/" + mac + "/root";
}

} // namespace lab
