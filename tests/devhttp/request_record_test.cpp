// Filling a request record: addressing with and without a proxy, and the URL split.
#include <gtest/gtest.h>

#include <string>
#include <vector>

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

// Reads `bytes` into the store the way the client does, piece by piece; the capacities the store moved to,
// and the result of the last piece.
int32_t FillStore(DeviceHttpStore* store, uint32_t bytes, std::vector<uint32_t>* capacities) {
    int32_t result = OS_OK;
    while (result == OS_OK && bytes > 0) {
        const uint32_t before = store->capacity;
        uint32_t room = 0;
        EXPECT_EQ(HttpReplyStore_MakeRoom(store, &room), 0);
        if (store->capacity != before)
            capacities->push_back(store->capacity);
        const uint32_t piece = room < bytes ? room : bytes;
        memset(store->text + store->length, 'x', piece);
        result = HttpReplyStore_Append(store, piece);
        bytes -= piece;
    }
    return result;
}

// The store keeps its text when it moves, and doubles each time: 1 MiB costs seven blocks, not fifty-two
// steps of 20480 bytes each copying everything before it.
TEST(ReplyStoreTest, GrowsGeometricallyKeepingText) {
    DeviceHttpStore store = {};
    std::vector<uint32_t> capacities;
    ASSERT_EQ(FillStore(&store, 1u << 20, &capacities), 0);
    EXPECT_EQ(capacities, (std::vector<uint32_t>{20480, 40960, 81920, 163840, 327680, 655360, 1310720}));
    EXPECT_EQ(store.length, 1u << 20);
    EXPECT_EQ(strlen(store.text), 1u << 20);
    void* block = store.text;
    OSMemory_Free(&block);
}

// A body of exactly the limit fits; one byte more ends with the code of its own, and the block never grows
// past the limit, the byte that shows it and the NUL.
TEST(ReplyStoreTest, BodyOverTheLimitIsRefused) {
    for (const uint32_t bytes : {HTTP_STORE_MAX_BODY, HTTP_STORE_MAX_BODY + 1}) {
        SCOPED_TRACE(bytes);
        DeviceHttpStore store = {};
        std::vector<uint32_t> capacities;
        EXPECT_EQ(FillStore(&store, bytes, &capacities),
                  bytes > HTTP_STORE_MAX_BODY ? DEVICE_HTTP_E_REPLY_TOO_LARGE : 0);
        EXPECT_EQ(store.length, bytes);
        EXPECT_EQ(capacities.back(), HTTP_STORE_MAX_BODY + 2);
        void* block = store.text;
        OSMemory_Free(&block);
    }
}

} // namespace
