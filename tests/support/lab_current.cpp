/*
 * Reads the lab environment once; a failed read is cached, so every later call throws the same
 * reason again.
 */
#include "tests/support/lab_current.h"

#include <stdexcept>
#include <string>

namespace lab {

const LabEnvironment& Current() {
    static LabEnvironment environment;
    static std::string error;
    static const bool found = LabEnvironment::FromEnvironment(&environment, &error);
    if (!found)
        throw std::runtime_error("this test runs inside `setrova-lab run` as root: " + error);
    return environment;
}

} // namespace lab
