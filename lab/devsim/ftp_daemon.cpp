#include "lab/devsim/ftp_daemon.h"

#include <arpa/inet.h>
#include <crypt.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <pwd.h>
#include <dirent.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>
#include <vector>

#include "lab/devsim/firmware_reader.h"
#include "lab/devsim/make_folder.h"

namespace devsim {
namespace {

constexpr char kVsftpd[] = "/usr/sbin/vsftpd";
constexpr char kPamService[] = "setrova-lab-ftp";
constexpr char kPamModule[] = "pam_pwdfile.so";
// The local identity of the one virtual user: the unprivileged account the vsftpd package makes (no shell,
// never a login of its own); files the virtual user uploads belong to it. vsftpd puts the user in its home,
// as that account: the device's root is bound over that home in vsftpd's mount namespace, so the account
// needs no way through the simulator's private folders.
constexpr char kGuestUser[] = "ftp";
// The firmware file names a device takes, the usual two first; a legacy device also takes "flash.EXT" and
// "flashall.EXT" (a full image).
const char* const kFirmwareNames[] = {"flash.pkg", "flash.bin"};
const char* const kFirmwarePrefixes[] = {"flash.", "flashall."};
// The transfer log's line for an upload that ended well: `OK UPLOAD: Client "IP", "/NAME", ...`.
constexpr char kUploadDone[] = "OK UPLOAD: ";
constexpr auto kReadyWait = std::chrono::seconds(5);
constexpr auto kReadyStep = std::chrono::milliseconds(20);

bool WriteText(const std::string& path, const std::string& text, std::string* error) {
    std::ofstream out(path, std::ios::trunc);
    out << text;
    if (!out.flush()) {
        *error = "cannot write " + path;
        return false;
    }
    return true;
}

// A SHA-512 crypt hash of the password, as pam_pwdfile checks it.
bool HashPassword(const std::string& password, std::string* hash, std::string* error) {
    char salt[CRYPT_GENSALT_OUTPUT_SIZE];
    crypt_data data{};
    if (!crypt_gensalt_rn("$6$", 0, nullptr, 0, salt, sizeof salt)) {
        *error = "cannot make a password salt";
        return false;
    }
    const char* result = crypt_r(password.c_str(), salt, &data);
    if (!result || result[0] == '*') {
        *error = "cannot hash the FTP password";
        return false;
    }
    *hash = result;
    return true;
}

bool Accepts(const std::string& address, uint16_t port) {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in peer{};
    peer.sin_family = AF_INET;
    peer.sin_port = htons(port);
    inet_pton(AF_INET, address.c_str(), &peer.sin_addr);
    const bool connected = fd >= 0 && connect(fd, reinterpret_cast<sockaddr*>(&peer), sizeof peer) == 0;
    if (fd >= 0)
        close(fd);
    return connected;
}

// The child: a mount namespace of its own in which the run's pam.d is /etc/pam.d and the device's root is the
// guest account's home, none of the simulator's descriptors, killed when the simulator ends however it ends,
// then vsftpd.
[[noreturn]] void ExecDaemon(const std::string& folder, const std::string& root, const std::string& guestHome) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    const std::string pamDir = folder + "/pam.d";
    const std::string log = folder + "/vsftpd.out";
    if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        mount(pamDir.c_str(), "/etc/pam.d", nullptr, MS_BIND, nullptr) != 0 ||
        mount(root.c_str(), guestHome.c_str(), nullptr, MS_BIND, nullptr) != 0) {
        std::perror("setrova-devsim: the FTP server's mount namespace");
        _exit(127);
    }
    const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    const int none = open("/dev/null", O_RDONLY);
    if (out >= 0 && none >= 0) {
        dup2(none, STDIN_FILENO);
        dup2(out, STDOUT_FILENO);
        dup2(out, STDERR_FILENO);
    }
    close_range(3, ~0U, 0);
    const std::string config = folder + "/vsftpd.conf";
    execl(kVsftpd, "vsftpd", config.c_str(), static_cast<char*>(nullptr));
    std::perror("setrova-devsim: vsftpd");
    _exit(127);
}

// `root` and every process below it, parents before children, from /proc.
std::vector<pid_t> ProcessTree(pid_t root) {
    std::multimap<pid_t, pid_t> children;
    if (DIR* proc = opendir("/proc")) {
        while (const dirent* entry = readdir(proc)) {
            const pid_t pid = static_cast<pid_t>(std::atoi(entry->d_name));
            std::ifstream stat(std::string("/proc/") + entry->d_name + "/stat");
            std::string line;
            if (pid <= 0 || !std::getline(stat, line) || line.rfind(')') == std::string::npos)
                continue;
            // "pid (name) state ppid ...": the name may hold blanks and parentheses, so read after the last ')'.
            std::istringstream rest(line.substr(line.rfind(')') + 1));
            char state = 0;
            pid_t parent = 0;
            if (rest >> state >> parent)
                children.emplace(parent, pid);
        }
        closedir(proc);
    }
    std::vector<pid_t> tree = {root};
    for (size_t i = 0; i < tree.size(); ++i) {
        const auto range = children.equal_range(tree[i]);
        for (auto child = range.first; child != range.second; ++child)
            tree.push_back(child->second);
    }
    return tree;
}

} // namespace

FtpDaemon::FtpDaemon(std::string folder, FtpBehaviour behaviour)
    : folder_(std::move(folder)), behaviour_(std::move(behaviour)) {}

FtpDaemon::~FtpDaemon() {
    Stop();
}

bool FtpDaemon::WriteFiles(const std::string& address, uint16_t port, const std::string& user,
                           const std::string& password, std::string* error) {
    const passwd* guest = getpwnam(kGuestUser);
    if (!guest) {
        *error = std::string("no local user ") + kGuestUser + " for the FTP server's files";
        return false;
    }
    if (!MakeFolder(folder_, 0700, error) || !MakeFolder(folder_ + "/pam.d", 0755, error) ||
        !MakeFolder(folder_ + "/empty", 0755, error) || !MakeFolder(Root(), 0755, error))
        return false;
    guestHome_ = guest->pw_dir;
    struct stat home {};
    if (stat(guestHome_.c_str(), &home) != 0 || !S_ISDIR(home.st_mode)) {
        *error = std::string("the home of ") + kGuestUser + " (" + guestHome_ + ") is no folder";
        return false;
    }
    if (chown(Root().c_str(), guest->pw_uid, guest->pw_gid) != 0) {
        *error = "cannot give " + Root() + " to " + kGuestUser;
        return false;
    }
    const std::string passwordFile = folder_ + "/passwd";
    std::string config =
        "listen=YES\nlisten_ipv6=NO\nbackground=NO\n"
        "listen_address=" + address + "\nlisten_port=" + std::to_string(port) + "\n"
        "anonymous_enable=NO\nlocal_enable=YES\nwrite_enable=YES\nlocal_umask=022\n"
        "guest_enable=YES\nguest_username=" + kGuestUser + "\nvirtual_use_local_privs=YES\n"
        "chroot_local_user=YES\nallow_writeable_chroot=YES\n"
        "pam_service_name=" + kPamService + "\nsecure_chroot_dir=" + folder_ + "/empty\n"
        "pasv_enable=YES\nport_enable=NO\nseccomp_sandbox=NO\nisolate=NO\nisolate_network=NO\n"
        "xferlog_enable=YES\nlog_ftp_protocol=YES\nvsftpd_log_file=" + folder_ + "/vsftpd.log\n";
    if (behaviour_.refuseUpload)
        config += "deny_file={flash.*,flashall.*}\n";
    // A server that is to die mid-upload takes at most that many bytes a second, so the upload is still in
    // flight when the simulator sees it pass the mark (an unlimited one ends within milliseconds).
    if (behaviour_.closeAfterBytes > 0)
        config += "local_max_rate=" + std::to_string(behaviour_.closeAfterBytes) + "\n";
    return WritePasswordFile(user, password, error) &&
           WriteText(folder_ + "/pam.d/" + kPamService,
                     std::string("auth required ") + kPamModule + " pwdfile=" + passwordFile +
                         "\naccount required pam_permit.so\n",
                     error) &&
           WriteText(folder_ + "/vsftpd.conf", config, error);
}

// pam_pwdfile reads the file at every login, so a new one takes effect at once.
bool FtpDaemon::WritePasswordFile(const std::string& user, const std::string& password, std::string* error) {
    const std::string path = folder_ + "/passwd";
    std::string hash;
    if (!HashPassword(password, &hash, error) || !WriteText(path, user + ":" + hash + "\n", error))
        return false;
    if (chmod(path.c_str(), 0600) != 0) {
        *error = "cannot make " + path + " private";
        return false;
    }
    return true;
}

bool FtpDaemon::ChangePassword(const std::string& user, const std::string& password, std::string* error) {
    return behaviour_.passwordGiven || pid_ <= 0 || WritePasswordFile(user, password, error);
}

bool FtpDaemon::Start(const std::string& address, uint16_t port, const std::string& user,
                      const std::string& password, std::string* error) {
    Stop();
    if (!WriteFiles(address, port, user, behaviour_.passwordGiven ? behaviour_.password : password, error))
        return false;
    struct stat log {};
    logRead_ = stat((folder_ + "/vsftpd.log").c_str(), &log) == 0 ? static_cast<uint64_t>(log.st_size) : 0;
    pid_ = fork();
    if (pid_ < 0) {
        *error = std::string("cannot start vsftpd: ") + std::strerror(errno);
        return false;
    }
    if (pid_ == 0)
        ExecDaemon(folder_, Root(), guestHome_);
    const auto deadline = std::chrono::steady_clock::now() + kReadyWait;
    while (!Accepts(address, port)) {
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_ || std::chrono::steady_clock::now() >= deadline) {
            Stop();
            *error = "vsftpd did not start at " + address + ":" + std::to_string(port) + " (see " + folder_ +
                     "/vsftpd.out)";
            return false;
        }
        std::this_thread::sleep_for(kReadyStep);
    }
    return true;
}

void FtpDaemon::Stop() {
    if (pid_ <= 0)
        return;
    // vsftpd's sessions leave its process group: the whole tree goes, the listener first so that it forks
    // no more.
    const std::vector<pid_t> tree = ProcessTree(pid_);
    for (pid_t pid : tree)
        kill(pid, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
}

// The firmware files in the root, the usual names first, then the others in name order.
std::vector<std::string> FtpDaemon::FirmwareFiles() const {
    std::vector<std::string> names(std::begin(kFirmwareNames), std::end(kFirmwareNames));
    std::vector<std::string> others;
    if (DIR* root = opendir(Root().c_str())) {
        while (const dirent* entry = readdir(root)) {
            const std::string name = entry->d_name;
            bool firmware = false;
            for (const char* prefix : kFirmwarePrefixes)
                firmware = firmware || name.compare(0, std::strlen(prefix), prefix) == 0;
            if (firmware && std::find(names.begin(), names.end(), name) == names.end())
                others.push_back(name);
        }
        closedir(root);
    }
    std::sort(others.begin(), others.end());
    names.insert(names.end(), others.begin(), others.end());
    return names;
}

uint64_t FtpDaemon::UploadedBytes() const {
    uint64_t total = 0;
    for (const std::string& name : FirmwareFiles()) {
        struct stat info {};
        if (stat((Root() + "/" + name).c_str(), &info) == 0)
            total += static_cast<uint64_t>(info.st_size);
    }
    return total;
}

bool FtpDaemon::UploadedVersion(std::string* version) const {
    for (const std::string& name : FirmwareFiles()) {
        if (ReadFirmwareVersion(Root() + "/" + name, version))
            return true;
    }
    return false;
}

bool FtpDaemon::TakeFinishedUpload(const std::string& name) {
    std::ifstream log(folder_ + "/vsftpd.log", std::ios::binary);
    if (!log || !log.seekg(static_cast<std::streamoff>(logRead_)))
        return false;
    const std::string path = ", \"/" + name + "\", ";
    bool finished = false;
    // Only whole lines count: a line still being written is read again next time.
    for (std::string line; std::getline(log, line) && !log.eof();) {
        logRead_ += line.size() + 1;
        finished =
            finished || (line.find(kUploadDone) != std::string::npos && line.find(path) != std::string::npos);
    }
    return finished;
}

} // namespace devsim
