// The program's pictures, drawn from shapes: the 21 embedded bitmaps by their short names, and the program
// icon at any size for the desktop.
#ifndef SETROVA_RESOURCES_TOOLS_PICTURES_H
#define SETROVA_RESOURCES_TOOLS_PICTURES_H

#include <optional>
#include <string>

#include "resources/tools/raster.h"

// The bitmap of that short name ("banner1", "arrowup", ...), or nothing for a name the program has no
// picture for.
std::optional<Canvas> DrawBitmap(const std::string& name);

// The camera logo on a transparent background, size x size pixels.
Canvas DrawProgramIcon(int size);

#endif
