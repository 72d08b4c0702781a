// setrova-netadmin: the privileged helper of the front ends. The front end starts it with one end of a
// socketpair as standard input; it carries out the checked requests of netadmin_request.h and ends when
// the front end closes its end. It has no GUI and loads nothing optional; its environment is dropped
// before anything else runs, so nothing the user set can steer a program that holds capabilities.
#include <unistd.h>

#include <cstdlib>

#include "netadmin/netadmin_server.h"

int main() {
    clearenv();
    // Descriptors the front end left open are none of the helper's business.
    close_range(3, ~0u, 0);
    Netadmin_Serve(STDIN_FILENO);
    return 0;
}
