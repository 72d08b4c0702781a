// A TCP listener on 127.0.0.1 for the hand-made servers the tests talk to.
#ifndef SETROVA_TESTS_SUPPORT_LOOPBACK_LISTENER_H
#define SETROVA_TESTS_SUPPORT_LOOPBACK_LISTENER_H

#include <cstdint>

// Listens on 127.0.0.1 at `port` (0: any free one) with `backlog` and returns the socket, the port it got in
// `boundPort`. `reuseAddress` lets a server take a port again that a closed connection still holds. Aborts
// the test program when the listener cannot be made: no test could go on without it.
int ListenOnLoopback(uint16_t port, int backlog, bool reuseAddress, uint16_t* boundPort);

#endif
