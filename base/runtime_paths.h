/* Where the program keeps its small files: the runtime directory (lock files of named mutexes) and the
 * state directory (records that must survive a crash). */
#ifndef SETROVA_BASE_RUNTIME_PATHS_H
#define SETROVA_BASE_RUNTIME_PATHS_H

#include <string>

namespace platform {

/* $XDG_RUNTIME_DIR/setrova, else /tmp/setrova-<uid>; created (mode 0700) on first use. Empty on failure. */
std::string RuntimeDirectory();
/* $XDG_STATE_HOME/setrova, else $HOME/.local/state/setrova; created (mode 0700) on first use. Empty on
 * failure. */
std::string StateDirectory();

} // namespace platform

#endif
