// setrova: the set-up wizard. Runs the application object's main flow once and ends with its status; the
// toolkit's own event loop is never entered.
#include <wx/init.h>

#include <cstdio>

#include "app/app_options.h"
#include "app/application.h"
#include "app/termination_signals.h"
#include "app/toolkit_leak_suppressions.h"
#include "upnp/netenv_support_igd.h"

int main(int argc, char** argv) {
    TerminationSignals_Install();

    AppOptions options;
    options.keeperOptions.supportIgd = NetenvDetector_SupportIGD;
    // The toolkit owns the application object from here and deletes it in wxEntryCleanup.
    CKX2App* app = new CKX2App(options);
    wxApp::SetInstance(app);
    if (!wxEntryStart(argc, argv)) {
        std::fprintf(stderr, "setrova: the window system cannot be reached (is DISPLAY set?)\n");
        return 1;
    }
    app->CallOnInit();
    const int status = app->ExitStatus();
    wxEntryCleanup();
    return status;
}

// Under LeakSanitizer (the sanitizer build), the toolkit's own one-time allocations are not the program's
// leaks.
extern "C" const char* __lsan_default_suppressions() {
    return SETROVA_TOOLKIT_LEAK_SUPPRESSIONS;
}
