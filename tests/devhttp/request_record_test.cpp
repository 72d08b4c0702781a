// Filling a request record: addressing with and without a proxy, and the URL split.
#include <gtest/gtest.h>

#include <string>

#include "base/os_result.h"
#include "devctl/http/device_http.h"
#include "devctl/http/http_reply_store.h"
#include "devctl/porting/os_memory.h"

namespace {

TEST(RequestRecordTest, ProxyChangesWhereToConnectButNotTheHost) {
    DeviceHttpRequest r = {};
    ASSERT_EQ(DeviceHttp_SetupRequest(&r, 1, "10.61.0.1", 3128, "10.61.0.20", 8080), 0);
    EXPECT_STREQ(r.connectHost, "10.61.0.1");
    EXPECT_EQ(r.connectPort, 3128);
    EXPECT_STREQ(r.absolutePrefix, "http://10.61.0.20:8080");
    EXPECT_STREQ(r.hostHeader, "10.61.0.20");
    ASSERT_EQ(DeviceHttp_SetupRequest(&r, 0, nullptr, 0, "10.61.0.20", 80), 0);
    EXPECT_STREQ(r.connectHost, "10.61.0.20");
    EXPECT_EQ(r.connectPort, 80);
    EXPECT_STREQ(r.absolutePrefix, "");
    EXPECT_STREQ(r.hostHeader, "10.61.0.20");
    const std::string longHost(DEVICE_HTTP_HOST_SIZE, 'h');
    EXPECT_EQ(DeviceHttp_SetupRequest(&r, 0, nullptr, 0, longHost.c_str(), 80), OS_E_BAD_ARGUMENT);
    EXPECT_STREQ(r.connectHost, "10.61.0.20") << "a refused set-up leaves the record as it was";
}

TEST(RequestRecordTest, UrlIsCutAtTheFirstQuestionMark) {
    const struct {
        std::string url;
        int32_t result;
        std::string path;
        std::string query;
    } cases[] = {
        {"/cgi-bin/admin/getparam.cgi", 0, "/cgi-bin/admin/getparam.cgi", ""},
        {"/cgi-bin/admin/getparam_cache.cgi?", 0, "/cgi-bin/admin/getparam_cache.cgi", "?"},
        {"/a.cgi?b=1?c", 0, "/a.cgi", "?b=1?c"},
        {"/" + std::string(1023, 'p'), 0, "/" + std::string(1023, 'p'), ""},
        {"/" + std::string(1024, 'p'), OS_E_BAD_ARGUMENT, "", ""},
        {"/a?" + std::string(1023, 'q'), 0, "/a", "?" + std::string(1023, 'q')},
        {"/a?" + std::string(1024, 'q'), OS_E_BAD_ARGUMENT, "", ""},
    };
    for (const auto& c : cases) {
        DeviceHttpRequest r = {};
        ASSERT_EQ(DeviceHttp_SetUrl(&r, c.url.c_str()), c.result) << c.url.size();
        EXPECT_EQ(r.path, c.path);
        EXPECT_EQ(r.query, c.query);
    }
}

// The store grows by 20480 bytes whenever a 1024-byte piece and its NUL would not fit, keeping its text.
TEST(ReplyStoreTest, GrowsInStepsKeepingText) {
    DeviceHttpStore store = {};
    ASSERT_EQ(HttpReplyStore_MakeRoom(&store), 0);
    EXPECT_EQ(store.capacity, 20480u);
    EXPECT_STREQ(store.text, "");
    memset(store.text, 'x', 19455);
    HttpReplyStore_Append(&store, 19455); // 1025 bytes stay free: enough
    ASSERT_EQ(HttpReplyStore_MakeRoom(&store), 0);
    EXPECT_EQ(store.capacity, 20480u);
    store.text[store.length] = 'y';
    HttpReplyStore_Append(&store, 1); // 1024 free: one short
    ASSERT_EQ(HttpReplyStore_MakeRoom(&store), 0);
    EXPECT_EQ(store.capacity, 40960u);
    EXPECT_EQ(store.length, 19456u);
    EXPECT_EQ(strlen(store.text), 19456u);
    EXPECT_EQ(store.text[19455], 'y');
    void* block = store.text;
    OSMemory_Free(&block);
}

} // namespace
