// A simulated device's check of the Authorization header: Basic, or Digest (RFC 2617, MD5) with or without
// qop="auth", with the nonces it issued and the nonce counts seen for each.
#ifndef SETROVA_LAB_DEVSIM_HTTP_AUTH_H
#define SETROVA_LAB_DEVSIM_HTTP_AUTH_H

#include <cstdint>
#include <deque>
#include <map>
#include <string>

#include "lab/devsim/http_device_config.h"

namespace devsim {

struct AuthVerdict {
    bool accepted = false;
    std::string challenge; // the WWW-Authenticate value to send with a 401
    std::string scheme;    // what the request carried, for the log: "none", "basic", "digest" or "other"
    std::string nc;        // the Digest nonce count as sent, "-" when none
};

class DeviceAuth {
  public:
    DeviceAuth(HttpAuthKind kind, std::string user, std::string password, std::string realm, bool stale);

    // Checks one request. `path` and `target` are the request's path and whole target: a Digest uri may
    // name either.
    AuthVerdict Check(const std::string& method, const std::string& path, const std::string& target,
                      const std::string& authorization);

    void SetPassword(const std::string& password) { password_ = password; }

  private:
    struct NonceState {
        uint32_t lastCount = 0; // highest nonce count accepted so far
        bool used = false;      // a correct response arrived with it (for `stale`)
    };

    enum class DigestOutcome { kRefused, kAccepted, kStale };

    bool CheckBasic(const std::string& credentials) const;
    DigestOutcome CheckDigest(const std::string& method, const std::string& path, const std::string& target,
                              const std::string& fields, AuthVerdict* verdict);
    std::string Challenge(bool stale);

    HttpAuthKind kind_;
    std::string user_;
    std::string password_;
    std::string realm_;
    bool staleFirstUse_;
    std::map<std::string, NonceState> nonces_;
    std::deque<std::string> nonceOrder_; // oldest first, so the table stays bounded
};

// Lower-case hex MD5 of `text`.
std::string Md5Hex(const std::string& text);

} // namespace devsim

#endif
