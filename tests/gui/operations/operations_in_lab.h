// The main dialog's device operations against simulated devices in the lab: a device's row is put into
// the list as the search would put it, selected, and the operation's button pressed.
#ifndef SETROVA_TESTS_GUI_OPERATIONS_OPERATIONS_IN_LAB_H
#define SETROVA_TESTS_GUI_OPERATIONS_OPERATIONS_IN_LAB_H

#include <string>

#include "tests/gui/refresh/main_dialog_in_lab.h"

class OperationsInLab : public MainDialogInLab {
  protected:
    // Lists a device of the build's brand with this MAC (12 hex digits), address and HTTP port as a
    // discovery reply would, and selects its row alone.
    void ListAndSelect(const std::string& macHex, const std::string& ipText, uint16_t httpPort = 80);
    void TearDown() override;
};

// "02-5E-7A-61-01-01" for "025E7A610101".
std::string MacText(const std::string& macHex);

#endif
