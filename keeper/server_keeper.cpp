// The keeper's creation, its login with the prompts, and what it keeps about the device's identity.
#include "keeper/server_keeper.h"

#include <arpa/inet.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <new>
#include <thread>

#include "base/os_result.h"
#include "keeper/keeper_trace.h"
#include "keeper/value_styles.h"

namespace {

constexpr uint32_t kProbeReplySize = 1024 * 1024;
constexpr char kProbeUrl[] = "/cgi-bin/sysinfo.cgi";
constexpr uint32_t kModelNameSize = 64;
// A password typed at the prompt is cut to this length before the next login.
constexpr size_t kPasswordMaxLength = 64;
// The password dialog is shown at most this often in a row; the next refusal ends the login.
constexpr uint32_t kPasswordPromptLimit = 3;

// The probe has its answer once the device answered at all, refused the login or lacks the CGI.
bool ProbeAnswered(int32_t result) {
    // A refusal or a missing CGI still shows that the device's web server is up, so either one
    // ends the wait just as success does.
    return result == SERVER_OK || result == SERVER_E_AUTH_REFUSED || result == SERVER_E_CGI_MISSING;
}

template <size_t N> void CopyText(char (&field)[N], const std::string& text) {
    // snprintf cuts the text to N - 1 characters and always terminates it, so an over-long host,
    // user or password is shortened rather than overrunning the ServerInfo field.
    std::snprintf(field, N, "%s", text.c_str());
}

} // namespace

ServerKeeperDescriptor ServerKeeper_DescribeDevice(const DeviceRecord& record, ServerController* controller) {
    ServerKeeperDescriptor descriptor;
    descriptor.httpPort = record.httpPort;
    in_addr address{};
    // An address that cannot be parsed leaves descriptor.address at 0.
    if (inet_pton(AF_INET, record.ipText, &address) == 1)
        descriptor.address = address.s_addr;
    descriptor.hasMac = true;
    std::copy(record.mac, record.mac + 6, descriptor.mac);
    descriptor.controller = controller;
    descriptor.mobileStreamKind = DeviceRecord_MobileStreamKind(record.capability);
    // Only the capability word's low byte is kept here; the mobile stream kind is taken from the
    // whole word.
    descriptor.featureFlags = static_cast<uint16_t>(record.capability & 0xFF);
    return descriptor;
}

CServerKeeper::CServerKeeper(const ServerKeeperDescriptor& descriptor, const ServerKeeperServices& services)
    : services_(services), controller_(descriptor.controller), userName_(descriptor.userName),
      mobileStreamKind_(descriptor.mobileStreamKind), featureFlags_(descriptor.featureFlags),
      httpPort_(descriptor.httpPort), helper_(this, nullptr, nullptr, nullptr, nullptr) {
    std::copy(descriptor.mac, descriptor.mac + 6, mac_);
    char text[INET_ADDRSTRLEN] = {};
    in_addr address{};
    address.s_addr = descriptor.address;
    inet_ntop(AF_INET, &address, text, sizeof text);
    ipText_ = text;
}

CServerKeeper::~CServerKeeper() {
    if (manager_)
        ServerManager_Release(&manager_);
}

int32_t CServerKeeper::Create(const ServerKeeperDescriptor& descriptor, const ServerKeeperServices& services,
                              std::unique_ptr<CServerKeeper>* out) {
    if (!out || !descriptor.hasMac || !services.prompter)
        return OS_E_BAD_ARGUMENT;
    // *out is cleared first so that every failure below leaves it empty. The half-built keeper is
    // destroyed on return, and its destructor releases any manager it obtained.
    out->reset();
    std::unique_ptr<CServerKeeper> keeper(new CServerKeeper(descriptor, services));
    int32_t result = ServerManager_Initial(keeper->controller_, &keeper->manager_);
    if (result)
        return result;
    // With 1, the first failed connection already asks the user whether to try again.
    if ((result = keeper->Connect(1)))
        return result;
    if ((result = keeper->Load()))
        return result;
    *out = std::move(keeper);
    return SERVER_OK;
}

void CServerKeeper::FillServerInfo(ServerInfo* info) const {
    *info = ServerInfo{};
    CopyText(info->host, IpText());
    CopyText(info->user, userName_);
    CopyText(info->password, password_);
    info->httpPort = HttpPort();
    info->timeoutMs = services_.waits.requestTimeoutMs;
}

// Asks for the system information until the device answers it in any way, so that the login does not
// start against a device that is still coming up. The reply itself is not used.
int32_t CServerKeeper::ProbeReachability(const ServerInfo& info) {
    // Allocated with nothrow, so a failed allocation returns OS_FAIL before any request is sent.
    // This is the probe's only failure.
    std::unique_ptr<char[]> reply(new (std::nothrow) char[kProbeReplySize]);
    if (!reply)
        return OS_FAIL;
    const ServerKeeperWaits& waits = services_.waits;
    // With probeAttempts 0 no probe is sent. Running out of attempts still returns SERVER_OK, so
    // the login is tried anyway.
    for (uint32_t attempt = 1; attempt <= waits.probeAttempts; ++attempt) {
        uint32_t size = kProbeReplySize;
        const int32_t result = ServerController_SendRequestBlock(controller_, &info, kProbeUrl, 0, reply.get(),
                                                                 &size, waits.requestTimeoutMs);
        // There is no pause after the last attempt, so 129 attempts sleep at most 128 times,
        // besides each request's own time-out.
        if (ProbeAnswered(result) || attempt == waits.probeAttempts)
            break;
        Sleep(waits.probePauseMs);
    }
    return SERVER_OK;
}

int32_t CServerKeeper::Connect(uint32_t failuresBeforeAsking) {
    IUserPrompter& prompter = *services_.prompter;
    for (;;) {
        int32_t result = SERVER_OK;
        {
            // The busy notice lives only for this block, so it is gone before any prompt below is
            // shown.
            const std::unique_ptr<IBusyNotice> busy = prompter.ShowBusy(N_("Trying to connect to the device..."));
            ServerInfo info;
            FillServerInfo(&info);
            if ((result = ProbeReachability(info)))
                return result;
            // A record the manager refuses will be refused again: no question, no retry.
            if ((result = ServerManager_SetServerInfo(manager_, &info)))
                return result;
            char model[kModelNameSize] = {};
            result = ServerManager_Connect(manager_, model, sizeof model);
            // Overwritten on every attempt, including failed ones, with whatever the connect call
            // wrote (empty when it wrote nothing).
            modelName_ = model;
        }
        Trace(KeeperTrace_Code("Connect", result));

        switch (result) {
        case SERVER_OK:
            return SERVER_OK;
        case SERVER_E_AUTH_REFUSED: {
            // passwordPrompts_ starts at 0, so refusals one to three each open the dialog, and the
            // fourth shows the error and cancels.
            if (passwordPrompts_ >= kPasswordPromptLimit) {
                prompter.ShowAuthenticationError();
                return SERVER_KEEPER_E_LOGIN_CANCELLED;
            }
            ++passwordPrompts_;
            const std::string caption = std::string(N_("Connecting to the device")) + " " + MacText();
            std::string entered;
            if (prompter.AskPassword(caption, userName_, &entered) != PromptAnswer::kOk)
                return SERVER_KEEPER_E_LOGIN_CANCELLED;
            password_ = entered.substr(0, kPasswordMaxLength);
            // This leaves the switch, not the loop: the next pass logs in with the new password.
            break;
        }
        case SERVER_E_CONNECT_FAILED:
            // With failuresBeforeAsking 5, failures one to four retry at once without asking. The
            // fifth resets the count and asks.
            if (++failedConnections_ < failuresBeforeAsking)
                break;
            failedConnections_ = 0;
            if (prompter.Show(PromptQuestion(N_("Connect failed"),
                                             N_("Connecting to the device failed.\nDo you want to try again?"))) !=
                PromptAnswer::kYes)
                return result;
            // A retry the user chose starts a fresh run of three password prompts.
            passwordPrompts_ = 0;
            break;
        case SERVER_E_TIMEOUT:
            if (prompter.Show(PromptQuestion(N_("Connect timeout"),
                                             N_("Connecting to the device timeout.\nDo you want to try again?"))) !=
                PromptAnswer::kYes)
                return result;
            passwordPrompts_ = 0;
            break;
        default:
            if (prompter.Show(PromptQuestion(N_("Connect error"),
                                             N_("Connecting to the device error.\nDo you want to try again?"))) !=
                PromptAnswer::kYes)
                return result;
            // Unlike a failed connection or a time-out, other codes keep the password prompt
            // count.
            break;
        }
    }
}

std::string CServerKeeper::MacText() const {
    char text[DEVICE_MAC_TEXT_SIZE];
    DeviceRecord_FormatMac(mac_, text);
    return text;
}

std::string CServerKeeper::IpText() const {
    // Locked because the discovery callback can rewrite the address from its worker during the
    // reboot wait. The value is returned as a copy.
    std::lock_guard<std::mutex> lock(addressLock_);
    return ipText_;
}

uint32_t CServerKeeper::HttpPort() const {
    std::lock_guard<std::mutex> lock(addressLock_);
    return httpPort_;
}

int32_t CServerKeeper::FormatBoolean(bool value, std::string* text) const {
    const char* word = BooleanStyle_Word(booleanStyle_, value);
    // When the style has no word, *text is left untouched.
    if (!word)
        return OS_FAIL;
    *text = word;
    return SERVER_OK;
}

void CServerKeeper::Trace(const std::string& line) const {
    if (services_.trace)
        services_.trace(line);
}

void CServerKeeper::Sleep(uint32_t milliseconds) const {
    // Goes through the services' sleep when one is given, so the GUI can keep its windows alive
    // and tests can shorten the waits.
    if (services_.sleep)
        services_.sleep(milliseconds);
    else
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}
