/* The firewall's list of authorised applications. On this system the program changes no firewall rule: it
 * records its registration in the state store (state_store.h), so that unregistering removes exactly what
 * registering added and a registration left by a crashed run is seen again.
 *
 * Each operation ends at its first failing step with that step's FW_ERROR_CODE; failures are for traces,
 * not for the user. */
#ifndef SETROVA_PLATFORM_FIREWALL_H
#define SETROVA_PLATFORM_FIREWALL_H

#ifdef __cplusplus
extern "C" {
#endif

typedef enum FW_ERROR_CODE {
    FW_NOERROR = 0,
    FW_ERR_INVALID_ARG = 1,     /* no image path or no name */
    FW_ERR_READ_LIST = 2,       /* the list of authorised applications could not be read */
    FW_ERR_ADD_TO_LIST = 3,     /* the entry could not be added */
    FW_ERR_REMOVE_FROM_LIST = 4 /* the entry could not be removed */
} FW_ERROR_CODE;

/* The store holding the registrations: one record per image path, valued by the application's name. */
#define PLATFORM_FIREWALL_STORE "firewall"

/* Adds an enabled entry for the program at `imagePath` under `name`, unless one is there already. */
FW_ERROR_CODE Platform_FirewallRegister(const char* imagePath, const char* name);
/* Removes the entry for `imagePath`; FW_NOERROR also when there was none. */
FW_ERROR_CODE Platform_FirewallUnregister(const char* imagePath);
/* 1 when an entry for `imagePath` is listed, else 0. */
int Platform_FirewallIsRegistered(const char* imagePath);

#ifdef __cplusplus
}
#endif

#endif
