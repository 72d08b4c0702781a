// Front ends run as an ordinary user, the way an installation runs them: copies of the programs in a
// root-owned folder everyone may read, the copy of setrova-netadmin beside them with the file capabilities
// the install step gives it, and setpriv to start them as nobody with no groups and no capabilities.
#ifndef SETROVA_TESTS_SUPPORT_UNPRIVILEGED_INSTALL_H
#define SETROVA_TESTS_SUPPORT_UNPRIVILEGED_INSTALL_H

#include <string>
#include <vector>

#include "tests/support/scoped_temp_dir.h"

class UnprivilegedInstall {
  public:
    // Copies each of `programs` and then `helper` into a fresh folder (mode 0755) and gives the helper's copy
    // cap_net_admin,cap_net_raw+ep. Throws std::runtime_error when a step fails, which GoogleTest reports as
    // a failure of the test that asked.
    UnprivilegedInstall(const std::vector<std::string>& programs, const std::string& helper);

    const std::string& Folder() const { return folder_.path(); }
    // The copy of a program, by its file name.
    std::string Path(const std::string& name) const { return folder_.path() + "/" + name; }
    // Makes a folder inside the install that belongs to nobody (a home, a state or runtime folder).
    std::string MakeNobodyFolder(const std::string& name) const;
    // `argv` as nobody runs it.
    static std::vector<std::string> AsNobody(const std::vector<std::string>& argv);

  private:
    ScopedTempDir folder_{"netadmin-caps"};
};

#endif
