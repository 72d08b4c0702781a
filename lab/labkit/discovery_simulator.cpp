// Simulated devices for one test: a device file in the lab's scratch folder, `setrova-devsim discovery`
// in a lab namespace, and the simulator's log read back as requests and acknowledgements.
#include <cstdlib>

#include "lab/labkit/lab_env.h"
#include "lab/labkit/sim_files.h"

namespace lab {

using internal::Field;
using internal::ReadLines;
using internal::StartsWith;

std::unique_ptr<DiscoverySimulator> DiscoverySimulator::Start(const LabEnvironment& lab,
                                                              const std::string& ns, const Options& options,
                                                              std::string* error) {
    // No ".d" here: the device file, log and output are siblings named base.devices, base.log and
    // base.out.
    const std::string base = internal::NewScratchBase(lab, "devsim", ns);
    const std::string devicesPath = base + ".devices";
    std::string devices;
    // Every line, the last included, ends in a newline; with no lines an empty file is still
    // written.
    for (const std::string& line : options.deviceLines)
        devices += line + '\n';
    if (!internal::WriteAll(devicesPath, devices)) {
        *error = "cannot write " + devicesPath;
        return nullptr;
    }
    std::unique_ptr<DiscoverySimulator> simulator(new DiscoverySimulator());
    simulator->logPath_ = base + ".log";
    // The log path handed to the simulator is the one Acks and Requests read back later.
    std::vector<std::string> argv = {
        lab.binDir + "/setrova-devsim", "discovery", "--devices", devicesPath, "--log", simulator->logPath_};
    // Without the flag, searches whose MAC filter names another device go unanswered.
    if (options.answerAll)
        argv.push_back("--answer-all");
    const std::string outputPath = base + ".out";
    simulator->process_ = LabProcess::Start(ns, argv, outputPath, error);
    if (!simulator->process_)
        return nullptr;
    const std::string logPath = simulator->logPath_;
    // Ready once the log holds a line starting with "ready "; the lambda captures the local copy
    // by reference, which lives for the whole WaitUntilReady call.
    auto ready = [&logPath] { return internal::HasLineStartingWith(logPath, "ready "); };
    if (!internal::WaitUntilReady(simulator->process_.get(), ready, "setrova-devsim discovery in " + ns,
                                  outputPath, error))
        return nullptr;
    return simulator;
}

std::vector<DiscoverySimulator::Ack> DiscoverySimulator::Acks() const {
    std::vector<Ack> acks;
    // Only "ack " lines count, in log order; the id is read in base 10, so "id=42" gives 42, while
    // a missing or non-numeric id gives 0.
    for (const std::string& line : ReadLines(logPath_)) {
        if (StartsWith(line, "ack "))
            acks.push_back({Field(line, "mac"),
                            static_cast<uint32_t>(std::strtoul(Field(line, "id").c_str(), nullptr, 10))});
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
