// Finding one device by its MAC with a discovery search, as the wizard finds the device of a row.
#ifndef SETROVA_CLI_DEVICE_SEARCH_H
#define SETROVA_CLI_DEVICE_SEARCH_H

#include <string>

#include "discovery/device_record.h"

class CSearchController;
class CSearchResultQueue;
class CDeviceTable;

// Accepts 12 hexadecimal digits in either case, or the six pairs separated by "-" or ":" as device lists
// show them, and gives the 12-digit upper-case form the discovery module takes.
bool DeviceSearch_NormaliseMac(const char* text, std::string* out);

// Searches for the device of `mac12` (the normalised form) for at most `seconds` and returns its record
// as the device table merged it. False with *error when no search could be made or the device did not
// answer.
bool DeviceSearch_FindByMac(const std::string& mac12, double seconds, DeviceRecord* out, std::string* error);

// Merges what a started search delivers into `table` until `seconds` have passed, stops the search, then
// merges what was still queued.
void DeviceSearch_Collect(CSearchController& controller, CSearchResultQueue& queue, CDeviceTable& table,
                          double seconds);

#endif
