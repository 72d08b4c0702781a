// Parsing: the texts that fail with their error texts, the data and attributes read back, the cursor, and
// the nesting bound on text from the LAN.
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "xml_test_doc.h"

namespace {

// A text that must fail, with the result code it must give and the exact error text.
struct FailingText {
    const char* label;
    std::string text;
    int32_t result;
    std::string error;
};

// The last entry relies on the table of one element plus the spare: c would be the third node. Its
// error text quotes the input from the point where the table ran out.
const FailingText kFailingTexts[] = {
    {"end tag of another element", "<a><b></a>", XMLDOC_E_PARSE, "End tag does not correspond to b"},
    {"no element at all", "  \r\n\t", XMLDOC_E_PARSE, "Empty tag"},
    {"only a comment and a declaration", "<?xml version=\"1.0\"?><!-- c -->", XMLDOC_E_PARSE, "Empty tag"},
    {"quote for a tag", "<\"a\"/>", XMLDOC_E_PARSE, "Tag starts with quote"},
    {"blank for a tag", "< a/>", XMLDOC_E_PARSE, "Invalid node"},
    {"tag over 31 characters", "<" + std::string(32, 't') + "/>", XMLDOC_E_PARSE, "Invalid node"},
    {"stray end tag", "</a>", XMLDOC_E_PARSE, "Invalid node"},
    {"lone <", "<", XMLDOC_E_PARSE, "Element tag not found"},
    {"text ends in a start tag", "<a x=\"1\"", XMLDOC_E_PARSE, "Abrupt end within tag"},
    {"text ends in a quoted value", "<a x=\"1>", XMLDOC_E_PARSE, "Abrupt end within tag"},
    {"start tag never closed", "<a <b/>", XMLDOC_E_PARSE, "End of tag not found"},
    {"open comment", "<a><!-- never closed </a>", XMLDOC_E_PARSE, "End of tag not found"},
    {"open CDATA", "<a><![CDATA[x</a>", XMLDOC_E_PARSE, "End of tag not found"},
    {"no end tag", "<a>text", XMLDOC_E_PARSE, "End tag of a element not found"},
    {"text ends after </", "<a></", XMLDOC_E_PARSE, "Expecting end tag of element a"},
    {"end tag without >", "<a></a", XMLDOC_E_PARSE, "End tag not completed for element a"},
    {"end tag with an attribute", "<a></a x>", XMLDOC_E_PARSE, "End tag not completed for element a"},
    {"longer name in the end tag", "<a></ab>", XMLDOC_E_PARSE, "End tag does not correspond to a"},
    {"node table of 1 (+1 spare) for 3 elements", "<a><b/><c/></a>", XMLDOC_E_NODES_FULL,
     "Element limited at around <c/></a>"},
};

void PrintTo(const FailingText& c, std::ostream* out) {
    *out << c.label;
}

class ParseFailure : public ::testing::TestWithParam<FailingText> {};

// After any failure, FindElem with nullptr finds nothing, so no partly built tree is left behind.
TEST_P(ParseFailure, GivesTheErrorTextAndLeavesNoNodes) {
    TestDoc doc(1);
    EXPECT_EQ(GetParam().result, doc.Parse(GetParam().text));
    EXPECT_EQ(GetParam().error, doc.Error());
    EXPECT_EQ(0, XmlDoc_FindElem(doc.get(), nullptr));
}

INSTANTIATE_TEST_SUITE_P(Texts, ParseFailure, ::testing::ValuesIn(kFailingTexts));

struct DataCase {
    const char* label;
    const char* text; // the first top-level element's data is read
    const char* data;
};

// Only &lt; &gt; &amp; &apos; and &quot; are decoded. Numeric references, unknown or unterminated
// names, and entities declared in a DOCTYPE all stay as written. CDATA is copied raw, comments and
// processing instructions are dropped, and whitespace is kept.
const DataCase kDataCases[] = {
    {"the five named entities", "<a>x&lt;y&gt;z&amp;&apos;&quot;</a>", "x<y>z&'\""},
    {"no other entity or reference is expanded", "<a>&#60;&e;&amp&ltx;</a>", "&#60;&e;&amp&ltx;"},
    {"declared entities stay as written",
     "<?xml version=\"1.0\"?>\n<!DOCTYPE a [<!ENTITY e \"boom\"> <!ENTITY f \"&e;&e;\">]>\n<a>&f;</a>",
     "&f;"},
    {"CDATA is copied raw", "<a><![CDATA[<b>&amp;</b>]]></a>", "<b>&amp;</b>"},
    {"text around CDATA is decoded", "<a>&lt;<![CDATA[&lt;]]>&gt;</a>", "<&lt;>"},
    {"comments and instructions are left out", "<a>one<!-- <b> -->two<?pi x?></a>", "onetwo"},
    {"whitespace stays", "<a> \r\n x </a>", " \r\n x "},
    {"short empty form", "<a/>", ""},
    {"quoted > inside a start tag", "<a x='1>2' y=\"/>\">v</a>", "v"},
    {"blanks before the end tag's >", "<a>v</a \r\n>", "v"},
    {"leading comment and declaration", "<!-- c --><?xml version=\"1.0\"?><a>v</a>", "v"},
};

void PrintTo(const DataCase& c, std::ostream* out) {
    *out << c.label;
}

class ReadData : public ::testing::TestWithParam<DataCase> {};

TEST_P(ReadData, TurnsBackOnlyTheNamedEntities) {
    TestDoc doc(4);
    ASSERT_EQ(XMLDOC_OK, doc.Parse(GetParam().text)) << doc.Error();
    // FindElem with nullptr takes the first top-level element, whatever its name.
    ASSERT_EQ(1, XmlDoc_FindElem(doc.get(), nullptr));
    char data[64];
    EXPECT_EQ(XMLDOC_OK, XmlDoc_GetData(doc.get(), data, sizeof data));
    EXPECT_STREQ(GetParam().data, data);
}

INSTANTIATE_TEST_SUITE_P(Texts, ReadData, ::testing::ValuesIn(kDataCases));

TEST(XmlCursor, FindsTheSecondOfTwoSiblingsInATableOfThreeNodes) {
    // Three nodes hold exactly a and its two b children.
    TestDoc doc(3);
    ASSERT_EQ(XMLDOC_OK, doc.Parse("<a><b>1</b><b>2</b></a>"));
    XmlDoc* x = doc.get();
    char data[8];
    ASSERT_EQ(1, XmlDoc_FindElem(x, "a"));
    // An element with children has no data to give; the call fails and leaves the buffer empty.
    EXPECT_EQ(XMLDOC_E_NOT_FOUND, XmlDoc_GetData(x, data, sizeof data)) << "a has children";
    EXPECT_STREQ("", data);
    // FindChildElem selects the first b as the child, and IntoElem makes it the main element, so
    // the next FindElem moves on to its sibling with data 2.
    ASSERT_EQ(1, XmlDoc_FindChildElem(x, "b"));
    ASSERT_EQ(1, XmlDoc_IntoElem(x));
    ASSERT_EQ(1, XmlDoc_FindElem(x, "b"));
    ASSERT_EQ(XMLDOC_OK, XmlDoc_GetData(x, data, sizeof data));
    EXPECT_STREQ("2", data);
    EXPECT_EQ(0, XmlDoc_FindElem(x, "b")) << "no third b";
    EXPECT_EQ(0, XmlDoc_IntoElem(x)) << "b has no child to go into";
    ASSERT_EQ(XMLDOC_OK, XmlDoc_GetData(x, data, sizeof data));
    EXPECT_STREQ("2", data) << "a failed find leaves the cursor";

    // OutOfElem makes a the main element again, and the b just left becomes the child position.
    ASSERT_EQ(1, XmlDoc_OutOfElem(x));
    ASSERT_EQ(XMLDOC_OK, XmlDoc_GetTagName(x, data, sizeof data));
    EXPECT_STREQ("a", data);
    ASSERT_EQ(XMLDOC_OK, XmlDoc_GetChildData(x, data, sizeof data));
    EXPECT_STREQ("2", data) << "the element left becomes the child";
    EXPECT_EQ(0, XmlDoc_OutOfElem(x)) << "a is at the top level";

    // ResetChildPos restarts the child search, so FindChildElem with nullptr takes the first
    // child, whatever its name.
    XmlDoc_ResetChildPos(x);
    ASSERT_EQ(1, XmlDoc_FindChildElem(x, nullptr));
    ASSERT_EQ(XMLDOC_OK, XmlDoc_GetChildData(x, data, sizeof data));
    EXPECT_STREQ("1", data);
    // ResetMainPos clears the main position, so GetTagName has no element to name. FindChildElem
    // still succeeds because it first finds a main element.
    XmlDoc_ResetMainPos(x);
    EXPECT_EQ(XMLDOC_E_NO_POSITION, XmlDoc_GetTagName(x, data, sizeof data));
    EXPECT_EQ(1, XmlDoc_FindChildElem(x, "b")) << "finds a main element first";
}

TEST(XmlCursor, ReadsAttributesByNameAndIndexAndCutsCopies) {
    TestDoc doc(3);
    // Values in double quotes, in single quotes and unquoted, a bare name whose value is empty,
    // and blanks around =. The single-quoted value is decoded when read.
    ASSERT_EQ(XMLDOC_OK, doc.Parse("<r>\n<a x=\"1\" y='t&amp;u' z=bare w\t k = \"v\">long data</a></r>"));
    XmlDoc* x = doc.get();
    ASSERT_EQ(1, XmlDoc_FindChildElem(x, "a"));
    struct {
        const char* name;
        int32_t index;
        int32_t result;
        const char* value;
    } const cases[] = {
        {"x", 0, XMLDOC_OK, "1"}, {"y", 1, XMLDOC_OK, "t&u"}, {"z", 2, XMLDOC_OK, "bare"},
        {"w", 3, XMLDOC_OK, ""},  {"k", 4, XMLDOC_OK, "v"},   {"missing", 5, XMLDOC_E_NOT_FOUND, ""},
    };
    char value[16];
    for (const auto& c : cases) {
        EXPECT_EQ(c.result, XmlDoc_GetChildAttrib(x, c.name, value, sizeof value)) << c.name;
        EXPECT_STREQ(c.value, value) << c.name;
        // The index counts attributes from 0 in the order written. A missing name, or index 5,
        // gives NOT_FOUND and an empty buffer.
        EXPECT_EQ(c.result, XmlDoc_GetChildAttribByIndex(x, c.index, value, sizeof value)) << c.index;
        EXPECT_STREQ(c.value, value) << c.index;
    }
    EXPECT_EQ(XMLDOC_E_NOT_FOUND, XmlDoc_GetAttrib(x, "x", value, sizeof value)) << "r has no attributes";

    char small[5];
    // Copies are cut to the buffer size minus one: 5 bytes give "long" and its NUL.
    ASSERT_EQ(XMLDOC_OK, XmlDoc_GetChildData(x, small, sizeof small));
    EXPECT_STREQ("long", small) << "cut at size - 1";
    ASSERT_EQ(1, XmlDoc_IntoElem(x));
    char sub[128];
    // GetSubDoc copies the main element's text exactly as written, with its entities left encoded.
    ASSERT_EQ(XMLDOC_OK, XmlDoc_GetSubDoc(x, sub, sizeof sub));
    EXPECT_STREQ("<a x=\"1\" y='t&amp;u' z=bare w\t k = \"v\">long data</a>", sub);
}

TEST(XmlDocument, ChecksItsArgumentsAndReusesItsNodeTable) {
    XmlDoc* doc = nullptr;
    XmlDocSettings wrongVersion{XMLDOC_VERSION + 1, 4};
    // A settings version other than XMLDOC_VERSION is refused, and doc stays null.
    EXPECT_EQ(XMLDOC_E_VERSION, XmlDoc_Initial(&doc, &wrongVersion));
    EXPECT_EQ(nullptr, doc);

    TestDoc x(0); // taken as 1: one element and the spare
    char buffer[8] = "<a/>";
    // The arguments are the buffer, its size and the text length. A size under 3, or a text length
    // greater than the size, fails.
    EXPECT_EQ(XMLDOC_FAIL, XmlDoc_SetBuffer(x.get(), buffer, 2, 0)) << "under 3 bytes";
    EXPECT_EQ(XMLDOC_FAIL, XmlDoc_SetBuffer(x.get(), buffer, 3, 4)) << "text longer than the buffer";
    EXPECT_EQ(XMLDOC_OK, x.Parse("<a><b/></a>"));
    // Three elements need more than the two nodes; the next parse then starts afresh, with its
    // result OK and the error text reset.
    EXPECT_EQ(XMLDOC_E_NODES_FULL, x.Parse("<a><b/><c/></a>"));
    EXPECT_EQ(XMLDOC_OK, x.Parse("<z>1</z>")) << "a new text after a failed one";
    EXPECT_EQ("No error occurs", x.Error());
    EXPECT_EQ("z data=1\n", DescribeTree(x.get()));
}

struct NestingCase {
    int depth;
    int32_t result;
};

// Real device descriptions nest below ten levels; a hostile text may nest as deep as it is long.
const NestingCase kNestingCases[] = {{64, XMLDOC_OK}, {65, XMLDOC_E_PARSE}, {200000, XMLDOC_E_PARSE}};

void PrintTo(const NestingCase& c, std::ostream* out) {
    *out << c.depth << " levels";
}

class Nesting : public ::testing::TestWithParam<NestingCase> {};

// 100 nodes are enough for 65 levels, so the failure at 65 comes from the depth check. At 200000
// levels the error must also begin with the nesting text, which shows depth is checked before the
// node table runs out.
TEST_P(Nesting, DeeperThan64LevelsIsAParseError) {
    std::string text;
    for (int i = 0; i < GetParam().depth; ++i)
        text += "<e>";
    for (int i = 0; i < GetParam().depth; ++i)
        text += "</e>";
    TestDoc doc(100);
    EXPECT_EQ(GetParam().result, doc.Parse(text));
    if (GetParam().result != XMLDOC_OK) {
        // rfind from position 0 returns 0 only when the error begins with this text.
        EXPECT_EQ(0u, doc.Error().rfind("Nesting over 64 levels at around <e>", 0)) << doc.Error();
    }
}

INSTANTIATE_TEST_SUITE_P(Depths, Nesting, ::testing::ValuesIn(kNestingCases));

} // namespace
