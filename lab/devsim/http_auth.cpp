/*
 * Checks each HTTP request's Authorization header against one user, password and realm, in the way
 * the device is set up: no check, Basic, or Digest with or without qop=auth. Check sorts the
 * header by scheme and hands it to CheckBasic or CheckDigest. On a refusal it builds a
 * WWW-Authenticate challenge, and for Digest each challenge puts a fresh nonce into a bounded
 * table. CheckDigest accepts only nonces still in that table and, with qop, only nonce counts
 * above the highest one already accepted, so the table is the state that challenges and checks
 * share.
 */
#include "lab/devsim/http_auth.h"

#include <openssl/evp.h>
#include <openssl/rand.h>
#include <strings.h>

#include <cstdlib>
#include <map>

namespace devsim {
namespace {

// At most this many nonces are kept; once the table is full, each new challenge evicts the oldest
// nonce, and later responses with it are refused like unknown ones.
constexpr size_t kNonceTableSize = 4096;
// Random bytes per nonce, which Hex turns into a nonce of 32 characters.
constexpr size_t kNonceBytes = 16;

// Two lower-case digits per byte, high half first: byte 0xa5 gives "a5".
std::string Hex(const unsigned char* bytes, size_t size) {
    static const char kDigits[] = "0123456789abcdef";
    std::string text;
    for (size_t i = 0; i < size; ++i) {
        text.push_back(kDigits[bytes[i] >> 4]);
        text.push_back(kDigits[bytes[i] & 0xf]);
    }
    return text;
}

// Matches `word` at the start of the text, ignoring case; the word must end the text or be
// followed by a blank, and `rest` is what follows that blank. So "digest x" matches Digest with
// rest "x", and "Digestx" does not match.
bool StartsWithWord(const std::string& text, const char* word, std::string* rest) {
    size_t length = std::char_traits<char>::length(word);
    if (text.size() < length || strncasecmp(text.c_str(), word, length) != 0 ||
        (text.size() > length && text[length] != ' '))
        return false;
    *rest = text.substr(std::min(text.size(), length + 1));
    return true;
}

// Only whole four-character groups are taken, so input of any other length is refused.
bool Base64Decode(const std::string& text, std::string* out) {
    if (text.empty() || text.size() % 4 != 0)
        return false;
    std::string decoded(text.size() / 4 * 3, '\0');
    int size =
        EVP_DecodeBlock(reinterpret_cast<unsigned char*>(&decoded[0]),
                        reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    if (size < 0)
        return false;
    // EVP_DecodeBlock counts padding as zero bytes, so one or two trailing '=' are taken off:
    // eight characters ending in "==" decode to 6 bytes, of which 4 are kept.
    size_t padding = text.compare(text.size() - 2, 2, "==") == 0 ? 2 : text.back() == '=' ? 1 : 0;
    decoded.resize(static_cast<size_t>(size) - padding);
    *out = decoded;
    return true;
}

// The name=value and name="value" fields of a Digest header, by lower-case name. False when malformed.
bool ParseDigestFields(const std::string& text, std::map<std::string, std::string>* fields) {
    // An empty text, or one of separators only, gives true with no fields; a name given twice
    // keeps its last value.
    size_t at = 0;
    for (;;) {
        while (at < text.size() && (text[at] == ' ' || text[at] == ',' || text[at] == '\t'))
            ++at;
        if (at >= text.size())
            return true;
        size_t equals = text.find('=', at);
        if (equals == std::string::npos)
            return false;
        std::string name = text.substr(at, equals - at);
        for (char& c : name)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        at = equals + 1;
        std::string value;
        // A quoted value runs to the next double quote, so commas and '=' inside it are kept.
        if (at < text.size() && text[at] == '"') {
            size_t close = text.find('"', at + 1);
            if (close == std::string::npos)
                return false;
            value = text.substr(at + 1, close - at - 1);
            at = close + 1;
        } else {
            size_t end = text.find(',', at);
            value = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
            while (!value.empty() && value.back() == ' ')
                value.pop_back();
            at = end == std::string::npos ? text.size() : end;
        }
        (*fields)[name] = value;
    }
}

} // namespace

std::string Md5Hex(const std::string& text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    EVP_Digest(text.data(), text.size(), digest, &size, EVP_md5(), nullptr);
    return Hex(digest, size);
}

DeviceAuth::DeviceAuth(HttpAuthKind kind, std::string user, std::string password, std::string realm,
                       bool stale)
    : kind_(kind), user_(std::move(user)), password_(std::move(password)), realm_(std::move(realm)),
      staleFirstUse_(stale) {}

AuthVerdict DeviceAuth::Check(const std::string& method, const std::string& path, const std::string& target,
                              const std::string& authorization) {
    // nc starts as "-" so that a request with no Digest nonce count still logs a value.
    AuthVerdict verdict;
    verdict.nc = "-";
    std::string rest;
    if (authorization.empty())
        verdict.scheme = "none";
    else if (StartsWithWord(authorization, "Basic", &rest))
        verdict.scheme = "basic";
    else if (StartsWithWord(authorization, "Digest", &rest))
        verdict.scheme = "digest";
    else
        verdict.scheme = "other";

    // Stays kRefused when a Digest device gets any other scheme, so that request is also answered
    // with a fresh challenge.
    DigestOutcome digest = DigestOutcome::kRefused;
    switch (kind_) {
    case HttpAuthKind::kNone:
        // A device without authentication takes every request and leaves the challenge empty.
        verdict.accepted = true;
        return verdict;
    case HttpAuthKind::kBasic:
        verdict.accepted = verdict.scheme == "basic" && CheckBasic(rest);
        if (!verdict.accepted)
            verdict.challenge = "Basic realm=\"" + realm_ + "\"";
        return verdict;
    case HttpAuthKind::kDigest:
    case HttpAuthKind::kDigestNoQop:
        if (verdict.scheme == "digest")
            digest = CheckDigest(method, path, target, rest, &verdict);
        verdict.accepted = digest == DigestOutcome::kAccepted;
        if (!verdict.accepted)
            verdict.challenge = Challenge(digest == DigestOutcome::kStale);
        return verdict;
    }
    return verdict;
}

bool DeviceAuth::CheckBasic(const std::string& credentials) const {
    std::string decoded;
    return Base64Decode(credentials, &decoded) && decoded == user_ + ":" + password_;
}

DeviceAuth::DigestOutcome DeviceAuth::CheckDigest(const std::string& method, const std::string& path,
                                                  const std::string& target, const std::string& text,
                                                  AuthVerdict* verdict) {
    std::map<std::string, std::string> fields;
    if (!ParseDigestFields(text, &fields))
        return DigestOutcome::kRefused;
    auto field = [&fields](const char* name) {
        auto found = fields.find(name);
        return found == fields.end() ? std::string() : found->second;
    };
    const std::string nc = field("nc");
    if (!nc.empty())
        verdict->nc = nc;
    // The nonce count is logged before any check, even for a response that is then refused.
    const std::string uri = field("uri");
    auto nonce = nonces_.find(field("nonce"));
    if (field("username") != user_ || field("realm") != realm_ || nonce == nonces_.end() ||
        (uri != path && uri != target))
        return DigestOutcome::kRefused;
    // HA1 comes from user, realm and password; HA2 comes from the method and the uri as the client
    // sent it, which may be the path or the whole target.
    const std::string ha1 = Md5Hex(user_ + ":" + realm_ + ":" + password_);
    const std::string ha2 = Md5Hex(method + ":" + uri);
    std::string expected;
    uint32_t count = 0;
    if (kind_ == HttpAuthKind::kDigest) {
        const std::string cnonce = field("cnonce");
        char* end = nullptr;
        // Parsed as hex, so "0000000a" gives 10. The size check and *end then demand exactly eight
        // hex digits, and the count must exceed the last one accepted, so a replayed nc is
        // refused.
        count = static_cast<uint32_t>(std::strtoul(nc.c_str(), &end, 16));
        // A nonce count is eight hex digits and must grow with every use of the nonce.
        if (field("qop") != "auth" || nc.size() != 8 || *end != '\0' || cnonce.empty() ||
            count <= nonce->second.lastCount)
            return DigestOutcome::kRefused;
        expected = Md5Hex(ha1 + ":" + nonce->first + ":" + nc + ":" + cnonce + ":auth:" + ha2);
    } else {
        if (!field("qop").empty())
            return DigestOutcome::kRefused;
        expected = Md5Hex(ha1 + ":" + nonce->first + ":" + ha2);
    }
    if (field("response") != expected)
        return DigestOutcome::kRefused;
    // The count is stored only for a correct response, and before the stale decision, so a
    // response that is answered as stale still uses up its count.
    if (kind_ == HttpAuthKind::kDigest)
        nonce->second.lastCount = count;
    // The first correct use of a nonce is turned away as stale when the device is told to.
    const bool firstUse = !nonce->second.used;
    nonce->second.used = true;
    // When staleFirstUse_ is set, the first correct response for each nonce is answered as stale.
    // A later correct one with the same nonce (with qop, at a higher nc) is accepted.
    return staleFirstUse_ && firstUse ? DigestOutcome::kStale : DigestOutcome::kAccepted;
}

std::string DeviceAuth::Challenge(bool stale) {
    unsigned char random[kNonceBytes];
    RAND_bytes(random, sizeof random);
    const std::string nonce = Hex(random, sizeof random);
    if (nonceOrder_.size() >= kNonceTableSize) {
        nonces_.erase(nonceOrder_.front());
        nonceOrder_.pop_front();
    }
    nonces_[nonce] = NonceState();
    nonceOrder_.push_back(nonce);
    std::string challenge = "Digest realm=\"" + realm_ + "\", nonce=\"" + nonce + "\"";
    // Only the qop device asks for qop="auth"; the other kind refuses any response that carries a
    // qop.
    if (kind_ == HttpAuthKind::kDigest)
        challenge += ", qop=\"auth\"";
    if (stale)
        challenge += ", stale=true";
    return challenge;
}

} // namespace devsim
