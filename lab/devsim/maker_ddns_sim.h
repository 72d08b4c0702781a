// A simulated maker DDNS service for the lab: greets with a salt, reads one encoded request line, decodes it
// with its own decoder (maker_line_decoder.h), logs it, and answers with the "retc=" text chosen for the
// request's type, after a delay, or never.
#ifndef SETROVA_LAB_DEVSIM_MAKER_DDNS_SIM_H
#define SETROVA_LAB_DEVSIM_MAKER_DDNS_SIM_H

#include <cstdint>
#include <set>
#include <string>

namespace devsim {

// The request types, by the word the service's lines begin with.
enum class MakerRequest { kCheckIp, kRegister, kRequestKey, kUnknown };
const char* MakerRequestWord(MakerRequest type); // "check-ip", "register", "request-key", "unknown"

struct MakerDdnsSimOptions {
    std::string listen;              // IP:PORT
    std::string salt = "Lab5altAb0"; // ten characters
    int greetingBytes = 11;          // 10: the salt alone; 11: salt and LF; 12: salt and CR LF
    // Answers; a register answer "retc=0" is followed by ":<host>:<registeredAddress>" and LF.
    int registerRetc = 0;
    std::string registeredAddress = "203.0.113.7";
    int requestKeyRetc = 0;
    std::string checkIpAddress = "203.0.113.7"; // "retc=0:<address>" and LF
    // A whole answer given as it stands, replacing the one above for its type.
    std::string registerAnswer, requestKeyAnswer, checkIpAnswer;
    bool registerAnswerGiven = false, requestKeyAnswerGiven = false, checkIpAnswerGiven = false;
    std::set<MakerRequest> silentFor; // read the request, never answer
    uint32_t delayMs = 0;             // before each answer
    std::string logPath;              // "" = standard output
};

// Serves until SIGTERM, SIGINT or SIGHUP; returns the exit status. Log lines (outside bytes as %XX):
//   ready listen=IP:PORT
//   connection from=IP:PORT greeting=N
//   no-request                                 (the client closed or sent no line)
//   request type=register salt=ok|wrong line=<the decoded line>
//   undecodable reason=<why> encoded=<the line as received>
//   answer type=register text=<the answer>     or     silent type=register
int RunMakerDdnsSimulator(const MakerDdnsSimOptions& options);

} // namespace devsim

#endif
