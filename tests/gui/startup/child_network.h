// The network a child's program sees, prepared in the child before the program starts: the lab's, a
// namespace of the child's own with no address or with too many, or the lab's with the adapter list refused.
#ifndef SETROVA_TESTS_GUI_STARTUP_CHILD_NETWORK_H
#define SETROVA_TESTS_GUI_STARTUP_CHILD_NETWORK_H

#include <string>

#include "tests/gui/startup/app_child.h"

// False with a reason when the namespace, its addresses or the filter cannot be set up.
bool PrepareChildNetwork(ChildNetwork network, std::string* error);

#endif
