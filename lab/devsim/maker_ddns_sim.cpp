/*
 * Runs a simulated maker DDNS service over TCP. Each connection gets the salt greeting, then one
 * request line read a byte at a time and decoded by DecodeMakerLine. The line's leading word gives
 * its type, and the answer is built from MakerDdnsSimOptions. Every step is written to the
 * EventLog. The salt is compared only for the log, and the silence and delay options hold the
 * answer back or withhold it.
 */
#include "lab/devsim/maker_ddns_sim.h"

#include <unistd.h>

#include <cstdio>
#include <string>

#include "lab/devsim/event_log.h"
#include "lab/devsim/line_escape.h"
#include "lab/devsim/maker_line_decoder.h"
#include "lab/devsim/tcp_service.h"

namespace devsim {
namespace {

// The line wait applies to each byte, so a client that sends nothing for 10 s ends the read. The
// silence limit bounds how long a silent request holds the connection.
constexpr int kLineWaitMs = 10000;
constexpr int kSilenceLimitMs = 120000;
constexpr size_t kLineRoom = 4096;

// The request line up to its LF (a CR before it dropped); "" when none came whole.
std::string ReadLine(int fd, int stopFd) {
    std::string line;
    char c = 0;
    // One byte per read, so nothing after the LF is taken from the socket. A line of 4096 bytes
    // without an LF, an end of stream, a failed wait or an empty line all give "".
    while (line.size() < kLineRoom && WaitReadable(fd, stopFd, kLineWaitMs) && read(fd, &c, 1) == 1) {
        if (c == '\n') {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            return line;
        }
        line.push_back(c);
    }
    return "";
}

MakerRequest TypeOf(const std::string& line) {
    if (line.rfind("checkIP&", 0) == 0)
        return MakerRequest::kCheckIp;
    if (line.rfind("forgetpassword&", 0) == 0)
        return MakerRequest::kRequestKey;
    if (line.rfind("salt=", 0) == 0)
        return MakerRequest::kRegister;
    return MakerRequest::kUnknown;
}

// The value of `name=` in an &-separated line ("" when absent).
std::string FieldOf(const std::string& line, const std::string& name) {
    const std::string key = name + "=";
    // rfind(key, 0) == 0 is a starts-with test. Otherwise the field must follow an '&', so
    // "xsalt=" inside another value does not match.
    size_t at = line.rfind(key, 0) == 0 ? 0 : line.find("&" + key);
    if (at == std::string::npos)
        return "";
    at += at == 0 ? key.size() : key.size() + 1;
    // With no later '&', find gives npos and substr runs to the end. For example,
    // FieldOf("salt=A&hostname=h", "hostname") finds "&hostname=" at 6, moves 10 characters to 16
    // and returns "h".
    return line.substr(at, line.find('&', at) - at);
}

// The salt a line carries: "checkIP&SALT", or its salt= field.
std::string SaltOf(MakerRequest type, const std::string& line) {
    // Everything after the 8-character "checkIP&" counts as the salt, including any later fields.
    return type == MakerRequest::kCheckIp ? line.substr(8) : FieldOf(line, "salt");
}

std::string Greeting(const MakerDdnsSimOptions& options) {
    // Any greetingBytes other than 10 or 12 gets a plain LF.
    if (options.greetingBytes == 10)
        return options.salt;
    return options.greetingBytes == 12 ? options.salt + "\r\n" : options.salt + "\n";
}

std::string AnswerFor(const MakerDdnsSimOptions& o, MakerRequest type, const std::string& line) {
    // A given answer beats a nonzero retc, which beats the success text. A register success echoes
    // the request's hostname field, which is empty when the field is absent.
    switch (type) {
    case MakerRequest::kRegister:
        if (o.registerAnswerGiven)
            return o.registerAnswer;
        if (o.registerRetc != 0)
            return "retc=" + std::to_string(o.registerRetc) + "\n";
        return "retc=0:" + FieldOf(line, "hostname") + ":" + o.registeredAddress + "\n";
    case MakerRequest::kRequestKey:
        return o.requestKeyAnswerGiven ? o.requestKeyAnswer
                                       : "retc=" + std::to_string(o.requestKeyRetc) + "\n";
    case MakerRequest::kCheckIp:
        return o.checkIpAnswerGiven ? o.checkIpAnswer : "retc=0:" + o.checkIpAddress + "\n";
    case MakerRequest::kUnknown:
        break;
    }
    return "retc=9\n";
}

void Serve(const MakerDdnsSimOptions& options, EventLog& log, int connection, const sockaddr_in& peer,
           int stopFd) {
    const std::string greeting = Greeting(options);
    log.Line("connection from=%s greeting=%zu", PeerText(peer).c_str(), greeting.size());
    // A failed greeting write drops the connection without a log line.
    if (write(connection, greeting.data(), greeting.size()) < 0)
        return;
    const std::string encoded = ReadLine(connection, stopFd);
    if (encoded.empty()) {
        log.Line("no-request");
        return;
    }
    std::string line, error;
    if (!DecodeMakerLine(encoded, &line, &error)) {
        log.Line("undecodable reason=%s encoded=%s", EscapeForLog(error).c_str(),
                 EscapeForLog(encoded).c_str());
        return;
    }
    const MakerRequest type = TypeOf(line);
    // A wrong salt is only logged, and the request still gets its answer.
    log.Line("request type=%s salt=%s line=%s", MakerRequestWord(type),
             SaltOf(type, line) == options.salt ? "ok" : "wrong", EscapeForLog(line).c_str());
    if (options.silentFor.count(type)) {
        log.Line("silent type=%s", MakerRequestWord(type));
        StaySilent(connection, stopFd, kSilenceLimitMs);
        return;
    }
    // A true result from this wait on the stop descriptor ends the connection unanswered.
    if (options.delayMs && WaitReadable(stopFd, -1, static_cast<int>(options.delayMs)))
        return;
    const std::string answer = AnswerFor(options, type, line);
    log.Line("answer type=%s text=%s", MakerRequestWord(type), EscapeForLog(answer).c_str());
    if (write(connection, answer.data(), answer.size()) >= 0)
        FinishAnswer(connection, stopFd);
}

} // namespace

const char* MakerRequestWord(MakerRequest type) {
    switch (type) {
    case MakerRequest::kCheckIp:
        return "check-ip";
    case MakerRequest::kRegister:
        return "register";
    case MakerRequest::kRequestKey:
        return "request-key";
    case MakerRequest::kUnknown:
        break;
    }
    return "unknown";
}

int RunMakerDdnsSimulator(const MakerDdnsSimOptions& options) {
    EventLog log;
    if (!log.Open(options.logPath)) {
        std::fprintf(stderr, "setrova-devsim maker-ddns: cannot open the log %s\n", options.logPath.c_str());
        return 1;
    }
    // The lambda holds options and log by reference, and both live until RunTcpService returns.
    return RunTcpService("maker-ddns", options.listen, &log,
                         [&](int connection, const sockaddr_in& peer, int stopFd) {
                             Serve(options, log, connection, peer, stopFd);
                         });
}

} // namespace devsim
