/* A stand-in TLS wrapper library for the loader's tests: the twelve entry points, doing nothing. Built with
 * STUB_WITHOUT_CONTEXT it gives no client context; with STUB_WITHOUT_IMPORT_CTX it lacks the last entry
 * point. */
#include <stddef.h>

static int contextObject;

void OPSSLWP_SSL_free(void* ssl) {
    (void)ssl;
}
int OPSSLWP_SSL_connect(void* ssl) {
    (void)ssl;
    return -1;
}
int OPSSLWP_SSL_read(void* ssl, void* buffer, int length) {
    (void)ssl;
    (void)buffer;
    (void)length;
    return -1;
}
int OPSSLWP_SSL_write(void* ssl, const void* buffer, int length) {
    (void)ssl;
    (void)buffer;
    (void)length;
    return -1;
}
int OPSSLWP_SSL_get_error(const void* ssl, int returned) {
    (void)ssl;
    (void)returned;
    return 1;
}
int OPSSLWP_SSL_set_fd(void* ssl, int descriptor) {
    (void)ssl;
    (void)descriptor;
    return 0;
}
void* OPSSLWP_SSL_new(void* context) {
    (void)context;
    return NULL;
}
int OPSSLWP_SSL_library_init(void) {
    return 1;
}
const void* OPSSLWP_SSLv23_client_method(void) {
    return &contextObject;
}
void OPSSLWP_SSL_CTX_free(void* context) {
    (void)context;
}
#ifndef STUB_WITHOUT_IMPORT_CTX
void* OPSSLWP_SSL_ImportCtx(void* context) {
    return context;
}
#endif

void* OPSSLWP_SSL_CTX_new(const void* method) {
#ifdef STUB_WITHOUT_CONTEXT
    (void)method;
    return NULL;
#else
    return (void*)method;
#endif
}
