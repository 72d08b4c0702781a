// Which application object a GUI test program runs with: a plain wxApp unless the program's tests register
// their own factory with a GuiTestAppRegistration at namespace scope.
#ifndef SETROVA_TESTS_GUI_GUI_TEST_APP_H
#define SETROVA_TESTS_GUI_GUI_TEST_APP_H

#include <functional>

class wxApp;

using GuiTestAppFactory = std::function<wxApp*()>;
GuiTestAppFactory& GuiTestAppFactorySlot();

struct GuiTestAppRegistration {
    explicit GuiTestAppRegistration(GuiTestAppFactory factory) { GuiTestAppFactorySlot() = std::move(factory); }
};

#endif
