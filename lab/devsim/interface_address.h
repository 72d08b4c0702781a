// A simulated device's address on its namespace's eth0, as a /32: the kernel answers echo (and delivers
// connections) for it exactly while it is there.
#ifndef SETROVA_LAB_DEVSIM_INTERFACE_ADDRESS_H
#define SETROVA_LAB_DEVSIM_INTERFACE_ADDRESS_H

#include <string>

namespace devsim {

// Both run iproute2 with an argument vector (no shell), on a dotted-quad address. False with a reason.
bool AddInterfaceAddress(const std::string& address, std::string* error);
bool RemoveInterfaceAddress(const std::string& address, std::string* error);

} // namespace devsim

#endif
