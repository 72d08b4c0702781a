// Changes: the store edited and the pending query queued together, and the pending query sent as a series of
// update requests that each fit the request record.
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/os_result.h"
#include "devctl/param/param_pending.h"
#include "devctl/param/param_result.h"
#include "devctl/param/param_set.h"
#include "store_fixture.h"

namespace {

// Each test starts from a store of two items, both in the form name='value' with CRLF line ends.
// Tests compare the whole store text, so the order of these lines matters.
class Change : public ::testing::Test {
  protected:
    // pending_ has no initializer, so its text and length mean nothing until ParamPending_Clear
    // has run before each test.
    void SetUp() override { ParamPending_Clear(&pending_); }
    // Builds the string from text and length instead of reading a terminated C string, so the
    // comparison does not depend on a trailing NUL.
    std::string Pending() const { return std::string(pending_.text, pending_.length); }

    ScopedStore store_{"system_hostname='cam'\r\nnetwork_pppoe_user='u'\r\n"};
    ParamPending pending_;
};

// The last argument is the must-exist flag. The store keeps the space raw inside its quotes, while
// the pending query percent-encodes it as %20 and ends every item with '&'.
TEST_F(Change, StoreKeepsTheSpaceAndThePendingQuerySendsIt) {
    ASSERT_EQ(0, ParamSet_Value(store_.get(), &pending_, "system_hostname", "my cam", 1));
    EXPECT_EQ("system_hostname='my cam'\r\nnetwork_pppoe_user='u'\r\n", store_.text());
    EXPECT_EQ("system_hostname=my%20cam&", Pending());
}

// Setting a name that is already queued drops the old item and appends the new one at the end.
// After hostname a, user b and hostname c, the user item comes first.
TEST_F(Change, TheSameNameTwiceKeepsOnlyTheSecond) {
    ASSERT_EQ(0, ParamSet_Value(store_.get(), &pending_, "system_hostname", "a", 1));
    ASSERT_EQ(0, ParamSet_Value(store_.get(), &pending_, "network_pppoe_user", "b", 1));
    ASSERT_EQ(0, ParamSet_Value(store_.get(), &pending_, "system_hostname", "c", 1));
    EXPECT_EQ("network_pppoe_user=b&system_hostname=c&", Pending());
    // A name that is a prefix of a queued one is a different item.
    ASSERT_EQ(0, ParamSet_Value(store_.get(), &pending_, "network_pppoe", "d", 0));
    // With must-exist 0, a name the store lacks is still queued. It is appended after the earlier
    // items, which stay untouched.
    EXPECT_EQ("network_pppoe_user=b&system_hostname=c&network_pppoe=d&", Pending());
}

// Each refused call returns its own error and leaves both the store text and the pending query
// unchanged.
TEST_F(Change, RefusedChangesLeaveStoreAndQueryAsTheyWere) {
    ASSERT_EQ(0, ParamSet_Value(store_.get(), &pending_, "system_hostname", "a", 1));
    // The snapshot is taken after one accepted change, so the refusals are checked against a store
    // that has already been edited.
    const std::string storeBefore = store_.text();
    // "system_hostname=" and "&" around the value: the longest item a single request can carry.
    const size_t longestValue = PARAM_ITEM_MAX - std::strlen("system_hostname=&");
    // The second row's item is PARAM_ITEM_MAX + 1 long. In the third row each space escapes to the
    // three characters of %20, so longestValue / 3 + 1 spaces grow past longestValue although the
    // raw value is short.
    struct Refusal {
        const char* label;
        const char* name;
        std::string value;
        int mustExist;
        int32_t result;
    } const refusals[] = {
        {"missing with must-exist", "system_other", "x", 1, PARAM_E_NOT_FOUND},
        {"an item one longer than a request holds", "system_hostname", std::string(longestValue + 1, 'v'), 1,
         OS_E_BAD_ARGUMENT},
        {"escaping makes it too long", "system_hostname", std::string(longestValue / 3 + 1, ' '), 1,
         OS_E_BAD_ARGUMENT},
    };
    // After every refusal, the pending query must still hold only the first change.
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.label);
        EXPECT_EQ(r.result, ParamSet_Value(store_.get(), &pending_, r.name, r.value.c_str(), r.mustExist));
        EXPECT_EQ(storeBefore, store_.text());
        EXPECT_EQ("system_hostname=a&", Pending());
    }
    // The boundary case: a value of exactly longestValue makes an item of exactly PARAM_ITEM_MAX
    // and is accepted.
    EXPECT_EQ(0, ParamSet_Value(store_.get(), &pending_, "system_hostname",
                                std::string(longestValue, 'v').c_str(), 1));
}

TEST_F(Change, ThePendingQueryHoldsAtMost4096Characters) {
    const std::string value(1000, 'v');
    // Items of 1000 + "pN=&" = 1004 characters: four fit, a fifth would pass 4096.
    for (int i = 0; i < 4; ++i)
        ASSERT_EQ(
            0, ParamSet_Value(store_.get(), &pending_, ("p" + std::to_string(i)).c_str(), value.c_str(), 0));
    // Four items of 1004 characters each give 4 × 1004 = 4016.
    EXPECT_EQ(4016u, pending_.length);
    // A fifth item would bring the query to 5020 characters, which is past the limit, so it is
    // refused with OS_E_BAD_ARGUMENT and nothing is queued.
    EXPECT_EQ(OS_E_BAD_ARGUMENT, ParamSet_Value(store_.get(), &pending_, "p4", value.c_str(), 0));
    // Replacing a queued item frees its room first.
    EXPECT_EQ(0, ParamSet_Value(store_.get(), &pending_, "p0", (value + "w").c_str(), 0));
    // 4016 − 1004 + 1005 = 4017. Without the old item's room being freed first, the check would
    // have seen 5021 and refused the change.
    EXPECT_EQ(4017u, pending_.length);
}

// Sends the pending query the way the update does, recording each request's query, and checks that every
// request fits the record, carries whole items, and that only the last one reboots.
std::vector<std::string> SendAll(ParamPending* pending) {
    std::vector<std::string> queries;
    // The guard bounds the loop at 64 requests, so a NextQuery that never reports the last request
    // fails the test instead of hanging it.
    for (int guard = 0; guard < 64; ++guard) {
        // One byte more than PARAM_QUERY_MAX leaves room for the terminating NUL.
        char query[PARAM_QUERY_MAX + 1];
        uint32_t itemsLength = 0;
        int last = 0;
        // NextQuery writes '?' and then whole items, reports the item characters in itemsLength,
        // and sets last on the final request.
        EXPECT_EQ(0, ParamPending_NextQuery(pending, query, sizeof(query), &itemsLength, &last));
        queries.push_back(query);
        const std::string items(query + 1, itemsLength);
        EXPECT_LE(std::strlen(query), static_cast<size_t>(PARAM_QUERY_MAX));
        EXPECT_EQ('?', query[0]);
        // Items that end on '&' show that no item was split across two requests. An empty run of
        // items is allowed.
        EXPECT_TRUE(items.empty() || items.back() == '&') << "items cut: " << items;
        // Only the last request carries PARAM_UPDATE_SUFFIX after its items. Every earlier request
        // is exactly '?' plus items.
        EXPECT_EQ(last != 0,
                  std::string(query).size() == 1 + items.size() + std::strlen(PARAM_UPDATE_SUFFIX));
        // The sent item text is handed back so that it leaves the pending query before the next
        // NextQuery. Joining all queries in the later test depends on this.
        ParamPending_RemoveSent(pending, query + 1, itemsLength);
        if (last)
            return queries;
    }
    // Reached only when 64 requests went out without any of them being marked last.
    ADD_FAILURE() << "the update never reached its last request";
    return queries;
}

// With nothing pending, one request goes out: '?', no items, then the suffix.
TEST_F(Change, AnEmptyUpdateSendsOnlyTheReset) {
    const std::vector<std::string> queries = SendAll(&pending_);
    ASSERT_EQ(1u, queries.size());
    EXPECT_EQ("?&system_reset=1", queries[0]);
}

TEST_F(Change, ManyChangesAreSplitAtItemBoundaries) {
    std::string expected;
    for (int i = 0; i < 40; ++i) {
        const std::string name = "server_i" + std::to_string(i) + "_ftp_location";
        const std::string value = "/upload/cam " + std::to_string(i) + "/" + std::string(40, 'x');
        ASSERT_EQ(0, ParamSet_Value(store_.get(), &pending_, name.c_str(), value.c_str(), 0));
    }
    const std::string all = Pending();
    // Each request carries fewer than PARAM_QUERY_MAX item characters, so a pending text longer
    // than three times that needs at least four requests.
    ASSERT_GT(all.size(), 3u * PARAM_QUERY_MAX);
    const std::vector<std::string> queries = SendAll(&pending_);
    ASSERT_GE(queries.size(), 4u);
    std::string joined;
    for (size_t i = 0; i < queries.size(); ++i) {
        const std::string& q = queries[i];
        // The leading '?' is stripped from every query, and the suffix from the last one as well.
        // What remains, joined in order, must rebuild the pending text exactly.
        joined +=
            q.substr(1, i + 1 == queries.size() ? q.size() - 1 - std::strlen(PARAM_UPDATE_SUFFIX) : q.npos);
        // The reset may appear in the last request and nowhere else.
        EXPECT_EQ(i + 1 == queries.size(), q.find("system_reset") != q.npos);
    }
    EXPECT_EQ(all, joined) << "every change is sent once, in order";
    EXPECT_EQ(0u, pending_.length);
}

TEST_F(Change, TheResetGetsARequestOfItsOwnWhenTheItemsFillTheLast) {
    // Two items that fill 1023 characters exactly: both fit one request, the reset does not.
    const std::string first(500 - std::strlen("a=&"), 'a');
    const std::string second(523 - std::strlen("b=&"), 'b');
    ASSERT_EQ(0, ParamSet_Value(store_.get(), &pending_, "a", first.c_str(), 0));
    ASSERT_EQ(0, ParamSet_Value(store_.get(), &pending_, "b", second.c_str(), 0));
    const std::vector<std::string> queries = SendAll(&pending_);
    // The items fit one request but the suffix does not. The first request carries a alone, and b
    // travels with the reset in the second.
    ASSERT_EQ(2u, queries.size());
    EXPECT_EQ("?a=" + first + "&", queries[0]);
    EXPECT_EQ("?b=" + second + "&&system_reset=1", queries[1]);
}

// A change made between NextQuery and RemoveSent must survive the removal of what was sent.
TEST_F(Change, AnItemSetAgainWhileOnTheWireStaysPending) {
    ASSERT_EQ(0, ParamSet_Value(store_.get(), &pending_, "system_hostname", "a", 1));
    ASSERT_EQ(0, ParamSet_Value(store_.get(), &pending_, "network_pppoe_user", "b", 1));
    char query[PARAM_QUERY_MAX + 1];
    uint32_t itemsLength = 0;
    int last = 0;
    // This query holds both queued items, including system_hostname=a.
    ASSERT_EQ(0, ParamPending_NextQuery(&pending_, query, sizeof(query), &itemsLength, &last));
    // This drops the queued =a and appends =newer at the end, while the query already built still
    // carries =a.
    ASSERT_EQ(0, ParamSet_Value(store_.get(), &pending_, "system_hostname", "newer", 1));
    // Removing the sent text takes out the user item and the old hostname item, and leaves the
    // newer one pending.
    ParamPending_RemoveSent(&pending_, query + 1, itemsLength);
    EXPECT_EQ("system_hostname=newer&", Pending());
}

} // namespace
