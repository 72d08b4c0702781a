/*
 * Escapes text for HTML content and attribute values by replacing the five markup characters with
 * entities and dropping other control characters.
 */
#include "accessinfo/html_text.h"

std::string HtmlText_Escape(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        default:
            // Bytes from 0x80 up are copied unchanged, so UTF-8 text survives.
            if ((static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n') || c == 0x7f)
                break;
            out += c;
        }
    }
    return out;
}
