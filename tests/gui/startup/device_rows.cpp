/*
 * Turns the main dialog's device list into bar-joined text rows and finds rows by their MAC
 * column. It also carries rows through a file from a child process to its parent.
 */
#include "tests/gui/startup/device_rows.h"

#include <wx/listctrl.h>
#include <wx/xrc/xmlres.h>

#include <algorithm>
#include <fstream>

std::vector<std::string> DeviceListRows(const wxWindow& mainDialog) {
    std::vector<std::string> rows;
    const auto* list = dynamic_cast<const wxListCtrl*>(mainDialog.FindWindow(XRCID("m_listCtrlDevice")));
    if (!list)
        return rows;
    for (long row = 0; row < list->GetItemCount(); ++row) {
        std::string text;
        for (int column = 0; column < list->GetColumnCount(); ++column)
            text += (column ? "|" : "") + list->GetItemText(row, column).utf8_string();
        rows.push_back(text);
    }
    return rows;
}

size_t RowsWithMac(const std::vector<std::string>& rows, const std::string& mac) {
    // The bar keeps a MAC from matching a row whose first column only starts with it.
    const std::string prefix = mac + "|";
    return static_cast<size_t>(std::count_if(rows.begin(), rows.end(), [&prefix](const std::string& row) {
        return row.compare(0, prefix.size(), prefix) == 0;
    }));
}

bool RowsListMac(const std::vector<std::string>& rows, const std::string& mac) {
    return RowsWithMac(rows, mac) > 0;
}

void WriteRowsFile(const std::string& path, const std::vector<std::string>& rows) {
    std::ofstream out(path, std::ios::trunc);
    for (const std::string& row : rows)
        out << row << '\n';
}

std::vector<std::string> ReadRowsFile(const std::string& path) {
    std::vector<std::string> rows;
    // A missing file leaves the stream failed, so no line is read and the result is empty.
    std::ifstream in(path);
    for (std::string row; std::getline(in, row);)
        rows.push_back(row);
    return rows;
}
