// A stand-in for the legacy library in lab tests. No legacy device opens through the real legacy adapter
// (it has no configuration interface behind it), so this table reaches a simulated device through the
// parameter library's transport instead and reports a legacy model name, so that the legacy families'
// commands travel the whole way to a device.
#ifndef SETROVA_TESTS_LEGACY_STANDIN_H
#define SETROVA_TESTS_LEGACY_STANDIN_H

#include <string>

#include "devctl/adapter/server_adapter.h"

namespace standin {

// The table; every device it connects reports `modelName` (set it before connecting).
const ServerAdapterTable* LegacyTable();
extern std::string modelName;

} // namespace standin

#endif
