// What the in-process GUI lab tests share: the program's own application object (a scripted prompter, its
// state, runtime and lock directories in the lab's scratch folder), initialised once, and a main dialog of
// each test's own built as the program's main flow builds it, with the search target and brand tag set.
// Each test program registers its application with NewLabApp.
#ifndef SETROVA_TESTS_GUI_REFRESH_MAIN_DIALOG_IN_LAB_H
#define SETROVA_TESTS_GUI_REFRESH_MAIN_DIALOG_IN_LAB_H

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/app_options.h"
#include "app/application.h"
#include "app/main_dialog.h"
#include "tests/gui/support/gui_driver.h"
#include "tests/support/scripted_prompter.h"

class wxApp;

// The program's application object for a lab test program, with `options` and the lab's scripted prompter
// and folders. For the program's GuiTestAppRegistration.
wxApp* NewLabApp(AppOptions options);

// Server keeper waits cut to fit the lab's devices, which answer at once and reboot in a few seconds (the
// program's own waits stay as they are): a device that never comes back, or never answers, is given up
// within seconds.
ServerKeeperWaits LabServerKeeperWaits();

class MainDialogInLab : public testing::Test {
  protected:
    void SetUp() override;
    // Stops the search, checks that no message was shown during the test and destroys the dialog.
    void TearDown() override;

    static CKX2App& App();
    static CScriptedPrompter& Prompter();
    // The "caption|text" lines shown since the test began or the last call; TearDown then expects no
    // others.
    std::vector<std::string> TakeMessages();

    // A click on the named button of the main dialog, handled before this returns.
    void Click(const char* buttonName);
    // A key as it reaches the dialog's key hook with the dialog as its source.
    void PressKey(int keyCode, int modifiers);
    std::vector<std::string> Rows() const;

    CKX2DlgMain* dialog_ = nullptr;

  private:
    size_t messagesBefore_ = 0;
};

#endif
