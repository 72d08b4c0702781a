// A simulated device of the one-identity mode (setrova-devsim device): one MAC, one address, one parameter
// list and one password shared by its discovery replies and its CGIs, and how it behaves when it reboots
// (see lab/README.md).
#ifndef SETROVA_LAB_DEVSIM_IDENTITY_DEVICE_H
#define SETROVA_LAB_DEVSIM_IDENTITY_DEVICE_H

#include <cstdint>
#include <string>
#include <vector>

#include "lab/devsim/http_device_config.h"
#include "lab/devsim/sim_device.h"

namespace devsim {

struct RebootBehaviour {
    uint32_t downMs = 3000;       // how long the device is gone
    bool neverBack = false;       // it stays gone
    std::string linkLocal;        // when set, it comes back at this 169.254 address first ...
    uint32_t linkLocalMs = 3000;  // ... for this long, then at its routable address
    uint32_t zeroMs = 0;          // before anything else, it answers discovery with 0.0.0.0 for this long
    std::string dhcpAddress;      // with network_resetip true, the address it gets back (stored in
                                  // network_ipaddress)
};

// The device's FTP server: a real vsftpd at the device's address while the device is up, with one lab-only
// user (the device's user and password) whose root is the device's own folder.
struct FtpBehaviour {
    bool enabled = false;
    bool passwordGiven = false; // the FTP password differs from the device's (a wrong-password device)
    std::string password;
    uint64_t closeAfterBytes = 0; // when set, the server dies once an upload has written this many bytes
    bool refuseUpload = false;    // STOR of the firmware names is refused (550)
};

struct IdentityDevice {
    SimDevice discovery; // its reply carries the current address and the HTTP port
    HttpDeviceConfig http; // id = the MAC; network_ipaddress preset to the starting address
    RebootBehaviour reboot;
    FtpBehaviour ftp;
};

// Parses a whole device file of the one-identity mode. Relative params= paths are taken from `baseDir`.
// False with "line N: reason" on the first bad line.
bool ParseIdentityDeviceFile(const std::string& text, const std::string& baseDir,
                             std::vector<IdentityDevice>* devices, std::string* error);

} // namespace devsim

#endif
