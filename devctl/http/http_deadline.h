/* The one time budget of a device HTTP request. Every wait of the request (connect, send, each read, and the
 * retries with credentials) gets only what is left of it, so a device that sends a byte now and then cannot
 * hold a request longer than its receive time-out. */
#ifndef SETROVA_HTTP_DEADLINE_H
#define SETROVA_HTTP_DEADLINE_H

#include <stdint.h>

typedef struct HttpDeadline {
    uint32_t startMs;  /* the monotonic clock when the budget began */
    uint32_t budgetMs; /* 0: no deadline (only a cancel or the service's release ends the request) */
} HttpDeadline;

/* Starts a budget of budgetMs milliseconds from now. */
void HttpDeadline_Start(HttpDeadline* deadline, uint32_t budgetMs);

/* The time-out for the next wait: what is left of the budget, or 0 (no limit) without one. False when the
 * budget is spent; the request then ends with OS_E_TIMEOUT. */
bool HttpDeadline_Next(const HttpDeadline* deadline, uint32_t* outTimeoutMs);

#endif
