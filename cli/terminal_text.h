// Device text as a terminal may show it.
#ifndef SETROVA_CLI_TERMINAL_TEXT_H
#define SETROVA_CLI_TERMINAL_TEXT_H

#include <string>

// A control byte or DEL in a text a device chose would reach the terminal as an escape sequence (moving
// the cursor, rewriting earlier rows, setting the title), so each such byte is shown as \xNN. Other bytes
// pass as they are.
std::string TerminalText(const std::string& deviceText);

#endif
