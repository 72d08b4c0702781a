/*
 * Builds an install folder that uid and gid 65534 can use. The constructor opens the temp folder
 * to others, copies the programs and the helper in with shell commands, and gives the helper's
 * copy its capabilities with setcap. Any command with a nonzero status throws. MakeNobodyFolder
 * and AsNobody then give tests folders and command lines for that account.
 */
#include "tests/support/unprivileged_install.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>

namespace {

constexpr uid_t kNobody = 65534;

void Run(const std::string& command) {
    if (std::system(command.c_str()) != 0)
        throw std::runtime_error("failed: " + command);
}

} // namespace

UnprivilegedInstall::UnprivilegedInstall(const std::vector<std::string>& programs,
                                         const std::string& helper) {
    // mkdtemp made the folder 0700: nobody could not even reach the programs in it.
    if (chmod(Folder().c_str(), 0755) != 0)
        throw std::runtime_error("cannot open " + Folder() + " to others");
    for (const std::string& program : programs)
        Run("cp " + program + " " + Folder() + "/");
    const std::string helperCopy = Path("setrova-netadmin");
    // The commands are chained with &&, so setcap runs only after the copy succeeded; the copy is
    // always named setrova-netadmin, whatever the source file is called.
    Run("cp " + helper + " " + helperCopy + " && setcap cap_net_admin,cap_net_raw+ep " + helperCopy);
}

std::string UnprivilegedInstall::MakeNobodyFolder(const std::string& name) const {
    const std::string path = Path(name);
    if (mkdir(path.c_str(), 0700) != 0 || chown(path.c_str(), kNobody, kNobody) != 0)
        throw std::runtime_error("cannot make " + path + " for nobody");
    return path;
}

std::vector<std::string> UnprivilegedInstall::AsNobody(const std::vector<std::string>& argv) {
    std::vector<std::string> asNobody = {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534",
                                         "--clear-groups"};
    asNobody.insert(asNobody.end(), argv.begin(), argv.end());
    return asNobody;
}
