// The DDNS client's services for one test: check-IP services and the maker DDNS service started in a lab
// namespace with files written to the lab's scratch folder, and their logs read back.
#include <sys/stat.h>

#include <chrono>
#include <thread>

#include "brand/brand.h"
#include "lab/labkit/ddns_lab.h"
#include "lab/labkit/sim_files.h"

namespace lab {

using internal::Field;
using internal::ReadLines;
using internal::StartsWith;

namespace {

// lighttpd serving the body at "/" and "/ip.php" (the services' paths), with an access log in the simulator's
// own "request" form.
std::string LighttpdConfig(const std::string& folder, const CheckIpService::Options& options,
                           const std::string& logPath) {
    return "server.document-root = \"" + folder + "/www\"\n" + "server.bind = \"" + options.address + "\"\n" +
           "server.port = " + std::to_string(options.port) + "\n" + "server.errorlog = \"" + folder +
           "/error.log\"\n" +
           "server.modules = (\"mod_accesslog\")\n"
           "index-file.names = (\"index.html\")\n"
           "mimetype.assign = (\"\" => \"text/html\")\n"
           "accesslog.filename = \"" +
           logPath + "\"\n" + "accesslog.format = \"request path=%U agent=%{User-Agent}i\"\n";
}

std::unique_ptr<LabProcess> StartLighttpd(const std::string& ns, const CheckIpService::Options& options,
                                          const std::string& base, const std::string& logPath,
                                          std::string* error) {
    // mkdir fails when the folder already exists, so a base that has been used before is refused
    // here. The log file is created empty so it exists before lighttpd starts.
    const std::string folder = base + ".d";
    bool written = mkdir(folder.c_str(), 0755) == 0 && mkdir((folder + "/www").c_str(), 0755) == 0 &&
                   internal::WriteAll(folder + "/www/index.html", options.body) &&
                   internal::WriteAll(folder + "/www/ip.php", options.body) &&
                   internal::WriteAll(folder + "/lighttpd.conf", LighttpdConfig(folder, options, logPath)) &&
                   internal::WriteAll(logPath, "");
    if (!written) {
        *error = "cannot write the check-IP service's files in " + folder;
        return nullptr;
    }
    const std::string outputPath = base + ".out";
    std::unique_ptr<LabProcess> process =
        LabProcess::Start(ns, {"lighttpd", "-D", "-f", folder + "/lighttpd.conf"}, outputPath, error);
    // lighttpd writes no ready line, so readiness is the first successful TCP connection to its
    // address and port.
    const std::string address = options.address;
    const uint16_t port = options.port;
    if (!process || !internal::WaitUntilReady(
                        process.get(), [&] { return internal::AcceptsConnections(address, port); },
                        "lighttpd in " + ns, outputPath, error))
        return nullptr;
    return process;
}

// setrova-devsim MODE with `arguments`, its log at `logPath`, ready once the log says so.
std::unique_ptr<LabProcess> StartService(const LabEnvironment& lab, const std::string& ns, const char* mode,
                                         std::vector<std::string> arguments, const std::string& base,
                                         const std::string& logPath, std::string* error) {
    // Prepends the binary, mode and log, giving for example "…/setrova-devsim checkip --log
    // BASE.log --listen …". RunTcpService writes "ready listen=…" to that log only after its
    // listener is open, which is what WaitUntilReady looks for.
    arguments.insert(arguments.begin(), {lab.binDir + "/setrova-devsim", mode, "--log", logPath});
    const std::string outputPath = base + ".out";
    std::unique_ptr<LabProcess> process = LabProcess::Start(ns, arguments, outputPath, error);
    if (!process || !internal::WaitUntilReady(
                        process.get(), [&] { return internal::HasLineStartingWith(logPath, "ready "); },
                        std::string("setrova-devsim ") + mode + " in " + ns, outputPath, error))
        return nullptr;
    return process;
}

} // namespace

CheckIpService::Options CheckIpService::Options::ForService(const LabEnvironment& lab, size_t index) {
    Options options;
    // at() throws std::out_of_range when index is past the lab's check-IP addresses.
    options.address = lab.checkIpIps.at(index);
    options.port = brand::kCheckIpServices[index].port;
    return options;
}

std::unique_ptr<CheckIpService> CheckIpService::Start(const LabEnvironment& lab, const std::string& ns,
                                                      const Options& options, std::string* error) {
    // The address is added to the namespace before any server tries to bind it.
    if (!internal::AddAddresses(lab, ns, {options.address}, error))
        return nullptr;
    const std::string base = internal::NewScratchBase(lab, "checkip", ns);
    std::unique_ptr<CheckIpService> service(new CheckIpService());
    service->logPath_ = base + ".log";
    // Only a plain 200 with no delay and no silence goes to lighttpd; for example status 503 or
    // delayMs 100 starts setrova-devsim checkip with those values.
    if (options.status == 200 && options.delayMs == 0 && !options.silent) {
        service->process_ = StartLighttpd(ns, options, base, service->logPath_, error);
    } else {
        // The body goes through a file, so any bytes survive as the value of --body-file.
        const std::string bodyPath = base + ".body";
        if (!internal::WriteAll(bodyPath, options.body)) {
            *error = "cannot write " + bodyPath;
            return nullptr;
        }
        std::vector<std::string> arguments = {
            "--listen",    options.address + ":" + std::to_string(options.port),
            "--status",    std::to_string(options.status),
            "--body-file", bodyPath,
            "--delay-ms",  std::to_string(options.delayMs)};
        if (options.silent)
            arguments.push_back("--silent");
        service->process_ = StartService(lab, ns, "checkip", arguments, base, service->logPath_, error);
    }
    // When the process did not start, the half-built service is destroyed here, and error holds
    // the reason.
    return service->process_ ? std::move(service) : nullptr;
}

std::vector<CheckIpService::Request> CheckIpService::Requests() const {
    std::vector<Request> requests;
    // The whole log is read again on each call, and only lines beginning "request " count, so the
    // result grows as the server logs more.
    for (const std::string& line : ReadLines(logPath_))
        if (StartsWith(line, "request "))
            requests.push_back({Field(line, "path"), Field(line, "agent")});
    return requests;
}

// Polls the log every 50 ms until the deadline; the count is checked before the deadline, so a
// count already reached returns true even with timeoutMs 0, and a 1000 ms limit means about 20
// reads.
bool CheckIpService::WaitForRequests(size_t count, int timeoutMs) const {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (Requests().size() < count) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

std::unique_ptr<MakerDdnsService> MakerDdnsService::Start(const LabEnvironment& lab, const std::string& ns,
                                                          const Options& given, std::string* error) {
    // Works on a copy so defaults can be filled in without changing the caller's options.
    Options options = given;
    if (options.address.empty())
        options.address = lab.makerDdnsIp;
    if (!internal::AddAddresses(lab, ns, {options.address}, error))
        return nullptr;
    const std::string base = internal::NewScratchBase(lab, "maker-ddns", ns);
    // Port 0 selects the brand's maker DDNS port.
    const uint16_t port = options.port ? options.port : brand::kMakerDdnsPort;
    std::vector<std::string> arguments = {"--listen",
                                          options.address + ":" + std::to_string(port),
                                          "--salt",
                                          options.salt,
                                          "--greeting-bytes",
                                          std::to_string(options.greetingBytes),
                                          "--register-retc",
                                          std::to_string(options.registerRetc),
                                          "--registered-address",
                                          options.registeredAddress,
                                          "--request-key-retc",
                                          std::to_string(options.requestKeyRetc),
                                          "--check-ip-address",
                                          options.checkIpAddress,
                                          "--delay-ms",
                                          std::to_string(options.delayMs)};
    // Each canned answer is written to BASE.answer0, BASE.answer1, … and passed as "--answer
    // TYPE=PATH", in the order given.
    for (size_t i = 0; i < options.answers.size(); ++i) {
        const std::string path = base + ".answer" + std::to_string(i);
        if (!internal::WriteAll(path, options.answers[i].second)) {
            *error = "cannot write " + path;
            return nullptr;
        }
        arguments.insert(arguments.end(), {"--answer", options.answers[i].first + "=" + path});
    }
    // Each silent request type gets its own --silent flag.
    for (const std::string& type : options.silentFor)
        arguments.insert(arguments.end(), {"--silent", type});
    std::unique_ptr<MakerDdnsService> service(new MakerDdnsService());
    service->logPath_ = base + ".log";
    service->process_ = StartService(lab, ns, "maker-ddns", arguments, base, service->logPath_, error);
    return service->process_ ? std::move(service) : nullptr;
}

std::vector<MakerDdnsService::Request> MakerDdnsService::Requests() const {
    std::vector<Request> requests;
    // Same log reading as CheckIpService::Requests, taking the type, salt and line fields.
    for (const std::string& line : ReadLines(logPath_))
        if (StartsWith(line, "request "))
            requests.push_back({Field(line, "type"), Field(line, "salt"), Field(line, "line")});
    return requests;
}

size_t MakerDdnsService::Connections() const {
    size_t count = 0;
    // Counts "connection " lines in the log, read afresh on each call.
    for (const std::string& line : ReadLines(logPath_))
        count += StartsWith(line, "connection ") ? 1 : 0;
    return count;
}

size_t MakerDdnsService::Undecodable() const {
    size_t count = 0;
    // Counts "undecodable " lines the same way.
    for (const std::string& line : ReadLines(logPath_))
        count += StartsWith(line, "undecodable ") ? 1 : 0;
    return count;
}

} // namespace lab
