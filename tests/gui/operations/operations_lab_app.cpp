// The operations tests run the application with server keeper waits cut to fit the lab's devices, which
// answer at once and reboot in a few seconds; the program's own waits stay as they are.
#include "tests/gui/operations/operations_in_lab.h"
#include "tests/gui/support/gui_test_app.h"

namespace {

const GuiTestAppRegistration kLabApp([] {
    AppOptions options;
    options.serverKeeperWaits = LabServerKeeperWaits();
    return NewLabApp(options);
});

} // namespace
