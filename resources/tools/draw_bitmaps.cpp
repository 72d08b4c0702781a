// Build step: draws the named bitmaps as <dir>/<name>.bmp and the program icon as <dir>/setrova.png.
//   setrova_draw_bitmaps <dir> <name>...
#include <cstdio>
#include <string>

#include "resources/tools/image_files.h"
#include "resources/tools/pictures.h"

namespace {

// The edge of the square PNG icon, in pixels.
constexpr int kIconSize = 128;

} // namespace

// Exits with 2 when the folder argument is missing, and with 1 at the first unknown name or failed
// write; files already written stay on disk. The icon is written even when no name is given.
int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <output folder> <bitmap name>...\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    for (int i = 2; i < argc; ++i) {
        const std::string name = argv[i];
        const auto picture = DrawBitmap(name);
        if (!picture) {
            std::fprintf(stderr, "%s: no picture is drawn for the bitmap \"%s\"\n", argv[0], name.c_str());
            return 1;
        }
        if (!WriteBmp24(*picture, folder + "/" + name + ".bmp")) {
            std::fprintf(stderr, "%s: cannot write %s/%s.bmp\n", argv[0], folder.c_str(), name.c_str());
            return 1;
        }
    }
    // The icon is drawn at kIconSize, while each bitmap's size is fixed by its painter.
    if (!WritePngRgba(DrawProgramIcon(kIconSize), folder + "/setrova.png")) {
        std::fprintf(stderr, "%s: cannot write %s/setrova.png\n", argv[0], folder.c_str());
        return 1;
    }
    return 0;
}
