// Sending a whole reply on a connected socket, for the hand-made servers the tests talk to.
#ifndef SETROVA_TESTS_SUPPORT_SEND_ALL_H
#define SETROVA_TESTS_SUPPORT_SEND_ALL_H

#include <string>

// Sends every byte, without SIGPIPE. False when the client has gone: what it did not read does not matter,
// and the rest is not sent.
bool SendAll(int socket, const std::string& bytes);

#endif
