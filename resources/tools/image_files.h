// Writers for the two picture formats the build makes: 24-bit BMP (the embedded bitmaps) and RGBA PNG (the
// program icon for the desktop). Both return false when the file cannot be written.
#ifndef SETROVA_RESOURCES_TOOLS_IMAGE_FILES_H
#define SETROVA_RESOURCES_TOOLS_IMAGE_FILES_H

#include <string>

#include "resources/tools/raster.h"

// Uncompressed, bottom-up rows; the canvas is laid over white where it is not opaque.
bool WriteBmp24(const Canvas& canvas, const std::string& path);

// Colour type 6 (RGBA, 8 bits), one unfiltered scanline after the other in stored (uncompressed) deflate
// blocks: a few kilobytes for an icon, and no compression library needed.
bool WritePngRgba(const Canvas& canvas, const std::string& path);

#endif
