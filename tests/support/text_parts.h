// A check on a program's output: every expected part stands somewhere in it.
#ifndef SETROVA_TESTS_SUPPORT_TEXT_PARTS_H
#define SETROVA_TESTS_SUPPORT_TEXT_PARTS_H

#include <string>
#include <vector>

// A non-fatal failure, naming the part and showing the text, for each part `text` does not contain.
void ExpectContainsAll(const std::string& text, const std::vector<std::string>& parts);

#endif
