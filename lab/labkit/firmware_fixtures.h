// Firmware files for the tests of the upgrade library, made by the lab's generator
// (lab/devsim/firmware_writer.h; the layouts are in lab/README.md).
#ifndef SETROVA_LAB_LABKIT_FIRMWARE_FIXTURES_H
#define SETROVA_LAB_LABKIT_FIRMWARE_FIXTURES_H

#include <string>

#include "lab/devsim/firmware_writer.h"

namespace lab {

// Writes `recipe` as the file `name` in the folder `dir` and gives its path. Throws std::runtime_error with
// the reason when the recipe cannot be written, which GoogleTest reports as a failure of the test that asked.
std::string MakeFirmwareFile(const std::string& dir, const std::string& name,
                             const devsim::FirmwareRecipe& recipe);

} // namespace lab

#endif
