// The chain of device-information sources.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "base/os_result.h"
#include "devctl/legacy/legacy_pages.h"
#include "ftp/ftp_client.h"
#include "upgrade/device_info.h"
#include "upgrade/private_folder.h"

namespace upgrade {
namespace {

constexpr uint16_t kDefaultFtpPort = 21;
constexpr char kDefaultFtpUser[] = "root";

// A source's answer as the text to read.
bool WholeAnswer(const std::string& answer, std::string* text) {
    *text = answer;
    return true;
}

// parafile.html holds the configuration in a read-only text area, the page around it not part of it; a page
// without one is read whole.
bool TextArea(const std::string& answer, std::string* text) {
    return LegacyPages_ConfigText(answer, text) || WholeAnswer(answer, text);
}

struct HttpSource {
    const char* url;
    bool (*extract)(const std::string& answer, std::string* text);
    bool (*parse)(const std::string& text, UpgradeDeviceInfo* info);
    bool configText; // the text is the device's configuration file
};

constexpr HttpSource kHttpSources[] = {
    {"/cgi-bin/admin/getparam.cgi?system_info_firmwareversion&network_resetip&network_ftp_port&"
     "system_info_serialnumber",
     WholeAnswer, ParseGetparamQuoted, false},
    {"/cgi-bin/admin/getparam.cgi?system_firmwareversion&network_resetip&network_localftpport&"
     "system_serialnumber",
     WholeAnswer, ParseGetparamPlain, false},
    {"/cgi-bin/admin/configfile.cgi", WholeAnswer, ParseConfigText, true},
    {"/setup/parafile.html", TextArea, ParseConfigText, true},
};

// The pages that may show the FTP port of a device whose FTP server does not listen on 21.
constexpr const char* kFtpPortPages[] = {"/setup/network.html", "/setup/mailftp.html"};

bool Unreachable(int32_t result) {
    return result == OS_E_CONNECT || result == OS_E_CONNECT_LATER || result == OS_E_UNRESOLVED;
}

int32_t Get(const DeviceInfoSources& sources, const UpgradeConnectSettings& device, const char* url,
            std::vector<char>* reply, std::string* answer) {
    uint32_t size = static_cast<uint32_t>(reply->size());
    const int32_t result =
        sources.transport(sources.transportContext, &device, url, sources.timeoutMs, reply->data(), &size);
    if (result == 0)
        answer->assign(reply->data(), size);
    return result;
}

// config.ini from the device's FTP server on `port` into a 0600 file of a private folder, read and deleted
// there.
int32_t ReadConfigOverFtp(const DeviceInfoSources& sources, const UpgradeConnectSettings& device, uint16_t port,
                          std::string* text) {
    PrivateFolder folder;
    if (!folder.Create())
        return UPGRADE_E_FILE_WRITE;
    FtpServerSettings server{};
    std::snprintf(server.host, sizeof(server.host), "%s", device.address);
    server.port = port;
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
    std::vector<char> bytes(kMaxConfigFileRead);
    size_t length = 0;
    ssize_t n;
    while (length < bytes.size() && (n = read(fd, bytes.data() + length, bytes.size() - length)) > 0)
        length += static_cast<size_t>(n);
    close(fd);
    text->assign(bytes.data(), length);
    return 0;
}

// config.ini over FTP: port 21 first, then the port a setup page shows.
int32_t ReadConfigFile(const DeviceInfoSources& sources, const UpgradeConnectSettings& device,
                       std::vector<char>* reply, std::string* text) {
    int32_t result = ReadConfigOverFtp(sources, device, kDefaultFtpPort, text);
    for (const char* page : kFtpPortPages) {
        if (result == 0)
            break;
        std::string answer;
        uint32_t port = 0;
        if (Get(sources, device, page, reply, &answer) == 0 && LegacyPages_FtpPort(answer, &port) &&
            port != kDefaultFtpPort)
            result = ReadConfigOverFtp(sources, device, static_cast<uint16_t>(port), text);
    }
    return result;
}

} // namespace

int32_t ReadDeviceInfo(const DeviceInfoSources& sources, const UpgradeConnectSettings& device,
                       UpgradeDeviceInfo* info, std::string* configText) {
    configText->clear();
    std::vector<char> reply(kMaxInfoAnswer);
    int32_t result = OS_FAIL;
    for (const HttpSource& source : kHttpSources) {
        std::string answer, text;
        result = Get(sources, device, source.url, &reply, &answer);
        if (Unreachable(result))
            return result;
        if (result == 0 && source.extract(answer, &text) && source.parse(text, info)) {
            if (source.configText)
                *configText = text;
            return 0;
        }
        if (result == 0)
            result = OS_FAIL;
    }
    std::string text;
    result = ReadConfigFile(sources, device, &reply, &text);
    if (result != 0)
        return result;
    if (!ParseConfigText(text, info))
        return UPGRADE_E_FILE_READ;
    *configText = text;
    return 0;
}

} // namespace upgrade
