// A stand-in for a large public web site: accepts TCP connections and answers each with a minimal HTTP
// response, so the Internet reachability probe has something to connect to inside the lab.
#ifndef SETROVA_LAB_DEVSIM_WEB_STANDIN_H
#define SETROVA_LAB_DEVSIM_WEB_STANDIN_H

#include <string>

namespace devsim {

// `listen` is "IP:PORT". Serves until SIGTERM, SIGINT or SIGHUP; returns the process exit status.
int RunWebStandIn(const std::string& listen);

} // namespace devsim

#endif
