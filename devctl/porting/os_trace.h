/* The libraries' trace lines ("[Function] what happened\r\n"). They go to the standard output unless the
 * program sends them elsewhere: setrova-cli sends them to standard error, so that they never mix with its
 * tables and JSON. Outside text is only ever passed as an argument, never as the format. */
#ifndef SETROVA_OS_TRACE_H
#define SETROVA_OS_TRACE_H

#include <stdio.h>

#ifdef __cplusplus
extern "C" {
#endif

void OSTrace(const char* format, ...) __attribute__((format(printf, 1, 2)));
/* Where later trace lines go; NULL restores the standard output. */
void OSTrace_SetStream(FILE* stream);

#ifdef __cplusplus
}
#endif

#endif
