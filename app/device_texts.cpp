/*
 * Turns device record fields into wxString for display.
 */
#include "app/device_texts.h"

wxString DeviceText(const char* text) {
    const wxString decoded = wxString::FromUTF8(text);
    // FromUTF8 gives an empty string for invalid UTF-8, so an empty result from non-empty bytes
    // means the bytes are read as Latin-1 instead.
    if (decoded.empty() && *text)
        return wxString(text, wxConvISO8859_1);
    return decoded;
}

wxString DeviceMacText(const DeviceRecord& record) {
    char mac[DEVICE_MAC_TEXT_SIZE];
    DeviceRecord_FormatMac(record.mac, mac);
    return wxString::FromAscii(mac);
}

wxString DeviceModelText(const DeviceRecord& record) {
    char model[DEVICE_NAME_SIZE];
    DeviceRecord_DisplayModel(&record, model);
    return DeviceText(model);
}
