/*
 * Mirrors the device table in a report-style list control and sorts the rows on column clicks.
 * Each row stores its table index as item data, and rowOfEntry_ maps that index back to a row, so
 * UpdateRow finds its row without searching. Sort ranks each shown entry, lets SortItems reorder
 * the rows by rank, then rebuilds rowOfEntry_ from the new order.
 */
#include "app/device_list_helper.h"

#include <arpa/inet.h>
#include <wx/intl.h>
#include <wx/listctrl.h>

#include <cstring>
#include <numeric>
#include <utility>

#include "app/device_texts.h"
#include "discovery/device_table.h"

namespace {

struct ColumnLayout {
    const char* title;
    int width;
};

// Indexed by DeviceListColumn; the titles are only marked for translation here and are translated
// when the columns are appended.
const ColumnLayout kColumns[kDeviceListColumnCount] = {
    {wxTRANSLATE("MAC"), 160},
    {wxTRANSLATE("IP Address"), 140},
    {wxTRANSLATE("Model"), 140},
};

// A dotted address as a number in host order, so that 10.0.0.2 sorts before 10.0.0.10; 0 when the text is
// no address.
uint32_t AddressValue(const wxString& text) {
    in_addr address{};
    if (inet_pton(AF_INET, text.utf8_str(), &address) != 1)
        return 0;
    return ntohl(address.s_addr);
}

// What one sort hands to its comparison: each table entry's rank in the new order, and the direction.
struct SortRanks {
    std::vector<long> rankOfEntry;
    bool ascending;
};

// The rows carry their table entry as item data; the sort data is a SortRanks.
int wxCALLBACK CompareRanks(wxIntPtr firstEntry, wxIntPtr secondEntry, wxIntPtr sortData) {
    const SortRanks& ranks = *reinterpret_cast<const SortRanks*>(sortData);
    const long first = ranks.rankOfEntry[static_cast<size_t>(firstEntry)];
    const long second = ranks.rankOfEntry[static_cast<size_t>(secondEntry)];
    if (first == second)
        return 0;
    const bool firstBefore = ranks.ascending ? first < second : first > second;
    return firstBefore ? -1 : 1;
}

} // namespace

CDeviceListHelper::CDeviceListHelper(wxListCtrl* list, const CDeviceTable& table)
    : list_(list), table_(table) {
    AddColumnsIfMissing();
}

CDeviceListHelper::~CDeviceListHelper() = default;

void CDeviceListHelper::AddColumnsIfMissing() {
    if (list_->GetColumnCount() > 0)
        return;
    for (int column = 0; column < kDeviceListColumnCount; ++column)
        list_->AppendColumn(wxGetTranslation(kColumns[column].title), wxLIST_FORMAT_LEFT,
                            kColumns[column].width);
}

void CDeviceListHelper::AddRow(size_t index) {
    DeviceRecord record;
    if (!table_.GetEntry(index, &record))
        return;
    const long row = list_->InsertItem(list_->GetItemCount(), DeviceMacText(record));
    list_->SetItemData(row, static_cast<long>(index));
    list_->SetItem(row, kColumnIpAddress, DeviceText(record.ipText));
    list_->SetItem(row, kColumnModel, DeviceModelText(record));
    // Indexes may arrive out of order or with gaps; the skipped slots hold kNoRow, so UpdateRow
    // leaves them alone.
    if (rowOfEntry_.size() <= index)
        rowOfEntry_.resize(index + 1, kNoRow);
    rowOfEntry_[index] = row; // appended: no other row moves
}

void CDeviceListHelper::UpdateRow(size_t index) {
    DeviceRecord record;
    if (!table_.GetEntry(index, &record))
        return;
    // The table keeps one entry per MAC, so the entry's row is the row of its MAC.
    if (index < rowOfEntry_.size() && rowOfEntry_[index] != kNoRow)
        list_->SetItem(rowOfEntry_[index], kColumnIpAddress, DeviceText(record.ipText));
}

void CDeviceListHelper::Reset() {
    // ClearAll removes the columns as well as the rows, so the entry map is emptied to match and
    // the columns are appended again.
    list_->ClearAll();
    rowOfEntry_.clear();
    AddColumnsIfMissing();
}

wxString CDeviceListHelper::CellText(long row, int column) const {
    return list_->GetItemText(row, column);
}

std::vector<wxString> CDeviceListHelper::SelectedColumnTexts(int column) const {
    std::vector<wxString> texts;
    // GetNextItem, starting from -1, walks the selected rows in list order until it returns -1.
    for (long row = list_->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); row != -1;
         row = list_->GetNextItem(row, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED))
        texts.push_back(CellText(row, column));
    return texts;
}

std::vector<wxString> CDeviceListHelper::SelectedIpTexts() const {
    return SelectedColumnTexts(kColumnIpAddress);
}

std::vector<wxString> CDeviceListHelper::SelectedModels() const {
    return SelectedColumnTexts(kColumnModel);
}

size_t CDeviceListHelper::SelectedCount() const {
    return static_cast<size_t>(list_->GetSelectedItemCount());
}

std::vector<DeviceRecord> CDeviceListHelper::SelectedDevices() const {
    // One snapshot of the table serves every selected row. Each IP text takes the first entry with
    // that text, so two entries sharing an address both map to the first.
    const std::vector<DeviceRecord> entries = table_.Entries();
    std::vector<DeviceRecord> selected;
    for (const wxString& ipText : SelectedIpTexts()) {
        const wxScopedCharBuffer wanted = ipText.utf8_str();
        for (const DeviceRecord& entry : entries) {
            if (std::strcmp(entry.ipText, wanted) == 0) {
                selected.push_back(entry);
                break;
            }
        }
    }
    return selected;
}

void CDeviceListHelper::Sort(int column) {
    if (column < 0 || column >= kDeviceListColumnCount)
        return;
    const long count = list_->GetItemCount();
    std::vector<wxString> texts(count);
    std::vector<uint32_t> addresses(count);
    for (long row = 0; row < count; ++row) {
        texts[row] = CellText(row, column);
        // Addresses are worked out for every column but used only for the IP column; the other
        // columns compare their texts with Cmp, which is case-sensitive.
        addresses[row] = AddressValue(texts[row]);
    }
    const auto before = [&](long first, long second) {
        if (column == kColumnIpAddress)
            return addresses[first] < addresses[second];
        return texts[first].Cmp(texts[second]) < 0;
    };

    // Selection sort over the row indices: a device list is short.
    std::vector<long> order(count);
    std::iota(order.begin(), order.end(), 0L);
    // Each pass moves the first smallest remaining row into place, so n rows cost n(n-1)/2
    // comparisons.
    for (long i = 0; i < count; ++i) {
        long smallest = i;
        for (long j = i + 1; j < count; ++j) {
            if (before(order[j], order[smallest]))
                smallest = j;
        }
        std::swap(order[i], order[smallest]);
    }
    // Ranks are kept by table index because SortItems hands the comparison item data, not row
    // numbers. For example, rows holding entries 4, 0 and 2 with order [2, 0, 1] give rank 0 to
    // entry 2, rank 1 to entry 4 and rank 2 to entry 0, so an ascending sort shows 2, 4, 0.
    SortRanks ranks{std::vector<long>(rowOfEntry_.size(), 0), sortAscending_[column]};
    for (long rank = 0; rank < count; ++rank)
        ranks.rankOfEntry[list_->GetItemData(order[rank])] = rank;

    list_->SortItems(CompareRanks, reinterpret_cast<wxIntPtr>(&ranks));
    // sortAscending_ starts false, so a column's first sort is descending, and each later click
    // flips it.
    sortAscending_[column] = !sortAscending_[column];
    // The rows have moved, so each entry's row is read back from the control; UpdateRow depends on
    // this map.
    for (long row = 0; row < count; ++row)
        rowOfEntry_[list_->GetItemData(row)] = row;
}
