/*
 * Turns command-line option pairs into a FirmwareRecipe and an output path, then hands the recipe
 * to WriteFirmware. RunMakeFirmware walks argv two items at a time. ApplyOption sends each option
 * to a recipe field or to the output path. ParseNumber and SplitAssignment check the numeric and
 * NAME=VALUE values on the way. Status 2 means a usage error, 1 a failed write and 0 success.
 */
#include "lab/devsim/make_firmware.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "lab/devsim/firmware_writer.h"

namespace devsim {

namespace {

// A whole decimal or 0x-hexadecimal number; false for anything else.
bool ParseNumber(const std::string& text, uint64_t* value) {
    // A leading minus is refused here because strtoull would accept it and wrap the value around.
    if (text.empty() || text[0] == '-')
        return false;
    char* end = nullptr;
    // errno is cleared so that an ERANGE set by this call alone marks an overflow.
    errno = 0;
    *value = std::strtoull(text.c_str(), &end, 0);
    // The whole text must be consumed, so "12x" stops at x and fails.
    return errno == 0 && *end == '\0';
}

// "NAME=VALUE" split at its first "="; false without one.
bool SplitAssignment(const std::string& text, std::string* name, std::string* value) {
    // Only the first '=' splits, so "a=b=c" gives name a and value "b=c".
    const size_t equals = text.find('=');
    if (equals == std::string::npos)
        return false;
    *name = text.substr(0, equals);
    *value = text.substr(equals + 1);
    return true;
}

// One option with its value into the recipe (or the output path); false on a bad option or value.
bool ApplyOption(const std::string& option, const std::string& value, FirmwareRecipe* recipe, std::string* out) {
    std::string name, text;
    uint64_t number = 0;
    // A repeated scalar option overwrites the earlier one, while --folder, --file and --text
    // append in the order given. A --file or --text whose value does not split or parse falls
    // through to the final else and fails.
    if (option == "--out")
        *out = value;
    else if (option == "--kind")
        return ParseFirmwareKind(value, &recipe->kind);
    else if (option == "--fault")
        return ParseFirmwareFault(value, &recipe->fault);
    else if (option == "--version")
        recipe->version = value;
    else if (option == "--model")
        recipe->model = value;
    else if (option == "--language")
        recipe->language = value;
    else if (option == "--image-version")
        recipe->imageVersion = value;
    else if (option == "--folder")
        recipe->entries.push_back({true, value, std::string()});
    else if (option == "--file" && SplitAssignment(value, &name, &text))
        recipe->entries.push_back({false, name, text});
    else if (option == "--text" && SplitAssignment(value, &name, &text) && ParseNumber(name, &number) &&
             number <= UINT16_MAX)
        recipe->texts.push_back({static_cast<uint16_t>(number), text});
    else if (option == "--magic" && ParseNumber(value, &number) && number <= UINT32_MAX)
        recipe->type3Magic = static_cast<uint32_t>(number);
    else if (option == "--size")
        return ParseNumber(value, &recipe->size);
    else if (option == "--marker-at")
        return ParseNumber(value, &recipe->markerOffset);
    else
        return false;
    return true;
}

} // namespace

int RunMakeFirmware(int argc, char** argv) {
    FirmwareRecipe recipe;
    std::string out;
    // Options come in pairs, so with an odd count the last option has no value and is reported as
    // bad. With no options at all the loop does nothing and the missing --out check reports the
    // error.
    for (int i = 0; i < argc; i += 2) {
        if (i + 1 >= argc || !ApplyOption(argv[i], argv[i + 1], &recipe, &out)) {
            std::fprintf(stderr, "setrova-devsim make-firmware: bad option %s\n", argv[i]);
            return 2;
        }
    }
    if (out.empty()) {
        std::fputs("setrova-devsim make-firmware: --out FILE is required\n", stderr);
        return 2;
    }
    std::string error;
    if (!WriteFirmware(recipe, out, &error)) {
        std::fprintf(stderr, "setrova-devsim make-firmware: %s\n", error.c_str());
        return 1;
    }
    return 0;
}

} // namespace devsim
