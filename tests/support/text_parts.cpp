/*
 * Each part gets its own non-fatal check, so every missing part is reported.
 */
#include "tests/support/text_parts.h"

#include <gtest/gtest.h>

void ExpectContainsAll(const std::string& text, const std::vector<std::string>& parts) {
    for (const std::string& part : parts)
        EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;
}
