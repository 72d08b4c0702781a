#include "lab/devsim/service_commands.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "brand/brand.h"
#include "lab/devsim/checkip_sim.h"
#include "lab/devsim/maker_ddns_sim.h"

namespace devsim {

const char kServiceUsage[] =
    "       setrova-devsim checkip --listen IP:PORT [--status N] [--body-file FILE] [--delay-ms N] "
    "[--silent]\n"
    "                      [--log FILE]\n"
    "           a check-IP service answering every request with the status and body (see lab/README.md)\n"
    "       setrova-devsim maker-ddns --listen IP:PORT [--log FILE] [--salt S] [--greeting-bytes 10|11|12]\n"
    "                      [--register-retc N] [--registered-address A] [--request-key-retc N]\n"
    "                      [--check-ip-address A] [--answer TYPE=FILE]... [--silent TYPE]... [--delay-ms N]\n"
    "           the maker DDNS service: decodes and logs each request line, answers by its type (see\n"
    "           lab/README.md)\n"
    "       setrova-devsim service-hosts\n"
    "           prints the check-IP service hosts and the maker DDNS server, one a line\n";

namespace {

// Every usage error goes through here, so each one prints its mode and reason and yields status 2.
int Usage(const char* mode, const std::string& why) {
    std::fprintf(stderr, "setrova-devsim %s: %s\n", mode, why.c_str());
    return 2;
}

// Reads the whole file in binary, so bodies and answers are sent byte for byte; false only when
// the file cannot be opened.
bool ReadFile(const std::string& path, std::string* text) {
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return false;
    std::ostringstream content;
    content << file.rdbuf();
    *text = content.str();
    return true;
}

// Compares the word against the own words of the three known types; kUnknown is never a candidate,
// so an unknown word leaves *type untouched and returns false.
bool TypeOfWord(const std::string& word, MakerRequest* type) {
    for (MakerRequest candidate :
         {MakerRequest::kCheckIp, MakerRequest::kRegister, MakerRequest::kRequestKey}) {
        if (word == MakerRequestWord(candidate)) {
            *type = candidate;
            return true;
        }
    }
    return false;
}

} // namespace

int CheckIpCommand(int argc, char** argv) {
    static const char* const kMode = "checkip";
    CheckIpSimOptions options;
    // --silent is the only flag without a value; every other flag takes the next argument, so such
    // a flag in last place is a usage error.
    for (int i = 0; i < argc; ++i) {
        const std::string flag = argv[i];
        if (flag == "--silent") {
            options.silent = true;
            continue;
        }
        if (i + 1 >= argc)
            return Usage(kMode, flag + " needs a value");
        const std::string value = argv[++i];
        // A --body-file whose file reads well falls through the remaining tests, and the last test
        // excludes it so it is not reported as unknown.
        if (flag == "--listen")
            options.listen = value;
        else if (flag == "--status")
            options.status = std::atoi(value.c_str());
        else if (flag == "--body-file" && !ReadFile(value, &options.body))
            return Usage(kMode, "cannot read " + value);
        else if (flag == "--delay-ms")
            options.delayMs = static_cast<uint32_t>(std::strtoul(value.c_str(), nullptr, 10));
        else if (flag == "--log")
            options.logPath = value;
        else if (flag != "--body-file")
            return Usage(kMode, "unknown option " + flag);
    }
    // atoi yields 0 for a non-numeric status, which the 100 to 999 range then rejects.
    if (options.listen.empty() || options.status < 100 || options.status > 999)
        return Usage(kMode, "--listen IP:PORT is required and --status takes 100 to 999");
    return RunCheckIpSimulator(options);
}

int MakerDdnsCommand(int argc, char** argv) {
    static const char* const kMode = "maker-ddns";
    MakerDdnsSimOptions options;
    // Walks the arguments as flag and value pairs; a lone trailing argument is never visited here
    // and is caught by the odd argc test below.
    for (int i = 0; i + 1 < argc; i += 2) {
        const std::string flag = argv[i], value = argv[i + 1];
        MakerRequest type = MakerRequest::kUnknown;
        if (flag == "--listen") {
            options.listen = value;
        } else if (flag == "--log") {
            options.logPath = value;
        } else if (flag == "--salt") {
            options.salt = value;
        } else if (flag == "--greeting-bytes") {
            options.greetingBytes = std::atoi(value.c_str());
        } else if (flag == "--register-retc") {
            options.registerRetc = std::atoi(value.c_str());
        } else if (flag == "--registered-address") {
            options.registeredAddress = value;
        } else if (flag == "--request-key-retc") {
            options.requestKeyRetc = std::atoi(value.c_str());
        } else if (flag == "--check-ip-address") {
            options.checkIpAddress = value;
        } else if (flag == "--delay-ms") {
            options.delayMs = static_cast<uint32_t>(std::strtoul(value.c_str(), nullptr, 10));
        } else if (flag == "--silent" && TypeOfWord(value, &type)) {
            // Reached only for a known type word; a --silent or --answer with an unknown word
            // fails its test and ends in the bad-option branch. Each repeat of --silent adds
            // another type to the set.
            options.silentFor.insert(type);
        } else if (flag == "--answer" && value.find('=') != std::string::npos &&
                   TypeOfWord(value.substr(0, value.find('=')), &type)) {
            std::string answer;
            // The file name is the text after the first '=', so TYPE=answer.bin reads answer.bin.
            if (!ReadFile(value.substr(value.find('=') + 1), &answer))
                return Usage(kMode, "cannot read the answer file of " + value);
            // The last branch takes kCheckIp, the only other type TypeOfWord can give; a later
            // --answer for the same type replaces the earlier one.
            if (type == MakerRequest::kRegister) {
                options.registerAnswer = answer;
                options.registerAnswerGiven = true;
            } else if (type == MakerRequest::kRequestKey) {
                options.requestKeyAnswer = answer;
                options.requestKeyAnswerGiven = true;
            } else {
                options.checkIpAnswer = answer;
                options.checkIpAnswerGiven = true;
            }
        } else {
            return Usage(kMode, "bad option " + flag + " " + value);
        }
    }
    // The salt must be exactly ten characters; a non-numeric --greeting-bytes parses as 0 and
    // fails the 10 to 12 range.
    if (argc % 2 != 0 || options.listen.empty() || options.salt.size() != 10 || options.greetingBytes < 10 ||
        options.greetingBytes > 12)
        return Usage(kMode,
                     "--listen IP:PORT is required, --salt takes ten characters, --greeting-bytes 10 to 12");
    return RunMakerDdnsSimulator(options);
}

// Prints the hosts in table order, then the DDNS server, one per line, and returns 0.
int ServiceHostsCommand() {
    for (const brand::CheckIpServiceHost& service : brand::kCheckIpServices)
        std::printf("%s\n", service.host);
    std::printf("%s\n", brand::kMakerDdnsServer);
    return 0;
}

} // namespace devsim
