// Choosing an access point of the site survey (settings/site_survey.h): the wireless record the device is
// to join it with, the name of a hidden network, the channel of an ad-hoc one, the key and its check, the
// encryption and algorithm the device can use, and the code the connection test sends
// (CServerKeeper::TestWirelessConnection). GUI-free: the wizard's smart wireless page answers the questions
// with its dialogs, setrova-cli wifi test from its options; messages go through the prompter.
#ifndef SETROVA_SETTINGS_ACCESS_POINT_CHOICE_H
#define SETROVA_SETTINGS_ACCESS_POINT_CHOICE_H

#include <cstdint>
#include <string>

#include "keeper/device_settings.h"
#include "prompt/user_prompt.h"
#include "settings/setup_result.h"
#include "settings/site_survey.h"

// The questions of a choice. Each returns false when the user cancels. The choice asks again after an
// answer it refuses, so an implementation that cannot ask twice (a CLI option) cancels the second time.
class IAccessPointAnswers {
  public:
    virtual ~IAccessPointAnswers() = default;
    // The name of a hidden network: a text entry with access_point_texts::kHiddenSsidMessage, captioned
    // kHiddenSsidCaption, OK and Cancel, first showing the translated kHiddenSsidInitial.
    virtual bool AskHiddenSsid(std::string* ssid) = 0;
    // The channel to join an ad-hoc network on: a number entry (kChannelMessage, prompt kChannelPrompt,
    // caption kChannelCaption) from kAdhocChannelFirst to kAdhocChannelLast, first showing 1.
    virtual bool AskAdhocChannel(uint32_t* channel) = 0;
    // The key of a WEP network: the "WEP Authentication" dialog (dlgNetwork_WEP2, at most 26 characters).
    virtual bool AskWepKey(std::string* key) = 0;
    // The key of a WPA network: the "WPA Authentication" dialog (dlgNetwork_WPA, at most 63 characters).
    virtual bool AskWpaKey(std::string* key) = 0;
};

// The outcome of AccessPoint_Choose.
struct AccessPointChoice {
    // The record to test and hand to CServerKeeper::SetWirelessConfig: SSID, mode (1 or 2), channel (ad-hoc
    // only), encryption, algorithm, WEP key 1 with its format and length and default key 1 (the connection
    // test finds the authentication and the key index), or the pre-shared key; wpa2Capable as given, and
    // the test encryption code.
    TWirelessConfig config;
    // The access point's name, the one typed for a hidden network (the list shows it from then on).
    std::string ssid;
    // Its name passes the SSID rule (InputRule_Ssid); the wizard's Next refuses a choice without it.
    bool ssidAcceptable = false;
};

// Makes the record for `accessPoint` on a device that can (or cannot) use WPA2. 0 when chosen; OS_FAIL
// when its name breaks the SSID rule (the access point still counts as chosen, with ssidAcceptable clear);
// SETUP_E_CANCELLED when the user cancelled a question, or the network uses WPA2 alone and the device
// cannot (after kNoWpa2Message): then no access point is chosen.
//
// The encryption: "WEP" (code "4x") 1, asking the WEP key until AccessPoint_CheckWepKey takes it; "WPA1",
// "WPA2 Auto", "WPA2" 3 (WPA2-PSK) when the device can use WPA2 and the network offers it, else 2
// (WPA-PSK), asking the key until AccessPoint_CheckWpaKey takes it; anything else none. The algorithm:
// TKIP 1 and AES 2 as the network says; with both (or none said) AES for WPA2-PSK, TKIP for WPA-PSK. The
// test code is the access point's own, its first character "2" for WPA2-PSK and "1" for WPA-PSK, its
// second "2" or "1" where the algorithm was chosen for both.
int32_t AccessPoint_Choose(const SurveyAccessPoint& accessPoint, bool wpa2Capable,
                           IAccessPointAnswers& answers, IUserPrompter& prompter, AccessPointChoice* choice);

// The WEP dialog's check of a key: 5, 10, 13 or 26 letters and digits (else the message of
// kWepLengthCaption / kWepLengthMessage or kWepFormatCaption / kWepFormatMessage, and OS_FAIL). Sets
// key 1, default key 1, the format (10 and 26 HEX 1, 5 and 13 ASCII 2) and the length (64 for 5 and 10,
// else 128); 0.
int32_t AccessPoint_CheckWepKey(const std::string& key, IUserPrompter& prompter, TWirelessConfig* config);
// The WPA dialog's check of a key: 8 to 63 letters and digits, or 64 hexadecimal digits; OS_FAIL without
// a message otherwise (the dialog comes back as typed). Sets the pre-shared key; 0.
int32_t AccessPoint_CheckWpaKey(const std::string& key, TWirelessConfig* config);

namespace access_point_texts {
constexpr const char* kHiddenSsidMessage = N_("This is a hidden AP, please enter the proper SSID \n");
constexpr const char* kHiddenSsidCaption = N_("SSID for hidden AP");
constexpr const char* kHiddenSsidInitial = N_("default");
constexpr const char* kSsidLengthCaption = N_("Incorrect SSID");
constexpr const char* kSsidLengthMessage = N_("The length of SSID should be 1~32 characters");
constexpr const char* kChannelMessage = N_("Please choose a channel for connecting");
constexpr const char* kChannelPrompt = N_("Channel:");
constexpr const char* kChannelCaption = N_("Select Channel");
constexpr uint32_t kAdhocChannelFirst = 1;
constexpr uint32_t kAdhocChannelLast = 11;
constexpr const char* kNoWpa2Caption = N_("Incorrect AP");
constexpr const char* kNoWpa2Message = N_("Invalid AP, camera does not support WPA2 encryption");
constexpr const char* kWepLengthCaption = N_("Invalid WEP key length");
constexpr const char* kWepLengthMessage = N_("Your WEP key should be 5, 10, 13 or 26 characters.");
constexpr const char* kWepFormatCaption = N_("Invalid WEP key Format");
constexpr const char* kWepFormatMessage =
    N_("Invalid WEP key format! It should contain only a~z, A~Z, and 0~9 characters.");
} // namespace access_point_texts

#endif
