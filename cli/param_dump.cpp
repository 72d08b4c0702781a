// Reading the parameter list reply of a device into name and value pairs.
#include "cli/param_dump.h"

std::vector<DumpedParameter> ParamDump_Read(const std::string& text) {
    std::vector<DumpedParameter> parameters;
    for (size_t start = 0; start < text.size();) {
        const size_t end = text.find("'\r\n", start);
        const size_t next = end == std::string::npos ? text.size() : end + 3;
        const size_t equals = text.find("='", start);
        // The value's closing quote must come after its opening one: equals + 1 is the opening quote.
        if (end != std::string::npos && equals != std::string::npos && equals + 1 < end)
            parameters.push_back(
                {text.substr(start, equals - start), text.substr(equals + 2, end - equals - 2)});
        start = next;
    }
    return parameters;
}

bool ParamDump_IsSecret(const std::string& name) {
    const std::string word = name.substr(name.rfind('_') == std::string::npos ? 0 : name.rfind('_') + 1);
    if (word.find("pass") != std::string::npos)
        return true;
    if (word.size() >= 3 && word.compare(word.size() - 3, 3, "key") == 0)
        return true;
    return word.size() > 3 && word.compare(0, 3, "key") == 0 &&
           word.find_first_not_of("0123456789", 3) == std::string::npos;
}
