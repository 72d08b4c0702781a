// The texts of an upgrade of several devices: the progress line while the workers run, the connection's
// notice and error, and the summary when they have all finished. Each is put together from fixed pieces in
// the program's own language; `translate` (identity when null) turns each piece into the user's language
// before it is formatted, so the GUI passes its translation lookup and the CLI nothing.
#ifndef SETROVA_UPGRADE_UPGRADE_BATCH_TEXT_H
#define SETROVA_UPGRADE_UPGRADE_BATCH_TEXT_H

#include <functional>
#include <string>
#include <vector>

#include "prompt/user_prompt.h"
#include "upgrade/upgrade_batch.h"

namespace upgrade {

using TextTranslator = std::function<std::string(const char* text)>;

// "Firmware upgrade is in progress.\n1/3 upgrade is completed. 2/3 is on going..." while some run, and
// "3/3 upgrades is completed." once all connected devices have finished.
std::string UpgradeBatch_ProgressText(const UpgradeBatchCounts& counts, const TextTranslator& translate = nullptr);

// What the user is told when every connected device has finished, in order: one "Firmware upgrade for
// the device  (MAC = 00-02-D1-00-00-01 ) Failed!" per failed device, then the counts of succeeded and failed
// devices; or, without a failure, "Firmware upgrade for all selected devices succeeded.". Devices that were
// not connected appear nowhere.
std::vector<PromptMessage> UpgradeBatch_Summary(const std::vector<DeviceRecord>& devices,
                                                const std::vector<UpgradeDeviceOutcome>& outcomes,
                                                const TextTranslator& translate = nullptr);

// The busy notice while one device is connected, and the message when it cannot be.
std::string UpgradeBatch_ConnectingText(const DeviceRecord& device, const TextTranslator& translate = nullptr);
PromptMessage UpgradeBatch_ConnectError(const DeviceRecord& device, const TextTranslator& translate = nullptr);

// "Insufficient resource when create new thread!" titled "Fatal Error": a worker could not be started.
PromptMessage UpgradeBatch_ThreadError(const TextTranslator& translate = nullptr);

} // namespace upgrade

#endif
