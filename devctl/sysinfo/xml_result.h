/* Result codes of the system-information library: the XML document module and the capability cache. They
 * are small negative numbers, apart from the generic codes of the C-style libraries. */
#ifndef SETROVA_XML_RESULT_H
#define SETROVA_XML_RESULT_H

#include <stdint.h>

#define XMLDOC_OK 0
#define XMLDOC_FAIL (-1)           /* bad argument, no memory, file or lock failure */
#define XMLDOC_E_VERSION (-2)      /* XmlDoc_Initial was given another interface version */
#define XMLDOC_E_PARSE (-4)        /* the text is not a document this module reads; see XmlDoc_GetError */
#define XMLDOC_E_NO_POSITION (-5)  /* the call needs a main (or child) element and there is none */
#define XMLDOC_E_NOT_FOUND (-6)    /* no such attribute, or data asked of an element with children */
#define XMLDOC_E_NODES_FULL (-8)   /* the node table is exhausted */
#define XMLDOC_E_BUFFER_FULL (-16) /* the text buffer has no room for the addition */

#ifdef __cplusplus
extern "C" {
#endif

/* Short English text for a code of this library, for traces and the CLI. Never NULL. */
const char* XmlResult_Text(int32_t code);

#ifdef __cplusplus
}
#endif

#endif
