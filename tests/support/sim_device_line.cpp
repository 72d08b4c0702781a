/*
 * Builds one device-file line: the MAC also forms the name, and the reboot time and parameter
 * fixture are the same for every device.
 */
#include "tests/support/sim_device_line.h"

#include "lab/labkit/lab_env.h"

std::string SimDeviceLine(const SimDevice& device) {
    return std::string("mac=") + device.mac + " name=PN2100-SETR-" + device.mac +
           " model=PN2100 address=" + device.address +
           " reboot-ms=1500 params=" + lab::FixturePath("gen2-general.params") + " " + device.extra;
}
