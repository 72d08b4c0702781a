// The CLI's answers to the questions of an access-point choice (settings/access_point_choice.h), from the
// options of cli/wifi_network_options.h: the hidden network's name from its SSID option, the ad-hoc channel
// from its channel option, the key from its key file or standard input. Each question is answered once: a
// choice that asks again has refused the answer, and the second time is a cancel, with the reason kept for
// the command's message.
#ifndef SETROVA_CLI_WIFI_ANSWERS_H
#define SETROVA_CLI_WIFI_ANSWERS_H

#include <cstdint>
#include <optional>
#include <string>

#include "settings/access_point_choice.h"

struct WifiTestAnswers {
    std::string ssid;
    std::optional<uint32_t> channel;
    std::optional<std::string> key; // secret
};

class CCliAccessPointAnswers : public IAccessPointAnswers {
  public:
    // `optionPrefix` starts the names of the options the reasons name ("--" or "--wifi-").
    CCliAccessPointAnswers(const WifiTestAnswers& answers, std::string optionPrefix)
        : answers_(answers), prefix_(std::move(optionPrefix)) {}
    // The key is wiped from memory.
    ~CCliAccessPointAnswers() override;

    bool AskHiddenSsid(std::string* ssid) override;
    bool AskAdhocChannel(uint32_t* channel) override;
    bool AskWepKey(std::string* key) override;
    bool AskWpaKey(std::string* key) override;

    // Why the choice was cancelled by an answer ("" when no answer was missing or refused).
    const std::string& Reason() const { return reason_; }

  private:
    // The answer to a question, once; `missing` and `refused` say what went wrong otherwise.
    template <typename T>
    bool Once(bool* asked, const std::optional<T>& answer, T* out, const std::string& missing,
              const std::string& refused);
    std::string KeyMissing() const;

    WifiTestAnswers answers_;
    std::string prefix_;
    bool ssidAsked_ = false;
    bool channelAsked_ = false;
    bool keyAsked_ = false;
    std::string reason_;
};

#endif
