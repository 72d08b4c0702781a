/*
 * Simulates a legacy device whose whole configuration is one config.ini file in its FTP root. Load
 * builds a factory text from the fixture's template and writes it. Boot later reads the file into
 * the running parameter list and the root password. Answer routes HTTP paths to the info text, the
 * config views, the setup pages or the command CGIs, and the command CGIs edit the file through
 * ChangeConfig. Every successful write goes through WriteConfig, which records the text in
 * lastConfig_ so that ConfigUploaded can fill in the items a partial upload left out.
 */
#include "lab/devsim/legacy_device.h"

#include <pwd.h>
#include <strings.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "lab/devsim/http_device.h"
#include "lab/devsim/http_device_config.h"
#include "lab/devsim/http_status.h"
#include "lab/devsim/legacy_config_file.h"
#include "lab/devsim/make_folder.h"

namespace devsim {
namespace {

// The fixture's keys of a legacy device.
constexpr char kTemplateKey[] = "legacy_config_template";
constexpr char kSourceKey[] = "legacy_config_source";
constexpr char kFtpPortInputKey[] = "legacy_ftpport_input";
constexpr char kFtpPortPageKey[] = "legacy_ftpport_page";
constexpr char kSetParamKey[] = "legacy_setparam";
constexpr char kModelKey[] = "system_info_modelname";
// Every fixture key starting with this prefix becomes a sysinfo.cgi line with the prefix stripped;
// for example sysinfo_serial=X gives serial=X.
constexpr char kSysinfoPrefix[] = "sysinfo_";

// config.ini's sections and items.
constexpr char kSystem[] = "SYSTEM";
constexpr char kNetwork[] = "NETWORK";
constexpr char kHostName[] = "host name";
// The root password is index 0 of the users' passwords.
constexpr char kUserPassword[] = "user password";
// Selects one of the several "(index)value" lines of the user password item; every read and write
// of the root password here uses it.
constexpr int kRootIndex = 0;
constexpr char kModelName[] = "model name";
constexpr char kSoftwareVersion[] = "software version";
constexpr char kResetSystem[] = "reset system";
constexpr char kDate[] = "date";
constexpr char kTime[] = "time";
constexpr char kUpdateInterval[] = "update interval";
constexpr char kInstallEnabled[] = "install enabled";
constexpr char kIpAddress[] = "ip address";
constexpr char kSubnetMask[] = "subnet mask";
constexpr char kRouter[] = "router";
constexpr char kFtpPort[] = "ftp port";
constexpr char kHttpPort[] = "http port";

// The running settings, under the names the lifecycle and the state file use.
constexpr char kRunningHostName[] = "system_hostname";
constexpr char kRunningAddress[] = "network_ipaddress";
// Boot sets this to "1" or "0" from the NETWORK "install enabled" item, which SetParams stores as
// YES or NO.
constexpr char kRunningDhcp[] = "network_resetip";
constexpr char kRunningVersion[] = "system_info_firmwareversion";
constexpr char kRunningFtpPort[] = "network_ftp_port";
constexpr char kRunningHttpPort[] = "network_http_port";
// Used when config.ini has no ftp port item, and when a setup page finds no FTP port in the
// running list.
constexpr char kDefaultFtpPort[] = "21";

constexpr char kSysInfoCgi[] = "/cgi-bin/sysinfo.cgi";
constexpr char kConfigFileCgi[] = "/cgi-bin/admin/configfile.cgi";
constexpr char kParaFilePage[] = "/setup/parafile.html";
constexpr char kNetworkPage[] = "/setup/network.html";
constexpr char kMailFtpPage[] = "/setup/mailftp.html";
// The files of the FTP root belong to the account the FTP server's virtual user works as, so that an upload
// may replace them.
constexpr char kFtpFilesUser[] = "ftp";

// What a command CGI does, and the families whose devices have it.
enum class Action { kSetParam, kSystem, kPassword, kReset, kRestore };
// families is indexed by the number FamilyOfModel returns, 1 to 4; slot 0 is false in every row,
// and family 0 makes Load fail anyway.
struct LegacyCgi {
    const char* path;
    Action action;
    bool families[5];
};
// FindCgi takes the first row whose path matches and whose family slot is set, so one Action can
// sit under a different path per family: a family 3 device resets through /setup/reset.cgi and a
// family 4 device through /cgi-bin/reset.cgi.
constexpr LegacyCgi kLegacyCgis[] = {
    // Model digit 4 or higher (families 1 and 2) take the setparam form.
    {"/cgi-bin/admin/setparam.cgi", Action::kSetParam, {false, true, true, false, false}},
    {"/cgi-bin/system.cgi", Action::kSystem, {false, false, false, false, true}},
    {"/setup/system.cgi", Action::kSystem, {false, false, false, true, true}},
    {"/cgi-bin/security.cgi", Action::kPassword, {false, false, false, false, true}},
    {"/setup/security.cgi", Action::kPassword, {false, false, false, true, false}},
    {"/setup/reset.cgi", Action::kReset, {false, false, false, true, false}},
    {"/cgi-bin/reset.cgi", Action::kReset, {false, false, false, false, true}},
    {"/setup/restore.cgi", Action::kRestore, {false, false, false, true, false}},
    {"/cgi-bin/factory.cgi", Action::kRestore, {false, false, false, false, true}},
};

// The setparam names a legacy device stores, and where in config.ini.
struct SetParamItem {
    const char* name;
    const char* section;
    const char* item;
    int index; // -1: a plain item
};
// Names match regardless of case, through Same, and SetParams ignores any name not listed here;
// both spellings of the user password name reach the same root line.
constexpr SetParamItem kSetParamItems[] = {
    {"system_hostname", kSystem, kHostName, -1},
    {"security_userpass_0", kSystem, kUserPassword, kRootIndex},
    {"security.userpass.0", kSystem, kUserPassword, kRootIndex},
    {"system_date", kSystem, kDate, -1},
    {"system_time", kSystem, kTime, -1},
    {"system_updateinterval", kSystem, kUpdateInterval, -1},
    {"network_resetip", kNetwork, kInstallEnabled, -1},
    {"network_ipaddress", kNetwork, kIpAddress, -1},
    {"network_subnet", kNetwork, kSubnetMask, -1},
    {"network_router", kNetwork, kRouter, -1},
};

// Compares ignoring ASCII case, so "YES", "Yes" and "yes" all match "yes".
bool Same(const std::string& a, const char* b) {
    return strcasecmp(a.c_str(), b) == 0;
}

// Only "yes" in any case or exactly "1" is true; "true", "on" or an empty value count as no.
bool IsYes(const std::string& value) {
    return Same(value, "yes") || value == "1";
}

// The model's third character names the family: 7 is 1, 6 is 2, 3 is 3, 2 is 4.
int FamilyOfModel(const std::string& model) {
    // Models shorter than three characters have no family; 0 is the failure value that Load
    // rejects. For example, "AB6x" gives family 2.
    if (model.size() < 3)
        return 0;
    switch (model[2]) {
    case '7':
        return 1;
    case '6':
        return 2;
    case '3':
        return 3;
    case '2':
        return 4;
    default:
        return 0;
    }
}

// `setParam`: the device also has the setparam form, whatever its family.
const LegacyCgi* FindCgi(const std::string& path, int family, bool setParam) {
    for (const LegacyCgi& cgi : kLegacyCgis) {
        // A row is reachable when its family slot is set, or when it is the setparam row and the
        // fixture turned setparam on. So a family 4 device with legacy_setparam yes reaches
        // /cgi-bin/admin/setparam.cgi although its slot 4 is false.
        const bool has = cgi.families[family] || (cgi.action == Action::kSetParam && setParam);
        if (path == cgi.path && has)
            return &cgi;
    }
    // Answer treats nullptr as an unknown path and returns false.
    return nullptr;
}

const SetParamItem* FindSetParamItem(const std::string& name) {
    for (const SetParamItem& item : kSetParamItems) {
        if (Same(name, item.name))
            return &item;
    }
    return nullptr;
}

// A name that is present returns its value even when that value is empty; the fallback is used
// only for a missing name.
std::string ValueOr(const ParamList& list, const char* name, const char* fallback) {
    const std::string* value = list.Find(name);
    return value ? *value : fallback;
}

bool ReadFile(const std::string& path, std::string* text, std::string* error) {
    // Binary mode returns config.ini's bytes unchanged, CRLF line ends included; on failure only
    // `error` is set and `text` keeps its old value.
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        *error = "cannot read " + path;
        return false;
    }
    std::ostringstream content;
    content << file.rdbuf();
    *text = content.str();
    return true;
}

} // namespace

bool LegacyDevice::Describes(const ParamList& fixture) {
    // The template key alone decides, whatever its value.
    return fixture.Find(kTemplateKey) != nullptr;
}

bool LegacyDevice::Load(const ParamList& fixture, const std::string& fixtureDir,
                        const HttpDeviceConfig& config, std::string* error) {
    // A missing model key gives an empty model, which FamilyOfModel maps to 0, so the check below
    // rejects it.
    model_ = ValueOr(fixture, kModelKey, "");
    family_ = FamilyOfModel(model_);
    if (family_ == 0) {
        *error = "legacy model '" + model_ + "': its third character names no family (7, 6, 3 or 2)";
        return false;
    }
    if (config.ftpRoot.empty()) {
        *error = "a legacy device needs ftp: its config.ini lives in its FTP root";
        return false;
    }
    // Families 1 and 2 default to the config CGI and families 3 and 4 to the parameter page; the
    // fixture key overrides either default.
    const std::string source = ValueOr(fixture, kSourceKey, family_ <= 2 ? "cgi" : "page");
    const std::string input = ValueOr(fixture, kFtpPortInputKey, "quoted");
    const std::string page = ValueOr(fixture, kFtpPortPageKey, "network");
    const std::string setParam = ValueOr(fixture, kSetParamKey, "no");
    // All four strings are validated before any of them is stored, so a bad value leaves the
    // source, input, page and setparam members as they were.
    if ((source != "cgi" && source != "page" && source != "ftp") ||
        (input != "quoted" && input != "bare" && input != "none") ||
        (page != "network" && page != "mailftp") || (setParam != "yes" && setParam != "no")) {
        *error = "bad legacy_config_source, legacy_ftpport_input, legacy_ftpport_page or legacy_setparam";
        return false;
    }
    setParam_ = setParam == "yes";
    source_ = source == "cgi"    ? LegacyConfigSource::kConfigCgi
              : source == "page" ? LegacyConfigSource::kParaPage
                                 : LegacyConfigSource::kFtpOnly;
    ftpPortInput_ = input == "quoted" ? FtpPortInput::kQuoted
                    : input == "bare" ? FtpPortInput::kBare
                                      : FtpPortInput::kNone;
    ftpPortOnMailPage_ = page == "mailftp";
    for (const auto& entry : fixture.entries()) {
        // sizeof minus 1 is the prefix length without its terminating NUL, which is 8 here; the
        // pairs keep the fixture's order.
        if (entry.first.compare(0, sizeof kSysinfoPrefix - 1, kSysinfoPrefix) == 0)
            sysinfo_.emplace_back(entry.first.substr(sizeof kSysinfoPrefix - 1), entry.second);
    }
    std::string templateText;
    // Relies on the template key being present, which Describes requires.
    const std::string& templateName = *fixture.Find(kTemplateKey);
    // A name starting with '/' is used as it is; any other name is taken relative to the fixture
    // folder, so "t.ini" in "/lab/fx" gives "/lab/fx/t.ini".
    const std::string templatePath = templateName[0] == '/' ? templateName : fixtureDir + "/" + templateName;
    if (!ReadFile(templatePath, &templateText, error))
        return false;
    // The starting address and the line's password are the device's own, in the factory file too, so a
    // restore brings the device back there.
    LegacyConfigFile factory(templateText);
    factory.Set(kNetwork, kIpAddress, config.address);
    // The HTTP port and model name are written into the factory text too, so the file agrees with
    // the device config and the fixture.
    factory.Set(kNetwork, kHttpPort, std::to_string(config.port));
    factory.SetIndexed(kSystem, kUserPassword, kRootIndex, config.password);
    factory.Set(kSystem, kModelName, model_);
    // Kept so that RestoreFactory can write the same text again without rereading the template.
    factoryConfig_ = factory.Text();
    configPath_ = config.ftpRoot + "/config.ini";
    // For "/state/dev1/ftp" this is "/state/dev1". It is made with mode 0700 before the root with
    // 0755, and the && chain stops at the first failure.
    const std::string deviceFolder = config.ftpRoot.substr(0, config.ftpRoot.rfind('/'));
    return MakeFolder(deviceFolder, 0700, error) && MakeFolder(config.ftpRoot, 0755, error) &&
           WriteConfig(factoryConfig_, error);
}

bool LegacyDevice::ReadConfig(std::string* text, std::string* error) const {
    return ReadFile(configPath_, text, error);
}

// Through a temporary file and a rename, so that a download never sees half a file.
bool LegacyDevice::WriteConfig(const std::string& text, std::string* error) {
    // The ".tmp" name sits in the same folder as config.ini, so the rename swaps the file in one
    // step.
    const std::string temporary = configPath_ + ".tmp";
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        file << text;
        // flush also reports a failed open or a failed write, since either sets the stream's fail
        // state.
        if (!file.flush()) {
            *error = "cannot write " + temporary;
            return false;
        }
    }
    // The temporary file is given to the ftp account before the rename. If that account is
    // unknown, or chown or the rename fails, config.ini keeps its old content.
    const passwd* owner = getpwnam(kFtpFilesUser);
    if (!owner || chown(temporary.c_str(), owner->pw_uid, owner->pw_gid) != 0 ||
        std::rename(temporary.c_str(), configPath_.c_str()) != 0) {
        *error = "cannot put " + configPath_ + " in place for the FTP user";
        return false;
    }
    // Only a completed write updates lastConfig_, so ConfigUploaded completes uploads from the
    // last text that actually reached config.ini.
    lastConfig_ = text;
    return true;
}

bool LegacyDevice::ChangeConfig(const std::vector<ConfigChange>& changes, std::string* error) {
    std::string text;
    // The file is reread on each change, so edits that an upload made since the last write survive
    // and only the named items change.
    if (!ReadConfig(&text, error))
        return false;
    LegacyConfigFile file(text);
    for (const ConfigChange& change : changes) {
        // An index of -1, the default, sets a plain item; 0 or higher sets that one line of an
        // item with several values.
        if (change.index < 0)
            file.Set(change.section, change.item, change.value);
        else
            file.SetIndexed(change.section, change.item, change.index, change.value);
    }
    return WriteConfig(file.Text(), error);
}

bool LegacyDevice::Answer(const std::string& path, const std::string& data, ParamList* running,
                          DeviceAnswer* answer, std::optional<std::string>* password) {
    std::string text, error;
    // sysinfo.cgi is answered for every family and every config source.
    if (path == kSysInfoCgi) {
        answer->body = SystemInfo(*running);
    } else if ((path == kConfigFileCgi && source_ == LegacyConfigSource::kConfigCgi) ||
               (path == kParaFilePage && source_ == LegacyConfigSource::kParaPage)) {
        if (!ReadConfig(&text, &error)) {
            // An unreadable config.ini is logged and reported like an unknown path.
            std::fprintf(stderr, "setrova-devsim device: %s\n", error.c_str());
            return false;
        }
        answer->body = path == kConfigFileCgi
                           ? text
                           : "<html><head><title>Parameters</title></head><body><form>\r\n"
                             "<textarea name=\"parafile\" rows=\"40\" cols=\"80\" readonly>" +
                                 text + "</textarea>\r\n</form></body></html>\r\n";
    } else if (path == kNetworkPage || path == kMailFtpPage) {
        const bool mailPage = path == kMailFtpPage;
        // mailPage == ftpPortOnMailPage_ puts the FTP port input on exactly one of the two pages:
        // the mail page when the fixture says mailftp, the network page otherwise.
        answer->body =
            SetupPage(mailPage ? "Mail and FTP" : "Network", mailPage == ftpPortOnMailPage_, *running);
    } else if (const LegacyCgi* cgi = FindCgi(path, family_, setParam_)) {
        switch (cgi->action) {
        case Action::kSetParam:
            // SetParams builds its own body, an echo of the stored names, so this returns before
            // the shared "OK" body is set.
            SetParams(data, running, answer, password);
            return true;
        case Action::kSystem:
            SystemSettings(data, running, answer);
            break;
        case Action::kPassword:
            RootPassword(data, answer, password);
            break;
        case Action::kReset:
            // Reset and restore only add an event name to the answer; config.ini is not touched
            // here.
            answer->events.push_back("reboot");
            break;
        case Action::kRestore:
            answer->events.push_back("restore");
            break;
        }
        answer->body = "OK\r\n";
    } else {
        return false;
    }
    return true;
}

// Stores every name the device knows in config.ini, in order, and answers with what it stored; a reset
// (any value but 0, the upgrade's 5 too) and a restore are acted on, not stored.
void LegacyDevice::SetParams(const std::string& data, ParamList* running, DeviceAnswer* answer,
                             std::optional<std::string>* password) {
    // Changes are collected first, so config.ini is read and written once per request, in the
    // form's order.
    std::vector<ConfigChange> changes;
    for (const FormItem& item : ParseFormItems(data)) {
        if (!item.hasValue)
            continue;
        if (Same(item.name, "system_reset")) {
            if (!item.value.empty() && item.value != "0")
                answer->events.push_back("reboot");
            continue;
        }
        if (Same(item.name, "system_restore")) {
            // Only exactly "1" asks for a restore; "yes" does not.
            if (item.value == "1")
                answer->events.push_back("restore");
            continue;
        }
        const SetParamItem* known = FindSetParamItem(item.name);
        if (!known)
            continue;
        std::string value = item.value;
        // The std::string comparison compares text rather than pointers. network_resetip=yes or 1
        // is stored as YES, and any other value as NO.
        if (known->item == std::string(kInstallEnabled))
            value = IsYes(value) ? "YES" : "NO";
        // Every password item adds an event, and when several arrive the last value is the one
        // left in `password`.
        if (known->item == std::string(kUserPassword)) {
            *password = value;
            answer->events.push_back("password");
        }
        if (known->item == std::string(kDate) || known->item == std::string(kTime))
            answer->events.push_back("datetime");
        // Only the host name changes the running list here; the other stored items take effect at
        // the next Boot.
        if (known->item == std::string(kHostName)) {
            running->Set(kRunningHostName, value);
            answer->paramsChanged = true;
        }
        changes.push_back({known->section, known->item, value, known->index});
        // The echo uses the name as sent and the raw value, so network_resetip=1 answers
        // network_resetip='1' although YES was stored.
        answer->body += item.name + "='" + item.value + "'\r\n";
    }
    std::string error;
    // A failed write is only logged; the body and events already built are still returned.
    if (!changes.empty() && !ChangeConfig(changes, &error))
        std::fprintf(stderr, "setrova-devsim device: %s\n", error.c_str());
}

// host=, date=, time= and (on the /setup form) method=auto|keep|manu.
void LegacyDevice::SystemSettings(const std::string& data, ParamList* running, DeviceAnswer* answer) {
    std::vector<ConfigChange> changes;
    bool datetime = false;
    // Unlike SetParams, names here are compared with case and are not looked up in kSetParamItems.
    for (const FormItem& item : ParseFormItems(data)) {
        if (!item.hasValue)
            continue;
        if (item.name == "host") {
            changes.push_back({kSystem, kHostName, item.value});
            running->Set(kRunningHostName, item.value);
            answer->paramsChanged = true;
        } else if (item.name == "date" || item.name == "time") {
            changes.push_back({kSystem, item.name == "date" ? kDate : kTime, item.value});
            datetime = true;
        } else if (item.name == "method") {
            // method= only raises the datetime event; its value is not stored.
            datetime = true;
        }
    }
    // At most one datetime event is added per request, however many date, time or method items
    // came.
    if (datetime)
        answer->events.push_back("datetime");
    std::string error;
    if (!changes.empty() && !ChangeConfig(changes, &error))
        std::fprintf(stderr, "setrova-devsim device: %s\n", error.c_str());
}

void LegacyDevice::RootPassword(const std::string& data, DeviceAnswer* answer,
                                std::optional<std::string>* password) {
    // Each rootpass item writes config.ini and adds its own password event; the last value is the
    // one left in `password`.
    for (const FormItem& item : ParseFormItems(data)) {
        if (item.name != "rootpass" || !item.hasValue)
            continue;
        std::string error;
        if (!ChangeConfig({{kSystem, kUserPassword, item.value, kRootIndex}}, &error))
            std::fprintf(stderr, "setrova-devsim device: %s\n", error.c_str());
        *password = item.value;
        answer->events.push_back("password");
    }
}

// "Model=" first, then the host name the device runs with, then the fixture's further keys in its order.
std::string LegacyDevice::SystemInfo(const ParamList& running) const {
    // A missing running host name gives an empty HostName= line; the line is never left out. Every
    // line ends in CRLF.
    std::string text = "Model=" + model_ + "\r\nHostName=" + ValueOr(running, kRunningHostName, "") + "\r\n";
    for (const auto& entry : sysinfo_)
        text += entry.first + "=" + entry.second + "\r\n";
    return text;
}

std::string LegacyDevice::SetupPage(const char* title, bool carriesFtpPort, const ParamList& running) const {
    // Falls back to port 21 when the running list has no FTP port.
    const std::string port = ValueOr(running, kRunningFtpPort, kDefaultFtpPort);
    std::string input;
    // With kNone, or on the page that does not carry the port, `input` stays empty and the form
    // holds only the ipaddr field.
    if (carriesFtpPort && ftpPortInput_ == FtpPortInput::kQuoted)
        input = "<input type=\"text\" name=\"ftpport\" value=\"" + port + "\" size=\"5\">\r\n";
    if (carriesFtpPort && ftpPortInput_ == FtpPortInput::kBare)
        input = "<input type=text name=ftpport value=" + port + " size=5>\r\n";
    return std::string("<html><head><title>") + title + "</title></head><body>\r\n" +
           "<form method=\"post\" action=\"/cgi-bin/admin/setparam.cgi\">\r\n" +
           "<input type=\"text\" name=\"ipaddr\" value=\"" + ValueOr(running, kRunningAddress, "") +
           "\">\r\n" + input + "</form></body></html>\r\n";
}

bool LegacyDevice::Boot(ParamList* running, std::string* password, std::string* error) {
    std::string text;
    if (!ReadConfig(&text, error))
        return false;
    const LegacyConfigFile file(text);
    // Items that Get does not find take the given fallback.
    const auto value = [&file](const char* section, const char* item, const char* fallback) {
        return file.Get(section, item).value_or(fallback);
    };
    running->Set(kRunningHostName, value(kSystem, kHostName, ""));
    running->Set(kRunningAddress, value(kNetwork, kIpAddress, ""));
    // An "install enabled" of YES or 1 gives network_resetip 1; a missing item counts as NO, which
    // gives 0.
    running->Set(kRunningDhcp, IsYes(value(kNetwork, kInstallEnabled, "NO")) ? "1" : "0");
    running->Set(kRunningVersion, value(kSystem, kSoftwareVersion, ""));
    running->Set(kRunningFtpPort, value(kNetwork, kFtpPort, kDefaultFtpPort));
    running->Set(kRunningHttpPort, value(kNetwork, kHttpPort, ""));
    // Without a root password line, `password` keeps whatever the caller passed in.
    if (const std::optional<std::string> root = file.GetIndexed(kSystem, kUserPassword, kRootIndex))
        *password = *root;
    // The text read at boot becomes the baseline that a later partial upload is completed from.
    lastConfig_ = text;
    return true;
}

bool LegacyDevice::RestoreFactory(std::string* error) {
    // Writes the text Load built rather than the template, so the device's own address, port,
    // password and model come back.
    return WriteConfig(factoryConfig_, error);
}

bool LegacyDevice::SetSoftwareVersion(const std::string& version, std::string* error) {
    // Goes through ChangeConfig, so every other item survives the version change.
    return ChangeConfig({{kSystem, kSoftwareVersion, version}}, error);
}

bool LegacyDevice::ConfigUploaded(bool* reset, std::optional<std::string>* password, std::string* error) {
    std::string text;
    if (!ReadConfig(&text, error))
        return false;
    LegacyConfigFile uploaded(text);
    *reset = IsYes(uploaded.Get(kSystem, kResetSystem).value_or("NO"));
    *password = uploaded.GetIndexed(kSystem, kUserPassword, kRootIndex);
    // A whole file stays byte for byte as it came; a partial one is completed from the settings before it.
    if (uploaded.AddMissingFrom(LegacyConfigFile(lastConfig_)))
        return WriteConfig(uploaded.Text(), error);
    // When nothing was added, the uploaded text becomes the baseline as it is; when something was
    // added, WriteConfig has already set it.
    lastConfig_ = text;
    return true;
}

} // namespace devsim
