// The parameter writes that put a wireless record on a device, in the device's own spellings: its key
// length with or without the "bit" suffix, its encryption as "YES"/"NO" or "1"/"0", its letter case of the
// key format and the authentication, "Infra"/"Adhoc" or "0"/"1" for the mode. Pure: the keeper queues the
// writes.
#ifndef SETROVA_KEEPER_WIRELESS_WRITE_H
#define SETROVA_KEEPER_WIRELESS_WRITE_H

#include <cstdint>
#include <string>
#include <vector>

#include "keeper/device_settings.h"

struct ParamWrite {
    std::string name;
    std::string value;
};

// The writes of `config` in order (SSID, mode, then the encryption's parameters). The spelling fields of
// `config` (the letter cases, keyLengthSuffix, encryptionIsWord) are the device's. 0 with *writes filled,
// or OS_E_BAD_ARGUMENT, with *writes empty, for a mode, encryption, key format, authentication or
// algorithm the device has no word for, so that no half of a record is queued. A WEP record's
// authentication 0 (not known yet: the connection test finds it) writes no "wireless_authmode".
int32_t WirelessWrite_Plan(const TWirelessConfig& config, bool parameterModel, std::vector<ParamWrite>* writes);

#endif
