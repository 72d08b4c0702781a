// The chain of device-information sources.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "base/os_result.h"
#include "ftp/ftp_client.h"
#include "upgrade/device_info.h"
#include "upgrade/private_folder.h"

namespace upgrade {
namespace {

constexpr uint16_t kDefaultFtpPort = 21;
constexpr char kDefaultFtpUser[] = "root";

struct HttpSource {
    const char* url;
    bool (*parse)(const std::string& text, UpgradeDeviceInfo* info);
};

constexpr HttpSource kHttpSources[] = {
    {"/cgi-bin/admin/getparam.cgi?system_info_firmwareversion&network_resetip&network_ftp_port&"
     "system_info_serialnumber",
     ParseGetparamQuoted},
    {"/cgi-bin/admin/getparam.cgi?system_firmwareversion&network_resetip&network_localftpport&"
     "system_serialnumber",
     ParseGetparamPlain},
    {"/cgi-bin/admin/configfile.cgi", ParseConfigText},
    {"/setup/parafile.html", ParseConfigText},
};

bool Unreachable(int32_t result) {
    return result == OS_E_CONNECT || result == OS_E_CONNECT_LATER || result == OS_E_UNRESOLVED;
}

// config.ini from the device's FTP server into a 0600 file of a private folder, read and deleted there.
int32_t ReadConfigOverFtp(const DeviceInfoSources& sources, const UpgradeConnectSettings& device,
                          UpgradeDeviceInfo* info) {
    PrivateFolder folder;
    if (!folder.Create())
        return UPGRADE_E_FILE_WRITE;
    FtpServerSettings server{};
    std::snprintf(server.host, sizeof(server.host), "%s", device.address);
    server.port = kDefaultFtpPort;
    std::snprintf(server.user, sizeof(server.user), "%s", device.user[0] ? device.user : kDefaultFtpUser);
    std::snprintf(server.password, sizeof(server.password), "%s", device.password);
    server.timeoutMs = sources.timeoutMs;
    FtpSession* session = nullptr;
    int32_t result = FtpClient_ConnectWait(sources.service, &server, &session, nullptr);
    if (result == 0) {
        FtpRequest request{};
        request.dataType = 'I';
        std::snprintf(request.path, sizeof(request.path), "%s/config.ini", folder.Path().c_str());
        std::strncpy(request.remoteName, "config.ini", sizeof(request.remoteName) - 1);
        // The client creates the file; only this run can reach into the folder (mode 0700).
        result = FtpClient_TransferWait(FTP_CMD_RETR, session, &request, nullptr, 0, nullptr);
    }
    if (session)
        FtpClient_Release(&session);
    if (result != 0)
        return result;
    const int fd = openat(folder.Fd(), "config.ini", O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return UPGRADE_E_FILE_OPEN;
    std::vector<char> text(kMaxConfigFileRead);
    size_t length = 0;
    ssize_t n;
    while (length < text.size() && (n = read(fd, text.data() + length, text.size() - length)) > 0)
        length += static_cast<size_t>(n);
    close(fd);
    return ParseConfigText(std::string(text.data(), length), info) ? 0 : UPGRADE_E_FILE_READ;
}

} // namespace

int32_t ReadDeviceInfo(const DeviceInfoSources& sources, const UpgradeConnectSettings& device,
                       UpgradeDeviceInfo* info) {
    std::vector<char> reply(kMaxInfoAnswer);
    int32_t result = OS_FAIL;
    for (const HttpSource& source : kHttpSources) {
        uint32_t size = static_cast<uint32_t>(reply.size());
        result = sources.transport(sources.transportContext, &device, source.url, sources.timeoutMs, reply.data(),
                                   &size);
        if (Unreachable(result))
            return result;
        if (result == 0 && source.parse(std::string(reply.data(), size), info))
            return 0;
        if (result == 0)
            result = OS_FAIL;
    }
    return ReadConfigOverFtp(sources, device, info);
}

} // namespace upgrade
