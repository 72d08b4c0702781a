// The main dialog's tests: the program's own application object with a scripted prompter and recording
// device operations, one main dialog per test, and devices fed in as the discovery thread feeds them.
#ifndef SETROVA_TESTS_GUI_MAIN_DIALOG_FIXTURE_H
#define SETROVA_TESTS_GUI_MAIN_DIALOG_FIXTURE_H

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/device_list_helper.h"
#include "app/device_operations.h"
#include "app/main_dialog.h"
#include "discovery/device_record.h"
#include "tests/gui/support/gui_driver.h"
#include "tests/support/scripted_prompter.h"

class wxButton;
class wxListCtrl;

// One call the main dialog made on the device operations.
struct OperationCall {
    std::string operation;            // "setup", "smart setup", "access information", "upgrade", "restore"
    std::vector<std::string> ipTexts; // the devices handed over, in order
    bool searchRunning;               // whether the search still ran when the operation began
};

class CRecordingOperations : public IDeviceOperations {
  public:
    bool Setup(wxWindow* parent, const DeviceRecord& device, bool smartSetup) override;
    bool ShowAccessInformation(wxWindow* parent, const DeviceRecord& device) override;
    bool Upgrade(wxWindow* parent, const std::vector<DeviceRecord>& devices) override;
    bool StillRunning() const override { return stillRunning; }
    // Calls `whenFinished` at once when askForRefresh is set, as a finished restore does.
    void RestoreDefaults(wxWindow* parent, const DeviceRecord& device,
                         std::function<void()> whenFinished) override;

    std::vector<OperationCall> calls;
    bool askForRefresh = false; // what every operation returns
    bool stillRunning = false;  // an operation's worker has not reported yet

  private:
    bool Record(const char* operation, const std::vector<DeviceRecord>& devices);
};

// A device as a discovery reply carries it. `name` gets the build's brand tag in front so the table keeps
// it; `index` makes the MAC (00-1A-2B-3C-00-index).
DeviceRecord MakeDevice(uint8_t index, const std::string& ipText, const std::string& modelName = "KX-100",
                        const std::string& name = "Cam-1", uint32_t capability = 0, uint16_t httpPort = 80);

class MainDialogTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    static CKX2App& App();
    CScriptedPrompter& Prompter() { return *prompter_; }
    CRecordingOperations& Operations();

    // Posts each device as the discovery thread does and runs events until the list shows `rows` rows.
    void Feed(const std::vector<DeviceRecord>& devices, int rows);
    // Selects exactly these rows.
    void Select(const std::vector<long>& rows);
    void SetSelected(long row, bool selected);
    void Click(const char* buttonName);
    void ClickColumn(int column);
    void ActivateRow(long row);
    // Sends a key to the dialog's key handler as if it came from `source`; whether it was consumed.
    bool PressKey(int keyCode, int modifiers, wxWindow* source);

    wxListCtrl* List() const;
    wxButton* Button(const char* name) const;
    // The kButton* bits of the buttons enabled now.
    uint32_t EnabledButtons() const;
    std::string Cell(long row, int column) const;
    // The given column of every row, top to bottom.
    std::vector<std::string> Column(int column) const;

    CKX2DlgMain* dialog_ = nullptr;

  private:
    std::unique_ptr<CScriptedPrompter> prompter_;
};

#endif
