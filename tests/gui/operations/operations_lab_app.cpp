// The operations tests run the application with server keeper waits cut to fit the lab's devices, which
// answer at once and reboot in a few seconds; the program's own waits stay as they are.
#include "tests/gui/operations/operations_in_lab.h"
#include "tests/gui/support/gui_test_app.h"

namespace {

ServerKeeperWaits LabKeeperWaits() {
    ServerKeeperWaits waits;
    waits.requestTimeoutMs = 5000;
    waits.probeAttempts = 3;
    waits.probePauseMs = 200;
    waits.addressReloadPauseMs = 200;
    waits.aliveEchoMs = 2000;
    waits.downEchoMs = 10000;
    waits.adhocPauseMs = 1000;
    // Searches every second for 20 seconds: longer than a lab reboot, short for a device that never returns.
    waits.searchSteps = 40;
    waits.searchStepMs = 500;
    waits.searchEverySteps = 2;
    waits.linkLocalGraceMs = 1000;
    waits.statusPauseMs = 200;
    waits.pppoePollPauseMs = 200;
    return waits;
}

const GuiTestAppRegistration kLabApp([] {
    AppOptions options;
    options.serverKeeperWaits = LabKeeperWaits();
    return NewLabApp(options);
});

} // namespace
