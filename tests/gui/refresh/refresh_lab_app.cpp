// The refresh tests run the application with the program's own options.
#include "tests/gui/refresh/main_dialog_in_lab.h"
#include "tests/gui/support/gui_test_app.h"

namespace {

const GuiTestAppRegistration kLabApp([] { return NewLabApp(AppOptions{}); });

} // namespace
