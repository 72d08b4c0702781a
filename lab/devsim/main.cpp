// setrova-devsim: the lab's simulated devices and service stand-ins, one binary with subcommands.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "brand/brand.h"
#include "lab/devsim/device_sim.h"
#include "lab/devsim/discovery_sim.h"
#include "lab/devsim/http_sim.h"
#include "lab/devsim/make_firmware.h"
#include "lab/devsim/service_commands.h"
#include "lab/devsim/ssdp_sim.h"
#include "lab/devsim/web_standin.h"

namespace {

// main also accepts checkip, maker-ddns and service-hosts, which this text does not list; Usage
// prints kServiceUsage after it.
constexpr char kUsage[] =
    "usage: setrova-devsim discovery --devices FILE [--log FILE] [--answer-all]\n"
    "           simulated devices answering discovery searches on UDP port 10000 (see lab/README.md)\n"
    "       setrova-devsim http --devices FILE [--log FILE] [--state DIR]\n"
    "           simulated parameter-API devices answering their CGIs over HTTP (see lab/README.md)\n"
    "       setrova-devsim device --devices FILE [--log FILE] [--state DIR]\n"
    "           simulated devices of one identity each: discovery, CGIs and echo, with real reboots (see\n"
    "           lab/README.md)\n"
    "       setrova-devsim web --listen IP:PORT\n"
    "           a stand-in web site answering every connection with \"HTTP/1.0 200 OK\"\n"
    "       setrova-devsim ssdp --address IP --answer-file FILE [--answer-to unicast|multicast|both]\n"
    "                      [--delay-ms N] [--http-port PORT --description-path PATH --description-file "
    "FILE]\n"
    "                      [--log FILE]\n"
    "           a hand-made SSDP device answering M-SEARCH requests with the file's bytes (see "
    "lab/README.md)\n"
    "       setrova-devsim make-firmware --out FILE [--kind pkg0|pkg1|pkg2|pkg3|raw-marker|raw-sum]\n"
    "                      [--version V] [--model M] [--text TAG=TEXT]... [--language CODE]\n"
    "                      [--image-version V] [--magic M] [--folder NAME]... [--file NAME=CONTENT]...\n"
    "                      [--size BYTES] [--marker-at N] [--fault bad-sum|truncated]\n"
    "           writes a firmware file for fixtures and benchmarks (see lab/README.md)\n"
    "       setrova-devsim brand-hosts\n"
    "           prints the well-known web host names, one a line\n";

// Exit status 2 marks a usage error, apart from status 1 for unreadable or invalid files.
int Usage() {
    std::fputs(kUsage, stderr);
    std::fputs(devsim::kServiceUsage, stderr);
    return 2;
}

int Discovery(int argc, char** argv) {
    devsim::DiscoverySimOptions options;
    std::string devicesPath;
    // argc counts only the words after the subcommand. A value flag given last has no value and
    // falls to the usage error, as does any unknown word.
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--devices") == 0 && i + 1 < argc)
            devicesPath = argv[++i];
        else if (std::strcmp(argv[i], "--log") == 0 && i + 1 < argc)
            options.logPath = argv[++i];
        else if (std::strcmp(argv[i], "--answer-all") == 0)
            options.answerAll = true;
        else
            return Usage();
    }
    // --devices is required; --log and --answer-all are optional.
    if (devicesPath.empty())
        return Usage();
    std::ifstream file(devicesPath);
    if (!file) {
        std::fprintf(stderr, "setrova-devsim discovery: cannot read %s\n", devicesPath.c_str());
        return 1;
    }
    std::ostringstream text;
    text << file.rdbuf();
    std::string error;
    // The device list is parsed before the simulator starts, so a bad file ends with status 1
    // before anything runs.
    if (!devsim::ParseDeviceFile(text.str(), &options.devices, &error)) {
        std::fprintf(stderr, "setrova-devsim discovery: %s: %s\n", devicesPath.c_str(), error.c_str());
        return 1;
    }
    return devsim::RunDiscoverySimulator(options);
}

// The whole text of a file; false when it cannot be read.
bool ReadFile(const std::string& path, std::string* text) {
    // Opened in text mode, which on POSIX reads the same bytes as binary mode.
    std::ifstream file(path);
    if (!file)
        return false;
    std::ostringstream content;
    content << file.rdbuf();
    *text = content.str();
    return true;
}

// The options both the http and the device modes take: --devices FILE, --log FILE, --state DIR. The
// device file's text and folder (fixture paths in it are taken from there) come back. False on a usage
// error or an unreadable file (reported).
bool ReadDeviceModeArguments(const char* mode, int argc, char** argv, std::string* text, std::string* baseDir,
                             std::string* logPath, std::string* stateDir) {
    std::string devicesPath;
    // Same flag loop as Discovery, but here any failure returns false and the caller prints the
    // usage.
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--devices") == 0 && i + 1 < argc)
            devicesPath = argv[++i];
        else if (std::strcmp(argv[i], "--log") == 0 && i + 1 < argc)
            *logPath = argv[++i];
        else if (std::strcmp(argv[i], "--state") == 0 && i + 1 < argc)
            *stateDir = argv[++i];
        else
            return false;
    }
    if (devicesPath.empty())
        return false;
    if (!ReadFile(devicesPath, text)) {
        std::fprintf(stderr, "setrova-devsim %s: cannot read %s\n", mode, devicesPath.c_str());
        return false;
    }
    // "lab/devs.txt" gives "lab" and a bare "devs.txt" gives "."; the device file parsers resolve
    // fixture paths from this folder.
    const size_t slash = devicesPath.rfind('/');
    *baseDir = slash == std::string::npos ? "." : devicesPath.substr(0, slash);
    return true;
}

int Http(int argc, char** argv) {
    devsim::HttpSimOptions options;
    std::string text, baseDir, error;
    // False covers both usage errors and an unreadable file; an unreadable file was already
    // reported, and the usage text follows it too.
    if (!ReadDeviceModeArguments("http", argc, argv, &text, &baseDir, &options.logPath, &options.stateDir))
        return Usage();
    if (!devsim::ParseHttpDeviceFile(text, baseDir, &options.devices, &error)) {
        std::fprintf(stderr, "setrova-devsim http: %s\n", error.c_str());
        return 1;
    }
    return devsim::RunHttpSimulator(options);
}

int Device(int argc, char** argv) {
    devsim::DeviceSimOptions options;
    std::string text, baseDir, error;
    if (!ReadDeviceModeArguments("device", argc, argv, &text, &baseDir, &options.logPath, &options.stateDir))
        return Usage();
    if (!devsim::ParseIdentityDeviceFile(text, baseDir, &options.devices, &error)) {
        std::fprintf(stderr, "setrova-devsim device: %s\n", error.c_str());
        return 1;
    }
    return devsim::RunDeviceSimulator(options);
}

int Ssdp(int argc, char** argv) {
    devsim::SsdpSimOptions options;
    std::string answerPath, descriptionPath, answerTo = "both";
    // Words are read as flag and value pairs; an odd argc leaves the last word unread, and the
    // check below turns that into a usage error.
    for (int i = 0; i + 1 < argc; i += 2) {
        const std::string flag = argv[i], value = argv[i + 1];
        if (flag == "--address")
            options.address = value;
        else if (flag == "--answer-file")
            answerPath = value;
        else if (flag == "--answer-to")
            answerTo = value;
        else if (flag == "--delay-ms")
            options.delayMs = static_cast<uint32_t>(std::strtoul(value.c_str(), nullptr, 10));
        else if (flag == "--http-port")
            options.httpPort = static_cast<uint16_t>(std::strtoul(value.c_str(), nullptr, 10));
        else if (flag == "--description-path")
            options.descriptionPath = value;
        else if (flag == "--description-file")
            descriptionPath = value;
        else if (flag == "--log")
            options.logPath = value;
        else
            return Usage();
    }
    // The address and the answer file are required, and --answer-to must be one of its three
    // words.
    if (argc % 2 != 0 || options.address.empty() || answerPath.empty() ||
        (answerTo != "unicast" && answerTo != "multicast" && answerTo != "both"))
        return Usage();
    // "both" sets the two flags, "unicast" only the first and "multicast" only the second.
    options.answerUnicast = answerTo != "multicast";
    options.answerMulticast = answerTo != "unicast";
    // The description file is read only when --description-file was given.
    if (!ReadFile(answerPath, &options.answer) ||
        (!descriptionPath.empty() && !ReadFile(descriptionPath, &options.description))) {
        std::fprintf(stderr, "setrova-devsim ssdp: cannot read %s\n",
                     descriptionPath.empty() ? answerPath.c_str() : descriptionPath.c_str());
        return 1;
    }
    return devsim::RunSsdpSimulator(options);
}

int Web(int argc, char** argv) {
    // Accepts exactly --listen followed by its address; anything else is a usage error.
    if (argc != 2 || std::strcmp(argv[0], "--listen") != 0)
        return Usage();
    return devsim::RunWebStandIn(argv[1]);
}

int BrandHosts() {
    // Prints each well-known host name to stdout on its own line and exits 0.
    for (const char* host : brand::kWellKnownWebHosts)
        std::printf("%s\n", host);
    return 0;
}

} // namespace

// Dispatches on the first argument and hands each subcommand only the words after it.
int main(int argc, char** argv) {
    if (argc < 2)
        return Usage();
    std::string command = argv[1];
    if (command == "discovery")
        return Discovery(argc - 2, argv + 2);
    if (command == "http")
        return Http(argc - 2, argv + 2);
    if (command == "device")
        return Device(argc - 2, argv + 2);
    if (command == "web")
        return Web(argc - 2, argv + 2);
    if (command == "ssdp")
        return Ssdp(argc - 2, argv + 2);
    if (command == "make-firmware")
        return devsim::RunMakeFirmware(argc - 2, argv + 2);
    // brand-hosts and service-hosts take no further arguments; with extra words they fall through
    // to Usage.
    if (command == "brand-hosts" && argc == 2)
        return BrandHosts();
    if (command == "checkip")
        return devsim::CheckIpCommand(argc - 2, argv + 2);
    if (command == "maker-ddns")
        return devsim::MakerDdnsCommand(argc - 2, argv + 2);
    if (command == "service-hosts" && argc == 2)
        return devsim::ServiceHostsCommand();
    return Usage();
}
