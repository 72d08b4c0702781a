#include "cli/wifi_answers.h"

CCliAccessPointAnswers::~CCliAccessPointAnswers() {
    if (answers_.key)
        answers_.key->assign(answers_.key->size(), '\0');
}

template <typename T>
bool CCliAccessPointAnswers::Once(bool* asked, const std::optional<T>& answer, T* out, const char* missing,
                                  const char* refused) {
    if (*asked || !answer) {
        reason_ = *asked ? refused : missing;
        return false;
    }
    *asked = true;
    *out = *answer;
    return true;
}

bool CCliAccessPointAnswers::AskHiddenSsid(std::string* ssid) {
    // The hidden network's name is the --ssid that chose it.
    return Once(
        &ssidAsked_, std::optional<std::string>(answers_.ssid), ssid, "",
        "the hidden network's name (--ssid) is refused: it must have 1 to 32 characters: a~z, A~Z, 0~9, "
        "/, ., -, _, =, +, * and space");
}

bool CCliAccessPointAnswers::AskAdhocChannel(uint32_t* channel) {
    return Once(&channelAsked_, answers_.channel, channel, "an ad-hoc network needs --channel N (1 to 11)",
                "--channel takes 1 to 11");
}

bool CCliAccessPointAnswers::AskWepKey(std::string* key) {
    return Once(&keyAsked_, answers_.key, key, "the network needs its key: --key-file FILE or --key -",
                "the WEP key is refused");
}

bool CCliAccessPointAnswers::AskWpaKey(std::string* key) {
    return Once(&keyAsked_, answers_.key, key, "the network needs its key: --key-file FILE or --key -",
                "the pre-shared key is refused: it must be 8~63 letters and digits or 64 hex-characters");
}
