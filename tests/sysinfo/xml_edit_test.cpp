// Editing in place: the exact text each edit writes, the cursor and positions kept right after edits (the
// edited document reads the same as its text parsed afresh), and full tables or buffers refused whole.
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "xml_test_doc.h"

namespace {

// Each edit or cursor move a step can make; Apply turns each value into its XmlDoc call.
enum class Op {
    Find,
    FindChild,
    ResetChild,
    Into,
    Out,
    Add,
    Insert,
    AddChild,
    InsertChild,
    Attrib,
    ChildAttrib
};

// One step of a case. Cursor moves leave both name and data as nullptr.
struct Step {
    Op op;
    const char* name;
    const char* data; // element data or attribute value; NULL for the short empty form
};

// A start text, the steps applied to it in order, and the exact text expected afterwards.
struct EditCase {
    const char* label;
    const char* start; // "" starts an empty document
    std::vector<Step> steps;
    std::string text;
};

// The find and move calls answer 1 on success, so they are mapped to XMLDOC_OK or XMLDOC_FAIL; the
// reset and edit calls already return a result code. This lets every step be checked against
// XMLDOC_OK. The final return covers an Op value outside the enum.
int32_t Apply(XmlDoc* doc, const Step& step) {
    switch (step.op) {
    case Op::Find:
        return XmlDoc_FindElem(doc, step.name) == 1 ? XMLDOC_OK : XMLDOC_FAIL;
    case Op::FindChild:
        return XmlDoc_FindChildElem(doc, step.name) == 1 ? XMLDOC_OK : XMLDOC_FAIL;
    case Op::ResetChild:
        return XmlDoc_ResetChildPos(doc);
    case Op::Into:
        return XmlDoc_IntoElem(doc) == 1 ? XMLDOC_OK : XMLDOC_FAIL;
    case Op::Out:
        return XmlDoc_OutOfElem(doc) == 1 ? XMLDOC_OK : XMLDOC_FAIL;
    case Op::Add:
        return XmlDoc_AddElem(doc, step.name, step.data);
    case Op::Insert:
        return XmlDoc_InsertElem(doc, step.name, step.data);
    case Op::AddChild:
        return XmlDoc_AddChildElem(doc, step.name, step.data);
    case Op::InsertChild:
        return XmlDoc_InsertChildElem(doc, step.name, step.data);
    case Op::Attrib:
        return XmlDoc_AddAttrib(doc, step.name, step.data);
    case Op::ChildAttrib:
        return XmlDoc_AddChildAttrib(doc, step.name, step.data);
    }
    return XMLDOC_FAIL;
}

// Each label names the layout rule its case checks. New elements are placed on CR LF lines, and a
// short empty parent opens into a start tag and an end tag when it gets a child.
const EditCase kEditCases[] = {
    {"a child opens up a short empty parent, data escaped",
     "<a/>",
     {{Op::Find, "a", nullptr}, {Op::AddChild, "c", "x<y"}},
     "<a>\r\n<c>x&lt;y</c>\r\n</a>"},
    {"every / of a short empty form goes when it opens up",
     "<a//>",
     {{Op::Find, "a", nullptr}, {Op::AddChild, "c", "1"}},
     "<a>\r\n<c>1</c>\r\n</a>"},
    {"a new document as the capability cache writes it",
     "",
     {{Op::Add, "root", nullptr},
      {Op::Attrib, "schemaversion", "1.0"},
      {Op::AddChild, "m", nullptr},
      {Op::Into, nullptr, nullptr},
      {Op::AddChild, "f", "1"},
      {Op::AddChild, "g", "a&b>c"},
      {Op::Out, nullptr, nullptr},
      {Op::AddChild, "n", nullptr},
      {Op::ResetChild, nullptr, nullptr},
      {Op::AddChild, "o", "last"}},
     "<root "
     "schemaversion=\"1.0\">\r\n<m>\r\n<f>1</f>\r\n<g>a&amp;b&gt;c</g>\r\n</m>\r\n<n/>\r\n<o>last</o>\r\n"
     "</root>\r\n"},
    {"insert before the child, add after it, each on a line of its own",
     "<r>\r\n<a/>\r\n<b/>\r\n</r>",
     {{Op::Find, "r", nullptr},
      {Op::FindChild, "b", nullptr},
      {Op::InsertChild, "m", "1"},
      {Op::AddChild, "n", nullptr}},
     "<r>\r\n<a/>\r\n<m>1</m>\r\n<n/>\r\n<b/>\r\n</r>"},
    {"insert without a child goes first",
     "<r><a/></r>",
     {{Op::Find, "r", nullptr}, {Op::InsertChild, "z", ""}},
     "<r><z></z>\r\n<a/></r>"},
    {"a parent written <r></r> gets its first child on a new line",
     "<r></r>",
     {{Op::Find, "r", nullptr},
      {Op::AddChild, "a", "v"},
      {Op::ResetChild, nullptr, nullptr},
      {Op::AddChild, "b", "w"}},
     "<r>\r\n<a>v</a>\r\n<b>w</b>\r\n</r>"},
    {"opening the last child moves the end tag of its parent",
     "<r><a/></r>",
     {{Op::Find, "r", nullptr},
      {Op::FindChild, "a", nullptr},
      {Op::Into, nullptr, nullptr},
      {Op::AddChild, "c", "1"},
      {Op::Out, nullptr, nullptr},
      {Op::AddChild, "d", nullptr}},
     "<r><a>\r\n<c>1</c>\r\n</a><d/>\r\n</r>"},
    {"after a short-form child with no line break",
     "<r><a/></r>",
     {{Op::Find, "r", nullptr}, {Op::FindChild, "a", nullptr}, {Op::AddChild, "b", "1"}},
     "<r><a/><b>1</b>\r\n</r>"},
    {"attributes go before > or />, quotes escaped",
     "<r><a/></r>",
     {{Op::Find, "r", nullptr},
      {Op::FindChild, "a", nullptr},
      {Op::ChildAttrib, "k", "v\"&<"},
      {Op::Attrib, "z", "1"}},
     "<r z=\"1\"><a k=\"v&quot;&amp;&lt;\"/></r>"},
    {"top level: insert before, add after",
     "<b/>",
     {{Op::Find, "b", nullptr}, {Op::Insert, "a", nullptr}, {Op::Add, "c", "3"}},
     "<a/>\r\n<c>3</c>\r\n<b/>"},
};

// Lets GoogleTest name a case by its label instead of printing its bytes.
void PrintTo(const EditCase& c, std::ostream* out) {
    *out << c.label;
}

class Edit : public ::testing::TestWithParam<EditCase> {};

// After the edits, the text is parsed into a second document, and both trees must describe alike.
// This shows that the positions the edits updated match the ones a fresh parse finds.
TEST_P(Edit, WritesTheTextAndKeepsEveryPosition) {
    const EditCase& c = GetParam();
    TestDoc doc(16);
    // An empty start text has nothing to parse, so it begins with StartEmpty.
    ASSERT_EQ(XMLDOC_OK, c.start[0] != '\0' ? doc.Parse(c.start) : doc.StartEmpty());
    for (const Step& step : c.steps)
        ASSERT_EQ(XMLDOC_OK, Apply(doc.get(), step))
            << (step.name ? step.name : "(move)") << ": " << doc.Error();
    EXPECT_EQ(c.text, doc.Text());

    TestDoc fresh(16);
    ASSERT_EQ(XMLDOC_OK, fresh.Parse(doc.Text())) << fresh.Error();
    EXPECT_EQ(DescribeTree(fresh.get()), DescribeTree(doc.get()));
}

INSTANTIATE_TEST_SUITE_P(Cases, Edit, ::testing::ValuesIn(kEditCases));

TEST(EditLimits, AFullNodeTableOrBufferLeavesTheDocumentAsItWas) {
    TestDoc nodes(1, 64); // one element and the spare
    ASSERT_EQ(XMLDOC_OK, nodes.StartEmpty());
    // StartEmpty returns OK but still leaves the error text "Empty document".
    EXPECT_EQ("Empty document", nodes.Error());
    ASSERT_EQ(XMLDOC_OK, XmlDoc_AddElem(nodes.get(), "r", nullptr));
    ASSERT_EQ(XMLDOC_OK, XmlDoc_AddChildElem(nodes.get(), "a", nullptr));
    std::string before = nodes.Text();
    // r and a fill the table, so b would need a third node; it is refused and the text stays byte
    // for byte the same.
    EXPECT_EQ(XMLDOC_E_NODES_FULL, XmlDoc_AddChildElem(nodes.get(), "b", nullptr));
    EXPECT_EQ("Element number limitation!", nodes.Error());
    EXPECT_EQ(before, nodes.Text());

    // "<r/>\r\n" grows to "<r>\r\n<a>1</a>\r\n</r>\r\n": 21 characters and the NUL.
    TestDoc room(4, 22);
    ASSERT_EQ(XMLDOC_OK, room.StartEmpty());
    ASSERT_EQ(XMLDOC_OK, XmlDoc_AddElem(room.get(), "r", nullptr));
    before = room.Text();
    // Data "12" needs one byte more than the 22 the buffer holds, so the whole edit is refused.
    EXPECT_EQ(XMLDOC_E_BUFFER_FULL, XmlDoc_AddChildElem(room.get(), "a", "12"));
    EXPECT_EQ("Buffer almost overrun!", room.Error());
    EXPECT_EQ(before, room.Text());
    // The tree still holds only r, with empty data.
    EXPECT_EQ("r data=\n", DescribeTree(room.get()));
    ASSERT_EQ(XMLDOC_OK, XmlDoc_FindElem(room.get(), "r") == 1 ? XMLDOC_OK : XMLDOC_FAIL);
    EXPECT_EQ(XMLDOC_OK, XmlDoc_AddChildElem(room.get(), "a", "1")) << "exactly the room left";
    EXPECT_EQ("<r>\r\n<a>1</a>\r\n</r>\r\n", room.Text());

    // The buffer is now full to its last byte, so even a one-letter attribute does not fit.
    EXPECT_EQ(XMLDOC_E_BUFFER_FULL, XmlDoc_AddAttrib(room.get(), "k", "v"));
}

TEST(EditLimits, RefusesNamesItCouldNotReadBackAndEditsWithoutAPosition) {
    TestDoc doc(4);
    ASSERT_EQ(XMLDOC_OK, doc.StartEmpty());
    // With no main position set, a child or attribute edit has no element to attach to.
    EXPECT_EQ(XMLDOC_E_NO_POSITION, XmlDoc_AddChildElem(doc.get(), "a", nullptr));
    EXPECT_EQ(XMLDOC_E_NO_POSITION, XmlDoc_AddAttrib(doc.get(), "k", "v"));
    // A name holding a blank, /, <, &, a quote or >, or starting with ! or ?, could not be parsed
    // back, so it is refused.
    for (const char* name : {"", "a b", "a/", "<a", "a&b", "a\"", "x>", "!x", "?x"})
        EXPECT_EQ(XMLDOC_FAIL, XmlDoc_AddElem(doc.get(), name, nullptr)) << name;
    // 31 characters is the longest name accepted; 32 fails.
    EXPECT_EQ(XMLDOC_FAIL, XmlDoc_AddElem(doc.get(), std::string(32, 't').c_str(), nullptr));
    EXPECT_EQ(XMLDOC_OK, XmlDoc_AddElem(doc.get(), std::string(31, 't').c_str(), nullptr));
    // Attribute names follow the same rules as element names.
    EXPECT_EQ(XMLDOC_FAIL, XmlDoc_AddAttrib(doc.get(), "k k", "v"));
}

} // namespace
