// Text placed into an HTML page: every character that could end an element, an attribute or an entity is
// replaced by its named reference, so device texts (host names, access names, model names) stay data.
#ifndef SETROVA_ACCESSINFO_HTML_TEXT_H
#define SETROVA_ACCESSINFO_HTML_TEXT_H

#include <string>

// '&', '<', '>', '"' and '\'' as entities; control characters other than tab and line feed are dropped.
std::string HtmlText_Escape(const std::string& text);

#endif
