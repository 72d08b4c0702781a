/*
 * Loops on send until every byte has gone, resuming after partial writes; a zero or negative
 * result ends it with false.
 */
#include "tests/support/send_all.h"

#include <sys/socket.h>

bool SendAll(int socket, const std::string& bytes) {
    size_t sent = 0;
    while (sent < bytes.size()) {
        const ssize_t n = send(socket, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        sent += static_cast<size_t>(n);
    }
    return true;
}
