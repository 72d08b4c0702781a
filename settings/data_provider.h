// The settings model: the numbered settings that the wizard's pages (and the CLI's setup) edit as plain
// UTF-8 texts, translated to and from the typed settings of the server keeper. Most fields go to the keeper
// at once; the date and time, the DDNS settings and the wireless settings are staged here and handed to the
// keeper together by a commit field (6, 31, 46) that a page saves after the fields it stages.
//
// The field numbers are the SettingField values of settings/setting_fields.h.
#ifndef SETROVA_SETTINGS_DATA_PROVIDER_H
#define SETROVA_SETTINGS_DATA_PROVIDER_H

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "keeper/device_settings.h"
#include "prompt/user_prompt.h"
#include "settings/settings_keeper.h"

class CServerKeeper;

class IDataProvider {
  public:
    // 0 on success, otherwise a status (the keeper's, or -1 for a text the field does not know).
    virtual int32_t SetField(int32_t field, const std::string& text) = 0;
    virtual std::string GetField(int32_t field) = 0;
    virtual ~IDataProvider() = default;
};

// Looks up the translation of a word of the program's catalogue; the GUI passes the toolkit's lookup.
using SettingsTranslator = std::function<std::string(const char* word)>;

class DataProvider : public IDataProvider {
  public:
    // `keeper` (already loaded) and `prompter` must outlive the provider. `routerForwardsPorts`: the PC's
    // network analysis found a router that offers UPnP port forwarding. Without a translator the wireless
    // words are used untranslated.
    DataProvider(ISettingsKeeper& keeper, bool routerForwardsPorts, IUserPrompter& prompter,
                 SettingsTranslator translate = {});
    // Over the real server keeper (defined with ServerKeeperSettings).
    DataProvider(CServerKeeper& keeper, bool routerForwardsPorts, IUserPrompter& prompter,
                 SettingsTranslator translate = {});
    ~DataProvider() override;

    int32_t SetField(int32_t field, const std::string& text) override;
    std::string GetField(int32_t field) override;

  private:
    DataProvider(std::unique_ptr<ISettingsKeeper> ownedKeeper, bool routerForwardsPorts, IUserPrompter& prompter,
                 SettingsTranslator translate);

    std::string Word(const char* word) const;

    int32_t SetSystemField(int32_t field, const std::string& text);
    int32_t SetNetworkField(int32_t field, const std::string& text);
    int32_t SetPortField(int32_t field, const std::string& text);
    int32_t SetDdnsField(int32_t field, const std::string& text);
    int32_t SetWirelessField(int32_t field, const std::string& text);
    int32_t SetWirelessChoice(int32_t field, const std::string& text);
    std::string GetWirelessChoice(int32_t field) const;

    std::unique_ptr<ISettingsKeeper> ownedKeeper_; // only when made over a CServerKeeper
    ISettingsKeeper& keeper_;
    bool routerForwardsPorts_;
    IUserPrompter& prompter_;
    SettingsTranslator translate_;

    // DDNS, handed to the keeper by field 31.
    std::string ddnsHostName_; // the full name: host and domain suffix
    std::string ddnsDomainSuffix_; // with its leading "."
    std::string ddnsServer_;
    std::string ddnsProvider_;
    std::string ddnsEmail_;
    std::string ddnsKey_;
    bool ddnsEnabled_ = false;

    // Wireless, handed to the keeper by field 46.
    TWirelessConfig wireless_;

    // Date and time, handed to the keeper by field 6 in manual mode.
    uint32_t dateTimeMode_ = 0;
    std::string time_;
    std::string date_;
};

#endif
