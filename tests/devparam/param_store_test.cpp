// The parameter store: reading values with the UTF-16 length rules, editing in place, inserting new entries
// beside their group, growing in fixed steps.
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "base/os_result.h"
#include "devctl/param/param_result.h"
#include "devctl/param/param_store.h"
#include "store_fixture.h"

namespace {

// Checks ParamStore_GetValue and ParamStore_SetValue on texts of name='value' entries ended by CR
// LF, each held in a ScopedStore. Reading finds the first occurrence of the name followed by ='
// and copies the value into a caller buffer. The same size argument brings in the buffer size and
// returns the value's length in UTF-16 units. Editing replaces a value in place, or, for a
// possibly new name, inserts the entry by its group prefix or appends it. The last test grows a
// store past one PARAM_STORE_STEP.
struct ReadCase {
    const char* label;
    const char* store;
    const char* name;
    uint32_t size;
    int32_t result;
    const char* value;
    uint32_t lengthOut;
};

// size is the buffer's byte count, and lengthOut is the whole value's length even when the value
// is cut. Ten characters into size 4 give 012 plus a terminator. Size 10 still leaves no byte for
// the terminator after ten characters, so it keeps nine, and size 11 fits them all. A missing name
// leaves the size at 64.
const ReadCase kReadCases[] = {
    {"quote inside a value is read whole", "system_hostname='it's a 'cam''\r\nx='1'\r\n", "system_hostname",
     64, 0, "it's a 'cam'", 12},
    {"ten characters into size 4 gives three", "a_b='0123456789'\r\n", "a_b", 4, PARAM_E_VALUE_CUT, "012",
     10},
    {"ten characters into size 10 is still cut", "a_b='0123456789'\r\n", "a_b", 10, PARAM_E_VALUE_CUT,
     "012345678", 10},
    {"ten characters into size 11 fit", "a_b='0123456789'\r\n", "a_b", 11, 0, "0123456789", 10},
    {"length counts UTF-16 units, not bytes", "n='\xC3\xA4\xC3\xB6\xE2\x82\xAC'\r\n", "n", 64, 0,
     "\xC3\xA4\xC3\xB6\xE2\x82\xAC", 3},
    {"a character beyond the basic plane is two units", "n='\xF0\x9F\x98\x80x'\r\n", "n", 64, 0,
     "\xF0\x9F\x98\x80x", 3},
    {"a cut never splits a surrogate pair", "n='a\xF0\x9F\x98\x80'\r\n", "n", 3, PARAM_E_VALUE_CUT, "a", 3},
    {"few units but too many bytes are cut by bytes", "n='\xE2\x82\xAC\xE2\x82\xAC'\r\n", "n", 4,
     PARAM_E_VALUE_CUT, "\xE2\x82\xAC", 2},
    {"a stray byte counts as one unit and is kept", "n='a\xFF'\r\n", "n", 64, 0, "a\xFF", 2},
    {"plain substring search finds the full name", "system_info_firmwareversion='MD-BR-1'\r\n",
     "firmwareversion", 64, 0, "MD-BR-1", 7},
    {"the first occurrence wins", "x_a='1'\r\nx_a='2'\r\n", "x_a", 64, 0, "1", 1},
    {"a value without its closing quote runs to the end", "x_a='open", "x_a", 64, 0, "open", 4},
    {"an empty value", "x_a=''\r\n", "x_a", 1, 0, "", 0},
    {"a missing name", "x_a='1'\r\n", "x_b", 64, PARAM_E_NOT_FOUND, "", 64},
    {"a name needs its =' to match", "x_ab='1'\r\n", "x_a", 64, PARAM_E_NOT_FOUND, "", 64},
};

class StoreRead : public ::testing::TestWithParam<ReadCase> {};

TEST_P(StoreRead, CopiesTheValueWithinTheBuffer) {
    const ReadCase& c = GetParam();
    SCOPED_TRACE(c.label);
    ScopedStore store(c.store);
    char buffer[80];
    // The 0x5A filler shows any write at buffer[c.size]; every size used is below 80.
    std::memset(buffer, 0x5A, sizeof(buffer));
    uint32_t size = c.size;
    EXPECT_EQ(c.result, ParamStore_GetValue(store.get()->text, store.get()->length, c.name, buffer, &size));
    EXPECT_EQ(c.lengthOut, size);
    // On PARAM_E_NOT_FOUND only the result and the untouched size are checked, not the buffer.
    if (c.result == 0 || c.result == PARAM_E_VALUE_CUT) {
        EXPECT_STREQ(c.value, buffer);
        EXPECT_EQ(0x5A, static_cast<unsigned char>(buffer[c.size])) << "wrote past the buffer";
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, StoreRead, ::testing::ValuesIn(kReadCases));

// Each of a zero size, a null buffer and a null size pointer is refused while the other two are
// valid.
TEST(StoreRead, RefusesAMissingBufferOrAZeroSize) {
    ScopedStore store("x='1'\r\n");
    char buffer[4];
    uint32_t size = 0;
    EXPECT_EQ(OS_E_BAD_ARGUMENT,
              ParamStore_GetValue(store.get()->text, store.get()->length, "x", buffer, &size));
    size = 4;
    EXPECT_EQ(OS_E_BAD_ARGUMENT,
              ParamStore_GetValue(store.get()->text, store.get()->length, "x", nullptr, &size));
    EXPECT_EQ(OS_E_BAD_ARGUMENT,
              ParamStore_GetValue(store.get()->text, store.get()->length, "x", buffer, nullptr));
}

struct EditCase {
    const char* label;
    const char* store;
    const char* name;
    const char* value;
    int mustExist;
    int32_t result;
    const char* after;
};

// network_pppoe also appears inside system_info's value, ahead of the real network_pppoe_ entries.
const char kPppoeStore[] = "network_type='lan'\r\n"
                           "system_info='network_pppoe inside a value'\r\n"
                           "network_pppoe_user='u'\r\n"
                           "network_pppoe_pass='p'\r\n"
                           "video_mode='a'\r\n";

// mustExist 1 refuses an absent name and leaves the text unchanged. With 0 the entry goes in front
// of the line holding its group prefix, found by plain text search, which puts
// network_pppoe_service before system_info. video_c0_extra falls back to video, and a name with no
// found prefix or no _ is appended.
const EditCase kEditCases[] = {
    {"replaces in place and keeps a space", "a='1'\r\nsystem_hostname='old'\r\nb='2'\r\n", "system_hostname",
     "my cam", 1, 0, "a='1'\r\nsystem_hostname='my cam'\r\nb='2'\r\n"},
    {"replaces up to the quote before CR LF only", "n='a'b'\r\nm='1'\r\n", "n", "c", 1, 0,
     "n='c'\r\nm='1'\r\n"},
    {"must-exist refuses a missing name", "a='1'\r\n", "b", "2", 1, PARAM_E_NOT_FOUND, "a='1'\r\n"},
    {"a new name lands in front of the first entry of its group", kPppoeStore, "network_pppoe_service", "isp",
     0, 0,
     "network_type='lan'\r\n"
     "network_pppoe_service='isp'\r\n"
     "system_info='network_pppoe inside a value'\r\n"
     "network_pppoe_user='u'\r\n"
     "network_pppoe_pass='p'\r\n"
     "video_mode='a'\r\n"},
    {"the shorter prefix is tried when the longer is absent", kPppoeStore, "video_c0_extra", "1", 0, 0,
     "network_type='lan'\r\n"
     "system_info='network_pppoe inside a value'\r\n"
     "network_pppoe_user='u'\r\n"
     "network_pppoe_pass='p'\r\n"
     "video_c0_extra='1'\r\n"
     "video_mode='a'\r\n"},
    {"no group: appended at the end", kPppoeStore, "audio_in", "on", 0, 0,
     "network_type='lan'\r\n"
     "system_info='network_pppoe inside a value'\r\n"
     "network_pppoe_user='u'\r\n"
     "network_pppoe_pass='p'\r\n"
     "video_mode='a'\r\n"
     "audio_in='on'\r\n"},
    {"a name without any _ is appended", "a='1'\r\n", "b", "", 0, 0, "a='1'\r\nb=''\r\n"},
};

class StoreEdit : public ::testing::TestWithParam<EditCase> {};

TEST_P(StoreEdit, ChangesOnlyTheValue) {
    const EditCase& c = GetParam();
    SCOPED_TRACE(c.label);
    ScopedStore store(c.store);
    EXPECT_EQ(c.result, ParamStore_SetValue(store.get(), c.name, c.value, c.mustExist));
    // text() reads exactly length bytes, so this also checks the stored length.
    EXPECT_EQ(c.after, store.text());
    // The text must stay NUL terminated just after its last byte.
    EXPECT_EQ('\0', store.get()->text[store.get()->length]);
}

INSTANTIATE_TEST_SUITE_P(Cases, StoreEdit, ::testing::ValuesIn(kEditCases));

TEST(StoreGrowth, GrowsInStepsAndKeepsTheText) {
    ScopedStore store("head='x'\r\n");
    // A fresh store holds one step, which the short head text fits in.
    ASSERT_EQ(static_cast<uint32_t>(PARAM_STORE_STEP), store.get()->capacity);
    const std::string big(PARAM_STORE_STEP + 100, 'v');
    ASSERT_EQ(0, ParamStore_SetValue(store.get(), "head", big.c_str(), 1));
    // A value of STEP + 100 bytes needs more than one step; capacity grows by whole steps to twice
    // the step, not to the exact length.
    EXPECT_EQ(static_cast<uint32_t>(2 * PARAM_STORE_STEP), store.get()->capacity);
    EXPECT_EQ("head='" + big + "'\r\n", store.text());
    ASSERT_EQ(0, ParamStore_SetValue(store.get(), "tail", "t", 0));
    EXPECT_EQ("head='" + big + "'\r\ntail='t'\r\n", store.text());
}

} // namespace
