// Simulated parameter-API devices for one test: a device file and its parameter lists in the lab's scratch
// folder, `setrova-devsim http` in a lab namespace, its log read back as requests and events, and each
// device's parameter file read back as its current list.

#include <cstdlib>

#include "lab/devsim/http_device_config.h"
#include "lab/devsim/param_list.h"
#include "lab/labkit/lab_env.h"
#include "lab/labkit/sim_files.h"

namespace lab {

using internal::Field;
using internal::ReadLines;
using internal::StartsWith;

namespace {

// "ADDRESS:PORT" -> the device record the simulator's parameter file is named after.
devsim::HttpDeviceConfig DeviceFromName(const std::string& device) {
    devsim::HttpDeviceConfig config;
    const size_t colon = device.rfind(':');
    config.address = device.substr(0, colon);
    config.port = static_cast<uint16_t>(std::strtoul(device.c_str() + colon + 1, nullptr, 10));
    return config;
}

} // namespace

std::string FixturePath(const std::string& name) {
    // The fixtures folder is fixed at build time by SETROVA_LAB_FIXTURES_DIR; the file's existence
    // is not checked here.
    return std::string(SETROVA_LAB_FIXTURES_DIR) + "/" + name;
}

std::unique_ptr<HttpDeviceSimulator> HttpDeviceSimulator::Start(const LabEnvironment& lab,
                                                                const std::string& ns, const Options& options,
                                                                std::string* error) {
    const std::string folder = internal::NewScratchBase(lab, "devsim-http", ns) + ".d";
    if (!internal::WriteDevsimFolder(folder, options.deviceLines, options.fixtures, error))
        return nullptr;
    // The device file is read here too, only to learn which addresses the namespace needs.
    std::vector<devsim::HttpDeviceConfig> configs;
    // Parsing with `folder` as the base lets params= names resolve against the files just written;
    // a bad device file fails before the namespace is touched.
    if (!devsim::ParseHttpDeviceFile(internal::ReadAll(folder + "/devices"), folder, &configs, error))
        return nullptr;
    std::vector<std::string> addresses;
    // One address per parsed device, in file order; devices sharing an address give repeated
    // entries.
    for (const devsim::HttpDeviceConfig& config : configs)
        addresses.push_back(config.address);
    // Addresses go onto the namespace before the simulator starts, so it can bind them.
    if (!internal::AddAddresses(lab, ns, addresses, error))
        return nullptr;

    std::unique_ptr<HttpDeviceSimulator> simulator(new HttpDeviceSimulator());
    // The log and state paths sit under the same folder the device file was written to.
    simulator->logPath_ = folder + "/log";
    simulator->stateDir_ = folder + "/state";
    simulator->process_ = internal::StartDevsim(lab, ns, "http", folder, error);
    if (!simulator->process_)
        return nullptr;
    return simulator;
}

namespace internal {

// Shared with DeviceSimulator::Requests; only "request " lines count, and the seven fields fill
// Request in declaration order.
std::vector<HttpDeviceSimulator::Request> ReadHttpRequests(const std::string& logPath) {
    std::vector<HttpDeviceSimulator::Request> requests;
    for (const std::string& line : ReadLines(logPath)) {
        if (StartsWith(line, "request "))
            requests.push_back({Field(line, "device"), Field(line, "method"), Field(line, "path"),
                                Field(line, "data"), Field(line, "auth"), Field(line, "nc"),
                                Field(line, "status")});
    }
    return requests;
}

// A list that fails to parse and a missing name both give false; `value` is written only when the
// name is found.
bool FindParam(const std::string& params, const std::string& name, std::string* value) {
    devsim::ParamList list;
    std::string error;
    if (!devsim::ParamList::Parse(params, &list, &error))
        return false;
    const std::string* found = list.Find(name);
    if (found)
        *value = *found;
    return found != nullptr;
}

} // namespace internal

// Rereads the whole log on every call.
std::vector<HttpDeviceSimulator::Request> HttpDeviceSimulator::Requests() const {
    return internal::ReadHttpRequests(logPath_);
}

std::vector<HttpDeviceSimulator::Request> HttpDeviceSimulator::Requests(const std::string& device) const {
    std::vector<Request> requests;
    // Each request is moved out of the freshly read vector, which is thrown away afterwards.
    for (Request& request : Requests()) {
        if (request.device == device)
            requests.push_back(std::move(request));
    }
    return requests;
}

std::vector<HttpDeviceSimulator::Event> HttpDeviceSimulator::Events() const {
    std::vector<Event> events;
    // Unlike DeviceSimulator's events, no address field is read here.
    for (const std::string& line : ReadLines(logPath_)) {
        if (StartsWith(line, "event "))
            events.push_back({Field(line, "device"), Field(line, "kind")});
    }
    return events;
}

std::string HttpDeviceSimulator::Params(const std::string& device) const {
    // Only the address and port are rebuilt from the name; ParamsStatePath derives the state file
    // from that record, so the name must be exactly "ADDRESS:PORT".
    return internal::ReadAll(devsim::ParamsStatePath(stateDir_, DeviceFromName(device)));
}

bool HttpDeviceSimulator::Param(const std::string& device, const std::string& name,
                                std::string* value) const {
    // Rereads the state file on every call.
    return internal::FindParam(Params(device), name, value);
}

} // namespace lab
