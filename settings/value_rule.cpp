// The numeric rule of port and number fields: a range with exceptions, even or odd, or an exclusion list.
#include "settings/validation_rules.h"

#include <cerrno>
#include <cstdlib>

namespace {

// The whole text as a signed decimal number; 0 when it is not one (empty, trailing characters, out of the
// 64-bit range). Leading white space and a sign are allowed, as strtoll allows them.
int64_t DecimalOrZero(const std::string& text) {
    errno = 0;
    char* end = nullptr;
    const long long number = std::strtoll(text.c_str(), &end, 10);
    if (end != text.c_str() + text.size() || errno == ERANGE)
        return 0;
    return number;
}

bool IsOneOf(const std::string& text, const std::string& joined) {
    std::string::size_type start = 0;
    while (true) {
        const std::string::size_type bar = joined.find('|', start);
        if (joined.compare(start, bar - start, text) == 0)
            return true;
        if (bar == std::string::npos)
            return false;
        start = bar + 1;
    }
}

} // namespace

bool InputRule_Value(const std::string& value, const ValueRule& rule) {
    const int64_t number = DecimalOrZero(value);
    if ((rule.flags & kValueExclusion) == kValueExclusion)
        return number != 0 && !IsOneOf(value, rule.exceptions); // a number is never an empty text

    bool valid = rule.minimum <= number && number <= rule.maximum;
    if (!valid && !rule.exceptions.empty())
        valid = IsOneOf(value, rule.exceptions);
    if (valid && (rule.flags & kValueEven) && number % 2 != 0)
        valid = false;
    if (valid && (rule.flags & kValueOdd) && number % 2 == 0)
        valid = false;
    return valid;
}
