/*
 * Maps each result code of the XML document module and the capability cache to a short English
 * text. Any value outside the eight listed codes takes the default text, so the function never
 * returns NULL.
 */
#include "devctl/sysinfo/xml_result.h"

const char* XmlResult_Text(int32_t code) {
    switch (code) {
    case XMLDOC_OK:
        return "success";
    case XMLDOC_FAIL:
        return "failure";
    case XMLDOC_E_VERSION:
        return "unsupported XML document version";
    case XMLDOC_E_PARSE:
        return "XML parse error";
    case XMLDOC_E_NO_POSITION:
        return "no element at the cursor position";
    case XMLDOC_E_NOT_FOUND:
        return "no such attribute or data";
    case XMLDOC_E_NODES_FULL:
        return "XML node table exhausted";
    case XMLDOC_E_BUFFER_FULL:
        return "XML text buffer full";
    default:
        return "unknown system-information code";
    }
}
