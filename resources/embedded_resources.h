// The program's user-interface layouts and pictures, built into the binary: two XRC documents and 21
// bitmaps, registered in the toolkit's memory file system under "XRC_resource/" and read through
// "memory:XRC_resource/<name>". No file on disk is read at run time.
#ifndef SETROVA_RESOURCES_EMBEDDED_RESOURCES_H
#define SETROVA_RESOURCES_EMBEDDED_RESOURCES_H

#include <wx/bitmap.h>
#include <wx/icon.h>
#include <wx/string.h>

// Installs the memory file system handler when the toolkit has none yet (tested with a placeholder file),
// adds every bitmap and both documents, and loads the documents into wxXmlResource::Get(). Call once, after
// the image and resource handlers are initialised. False when a document does not load.
bool EmbeddedResources_Register();

// A bitmap by its short name ("arrowup", "banner1", ...): "memory:XRC_resource/KX2Res.h$bitmap_<name>.bmp".
wxBitmap EmbeddedResources_Bitmap(const wxString& name);

// The program's icon (the main dialog's icon and the About box's picture).
wxIcon EmbeddedResources_ProgramIcon();

#endif
