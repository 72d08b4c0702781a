// Outside bytes in the simulators' log lines, whose words are blank-separated.
#ifndef SETROVA_LAB_DEVSIM_LINE_ESCAPE_H
#define SETROVA_LAB_DEVSIM_LINE_ESCAPE_H

#include <string>

namespace devsim {

// Bytes that are blanks, controls or not ASCII become %XX with upper-case digits (the clients escape with
// lower-case ones); every other byte stays as it is.
std::string EscapeForLog(const std::string& text);

} // namespace devsim

#endif
