/*
 * Writes a firmware recipe to a file through devsim::WriteFirmware and turns a failed write into
 * an exception carrying the fixture name and the reason.
 */
#include "lab/labkit/firmware_fixtures.h"

#include <stdexcept>

namespace lab {

std::string MakeFirmwareFile(const std::string& dir, const std::string& name,
                             const devsim::FirmwareRecipe& recipe) {
    const std::string path = dir + "/" + name;
    std::string error;
    if (!devsim::WriteFirmware(recipe, path, &error))
        throw std::runtime_error("firmware fixture " + name + ": " + error);
    return path;
}

} // namespace lab
