/* The reactor's wake-up: other threads post to it, the service thread's poll sees it readable.
 *
 * It is an eventfd rather than a loopback socket pair: one descriptor instead of two sockets, no port taken
 * on the loopback interface, and any number of posts add up to one readable counter that one read empties,
 * so a burst of AsyncService_Call requests never fills a buffer and never blocks a poster. Opened by
 * AsyncWakeUp_Open, closed by AsyncWakeUp_Close, which sets the descriptor to -1. */
#ifndef SETROVA_ASYNC_WAKEUP_H
#define SETROVA_ASYNC_WAKEUP_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* 0, or OS_E_SOCKET_CREATE when no descriptor could be made. */
int32_t AsyncWakeUp_Open(int* outDescriptor);
void AsyncWakeUp_Close(int* descriptor);
/* Any thread: makes the descriptor readable. */
void AsyncWakeUp_Post(int descriptor);
/* Service thread: empties it again. */
void AsyncWakeUp_Drain(int descriptor);

#ifdef __cplusplus
}
#endif

#endif
