// The helper's side of the socketpair: reads requests, runs each through the checked handler and answers.
#ifndef SETROVA_NETADMIN_SERVER_H
#define SETROVA_NETADMIN_SERVER_H

// Serves requests on `fd` until the front end closes its end, or a frame is malformed or over the size
// limit (which is answered with its refusal first). An unknown request type is refused and the
// connection goes on.
void Netadmin_Serve(int fd);

#endif
