/*
 * Renders a text's QR symbol as an SVG string: libqrencode encodes the bytes at level M with the
 * version picked automatically, a unique_ptr with QrCodeRelease frees the symbol on every return,
 * and each dark module becomes one unit square in a single path over a white background.
 */
#include "accessinfo/qr_svg.h"

#include <qrencode.h>

#include <memory>

#include "accessinfo/html_text.h"

namespace {

constexpr int kQuietZone = 4;

struct QrCodeRelease {
    void operator()(QRcode* code) const { QRcode_free(code); }
};

} // namespace

std::string QrSvg_Image(const std::string& text, const std::string& label, int moduleSize) {
    const std::unique_ptr<QRcode, QrCodeRelease> code(
        QRcode_encodeString8bit(text.c_str(), 0, QR_ECLEVEL_M));
    if (!code)
        return std::string();
    const int width = code->width;
    // The pixel side counts the quiet zone on both edges, while the viewBox stays in module units;
    // for a 21-module symbol at moduleSize 4 that is (21 + 8) * 4 = 116 pixels over a 29-unit
    // viewBox.
    const int side = (width + 2 * kQuietZone) * moduleSize;
    std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(side) + "\" height=\"" +
                      std::to_string(side) + "\" viewBox=\"0 0 " + std::to_string(width + 2 * kQuietZone) + " " +
                      std::to_string(width + 2 * kQuietZone) + "\" shape-rendering=\"crispEdges\"><title>" +
                      HtmlText_Escape(label) + "</title><rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>" +
                      "<path fill=\"#000000\" d=\"";
    // One path of unit squares; bit 0 of each byte is the module's colour (1 black).
    for (int y = 0; y < width; ++y) {
        for (int x = 0; x < width; ++x) {
            if (code->data[y * width + x] & 1)
                svg += "M" + std::to_string(x + kQuietZone) + " " + std::to_string(y + kQuietZone) + "h1v1h-1z";
        }
    }
    svg += "\"/></svg>";
    return svg;
}
