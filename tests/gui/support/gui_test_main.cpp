// The main of every GUI test program: an X server of its own, the toolkit started with the program's
// application object (or a plain one), then the tests, all on this thread.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/init.h>
#include <wx/log.h>

#include <cstdio>

#include "app/toolkit_leak_suppressions.h"
#include "tests/gui/support/gui_test_app.h"
#include "tests/gui/support/private_x_server.h"

GuiTestAppFactory& GuiTestAppFactorySlot() {
    static GuiTestAppFactory factory = [] { return new wxApp; };
    return factory;
}

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    if (testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS();

    PrivateXServer xServer;
    std::string error;
    if (!xServer.Start(&error)) {
        std::fprintf(stderr, "GUI tests need an X server of their own: %s\n", error.c_str());
        return 1;
    }
    wxApp::SetInstance(GuiTestAppFactorySlot()());
    if (!wxEntryStart(argc, argv)) {
        std::fprintf(stderr, "the toolkit did not start on display %s\n", xServer.Display().c_str());
        return 1;
    }
    // Toolkit messages go to standard error: a log window would wait for a click no test ever gives.
    delete wxLog::SetActiveTarget(new wxLogStderr);
    const int result = RUN_ALL_TESTS();
    wxEntryCleanup();
    return result;
}

// Under LeakSanitizer, the toolkit's own one-time allocations are not the tests' leaks.
extern "C" const char* __lsan_default_suppressions() {
    return SETROVA_TOOLKIT_LEAK_SUPPRESSIONS;
}
