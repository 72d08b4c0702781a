/*
 * Tests Platform_GetDnsServers, which reads nameserver lines from a resolv.conf-style file into a
 * caller-sized array of IPv4 addresses and reports how many it stored. Each test gets a fresh
 * temporary file in which four good IPv4 entries sit among comments, IPv6 entries, an out-of-range
 * quad, a bare keyword and other options. Read turns the result back into dotted text.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "base/resolver_config.h"

namespace {

class ResolverConfig : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkstemp rewrites the X's in place, so afterwards pattern holds the created file's name.
        // The descriptor is closed because the content is written through an ofstream.
        char pattern[] = "/tmp/setrova-resolv-XXXXXX";
        int fd = mkstemp(pattern);
        ASSERT_GE(fd, 0);
        close(fd);
        path_ = pattern;
        std::ofstream(path_) << "# nameserver 9.9.9.9\n"
                                "; nameserver 8.8.8.8\n"
                                "#nameserver 7.7.7.7\n"
                                "search lab.example\n"
                                "nameserver 10.0.0.1\n"
                                "nameserver\t 10.0.0.2   # the second one\n"
                                "nameserver fe80::1\n"
                                "nameserver 2001:db8::53\n"
                                "nameserver 300.1.1.1\n"
                                "nameserver\n"
                                "options ndots:2\n"
                                "nameserver 10.0.0.3\n"
                                "nameserver 10.0.0.4\n";
    }
    void TearDown() override { unlink(path_.c_str()); }

    std::vector<std::string> Read(uint32_t capacity) {
        std::vector<uint32_t> servers(capacity);
        // Starts at 99 so the test sees that the call really writes the count.
        uint32_t count = 99;
        EXPECT_EQ(0, Platform_GetDnsServers(path_.c_str(), servers.data(), capacity, &count));
        std::vector<std::string> texts;
        // Also bounded by capacity, so a count above capacity cannot read past the array; the size
        // check below then reports the mismatch.
        for (uint32_t i = 0; i < count && i < capacity; ++i) {
            in_addr address{servers[i]};
            texts.push_back(inet_ntoa(address));
        }
        EXPECT_EQ(texts.size(), count);
        return texts;
    }

    std::string path_;
};

TEST_F(ResolverConfig, IPv4ServersInFileOrderSkippingCommentsIPv6AndMalformedLines) {
    EXPECT_EQ((std::vector<std::string>{"10.0.0.1", "10.0.0.2", "10.0.0.3", "10.0.0.4"}), Read(8));
}

TEST_F(ResolverConfig, StopsAtTheCapacity) {
    EXPECT_EQ((std::vector<std::string>{"10.0.0.1", "10.0.0.2", "10.0.0.3"}), Read(3));
    // A capacity of zero must succeed and store nothing.
    EXPECT_TRUE(Read(0).empty());
}

TEST_F(ResolverConfig, AnUnreadableFileFails) {
    uint32_t servers[2];
    uint32_t count = 99;
    EXPECT_EQ(-1, Platform_GetDnsServers((path_ + ".missing").c_str(), servers, 2, &count));
    // The count is reset to 0 even when the file cannot be opened.
    EXPECT_EQ(0u, count);
}

} // namespace
