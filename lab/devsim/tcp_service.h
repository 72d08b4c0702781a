// What the lab's small TCP services share: a listener on IP:PORT, serving its connections one after another
// until a stop signal, and the waits of a connection that answer a stop signal at once.
#ifndef SETROVA_LAB_DEVSIM_TCP_SERVICE_H
#define SETROVA_LAB_DEVSIM_TCP_SERVICE_H

#include <netinet/in.h>

#include <functional>
#include <string>

namespace devsim {

class EventLog;

// Serves one connection; `stopFd` becomes readable when the service is to stop.
using ConnectionServer = std::function<void(int connection, const sockaddr_in& peer, int stopFd)>;

// A whole service: watches the stop signals, listens on `listen`, writes "ready listen=IP:PORT" to `log`
// (when given) and serves each connection until SIGTERM, SIGINT or SIGHUP. Returns the exit status: 1 when
// it cannot start (said on stderr under "setrova-devsim MODE").
int RunTcpService(const char* mode, const std::string& listen, EventLog* log, const ConnectionServer& serve);

// A listening TCP socket on `listen` ("IP:PORT"); -1 with a reason.
int OpenTcpListener(const std::string& listen, std::string* error);

// Accepts connections and hands each to `serve`, one at a time, until `stopFd` (OpenStopSignalDescriptor)
// becomes readable; closes each connection after `serve`. Returns 0.
int ServeConnections(int listener, int stopFd,
                     const std::function<void(int connection, const sockaddr_in& peer)>& serve);

// Waits until `fd` is readable: true when it is, false on time-out or a stop signal.
bool WaitReadable(int fd, int stopFd, int timeoutMs);

// Keeps a connection open without answering until the peer closes it, a stop signal arrives or `limitMs`
// has passed.
void StaySilent(int fd, int stopFd, int limitMs);

// Ends our side (FIN) after an answer and drains what the peer still sends, so it reads the answer rather
// than a reset.
void FinishAnswer(int fd, int stopFd);

// A peer as "IP:PORT".
std::string PeerText(const sockaddr_in& peer);

} // namespace devsim

#endif
