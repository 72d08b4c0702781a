// A hand-made FTP server for the client's tests: it greets, then answers each command line of one control
// connection with the next scripted answer (in pieces, silently, with a passive data listener, or moving
// data on it), records every command line and every file it was sent, and answers lines beyond the script
// with "502". Everything listens on 127.0.0.1; the server's thread ends when the object goes.
#ifndef SETROVA_TESTS_SUPPORT_SCRIPTED_FTP_SERVER_H
#define SETROVA_TESTS_SUPPORT_SCRIPTED_FTP_SERVER_H

#include <stdint.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace test_support {

struct FtpAnswer {
    enum class Data { None, Passive, Send, Receive };
    std::vector<std::string> pieces; // the reply, sent piece by piece; none: say nothing until the client goes
    int pauseMs = 0;                 // between pieces
    Data data = Data::None;
    std::string passiveHost;  // Passive: the address numbers of the 227 reply
    uint16_t passivePort = 0; // Passive: where the data listener listens (0: any free port)
    std::string dataOut;      // Send: written to the data connection, which is then closed
    std::string finalReply;   // Send and Receive: sent once the data has moved
};

FtpAnswer Reply(const std::string& text);
FtpAnswer ReplyInPieces(const std::vector<std::string>& pieces, int pauseMs);
FtpAnswer Silent();
// Opens a data listener and replies "227 Entering Passive Mode (<host>,p1,p2)".
FtpAnswer Passive(uint16_t port = 0, const std::string& host = "127,0,0,1");
// On the data connection of the last Passive: reply `mark`, send `data`, close, reply `final`.
FtpAnswer SendData(const std::string& data, const std::string& mark = "150 Opening data connection\r\n",
                   const std::string& final = "226 Transfer complete\r\n");
// Reply `mark`, read the data connection to its end (kept in Stored()), reply `final`.
FtpAnswer ReceiveData(const std::string& mark = "150 Opening data connection\r\n",
                      const std::string& final = "226 Transfer complete\r\n");
// The answers of one LIST: TYPE A, PASV and the listing itself.
std::vector<FtpAnswer> ListingAnswers(const std::string& listing);

class ScriptedFtpServer {
  public:
    // listenPort 0: any free port.
    ScriptedFtpServer(FtpAnswer greeting, std::vector<FtpAnswer> answers, uint16_t listenPort = 0);
    ~ScriptedFtpServer();

    uint16_t port() const { return port_; }
    std::vector<std::string> Commands();     // every command line received, with its CR LF
    std::vector<std::string> Stored();       // the data of every Receive answer
    int DataConnections();                   // data connections accepted
    // Waits (at most timeoutMs) until the client has closed the control connection or the script is done.
    bool WaitFinished(int timeoutMs);

  private:
    void Run();
    void Serve(int control);
    bool Answer(int control, const FtpAnswer& answer);
    void Listen(const FtpAnswer& answer, int control);
    int AcceptData();

    FtpAnswer greeting_;
    std::vector<FtpAnswer> answers_;
    int listener_ = -1;
    int dataListener_ = -1;
    uint16_t port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<bool> finished_{false};
    std::mutex mutex_;
    std::vector<std::string> commands_;
    std::vector<std::string> stored_;
    int dataConnections_ = 0;
    std::thread thread_;
};

} // namespace test_support

#endif
