/* The small XML document module: parses a text held in a caller's buffer into a fixed node table, walks it
 * with a three-level cursor and edits it in place.
 *
 * XmlDoc_Initial creates a document into an out pointer; XmlDoc_Release frees it and clears the pointer. The
 * text buffer always stays the caller's: the document only points into it (from XmlDoc_SetBuffer until the
 * next XmlDoc_SetBuffer or XmlDoc_Reset), never frees it, and edits it in place, so the buffer must have
 * room for whatever is added. A document belongs to one thread.
 *
 * The cursor has three positions: the parent, the main element (a child of the parent) and the child (a
 * child of the main element). After a parse all three are clear and the parent stands for the top level of
 * the text.
 *
 * Every function takes the document first and returns 0 (or 1 / 0 where it answers a question) or one of
 * the negative codes of devctl/sysinfo/xml_result.h. Texts copied out are cut at size - 1 and always
 * NUL-terminated. */
#ifndef SETROVA_XML_DOC_H
#define SETROVA_XML_DOC_H

#include <stdint.h>

#include "devctl/sysinfo/xml_result.h"

#ifdef __cplusplus
extern "C" {
#endif

#define XMLDOC_VERSION 0x2000001u
/* Elements nest at most this deep; deeper text (only ever hostile: real documents stay below ten) is a
 * parse error rather than a deep recursion. */
#define XMLDOC_MAX_DEPTH 64
#define XMLDOC_TAG_MAX 31   /* characters of a tag name */
#define XMLDOC_ERROR_MAX 63 /* characters of the last error text */

typedef struct XmlDoc XmlDoc;

typedef struct XmlDocSettings {
    uint32_t version;  /* XMLDOC_VERSION */
    int32_t nodeCount; /* elements the document can hold; 0 or less is taken as 1 */
} XmlDocSettings;

/* -2 for a wrong version, -1 without memory. Free with XmlDoc_Release. */
int32_t XmlDoc_Initial(XmlDoc** outDoc, const XmlDocSettings* settings);
/* Frees the node table and the document (never the text buffer) and clears *doc. */
int32_t XmlDoc_Release(XmlDoc** doc);

/* With textLength above 0, parses buffer[0..textLength): 0, XMLDOC_E_PARSE (the error text says why) or
 * XMLDOC_E_NODES_FULL; a failed parse leaves no nodes. With textLength 0, clears the buffer and starts an
 * empty document for writing. -1 when bufferSize is under 3 or textLength exceeds it. */
int32_t XmlDoc_SetBuffer(XmlDoc* doc, char* buffer, uint32_t bufferSize, uint32_t textLength);
/* Forgets the buffer and all nodes. */
int32_t XmlDoc_Reset(XmlDoc* doc);
/* Characters of the current text (it is NUL-terminated in the buffer after every edit when room allows). */
uint32_t XmlDoc_GetTextLength(const XmlDoc* doc);

/* Moves main to the next element after it under the parent whose tag is `name` (any tag for NULL) and
 * clears the child. 1 if found, else 0 with the cursor unchanged. */
int32_t XmlDoc_FindElem(XmlDoc* doc, const char* name);
/* Finds a main element first when there is none, then moves the child to the next matching child of main.
 * 1 or 0. */
int32_t XmlDoc_FindChildElem(XmlDoc* doc, const char* name);
/* Needs a child: parent := main, main := child, child := none. 1 or 0. */
int32_t XmlDoc_IntoElem(XmlDoc* doc);
/* Needs a parent below the top level: child := main, main := parent, parent := its parent. 1 or 0. */
int32_t XmlDoc_OutOfElem(XmlDoc* doc);
int32_t XmlDoc_ResetPos(XmlDoc* doc);      /* clears all three positions */
int32_t XmlDoc_ResetMainPos(XmlDoc* doc);  /* clears main and child */
int32_t XmlDoc_ResetChildPos(XmlDoc* doc); /* clears the child */

/* The getters below give XMLDOC_E_NO_POSITION when main (or child) is not set. */
int32_t XmlDoc_GetTagName(XmlDoc* doc, char* buffer, uint32_t size);
int32_t XmlDoc_GetChildTagName(XmlDoc* doc, char* buffer, uint32_t size);
/* The text content with the five named entities turned back into characters (no others are expanded) and
 * CDATA sections copied raw. An element with child elements gives XMLDOC_E_NOT_FOUND and an empty buffer. */
int32_t XmlDoc_GetData(XmlDoc* doc, char* buffer, uint32_t size);
int32_t XmlDoc_GetChildData(XmlDoc* doc, char* buffer, uint32_t size);
/* An attribute's value from the start tag, entities turned back as for data. XMLDOC_E_NOT_FOUND if absent. */
int32_t XmlDoc_GetAttrib(XmlDoc* doc, const char* name, char* buffer, uint32_t size);
int32_t XmlDoc_GetChildAttrib(XmlDoc* doc, const char* name, char* buffer, uint32_t size);
/* The same for the index-th attribute (from 0). */
int32_t XmlDoc_GetAttribByIndex(XmlDoc* doc, int32_t index, char* buffer, uint32_t size);
int32_t XmlDoc_GetChildAttribByIndex(XmlDoc* doc, int32_t index, char* buffer, uint32_t size);
/* The whole text of the main element, from its "<" to the end of its end tag. */
int32_t XmlDoc_GetSubDoc(XmlDoc* doc, char* buffer, uint32_t size);

/* Adds an element after (Add) or before (Insert) main, under the parent, and makes it main; without a main
 * element, after the parent's last child or before its first. data NULL writes the short empty form.
 * XMLDOC_E_NODES_FULL or XMLDOC_E_BUFFER_FULL leave the document as it was. */
int32_t XmlDoc_AddElem(XmlDoc* doc, const char* tag, const char* data);
int32_t XmlDoc_InsertElem(XmlDoc* doc, const char* tag, const char* data);
/* The same under main (XMLDOC_E_NO_POSITION without one), after or before the child, making it the child. */
int32_t XmlDoc_AddChildElem(XmlDoc* doc, const char* tag, const char* data);
int32_t XmlDoc_InsertChildElem(XmlDoc* doc, const char* tag, const char* data);
/* Adds name="value" to the start tag of main or child. */
int32_t XmlDoc_AddAttrib(XmlDoc* doc, const char* name, const char* value);
int32_t XmlDoc_AddChildAttrib(XmlDoc* doc, const char* name, const char* value);

/* The last error text, or "No error occurs". */
int32_t XmlDoc_GetError(XmlDoc* doc, char* buffer, uint32_t size);

#ifdef __cplusplus
}
#endif

#endif
