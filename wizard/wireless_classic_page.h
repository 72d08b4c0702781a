// The manual setup's wireless page (pnlNetwork_WirelessClassic): every wireless setting in one form bound
// to the settings model (fields 32 to 46): network name, mode, channel (ad-hoc only, from the device's
// channel range), encryption with the WEP keys or the pre-shared key, each checked only when its encryption
// is chosen. A successful Next stages the form and hands it to the keeper for Apply.
#ifndef SETROVA_WIZARD_WIRELESS_CLASSIC_PAGE_H
#define SETROVA_WIZARD_WIRELESS_CLASSIC_PAGE_H

#include <memory>

#include "wizard/setup_page.h"
#include "wizard/ui_engine.h"

class wxChoice;
class wxCommandEvent;

// The form's state that its validators read: which encryption is chosen (and the negations, the skip flags
// of the key checks) and the WEP key length (0 = 64 bits, 1 = 128 bits) and format (0 = HEX, 1 = ASCII).
struct TWirelessClassicFlags {
    unsigned char wepChosen = 0;
    unsigned char wpaPskChosen = 0;
    unsigned char wpa2PskChosen = 0;
    unsigned char notWep = 1;
    unsigned char notWpaPsk = 1;
    unsigned char notWpa2Psk = 1;
    int keyLengthIndex = 0;
    int keyFormatIndex = 0;
};

class CWirelessClassicPage : public CSetupPage {
  public:
    explicit CWirelessClassicPage(SetupWizardContext& context) : CSetupPage(context) {}

    SetupPage Id() const override { return SetupPage::kWireless; }
    void Enter(wxWindow& panel) override;
    bool Save() override;

    const TWirelessClassicFlags& Flags() const { return flags_; }

  private:
    void FillChannels();
    void AddValidators();
    void AddRules();
    // The encryption choice refilled for the mode (ad-hoc: none and WEP only), keeping the choice made.
    void ModeChanged();
    // The rules applied and the flags computed again.
    void EncryptionChanged();
    void ComputeFlags();
    wxChoice* Choice(const char* name) const;

    std::unique_ptr<WXUIEngine> engine_;
    bool wpa2Capable_ = false;
    TWirelessClassicFlags flags_;
};

#endif
