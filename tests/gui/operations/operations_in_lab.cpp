/*
 * Implements the lab fixture's helpers. A device record is posted to the app as a discovery find,
 * waited for in the list and then selected alone. The setup wizard is driven through window
 * watches that run a script on it and close the access information window. The search's wait
 * window is polled until it shows or goes.
 */
#include "tests/gui/operations/operations_in_lab.h"

#include <wx/dialog.h>
#include <wx/listctrl.h>
#include <wx/xrc/xmlres.h>

#include <cstring>
#include <memory>

#include "brand/brand.h"
#include "discovery/device_record.h"
#include "tests/gui/startup/device_rows.h"
#include "tests/gui/support/gui_driver.h"
#include "tests/gui/support/gui_pump.h"
#include "tests/gui/support/window_watch.h"
#include "tests/support/mac_text.h"

namespace {

constexpr int kListedWithinMs = 5000;
constexpr int kSearchWaitShownWithinMs = 2000;
constexpr int kSearchWaitEndsWithinMs = 15000;
// The wizard's whole run up to the access information after its apply.
constexpr int kAccessInfoWithinMs = 600000;

// Truncates to size - 1 bytes and always terminates; size must be at least 1.
void CopyText(const std::string& text, char* out, size_t size) {
    std::strncpy(out, text.c_str(), size - 1);
    out[size - 1] = '\0';
}

} // namespace

// Each two-digit group after the first gets a leading dash; an empty input gives "", and an odd
// length leaves a one-digit last group.
std::string MacText(const std::string& macHex) {
    std::string text;
    for (size_t i = 0; i < macHex.size(); i += 2)
        text += (i ? "-" : "") + macHex.substr(i, 2);
    return text;
}

void OperationsInLab::ListAndSelect(const std::string& macHex, const std::string& ipText, uint16_t httpPort,
                                    uint32_t capability) {
    auto record = std::make_unique<DeviceRecord>();
    CopyText(std::string(brand::kBrandTag) + "Lab-Cam", record->deviceName, sizeof record->deviceName);
    MacBytesOf(macHex, record->mac);
    CopyText(ipText, record->ipText, sizeof record->ipText);
    CopyText("PN2100", record->modelName, sizeof record->modelName);
    record->httpPort = httpPort;
    record->capability = capability;
    App().PostDeviceFound(std::move(record));
    const std::string mac = MacText(macHex);
    // The find is posted, so its row appears only once events are pumped.
    ASSERT_TRUE(PumpEventsUntil([&] { return RowsListMac(Rows(), mac); }, kListedWithinMs)) << mac;
    auto* list = XRCCTRL(*dialog_, "m_listCtrlDevice", wxListCtrl);
    // Deselects every other row so the device's row, matched by the dashed MAC in column 0, is the
    // only selection.
    for (long row = 0; row < list->GetItemCount(); ++row) {
        const bool chosen = list->GetItemText(row, 0).utf8_string() == mac;
        list->SetItemState(row, chosen ? wxLIST_STATE_SELECTED : 0, wxLIST_STATE_SELECTED);
    }
}

bool OperationsInLab::NoSearchWaitShown() {
    return PumpEventsUntil([] { return ShownWindowTitled(kSearchWaitTitle) == nullptr; }, kSearchWaitEndsWithinMs);
}

bool OperationsInLab::SearchAfterTheOperationEnded() {
    // The result is ignored, since an operation may start no search; only a wait window that stays
    // fails.
    PumpEventsUntil([] { return ShownWindowTitled(kSearchWaitTitle) != nullptr; }, kSearchWaitShownWithinMs);
    return NoSearchWaitShown();
}

void OperationsInLab::RunWizard(const char* button, const std::function<void(wxWindow&)>& script) {
    // Reset so a previous run's access information does not count for this one.
    accessInfoShown_ = false;
    WindowWatch accessInfo(
        kAccessInfoTitle,
        [this](wxWindow& dialog) {
            accessInfoShown_ = true;
            ClickButton(dialog, "m_btnAccessInfoExit");
        },
        kAccessInfoWithinMs);
    WindowWatch watch(kSetupWizardTitle, [&](wxWindow& wizard) {
        script(wizard);
        auto* dialog = dynamic_cast<wxDialog*>(&wizard);
        // A fatal assertion returns early from the script and leaves the modal wizard open; ending
        // it as Cancel lets Click return.
        if (HasFatalFailure() && dialog != nullptr && dialog->IsModal())
            dialog->EndModal(wxID_CANCEL);
    });
    Click(button);
    EXPECT_TRUE(watch.Acted()) << "the wizard was not shown";
}

void OperationsInLab::TearDown() {
    // Clears the hook so a callback capturing a finished test's locals is never called later.
    Prompter().onShow = nullptr;
    MainDialogInLab::TearDown();
}

std::string SimulatedDeviceLine(const char* macHex, const char* ipText, const std::string& paramsPath,
                                const std::string& extra) {
    // substr(6) keeps the last six hex digits, e.g. "610101" for "025E7A610101"; a macHex shorter
    // than six characters makes substr throw.
    return std::string("mac=") + macHex + " address=" + ipText + " name=PN2100-NET-" +
           std::string(macHex).substr(6) + " model=PN2100 params=" + paramsPath + " reboot-ms=3000 " + extra;
}
