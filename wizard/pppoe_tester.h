// CPPPoETester: the live test of a PPPoE account. The device itself dials the user's cable/DSL modem with
// the account (the server keeper's account test) on a worker, behind a progress dialog; the result is shown
// when the worker reports and kept for the PPPoE page's next Next. Created when the PPPoE page is entered,
// it lives as long as the page, which is as long as the wizard and its keeper.
#ifndef SETROVA_WIZARD_PPPOE_TESTER_H
#define SETROVA_WIZARD_PPPOE_TESTER_H

#include <cstdint>
#include <string>

#include "wizard/setup_page.h"

// The message shown for a test result (untranslated).
const char* PppoeTestMessage(int32_t result);

class CPPPoETester {
  public:
    explicit CPPPoETester(SetupWizardContext& context) : context_(context) {}
    virtual ~CPPPoETester() = default;
    CPPPoETester(const CPPPoETester&) = delete;
    CPPPoETester& operator=(const CPPPoETester&) = delete;

    // Starts the test of this account and shows the progress dialog; the result arrives later. False when
    // the worker could not be started (the user has been told).
    bool Start(const std::string& user, const std::string& password);

    // Whether a test has completed for this keeper, its result (0: the account works) and the account it
    // tried.
    bool Tested() const { return tested_; }
    int32_t LastResult() const { return lastResult_; }
    bool TriedAccount(const std::string& user, const std::string& password) const {
        return tested_ && user == testedUser_ && password == testedPassword_;
    }

  private:
    void OnFinished(int32_t result, const std::string& user, const std::string& password);

    SetupWizardContext& context_;
    bool tested_ = false;
    int32_t lastResult_ = 0;
    std::string testedUser_;
    std::string testedPassword_;
};

#endif
