// Two scripted inner libraries behind adapter tables of their own, so that the public layer can be tested
// without a device: each records the calls it gets as text lines and answers as its script says.
#ifndef SETROVA_TESTS_FAKE_ADAPTER_H
#define SETROVA_TESTS_FAKE_ADAPTER_H

#include <stdint.h>

#include <string>
#include <vector>

#include "devctl/adapter/server_adapter.h"

namespace fake {

// What one inner library answers. The defaults make a device of that library that connects.
struct Script {
    int32_t initialResult = 0;
    int32_t openResult = 0;
    int32_t applyResult = 0; // ApplyServerInfo (for the legacy library: opening the device)
    int32_t connectResult = 0;
    std::string modelName = "QM-7000-SETR";
    int32_t capabilityResult = 0; // reading capability_api_httpversion
    std::string capability = "3";
    int32_t getResult = 0; // reading any other parameter
    int32_t setResult = 0;
    int32_t updateResult = 0;
    int32_t commandResult = 0;
    int32_t loadResult = 0;
    int32_t oneShotResult = 0;
};

// One scripted library; Table() is bound to it. There are two table places (index 0 and 1), one per
// library alive at a time. `prefix` starts every line it records ("param", "legacy").
class Library {
  public:
    Library(int index, const char* prefix, std::vector<std::string>* calls);
    const ServerAdapterTable* Table();

    Script script;
    ServerInfo lastInfo{}; // the ServerInfo of the last SetServerInfo
    int openManagers = 0;

    void Record(const std::string& line) { calls_->push_back(prefix_ + ":" + line); }

  private:
    int index_;
    std::string prefix_;
    std::vector<std::string>* calls_;
};

} // namespace fake

#endif
