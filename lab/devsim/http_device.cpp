/*
 * Answers a simulated device's HTTP requests from a table of named parameters loaded from a file,
 * with a password that the authentication check follows. Load reads the parameters, applies
 * presets, hands the device to a LegacyDevice when the parameters describe one, and keeps a
 * factory copy. Answer checks each request through DeviceAuth and then routes it by path to
 * parameter reads and writes, command CGIs, the PPPoE test, wireless pages or scripted replies.
 * Each password change here goes to both config_.password and auth_, so the next request is
 * checked against it. Reboot, restore and similar actions come back as event names in the answer.
 */
#include "lab/devsim/http_device.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "lab/devsim/http_status.h"

namespace devsim {
namespace {

constexpr char kGetParamCache[] = "/cgi-bin/admin/getparam_cache.cgi";
constexpr char kGetParam[] = "/cgi-bin/admin/getparam.cgi";
constexpr char kSetParam[] = "/cgi-bin/admin/setparam.cgi";
constexpr char kSysInfo[] = "/cgi-bin/sysinfo.cgi";
constexpr char kPasswordParam[] = "security_user_i0_pass";
constexpr char kPppoeTestStart[] = "/cgi-bin/admin/pppoe_test_start.cgi";
constexpr char kPppoeTestStop[] = "/cgi-bin/admin/pppoe_test_stop.cgi";
constexpr char kFirmwareVersionParam[] = "system_info_firmwareversion";
constexpr char kFtpPortParam[] = "network_ftp_port";
constexpr char kHttpPortParam[] = "network_http_port";
constexpr uint16_t kStandardFtpPort = 21;

// The port a parameter names, `fallback` when it names none (missing, not a number, 0, too large).
uint16_t PortParam(const ParamList& params, const char* name, uint16_t fallback) {
    const std::string* port = params.Find(name);
    // strtoul stops at the first non-digit: "8080" gives 8080 and "80x" gives 80. "abc" and "0"
    // give 0, and "70000" exceeds UINT16_MAX; each of these takes the fallback.
    const unsigned long number = port ? std::strtoul(port->c_str(), nullptr, 10) : 0;
    return number > 0 && number <= UINT16_MAX ? static_cast<uint16_t>(number) : fallback;
}

// What a command CGI does, and the families whose devices have it.
struct CommandCgi {
    const char* path;
    const char* event;
    bool families[5];
};
// A path answers only for the families flagged, and config_.family indexes the five flags
// directly. The same event may be reached through different paths on different families. A path on
// an unflagged family falls through to the later routes in Answer.
constexpr CommandCgi kCommandCgis[] = {
    {"/setup/reset.cgi", "reboot", {false, false, false, true, false}},
    {"/cgi-bin/reset.cgi", "reboot", {false, false, false, false, true}},
    {"/setup/security.cgi", "password", {false, false, false, true, false}},
    {"/cgi-bin/factory.cgi", "restore", {false, false, false, false, true}},
    {"/setup/restore.cgi", "restore", {false, false, false, true, false}},
    {"/setup/system.cgi", "datetime", {false, false, false, true, true}},
};

// `family` indexes the flags with no bounds check, so it must lie between 0 and 4.
const CommandCgi* FindCommand(const std::string& path, int family) {
    for (const CommandCgi& command : kCommandCgis) {
        if (path == command.path && command.families[family])
            return &command;
    }
    return nullptr;
}

} // namespace

bool HttpDevice::Load(const HttpDeviceConfig& config, std::string* error) {
    config_ = config;
    std::ifstream file(config.paramsPath, std::ios::binary);
    if (!file) {
        *error = "cannot read " + config.paramsPath;
        return false;
    }
    std::ostringstream text;
    text << file.rdbuf();
    if (!ParamList::Parse(text.str(), &params_, error)) {
        *error = config.paramsPath + ": " + *error;
        return false;
    }
    if (!wireless_.Load(config.wireless, error))
        return false;
    // Presets overwrite the file's values before the legacy check and the factory copy, so they
    // can decide whether the device is legacy, and they survive a factory restore.
    for (const auto& preset : config.presets)
        params_.Set(preset.first, preset.second);
    if (LegacyDevice::Describes(params_)) {
        // The params file's folder with its trailing slash; a bare file name gives an empty
        // string, so "." is passed instead.
        const std::string folder = config.paramsPath.substr(0, config.paramsPath.find_last_of('/') + 1);
        legacy_ = std::make_unique<LegacyDevice>();
        // Booting here lets the legacy device rewrite parameters and the password before the
        // factory copy is taken.
        if (!legacy_->Load(params_, folder.empty() ? "." : folder, config, error) ||
            !legacy_->Boot(&params_, &config_.password, error))
            return false;
    }
    factoryParams_ = params_;
    factoryPassword_ = config.password;
    auth_.reset(new DeviceAuth(config.auth, config.user, config.password, config.realm, config.stale));
    return true;
}

void HttpDevice::RestoreFactory() {
    params_ = factoryParams_;
    config_.password = factoryPassword_;
    auth_->SetPassword(factoryPassword_);
    std::string error;
    // A failed legacy restore is only printed; by then the parameters and password are already
    // back at their factory values.
    if (legacy_ && !legacy_->RestoreFactory(&error))
        std::fprintf(stderr, "setrova-devsim device: %s\n", error.c_str());
}

bool HttpDevice::Boot(std::string* error) {
    if (!legacy_)
        return true;
    // A legacy boot may change the password and the HTTP port parameter; the port keeps its
    // current value when the parameter names no valid port.
    if (!legacy_->Boot(&params_, &config_.password, error))
        return false;
    auth_->SetPassword(config_.password);
    config_.port = PortParam(params_, kHttpPortParam, config_.port);
    return true;
}

bool HttpDevice::SetFirmwareVersion(const std::string& version, std::string* error) {
    params_.Set(kFirmwareVersionParam, version);
    return !legacy_ || legacy_->SetSoftwareVersion(version, error);
}

uint16_t HttpDevice::FtpPort() const {
    // Only a legacy device reads its FTP port from network_ftp_port; other devices always use 21.
    return legacy_ ? PortParam(params_, kFtpPortParam, kStandardFtpPort) : kStandardFtpPort;
}

bool HttpDevice::ConfigUploaded(bool* reset, bool* passwordChanged, std::string* error) {
    *reset = false;
    *passwordChanged = false;
    std::optional<std::string> password;
    // A device with no legacy part answers true with both flags false; a legacy failure answers
    // false, with its reason in `error`.
    if (!legacy_ || !legacy_->ConfigUploaded(reset, &password, error))
        return !legacy_;
    *passwordChanged = password && *password != config_.password;
    if (*passwordChanged) {
        config_.password = *password;
        auth_->SetPassword(*password);
    }
    return true;
}

void HttpDevice::LegacyAnswer(const std::string& path, const std::string& data, DeviceAnswer* answer) {
    std::optional<std::string> password;
    // A path the legacy device does not serve becomes a 404; a password it reports is applied even
    // then.
    if (!legacy_->Answer(path, data, &params_, answer, &password))
        answer->status = kHttpNotFound;
    if (password) {
        config_.password = *password;
        auth_->SetPassword(*password);
    }
}

DeviceAnswer HttpDevice::Answer(const HttpRequest& request) {
    DeviceAnswer answer;
    // Authentication comes before every other check, so a wrong method or an unknown path still
    // gets a 401 until the credentials pass.
    AuthVerdict verdict =
        auth_->Check(request.method, request.path, request.target, request.Header("authorization"));
    answer.authScheme = verdict.scheme;
    answer.nc = verdict.nc;
    if (!verdict.accepted) {
        answer.status = 401;
        answer.challenge = verdict.challenge;
        answer.body = "401 Unauthorized\r\n";
        return answer;
    }
    // A POST carries its query as the body; the client sends "?" for an empty one.
    const std::string& data = request.method == "POST" ? request.body : request.query;
    const std::string& path = request.path;
    // Paths listed as missing answer 404 ahead of every route but the method check, the legacy
    // route included.
    const bool missing =
        std::find(config_.missing.begin(), config_.missing.end(), path) != config_.missing.end();
    if (request.method != "GET" && request.method != "POST") {
        answer.status = 405;
    } else if (missing) {
        answer.status = 404;
    } else if (legacy_) {
        LegacyAnswer(path, data, &answer);
    } else if (path == kGetParamCache || path == kGetParam) {
        GetParams(data, &answer);
    } else if (path == kSetParam) {
        SetParams(data, &answer);
    } else if (path == kSysInfo) {
        answer.body = SystemInfo();
    } else if (FindCommand(path, config_.family)) {
        RunCommand(path, data, &answer);
    } else if ((path == kPppoeTestStart || path == kPppoeTestStop || path == kPppoeTestResultCgi) &&
               config_.scripts.count(kPppoeTestResultCgi) != 0) {
        PppoeTest(path, &answer);
    } else if (wireless_.Serves(path)) {
        answer.body = wireless_.Answer(path, data, &answer.events);
    } else if (config_.scripts.count(path) != 0) {
        answer.body = NextScriptedReply(path);
    } else {
        answer.status = 404;
    }
    // Every 404 gets the same body, including one set by the legacy device.
    if (answer.status == 404)
        answer.body = "404 Not Found\r\n";
    return answer;
}

void HttpDevice::GetParams(const std::string& data, DeviceAnswer* answer) const {
    std::vector<std::string> names;
    for (const FormItem& item : ParseFormItems(data))
        names.push_back(item.name);
    // Names come from the form items whether or not they carry values; with no names at all, every
    // parameter is rendered.
    answer->body = names.empty() ? params_.Render() : params_.Render(names);
}

// Applies every name=value in order and answers with the entries as they now stand. The two command
// parameters are acted on rather than stored: system_reset with any value but 0 (1, or the upgrade's 5)
// reboots.
void HttpDevice::SetParams(const std::string& data, DeviceAnswer* answer) {
    for (const FormItem& item : ParseFormItems(data)) {
        if (!item.hasValue || item.name.empty())
            continue;
        // Only a non-empty value other than 0 reboots. system_reset=0, or system_restore with
        // anything but 1, falls to the last branch and is stored and echoed like any other
        // parameter, e.g. a=1 echoes a='1'.
        if (item.name == "system_reset" && !item.value.empty() && item.value != "0") {
            answer->events.push_back("reboot");
        } else if (item.name == "system_restore" && item.value == "1") {
            answer->events.push_back("restore");
        } else {
            params_.Set(item.name, item.value);
            answer->paramsChanged = true;
            answer->body += item.name + "='" + item.value + "'\r\n";
            // Writing the password parameter also changes the password that later requests are
            // checked against.
            if (item.name == kPasswordParam)
                ChangePassword(item.value, answer);
        }
    }
}

void HttpDevice::RunCommand(const std::string& path, const std::string& data, DeviceAnswer* answer) {
    // Answer calls this only after FindCommand has found the path for this family, so `command` is
    // not null here.
    const CommandCgi* command = FindCommand(path, config_.family);
    if (std::string(command->event) == "password") {
        for (const FormItem& item : ParseFormItems(data)) {
            // Every rootpass with a value changes the password, so with several the last one wins
            // and each adds a password event.
            if (item.name == "rootpass" && item.hasValue)
                ChangePassword(item.value, answer);
        }
    } else {
        answer->events.push_back(command->event);
    }
    answer->body = "OK\r\n";
}

void HttpDevice::ChangePassword(const std::string& password, DeviceAnswer* answer) {
    config_.password = password;
    auth_->SetPassword(password);
    answer->events.push_back("password");
}

// The test's result is scripted from its start on; before a start and after a stop there is no result and
// the reply is empty, as on a device that has not run the test.
void HttpDevice::PppoeTest(const std::string& path, DeviceAnswer* answer) {
    if (path == kPppoeTestResultCgi) {
        answer->body = pppoeTestRunning_ ? NextScriptedReply(path) : "";
        return;
    }
    // Start and stop both rewind the result script, so each new test plays it from its first
    // entry.
    pppoeTestRunning_ = path == kPppoeTestStart;
    played_[kPppoeTestResultCgi] = 0;
    answer->events.push_back(pppoeTestRunning_ ? "pppoe-test-start" : "pppoe-test-stop");
    answer->body = "OK\r\n";
}

// The next reply of a scripted CGI, the last one for ever once the script is played. A status is two
// digits between single quotes, then CR LF ('03'), so its second and third characters are the status; an
// empty entry is an empty reply.
std::string HttpDevice::NextScriptedReply(const std::string& path) {
    const std::vector<std::string>& script = config_.scripts.at(path);
    size_t& played = played_[path];
    // Clamped to the last entry: a three-entry script gives entries 0, 1, 2, 2, 2 and so on, and
    // played stops growing at 3.
    const std::string& entry = script[std::min(played, script.size() - 1)];
    if (played < script.size())
        ++played;
    return entry.empty() ? "" : "'" + entry + "'\r\n";
}

// A few Key=Value lines, as a reachability probe reads them.
std::string HttpDevice::SystemInfo() const {
    // A missing model reads "unknown" and a missing host name an empty value.
    const std::string* model = params_.Find("system_info_modelname");
    const std::string* host = params_.Find("system_hostname");
    return "Model=" + (model ? *model : std::string("unknown")) + "\r\nHostName=" + (host ? *host : "") +
           "\r\n";
}

} // namespace devsim
