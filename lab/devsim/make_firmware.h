// setrova-devsim make-firmware: writes one firmware file from command-line options (see lab/README.md).
#ifndef SETROVA_LAB_DEVSIM_MAKE_FIRMWARE_H
#define SETROVA_LAB_DEVSIM_MAKE_FIRMWARE_H

namespace devsim {

// The options after the subcommand's name. 0 when the file was written, 1 when it could not be, 2 on a
// usage error (reported on stderr).
int RunMakeFirmware(int argc, char** argv);

} // namespace devsim

#endif
