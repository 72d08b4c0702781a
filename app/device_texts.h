// How the windows show a discovered device's texts. They come from the network: UTF-8 when they are,
// otherwise byte for byte as Latin-1, so a name in an old code page is still shown rather than left empty.
#ifndef SETROVA_APP_DEVICE_TEXTS_H
#define SETROVA_APP_DEVICE_TEXTS_H

#include <wx/string.h>

#include "discovery/device_record.h"

// A text field of a device record (NUL-terminated).
wxString DeviceText(const char* text);
// The device's MAC as "%02X-%02X-%02X-%02X-%02X-%02X".
wxString DeviceMacText(const DeviceRecord& record);
// The Model column's text: the model name, or the device name up to its first "-" when that is empty.
wxString DeviceModelText(const DeviceRecord& record);

#endif
