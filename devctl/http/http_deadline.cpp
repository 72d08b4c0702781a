/*
 * Measures a request's time budget against the monotonic tick count and gives each wait the
 * milliseconds still left.
 */
#include "devctl/http/http_deadline.h"

#include "devctl/porting/os_time.h"

void HttpDeadline_Start(HttpDeadline* deadline, uint32_t budgetMs) {
    deadline->startMs = 0;
    OSTime_GetTickCount(&deadline->startMs);
    deadline->budgetMs = budgetMs;
}

bool HttpDeadline_Next(const HttpDeadline* deadline, uint32_t* outTimeoutMs) {
    *outTimeoutMs = 0;
    if (deadline->budgetMs == 0)
        return true;
    uint32_t now = 0;
    OSTime_GetTickCount(&now);
    // Unsigned subtraction stays right across the tick count's wrap.
    const uint32_t elapsed = now - deadline->startMs;
    if (elapsed >= deadline->budgetMs)
        return false;
    *outTimeoutMs = deadline->budgetMs - elapsed;
    return true;
}
