// The lab a lab test runs in: the one `setrova-lab run` built for this process, read once from the
// SETROVA_LAB_* variables it exports. The environment belongs to this library and lasts as long as the
// process.
#ifndef SETROVA_TESTS_SUPPORT_LAB_CURRENT_H
#define SETROVA_TESTS_SUPPORT_LAB_CURRENT_H

#include "lab/labkit/lab_env.h"

namespace lab {

// Outside `setrova-lab run` this throws std::runtime_error with the reason. GoogleTest reports that as a
// failure of the test (or of the suite set-up) that asked, so a test that needs the lab never passes
// without one.
const LabEnvironment& Current();

} // namespace lab

#endif
