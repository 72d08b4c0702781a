// The credential cache: lookups by host and directory, and what a full cache gives up.
#include <gtest/gtest.h>

#include <string>

#include "devctl/porting/credential_cache.h"

namespace {

// Every test gets a fresh cache, and TearDown checks that Release nulls the caller's pointer.
class CredentialCacheTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_EQ(0, CredentialCache_Create(&cache_)); }
    void TearDown() override {
        CredentialCache_Release(&cache_);
        EXPECT_EQ(nullptr, cache_);
    }

    // Builds a digest entry with nonce count 1 and the given use count, which the tests treat as
    // the number of requests holding the entry. It returns the stored entry, or nullptr when the
    // cache refuses it.
    CredentialEntry* Store(const std::string& host, const char* path, const char* realm,
                           uint32_t useCount = 0) {
        CredentialEntry values{};
        values.kind = HTTP_AUTH_DIGEST;
        snprintf(values.realm, sizeof values.realm, "%s", realm);
        values.nonceCount = 1;
        values.useCount = useCount;
        return CredentialCache_Store(cache_, host.c_str(), path, &values);
    }

    CredentialCache* cache_ = nullptr;
};

struct FindCase {
    const char* hostKey;
    const char* path;
    const char* realm; // of the entry found, nullptr when none
};

TEST_F(CredentialCacheTest, FindsTheMostSpecificDirectoryOfTheSameHost) {
    Store("cam:80", "/cgi-bin/admin/getparam.cgi", "admin");
    Store("cam:80", "/cgi-bin/sysinfo.cgi", "cgi");
    Store("other:80", "/", "other");
    // An entry covers its path up to the last '/', so "/cgi-bin/status.cgi" matches the
    // "/cgi-bin/" entry, and "/index.html" falls in "/", which has no entry for cam. The port is
    // part of the host key, so cam:8080 matches nothing.
    const FindCase cases[] = {
        {"cam:80", "/cgi-bin/admin/setparam.cgi", "admin"}, // same directory, another file
        {"CAM:80", "/cgi-bin/admin/x.cgi", "admin"},        // host keys compare without case
        {"cam:80", "/cgi-bin/status.cgi", "cgi"},           // the parent directory's entry
        {"cam:80", "/index.html", nullptr},                 // above every stored directory
        {"cam:8080", "/cgi-bin/admin/getparam.cgi", nullptr},
        {"other:80", "/anything/below/root", "other"},
    };
    for (const FindCase& c : cases) {
        CredentialEntry* found = CredentialCache_Find(cache_, c.hostKey, c.path);
        if (c.realm == nullptr) {
            EXPECT_EQ(nullptr, found) << c.hostKey << c.path;
        } else {
            ASSERT_NE(nullptr, found) << c.hostKey << c.path;
            EXPECT_STREQ(c.realm, found->realm) << c.hostKey << c.path;
        }
    }
}

// Both paths reduce to "/cgi-bin/admin/", so the second Store returns the same slot with the new
// realm, while the use count of 1 survives the new values' 0.
TEST_F(CredentialCacheTest, StoringTheSameDirectoryReplacesButKeepsItsHolders) {
    CredentialEntry* first = Store("cam:80", "/cgi-bin/admin/a.cgi", "old", 1);
    CredentialEntry* second = Store("cam:80", "/cgi-bin/admin/b.cgi", "new", 0);
    EXPECT_EQ(first, second);
    EXPECT_STREQ("new", second->realm);
    EXPECT_STREQ("/cgi-bin/admin/", second->directory);
    EXPECT_EQ(1u, second->useCount) << "a request still holds the entry";
}

// host0 is held, and the Find on host1 marks it as recently used, so host2 becomes the oldest idle
// entry and is the one the newcomer displaces.
TEST_F(CredentialCacheTest, AFullCacheRecyclesTheLeastRecentlyUsedIdleEntry) {
    for (int i = 0; i < CREDENTIAL_MAX_ENTRIES; ++i)
        ASSERT_NE(nullptr, Store("host" + std::to_string(i) + ":80", "/", "r", i == 0 ? 1 : 0));
    // host0 is held; host1 is the oldest idle one unless it is used again.
    CredentialCache_Find(cache_, "host1:80", "/x");
    ASSERT_NE(nullptr, Store("newcomer:80", "/", "n"));
    EXPECT_NE(nullptr, CredentialCache_Find(cache_, "host0:80", "/")) << "held entries are never recycled";
    EXPECT_NE(nullptr, CredentialCache_Find(cache_, "host1:80", "/"));
    EXPECT_EQ(nullptr, CredentialCache_Find(cache_, "host2:80", "/")) << "the least recently used went";
    EXPECT_NE(nullptr, CredentialCache_Find(cache_, "newcomer:80", "/"));
}

// When every slot is held, Store returns nullptr instead of evicting. Drop removes the entry
// outright, so its host no longer matches and its slot can take the newcomer.
TEST_F(CredentialCacheTest, AFullCacheOfHeldEntriesRefusesAndDropFreesASlot) {
    CredentialEntry* last = nullptr;
    for (int i = 0; i < CREDENTIAL_MAX_ENTRIES; ++i)
        last = Store("host" + std::to_string(i) + ":80", "/", "r", 1);
    EXPECT_EQ(nullptr, Store("newcomer:80", "/", "n"));
    CredentialCache_Drop(cache_, last);
    EXPECT_EQ(nullptr, CredentialCache_Find(cache_, "host511:80", "/"));
    EXPECT_NE(nullptr, Store("newcomer:80", "/", "n"));
}

// A host key of exactly CREDENTIAL_HOST_KEY_SIZE characters, or a directory of
// CREDENTIAL_DIRECTORY_SIZE characters plus its slashes, leaves no room for the terminator. Store
// then returns nullptr rather than keeping a shortened key that could match the wrong host or
// directory.
TEST_F(CredentialCacheTest, KeysAndDirectoriesThatDoNotFitAreRefusedNotCut) {
    const std::string longHost(CREDENTIAL_HOST_KEY_SIZE, 'h');
    EXPECT_EQ(nullptr, Store(longHost, "/", "r"));
    const std::string longPath = "/" + std::string(CREDENTIAL_DIRECTORY_SIZE, 'd') + "/x.cgi";
    EXPECT_EQ(nullptr, Store("cam:80", longPath.c_str(), "r"));
}

} // namespace
