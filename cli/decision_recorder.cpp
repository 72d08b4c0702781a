/*
 * Stands in for the settings keeper during a smart setup and records, rather than applies, what
 * each decision sets: a setter turns its value into text and stores it under the setting's CLI
 * name, replacing any earlier entry for that field. A wireless record goes into a private copy of
 * the loaded settings and is then read back field by field through a DataProvider built on this
 * recorder, so the recorded texts are what the settings model reports for it. Settings the
 * decisions never make are refused with OS_E_BAD_ARGUMENT, and the destructor overwrites secrets
 * with NULs.
 */
#include "cli/decision_recorder.h"

#include <iterator>

#include "base/os_result.h"
#include "settings/data_provider.h"
#include "settings/setting_texts.h"

namespace {

// Whether a wireless record sets `field`: a record chosen from a survey leaves at 0 or empty what its
// network does not decide.
bool Sets(const TWirelessConfig& record, int32_t field) {
    // SSID, mode and encryption are always recorded, and the channel only in ad hoc mode. The
    // other fields count only when non-zero or non-empty, and the algorithm also not when it is
    // kNoAlgorithmSetting.
    switch (field) {
    case kFieldWirelessSsid:
    case kFieldWirelessMode:
    case kFieldWirelessEncryption:
        return true;
    case kFieldWirelessChannel:
        return record.mode == kWirelessAdhoc;
    case kFieldWirelessAuthentication:
        return record.authentication != 0;
    case kFieldWirelessKeyLength:
        return record.keyLength != 0;
    case kFieldWirelessKeyFormat:
        return record.keyFormat != 0;
    case kFieldWirelessPreSharedKey:
        return !record.preSharedKey.empty();
    case kFieldWirelessAlgorithm:
        return record.algorithm != 0 && record.algorithm != kNoAlgorithmSetting;
    case kFieldWirelessDefaultKey:
        return record.defaultKey != 0;
    // Any other field is taken as a key counted from kFieldWirelessKey1. The field >= check
    // refuses fields below it and the size check refuses fields past the last key, so both give
    // false.
    default: {
        const size_t key = static_cast<size_t>(field - kFieldWirelessKey1);
        return field >= kFieldWirelessKey1 && key < std::size(record.keys) && !record.keys[key].empty();
    }
    }
}

} // namespace

CDecisionRecorder::~CDecisionRecorder() {
    // Only entries whose field is marked secret are wiped, each overwritten in place at its own
    // length.
    for (SetupValue& value : values_) {
        if (value.entry->secret)
            value.text.assign(value.text.size(), '\0');
    }
    // Only this object's copy of the wireless record is wiped; the record the caller passed in is
    // untouched.
    if (withWireless_) {
        for (std::string& key : withWireless_->wirelessConfig.keys)
            key.assign(key.size(), '\0');
        withWireless_->wirelessConfig.preSharedKey.assign(withWireless_->wirelessConfig.preSharedKey.size(), '\0');
    }
}

// Compares names as text and returns the first match. The pointer refers into values_, so a later
// Record that appends may make it dangle.
const std::string* CDecisionRecorder::Find(const char* cliName) const {
    for (const SetupValue& value : values_) {
        if (value.entry->cliName == std::string(cliName))
            return &value.text;
    }
    return nullptr;
}

// An unknown name stores nothing. A field already recorded gets its text replaced in place, so
// values_ holds at most one entry per field, in the order the fields were first recorded.
int32_t CDecisionRecorder::Record(const char* cliName, const std::string& text) {
    const SettingFieldName* entry = SettingFields_Find(cliName);
    if (entry == nullptr)
        return OS_E_BAD_ARGUMENT;
    for (SetupValue& value : values_) {
        if (value.entry == entry) {
            value.text = text;
            return OS_OK;
        }
    }
    values_.push_back({entry, text});
    return OS_OK;
}

// The type is accepted and dropped, so this setter returns OS_OK without recording anything.
int32_t CDecisionRecorder::SetNetworkType(uint32_t) { return OS_OK; }
int32_t CDecisionRecorder::SetIpAddress(const std::string& address) { return Record("ip_address", address); }
int32_t CDecisionRecorder::SetSubnetMask(const std::string& mask) { return Record("subnet_mask", mask); }
int32_t CDecisionRecorder::SetRouter(const std::string& router) { return Record("router", router); }
int32_t CDecisionRecorder::SetDns1(const std::string& dns) { return Record("dns1", dns); }
int32_t CDecisionRecorder::SetDns2(const std::string& dns) { return Record("dns2", dns); }

int32_t CDecisionRecorder::SetDhcp(bool dhcp) {
    // The shared true and false texts store the flag as a command-line value would spell it.
    return Record("dhcp", dhcp ? setting_texts::kTrue : setting_texts::kFalse);
}

int32_t CDecisionRecorder::SetUpnpPortForwarding(bool enabled) {
    return Record("upnp_port_forwarding", enabled ? setting_texts::kUpnpAuto : setting_texts::kUpnpManual);
}

int32_t CDecisionRecorder::SetWirelessConfig(const TWirelessConfig& config) {
    // Each call starts again from loaded_, so fields of an earlier record are not carried over.
    // From here on Settings() returns this copy, which is what the model below reads.
    withWireless_ = std::make_unique<DeviceSettings>(loaded_);
    withWireless_->wirelessConfig = config;
    // The model reads this recorder, so GetField sees the wireless record just handed over.
    DataProvider model(*this, false, prompter_);
    size_t count = 0;
    const SettingFieldName* table = SettingFields_Table(&count);
    for (size_t i = 0; i < count; ++i) {
        // Only fields committed with the wireless settings and set by this record are recorded.
        if (table[i].commitField != kFieldWirelessCommit || !Sets(config, table[i].field))
            continue;
        // The first failure ends the loop and is returned, and the fields recorded before it stay
        // recorded.
        if (const int32_t result = Record(table[i].cliName, model.GetField(table[i].field)))
            return result;
    }
    return OS_OK;
}

// The remaining setters return OS_E_BAD_ARGUMENT without recording anything.
int32_t CDecisionRecorder::SetHostName(const std::string&) { return OS_E_BAD_ARGUMENT; }
int32_t CDecisionRecorder::SetRootPassword(const std::string&) { return OS_E_BAD_ARGUMENT; }
int32_t CDecisionRecorder::SetDateTimeMode(uint32_t) { return OS_E_BAD_ARGUMENT; }
int32_t CDecisionRecorder::SetManualDateTime(const std::string&, const std::string&) { return OS_E_BAD_ARGUMENT; }
int32_t CDecisionRecorder::SetPppoeUser(const std::string&) { return OS_E_BAD_ARGUMENT; }
int32_t CDecisionRecorder::SetPppoePassword(const std::string&) { return OS_E_BAD_ARGUMENT; }
int32_t CDecisionRecorder::SetHttpPort(uint32_t) { return OS_E_BAD_ARGUMENT; }
int32_t CDecisionRecorder::SetRtspPort(uint32_t) { return OS_E_BAD_ARGUMENT; }
int32_t CDecisionRecorder::SetRtpVideoPort(uint32_t) { return OS_E_BAD_ARGUMENT; }
int32_t CDecisionRecorder::SetRtpAudioPort(uint32_t) { return OS_E_BAD_ARGUMENT; }
int32_t CDecisionRecorder::SetDdnsEnabled(bool) { return OS_E_BAD_ARGUMENT; }
int32_t CDecisionRecorder::SetDdnsSettings(const std::string&, const std::string&, const std::string&,
                                           const std::string&, const std::string&) {
    return OS_E_BAD_ARGUMENT;
}
