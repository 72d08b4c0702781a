// A QR code of a text as an inline SVG image (black modules on a white square with the four-module quiet
// zone), from the symbol libqrencode makes, for an HTML page a phone can scan.
#ifndef SETROVA_ACCESSINFO_QR_SVG_H
#define SETROVA_ACCESSINFO_QR_SVG_H

#include <string>

// The <svg> element of `text`'s QR code (error correction M, each module `moduleSize` pixels), with
// `label` escaped as its title. "" when the text cannot be encoded (too long, or out of memory).
std::string QrSvg_Image(const std::string& text, const std::string& label, int moduleSize = 4);

#endif
