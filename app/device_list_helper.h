// CDeviceListHelper keeps the main dialog's device list in step with the application's device table: one
// row per table entry with its MAC, IP address and model. Each row carries its table entry as item data,
// and the helper keeps each entry's row (updated when the user sorts), so an update finds its row at once
// however long the list. The selection is matched to table entries by the IP address texts.
#ifndef SETROVA_APP_DEVICE_LIST_HELPER_H
#define SETROVA_APP_DEVICE_LIST_HELPER_H

#include <wx/string.h>

#include <cstddef>
#include <vector>

#include "discovery/device_record.h"

class CDeviceTable;
class wxListCtrl;

enum DeviceListColumn : int {
    kColumnMac = 0,
    kColumnIpAddress = 1,
    kColumnModel = 2,
    kDeviceListColumnCount = 3,
};

class CDeviceListHelper {
  public:
    // `list` (a report-style list control) and `table` must outlive the helper. Adds the columns when the
    // control has none.
    CDeviceListHelper(wxListCtrl* list, const CDeviceTable& table);
    virtual ~CDeviceListHelper();
    CDeviceListHelper(const CDeviceListHelper&) = delete;
    CDeviceListHelper& operator=(const CDeviceListHelper&) = delete;

    // Appends a row for table entry `index`; nothing when the table has no such entry.
    void AddRow(size_t index);
    // Rewrites the IP address of the row showing the MAC of table entry `index` (the MAC and the model of a
    // device never change).
    void UpdateRow(size_t index);
    // Removes every row and the columns, then adds the columns again.
    void Reset();

    // The table entries of the selected rows, in list order: each row's IP address taken to the first
    // entry with that address. Rows whose address the table no longer holds are left out.
    std::vector<DeviceRecord> SelectedDevices() const;
    // The IP address texts of the selected rows, in list order.
    std::vector<wxString> SelectedIpTexts() const;
    // The Model column texts of the selected rows, in list order.
    std::vector<wxString> SelectedModels() const;
    size_t SelectedCount() const;

    // Sorts the rows by `column`: descending the first time a column is sorted, then ascending, and so on;
    // each column keeps its own direction. IP addresses are compared as numbers.
    void Sort(int column);

  private:
    void AddColumnsIfMissing();
    std::vector<wxString> SelectedColumnTexts(int column) const;
    wxString CellText(long row, int column) const;

    wxListCtrl* list_;
    const CDeviceTable& table_;
    // The direction the next sort of each column takes: true ascending.
    bool sortAscending_[kDeviceListColumnCount] = {};
    // By table entry: the row that shows it, or kNoRow.
    static constexpr long kNoRow = -1;
    std::vector<long> rowOfEntry_;
};

#endif
