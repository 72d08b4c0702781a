// The simulated device's own reading of an uploaded firmware file: its version text, found by the layouts of
// lab/README.md ("Firmware files") from the format's description alone, with no code shared with the
// client's parser.
#ifndef SETROVA_LAB_DEVSIM_FIRMWARE_READER_H
#define SETROVA_LAB_DEVSIM_FIRMWARE_READER_H

#include <string>

namespace devsim {

// The version of the package or raw image at `path`: a package's first tag-1 text among its outer records,
// a raw image's text after "_FV_HEAD_:", or the text between the NULs after a raw image's 4-byte length.
// False when the file holds none of these.
bool ReadFirmwareVersion(const std::string& path, std::string* version);

} // namespace devsim

#endif
