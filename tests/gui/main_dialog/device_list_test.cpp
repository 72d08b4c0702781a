// The device list: its columns, what each row shows, updates in place and the sort by column.
#include <wx/listctrl.h>

#include "brand/brand.h"
#include "tests/gui/main_dialog/main_dialog_fixture.h"
#include "tests/gui/support/gui_pump.h"

namespace {

using ::testing::ElementsAre;

// The text mask makes GetColumn fill in the header title; the width is read on its own through
// GetColumnWidth.
TEST_F(MainDialogTest, ListHasTheThreeColumnsWithTheirWidths) {
    ASSERT_EQ(List()->GetColumnCount(), 3);
    const struct {
        const char* title;
        int width;
    } expected[] = {{"MAC", 160}, {"IP Address", 140}, {"Model", 140}};
    for (int column = 0; column < 3; ++column) {
        wxListItem item;
        item.SetMask(wxLIST_MASK_TEXT);
        ASSERT_TRUE(List()->GetColumn(column, item));
        EXPECT_EQ(item.GetText(), expected[column].title);
        EXPECT_EQ(List()->GetColumnWidth(column), expected[column].width);
    }
}

TEST_F(MainDialogTest, RowsShowMacIpAndModelWithTheNameAsModelFallback) {
    const std::string tag = brand::kBrandTag;
    // MakeDevice gives 00-1A-2B-3C-00-AB, and setting byte 0 to 0x0c turns it into
    // 0C-1A-2B-3C-00-AB. The row therefore has to show each byte as two upper-case hex digits,
    // keep the leading zero, and join the bytes with "-".
    DeviceRecord lowerCaseMac = MakeDevice(0xab, "192.168.0.20", "KX-100");
    lowerCaseMac.mac[0] = 0x0c;
    Feed({lowerCaseMac,
          MakeDevice(2, "192.168.0.21", "", "8101-Lobby"),    // model empty: the name up to its first "-"
          MakeDevice(3, "192.168.0.22", "", "Garage"),        // no "-" in the name: the whole name
          MakeDevice(4, "192.168.0.23", "", "Door-North-2")}, // only the first "-" counts
         4);

    EXPECT_THAT(Column(kColumnMac), ElementsAre("0C-1A-2B-3C-00-AB", "00-1A-2B-3C-00-02", "00-1A-2B-3C-00-03",
                                                "00-1A-2B-3C-00-04"));
    EXPECT_THAT(Column(kColumnIpAddress),
                ElementsAre("192.168.0.20", "192.168.0.21", "192.168.0.22", "192.168.0.23"));
    // MakeDevice puts the brand tag in front of every name, so the second device stores the tag
    // plus "8101-Lobby". Cutting that at its first "-" leaves the tag plus "8101", which is the
    // form the expectation takes.
    EXPECT_THAT(Column(kColumnModel), ElementsAre("KX-100", tag + "8101", tag + "Garage", tag + "Door"));
}

// The update is matched to its row by MAC. Device 1 sits in row 2 after the sort; its IP changes
// there, while its model and the row order stay as they were.
TEST_F(MainDialogTest, UpdateChangesOnlyTheIpOfTheSameRowInPlace) {
    Feed({MakeDevice(1, "169.254.10.1", "KX-100"), MakeDevice(2, "192.168.0.2", "KX-200"),
          MakeDevice(3, "192.168.0.3", "KX-300")},
         3);
    ClickColumn(kColumnModel); // descending: the first device's row is now the last one
    ASSERT_THAT(Column(kColumnMac),
                ElementsAre("00-1A-2B-3C-00-03", "00-1A-2B-3C-00-02", "00-1A-2B-3C-00-01"));

    // The device answers again with a routable address, and a different model it cannot have changed to.
    App().PostDeviceFound(std::make_unique<DeviceRecord>(MakeDevice(1, "192.168.0.1", "KX-999")));
    // Waits up to 5000 ms for the posted reply to be handled; the row's IP text is the only
    // visible sign of it.
    ASSERT_TRUE(PumpEventsUntil([&] { return Cell(2, kColumnIpAddress) == "192.168.0.1"; }, 5000));

    EXPECT_THAT(Column(kColumnMac),
                ElementsAre("00-1A-2B-3C-00-03", "00-1A-2B-3C-00-02", "00-1A-2B-3C-00-01"));
    EXPECT_THAT(Column(kColumnIpAddress), ElementsAre("192.168.0.3", "192.168.0.2", "192.168.0.1"));
    EXPECT_THAT(Column(kColumnModel), ElementsAre("KX-300", "KX-200", "KX-100"));
}

// Three sorts reorder the rows before a fourth device arrives. Both updates must still land on the
// row that shows their MAC: device 3 at the top and device 4 at the bottom.
TEST_F(MainDialogTest, UpdatesReachTheirOwnRowsAfterSortsAndForRowsAddedAfterASort) {
    Feed({MakeDevice(1, "10.0.0.1", "KX-A"), MakeDevice(2, "10.0.0.2", "KX-B"),
          MakeDevice(3, "10.0.0.3", "KX-C")},
         3);
    ClickColumn(kColumnModel);                    // descending: C, B, A
    ClickColumn(kColumnModel);                    // ascending again: A, B, C
    ClickColumn(kColumnIpAddress);                // descending: 3, 2, 1
    Feed({MakeDevice(4, "10.0.0.4", "KX-D")}, 4); // appended below the sorted rows

    App().PostDeviceFound(std::make_unique<DeviceRecord>(MakeDevice(3, "10.0.3.3", "KX-C")));
    App().PostDeviceFound(std::make_unique<DeviceRecord>(MakeDevice(4, "10.0.4.4", "KX-D")));
    // Waits on device 4's row, the later of the two posts; the expectations below check device 3's
    // row as well.
    ASSERT_TRUE(PumpEventsUntil([&] { return Cell(3, kColumnIpAddress) == "10.0.4.4"; }, 5000));

    EXPECT_THAT(Column(kColumnMac), ElementsAre("00-1A-2B-3C-00-03", "00-1A-2B-3C-00-02", "00-1A-2B-3C-00-01",
                                                "00-1A-2B-3C-00-04"));
    EXPECT_THAT(Column(kColumnIpAddress), ElementsAre("10.0.3.3", "10.0.0.2", "10.0.0.1", "10.0.4.4"));
}

TEST_F(MainDialogTest, IpColumnSortsByAddressDescendingFirstThenAscending) {
    Feed({MakeDevice(1, "10.0.0.2"), MakeDevice(2, "10.0.0.10"), MakeDevice(3, "9.255.255.255"),
          MakeDevice(4, "10.0.1.1")},
         4);

    ClickColumn(kColumnIpAddress);
    EXPECT_THAT(Column(kColumnIpAddress), ElementsAre("10.0.1.1", "10.0.0.10", "10.0.0.2", "9.255.255.255"));
    ClickColumn(kColumnIpAddress);
    EXPECT_THAT(Column(kColumnIpAddress), ElementsAre("9.255.255.255", "10.0.0.2", "10.0.0.10", "10.0.1.1"));
    // A third click turns the order back to descending, so each click flips the column's
    // direction.
    ClickColumn(kColumnIpAddress);
    EXPECT_THAT(Column(kColumnIpAddress), ElementsAre("10.0.1.1", "10.0.0.10", "10.0.0.2", "9.255.255.255"));
}

// The direction is remembered per column. Model's first click is descending even though IP was
// just sorted descending, and IP's second click turns ascending despite the Model click in
// between.
TEST_F(MainDialogTest, EachColumnKeepsItsOwnSortDirection) {
    Feed({MakeDevice(1, "10.0.0.3", "KX-B"), MakeDevice(2, "10.0.0.1", "KX-C"),
          MakeDevice(3, "10.0.0.2", "KX-A")},
         3);

    ClickColumn(kColumnIpAddress); // IP: descending
    EXPECT_THAT(Column(kColumnIpAddress), ElementsAre("10.0.0.3", "10.0.0.2", "10.0.0.1"));
    ClickColumn(kColumnModel); // Model's first click: descending too
    EXPECT_THAT(Column(kColumnModel), ElementsAre("KX-C", "KX-B", "KX-A"));
    ClickColumn(kColumnIpAddress); // IP's second click: ascending
    EXPECT_THAT(Column(kColumnIpAddress), ElementsAre("10.0.0.1", "10.0.0.2", "10.0.0.3"));
    ClickColumn(kColumnMac); // MAC's first click: descending
    EXPECT_THAT(Column(kColumnMac),
                ElementsAre("00-1A-2B-3C-00-03", "00-1A-2B-3C-00-02", "00-1A-2B-3C-00-01"));
}

TEST_F(MainDialogTest, RowsAddedAfterASortAreSelectedByTheirAddress) {
    Feed({MakeDevice(1, "10.0.0.1"), MakeDevice(2, "10.0.0.2")}, 2);
    ClickColumn(kColumnIpAddress);
    Feed({MakeDevice(3, "10.0.0.3")}, 3);
    Select({2});
    Click("m_btnSetup");
    ASSERT_EQ(Operations().calls.size(), 1u);
    EXPECT_THAT(Operations().calls[0].ipTexts, ElementsAre("10.0.0.3"));
}

} // namespace
