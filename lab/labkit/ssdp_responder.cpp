// Hand-made SSDP devices for one test: the answer and description written to the lab's scratch folder,
// `setrova-devsim ssdp` in a lab namespace, and its log read back.
#include "lab/labkit/sim_files.h"
#include "lab/labkit/upnp_lab.h"

namespace lab {

using internal::Field;
using internal::ReadLines;
using internal::StartsWith;

namespace {

// Gives the text that --answer-to takes. kBoth, and any value outside the enum, falls through to
// "both".
const char* AnswerToText(SsdpResponder::AnswerTo answerTo) {
    switch (answerTo) {
    case SsdpResponder::AnswerTo::kUnicast:
        return "unicast";
    case SsdpResponder::AnswerTo::kMulticast:
        return "multicast";
    case SsdpResponder::AnswerTo::kBoth:
        break;
    }
    return "both";
}

} // namespace

// The header lines end in CRLF, and the empty line that closes the header is added here. The
// caller's line goes last and must carry no CRLF of its own. USN and SERVER are fixed, so every
// answer built here names the same device.
std::string IgdAnswer(const std::string& locationLine) {
    return "HTTP/1.1 200 OK\r\n"
           "CACHE-CONTROL: max-age=120\r\n"
           "ST: urn:schemas-upnp-org:device:InternetGatewayDevice:1\r\n"
           "USN: uuid:6c0f5a64-1d2e-4b55-9a07-3b1e0c9d2f10::urn:schemas-upnp-org:device:InternetGatewayDevice:1\r\n"
           "EXT:\r\n"
           "SERVER: Lab/1.0 UPnP/1.0 setrova-devsim/1.0\r\n" +
           locationLine + "\r\n\r\n";
}

// The steps run in a required order: the files are written before the simulator reads them, the
// address is added before the simulator binds it, and the log is polled only after the process
// starts. The answer file is always written; the description file and the HTTP arguments are added
// only when httpPort is nonzero.
std::unique_ptr<SsdpResponder> SsdpResponder::Start(const LabEnvironment& lab, const std::string& ns,
                                                    const Options& options, std::string* error) {
    const std::string base = internal::NewScratchBase(lab, "ssdp", ns);
    std::unique_ptr<SsdpResponder> responder(new SsdpResponder());
    responder->logPath_ = base + ".log";
    std::vector<std::string> argv = {lab.binDir + "/setrova-devsim", "ssdp",        "--address",
                                     options.address,                "--answer-file", base + ".answer",
                                     "--answer-to",                  AnswerToText(options.answerTo),
                                     "--delay-ms",                   std::to_string(options.delayMs),
                                     "--log",                        responder->logPath_};
    bool written = internal::WriteAll(base + ".answer", options.answer);
    if (options.httpPort != 0) {
        written = written && internal::WriteAll(base + ".description", options.description);
        argv.insert(argv.end(), {"--http-port", std::to_string(options.httpPort), "--description-path",
                                 options.descriptionPath, "--description-file", base + ".description"});
    }
    if (!written) {
        *error = "cannot write the responder's files at " + base;
        return nullptr;
    }
    // An address that is already on eth0 does not make this fail.
    if (!internal::AddAddresses(lab, ns, {options.address}, error))
        return nullptr;
    const std::string outputPath = base + ".out";
    responder->process_ = LabProcess::Start(ns, argv, outputPath, error);
    if (!responder->process_)
        return nullptr;
    const std::string logPath = responder->logPath_;
    auto ready = [&logPath] { return internal::HasLineStartingWith(logPath, "ready "); };
    if (!internal::WaitUntilReady(responder->process_.get(), ready, "setrova-devsim ssdp in " + ns, outputPath,
                                  error))
        return nullptr;
    return responder;
}

// Each "msearch " line becomes one Request. to=multicast sets multicast, from= gives the sender,
// and reply=answered sets answered. A missing field reads as false or "". The log is reread on
// each call, so the list grows while the simulator runs.
std::vector<SsdpResponder::Request> SsdpResponder::Requests() const {
    std::vector<Request> requests;
    for (const std::string& line : ReadLines(logPath_)) {
        if (StartsWith(line, "msearch "))
            requests.push_back({Field(line, "to") == "multicast", Field(line, "from"), Field(line, "reply") == "answered"});
    }
    return requests;
}

// Only "answer " lines are counted. A delayed answer is counted once its line is logged, so this
// can trail the answered flags of Requests.
size_t SsdpResponder::AnswersSent() const {
    size_t answers = 0;
    for (const std::string& line : ReadLines(logPath_))
        answers += StartsWith(line, "answer ") ? 1 : 0;
    return answers;
}

// The path= field of each "get " line, or "" when the line has none.
std::vector<std::string> SsdpResponder::DescriptionGets() const {
    std::vector<std::string> paths;
    for (const std::string& line : ReadLines(logPath_)) {
        if (StartsWith(line, "get "))
            paths.push_back(Field(line, "path"));
    }
    return paths;
}

} // namespace lab
