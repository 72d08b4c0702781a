/* The pending query: the changes set since the last update, as items name=value& in the order of the set
 * calls (values escaped), which the update sends to "/cgi-bin/admin/setparam.cgi".
 *
 * A request's query holds at most 1024 characters ("?" included), but the pending query may hold 4096, so
 * an update is sent as a series of requests, each carrying whole items; only the last one adds
 * "&system_reset=1". An item that could not fit even a request of its own is refused when it is set. */
#ifndef SETROVA_PARAM_PENDING_H
#define SETROVA_PARAM_PENDING_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define PARAM_PENDING_MAX 4096
#define PARAM_UPDATE_SUFFIX "&system_reset=1"
#define PARAM_QUERY_MAX 1024 /* characters of one request's query, "?" included */
/* The longest item: it must fit a last request, "?" + item + PARAM_UPDATE_SUFFIX. */
#define PARAM_ITEM_MAX (PARAM_QUERY_MAX - 1 - (sizeof(PARAM_UPDATE_SUFFIX) - 1))

typedef struct ParamPending {
    char text[PARAM_PENDING_MAX + 1];
    uint32_t length;
} ParamPending;

void ParamPending_Clear(ParamPending* pending);
/* Whether ParamPending_Put would succeed: 0, or 0x80000003 when the escaped item is longer than
 * PARAM_ITEM_MAX or the pending query would grow beyond 4096 characters. */
int32_t ParamPending_Check(const ParamPending* pending, const char* fullName, const char* value);
/* Removes an earlier item of the same name, then appends fullName=escaped value&. On failure (as
 * ParamPending_Check) nothing changes. */
int32_t ParamPending_Put(ParamPending* pending, const char* fullName, const char* value);

/* Builds the query of the next update request into query (PARAM_QUERY_MAX + 1 bytes or more): "?", as many
 * leading items as fit, and PARAM_UPDATE_SUFFIX when they are all of them (*outLast = 1). *outItemsLength
 * receives how many characters of the pending query it carries (they start at query + 1). An empty pending
 * query gives "?&system_reset=1". */
int32_t ParamPending_NextQuery(const ParamPending* pending, char* query, size_t querySize,
                               uint32_t* outItemsLength, int* outLast);
/* After a request carrying items (as built by ParamPending_NextQuery) succeeded: removes each of them that
 * is still pending unchanged. An item set again meanwhile stays, so the newer value is sent next time. */
void ParamPending_RemoveSent(ParamPending* pending, const char* items, size_t itemsLength);

#ifdef __cplusplus
}
#endif

#endif
