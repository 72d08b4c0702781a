/* Inside the HTTP client library: the client context, the request states and the internal step results,
 * and the steps that the state handlers of http_client.cpp are built from. Not for callers of the
 * library; the tests and fuzz targets use it to drive the parsers without a socket. */
#ifndef SETROVA_HTTP_CLIENT_CONTEXT_H
#define SETROVA_HTTP_CLIENT_CONTEXT_H

#include <stdint.h>

#include "httpclient/http_client.h"

#define HTTPCLIENT_HEADER_SIZE 2048  /* request header text, plus a terminator */
#define HTTPCLIENT_RECV_SIZE 2048    /* receive buffer for the response header, plus a terminator */
#define HTTPCLIENT_READ_UNKNOWN 1024 /* body read size when neither a length nor a chunk size is known */
#define HTTPCLIENT_INVALID_SOCKET (-1)

/* The request states, run from a table indexed by the state number; 0 -> 1 -> 2 -> 3 -> 4 -> 6 -> 5 -> 7
 * -> 8. */
typedef enum HTTPClientState {
    HTTPCLIENT_STATE_IDLE = 0,          /* no request, or a request about to start */
    HTTPCLIENT_STATE_CONNECT = 1,       /* resolve, open the socket, wait until the connect completes */
    HTTPCLIENT_STATE_COMPOSE = 2,       /* build the request header */
    HTTPCLIENT_STATE_FINISH_HEADER = 3, /* append the empty line that ends the header */
    HTTPCLIENT_STATE_SEND_HEADER = 4,   /* send what is not yet sent of the header */
    HTTPCLIENT_STATE_RECV_HEADER = 5,   /* receive and parse the response header */
    HTTPCLIENT_STATE_PASS = 6,          /* passes straight on to receiving the header */
    HTTPCLIENT_STATE_RECV_DATA = 7,     /* deliver the body into the caller's buffer */
    HTTPCLIENT_STATE_END = 8,           /* close the socket and clear the context */
    HTTPCLIENT_STATE_COUNT
} HTTPClientState;

/* One client. Zeroed at creation and at the end of every request, except that the socket is always
 * HTTPCLIENT_INVALID_SOCKET when none is open and the received count survives the clearing. */
struct HTTPClient {
    int running; /* the request loop goes on while set */
    int state;   /* HTTPClientState */
    int socket;
    int statusIndex;   /* 0 = none yet or not recognised, 1..41 from the status table */
    uint32_t received; /* body bytes delivered into the response buffer */

    /* Copies of the request settings. */
    char host[HTTPCLIENT_HOST_SIZE];
    uint32_t address; /* network byte order; 0 = resolve `host` */
    uint16_t port;
    char uri[HTTPCLIENT_URI_SIZE];
    char userAgent[HTTPCLIENT_USER_AGENT_SIZE];

    /* The one time budget of the request. */
    uint32_t budgetMicroseconds; /* what is left */
    uint32_t clockMark;          /* milliseconds; elapsed time is measured from here */
    int clockRestartState;       /* entering this state moves the clock mark to now */

    char* response;
    uint32_t responseSize;

    char header[HTTPCLIENT_HEADER_SIZE + 1];
    uint32_t headerLength;
    uint32_t headerSent;

    char recvBuffer[HTTPCLIENT_RECV_SIZE + 1];
    uint32_t recvHeld;      /* bytes in recvBuffer */
    uint32_t parsePosition; /* first byte of the first line not yet parsed */

    int lengthSeen;
    uint32_t contentRemaining;
    int chunked;
    uint32_t chunkRemaining;
    int chunkSizePending; /* the next thing in the stream is a chunk-size line */
};

/* The only way to change the state: traces "[old] -> [new]". */
void HTTPClient_SetState(HTTPClient* c, int state);

/* Time budget (http_client_socket.cpp). Charges the time since the clock mark to the budget; 1 while some
 * budget is left, else 0 with the budget set to 0 and the time-out traced. */
int HTTPClient_ComputeTimeOut(HTTPClient* c);
/* Moves the clock mark to now when `state` is the one the mark waits for. */
void HTTPClient_RestartClockOnEntry(HTTPClient* c, int state);

/* Socket steps (http_client_socket.cpp): one wait within the budget, then at most one operation. */
int32_t HTTPClient_OpenSocket(HTTPClient* c);
int32_t HTTPClient_Socket_Conn(HTTPClient* c);
int32_t HTTPClient_Socket_Send(HTTPClient* c, const char* buffer, uint32_t* inOutLength);
int32_t HTTPClient_Socket_Recv(HTTPClient* c, char* buffer, uint32_t* inOutLength);
void HTTPClient_CloseSocket(HTTPClient* c);

/* Header composition and parsing (http_client_header.cpp). */
void HTTPClient_State_Compose(HTTPClient* c);
/* Parses every complete line from the parse position on; a line that ends the header also ends the
 * parse. 0, or the 401 / 407 / unrecognised-status result, or HTTPCLIENT_E_CHUNKLEN. */
int32_t HTTPClient_ParseReceivedLines(HTTPClient* c);
void HTTPClient_ParseHeaderPerLine(HTTPClient* c, const char* line, uint32_t length);

/* Status table (http_client_status.cpp): index 1..41 of a three-digit status text, 0 when not listed;
 * and the HTTP status of an index (0 for none). */
int HTTPClient_StatusIndex(const char digits[3]);
int HTTPClient_StatusOfIndex(int index);
#define HTTPCLIENT_STATUS_INDEX_OK 3

/* Chunked bodies and body delivery (http_client_body.cpp). */
typedef enum HTTPClientChunkLine {
    HTTPCLIENT_CHUNK_LINE_INCOMPLETE, /* no "\r\n" yet */
    HTTPCLIENT_CHUNK_LINE_READ,       /* *outSize and *outConsumed are set */
    HTTPCLIENT_CHUNK_LINE_BAD         /* no hexadecimal digit, or a size beyond HTTPCLIENT_CHUNK_SIZE_MAX */
} HTTPClientChunkLine;
/* The largest chunk size accepted: seven hexadecimal digits. */
#define HTTPCLIENT_CHUNK_SIZE_MAX 0x0FFFFFFFu
/* Reads one chunk-size line from the front of `bytes`, after an optional CR LF that ends the previous
 * chunk. *outConsumed counts every byte up to and including the line's CR LF. */
HTTPClientChunkLine HTTPClient_ReadChunkSizeLine(const char* bytes, uint32_t length, uint32_t* outSize,
                                                 uint32_t* outConsumed);
/* Reads the next chunk size from the receive buffer, receiving more when the line is not complete. */
int32_t HTTPClient_ChunkedLen(HTTPClient* c);
int32_t HTTPClient_RecvData(HTTPClient* c);
/* Drops the first `count` bytes of the receive buffer, moving the rest to the front. */
void HTTPClient_MoveMem(HTTPClient* c, uint32_t count);

#endif
