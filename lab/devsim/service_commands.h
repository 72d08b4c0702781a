// The command lines of the lab's service stand-ins for the DDNS client: `checkip` and `maker-ddns`.
#ifndef SETROVA_LAB_DEVSIM_SERVICE_COMMANDS_H
#define SETROVA_LAB_DEVSIM_SERVICE_COMMANDS_H

namespace devsim {

// Each takes the arguments after its mode's name and returns the exit status (2 after a usage error).
int CheckIpCommand(int argc, char** argv);
int MakerDdnsCommand(int argc, char** argv);
// "NAME" lines: the check-IP service hosts in rotation order, then the maker DDNS server.
int ServiceHostsCommand();

extern const char kServiceUsage[];

} // namespace devsim

#endif
