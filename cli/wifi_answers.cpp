/*
 * Answers each access-point question from preset options at most once. Once hands out the stored
 * answer on the first ask and fails on any later ask. Each failure records in reason_ whether the
 * answer was missing or refused. The destructor overwrites the copied key with NULs.
 */
#include "cli/wifi_answers.h"

CCliAccessPointAnswers::~CCliAccessPointAnswers() {
    if (answers_.key)
        answers_.key->assign(answers_.key->size(), '\0');
}

template <typename T>
bool CCliAccessPointAnswers::Once(bool* asked, const std::optional<T>& answer, T* out, const std::string& missing,
                                  const std::string& refused) {
    // A second ask means the choice refused the first answer. A first ask with no answer means the
    // option was never given; for example, a WPA key asked twice yields the pre-shared key
    // refusal.
    if (*asked || !answer) {
        reason_ = *asked ? refused : missing;
        return false;
    }
    *asked = true;
    *out = *answer;
    return true;
}

std::string CCliAccessPointAnswers::KeyMissing() const {
    return "the network needs its key: " + prefix_ + "key-file FILE or " + prefix_ + "key -";
}

bool CCliAccessPointAnswers::AskHiddenSsid(std::string* ssid) {
    // The hidden network's name is the SSID option that chose it.
    return Once(&ssidAsked_, std::optional<std::string>(answers_.ssid), ssid, "",
                "the hidden network's name (" + prefix_ +
                    "ssid) is refused: it must have 1 to 32 characters: a~z, A~Z, 0~9, /, ., -, _, =, +, * and "
                    "space");
}

bool CCliAccessPointAnswers::AskAdhocChannel(uint32_t* channel) {
    return Once(&channelAsked_, answers_.channel, channel,
                "an ad-hoc network needs " + prefix_ + "channel N (1 to 11)", prefix_ + "channel takes 1 to 11");
}

bool CCliAccessPointAnswers::AskWepKey(std::string* key) {
    return Once(&keyAsked_, answers_.key, key, KeyMissing(), "the WEP key is refused");
}

bool CCliAccessPointAnswers::AskWpaKey(std::string* key) {
    return Once(&keyAsked_, answers_.key, key, KeyMissing(),
                "the pre-shared key is refused: it must be 8~63 letters and digits or 64 hex-characters");
}
