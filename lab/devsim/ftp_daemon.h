// The FTP server of a simulated device: a real vsftpd from Debian, started at the device's address while the
// device is up and stopped while it is down. It knows one user only, the device's own user with the device's
// password (or the FTP password of a wrong-password device), checked by pam_pwdfile against a file of this
// run; the host's accounts can never log in, and there is no anonymous login. The PAM service file is seen by
// vsftpd alone: it runs in a mount namespace of its own where the run's pam.d folder is bound over
// /etc/pam.d. Its root (chroot) is the device's folder, where the uploaded firmware lands, bound in that
// namespace over the home of the account the files belong to.
#ifndef SETROVA_LAB_DEVSIM_FTP_DAEMON_H
#define SETROVA_LAB_DEVSIM_FTP_DAEMON_H

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

#include "lab/devsim/identity_device.h"

namespace devsim {

class FtpDaemon {
  public:
    // `folder`: this device's own folder (made when missing): its configuration, log and `root`.
    FtpDaemon(std::string folder, FtpBehaviour behaviour);
    ~FtpDaemon();
    FtpDaemon(const FtpDaemon&) = delete;
    FtpDaemon& operator=(const FtpDaemon&) = delete;

    // Writes the configuration for `user` and `password` and starts vsftpd listening at address:port; returns
    // once it accepts connections. False with a reason.
    bool Start(const std::string& address, uint16_t port, const std::string& user, const std::string& password,
               std::string* error);
    // The device's password changed: the next FTP login takes the new one (not on a wrong-password device,
    // whose FTP password stays its own). False with a reason.
    bool ChangePassword(const std::string& user, const std::string& password, std::string* error);
    // Ends the server and every session at once (as a device that goes down). Nothing when not running.
    void Stop();
    bool Running() const { return pid_ > 0; }

    // How many bytes the firmware files in the root hold now.
    uint64_t UploadedBytes() const;
    // The version of the firmware file in the root ("flash.pkg", else "flash.bin", else any other "flash.EXT"
    // or "flashall.EXT"), read by the lab's own reader. False when there is none.
    bool UploadedVersion(std::string* version) const;
    // Whether an upload of the root's file `name` has ended since the server started or since the last
    // call that saw one (from the server's transfer log).
    bool TakeFinishedUpload(const std::string& name);

    const FtpBehaviour& behaviour() const { return behaviour_; }
    std::string Root() const { return folder_ + "/root"; }

  private:
    bool WriteFiles(const std::string& address, uint16_t port, const std::string& user,
                    const std::string& password, std::string* error);
    bool WritePasswordFile(const std::string& user, const std::string& password, std::string* error);
    std::vector<std::string> FirmwareFiles() const;

    std::string folder_;
    FtpBehaviour behaviour_;
    std::string guestHome_;
    pid_t pid_ = -1;
    uint64_t logRead_ = 0; // how much of the transfer log TakeFinishedUpload has read
};

} // namespace devsim

#endif
