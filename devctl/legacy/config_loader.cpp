/*
 * Fetches a legacy device's config.ini by trying, in turn, the config-file CGI, the text embedded
 * in the parameter-file page, and FTP; it sends an edited file back by FTP. The FTP port travels
 * through the caller: Load may learn it from setup pages and store it, SavePort picks the port for
 * the later upload, and Send uses the default port for 0. FTP failures from the transport are
 * mapped to legacy codes by LegacyConfig_FtpResult for both download and upload.
 */
#include "devctl/legacy/config_loader.h"

#include "base/os_result.h"
#include "devctl/legacy/config_ini.h"
#include "devctl/legacy/legacy_pages.h"
#include "devctl/legacy/legacy_transport.h"

namespace {

const char* const kConfigFileCgi = "/cgi-bin/admin/configfile.cgi";
const char* const kParameterFilePage = "/setup/parafile.html";
const char* const kFtpPortPages[] = {"/setup/network.html", "/setup/mailftp.html"};
const char* const kConfigFileName = "config.ini";
const char* const kFtpPortSection = "NETWORK";
const char* const kFtpPortItem = "ftp port";

// Moves a successful reply into *out; frees it either way.
int32_t Take(int32_t result, LegacyReply* reply, std::string* out) {
    // The reply's bytes are copied by size, so they need not be NUL-terminated.
    if (result == OS_OK)
        out->assign(reply->data, reply->size);
    LegacyReply_Release(reply);
    return result;
}

// GET `path` into *out.
int32_t Fetch(const ServerInfo* info, const char* path, std::string* out) {
    LegacyReply reply{};
    return Take(LegacyTransport_HttpRequest(info, path, nullptr, &reply), &reply, out);
}

int32_t FetchByFtp(const ServerInfo* info, uint32_t port, std::string* out) {
    LegacyReply reply{};
    return LegacyConfig_FtpResult(
        Take(LegacyTransport_FtpGet(info, port, kConfigFileName, &reply), &reply, out));
}

// The FTP port named by the first setup page that names a valid one.
bool LearnFtpPort(const ServerInfo* info, uint32_t* port) {
    // Pages are tried in order; a page that fails to load or names no valid port passes on to the
    // next.
    for (const char* page : kFtpPortPages) {
        std::string html;
        if (Fetch(info, page, &html) == OS_OK && LegacyPages_FtpPort(html, port))
            return true;
    }
    return false;
}

} // namespace

int32_t LegacyConfig_FtpResult(int32_t transportResult) {
    switch (transportResult) {
    case LEGACY_TRANSPORT_E_AUTH:
        return LEGACY_E_FTP_REFUSED;
    case LEGACY_TRANSPORT_E_TIMEOUT:
        return LEGACY_E_FTP_TIMEOUT;
    default:
        return transportResult;
    }
}

int32_t LegacyConfig_Load(const ServerInfo* info, uint32_t* inOutFtpPort, std::string* outText) {
    if (!info || !inOutFtpPort || !outText)
        return OS_E_BAD_ARGUMENT;
    int32_t result = Fetch(info, kConfigFileCgi, outText);
    // Only a not-found CGI falls through; success and every other failure end the load here.
    if (result != LEGACY_TRANSPORT_E_NOT_FOUND)
        return result;
    std::string page;
    if (Fetch(info, kParameterFilePage, &page) == OS_OK && LegacyPages_ConfigText(page, outText))
        return OS_OK;
    // A zero port means the caller knows none, so the default port is tried first.
    result = FetchByFtp(info, *inOutFtpPort ? *inOutFtpPort : LEGACY_DEFAULT_FTP_PORT, outText);
    // A port given by the caller is not replaced: its failure is returned as it is.
    if (result == OS_OK || *inOutFtpPort != 0)
        return result;
    uint32_t port = 0;
    if (!LearnFtpPort(info, &port))
        return LEGACY_E_NO_FTP_PORT;
    *inOutFtpPort = port;
    return FetchByFtp(info, port, outText);
}

uint32_t LegacyConfig_SavePort(uint32_t learnedFtpPort, const std::string& text) {
    // A port learned during Load takes precedence over the text; a result of 0 makes
    // LegacyConfig_Send use the default port.
    if (learnedFtpPort)
        return learnedFtpPort;
    std::string value;
    uint32_t port = 0;
    if (ConfigIni_GetValue(text, kFtpPortSection, kFtpPortItem, CONFIG_INI_NO_INDEX, &value) == OS_OK &&
        LegacyPages_PortNumber(value, &port))
        return port;
    return 0;
}

int32_t LegacyConfig_Send(const ServerInfo* info, uint32_t ftpPort, const char* localPath) {
    if (!info || !localPath)
        return OS_E_BAD_ARGUMENT;
    return LegacyConfig_FtpResult(LegacyTransport_FtpPut(info, ftpPort ? ftpPort : LEGACY_DEFAULT_FTP_PORT,
                                                         localPath, kConfigFileName));
}
