// The main dialog's device list as the user reads it, for the GUI lab tests: one "MAC|IP Address|Model"
// text per row, in list order.
#ifndef SETROVA_TESTS_GUI_STARTUP_DEVICE_ROWS_H
#define SETROVA_TESTS_GUI_STARTUP_DEVICE_ROWS_H

#include <string>
#include <vector>

class wxWindow;

// The rows of "m_listCtrlDevice" inside `mainDialog`; empty when the dialog has no such list.
std::vector<std::string> DeviceListRows(const wxWindow& mainDialog);
// Whether a row of `rows` shows the MAC text `mac` ("02-5E-7A-00-00-01") in its first column.
bool RowsListMac(const std::vector<std::string>& rows, const std::string& mac);
// How many rows show `mac` in their first column.
size_t RowsWithMac(const std::vector<std::string>& rows, const std::string& mac);

// Rows to a file, one a line, and back (for a test whose program runs in a child process); reading a file
// that does not exist gives no rows.
void WriteRowsFile(const std::string& path, const std::vector<std::string>& rows);
std::vector<std::string> ReadRowsFile(const std::string& path);

#endif
