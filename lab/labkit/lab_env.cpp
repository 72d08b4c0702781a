// The lab's description, read from the variables that `setrova-lab run` exports to the command it runs.
#include <cstdlib>
#include <sstream>

#include "lab/labkit/lab_env.h"

namespace lab {

// Everything is collected in a local copy and written to `out` only at the end, so on failure
// `out` is left as it was.
bool LabEnvironment::FromEnvironment(LabEnvironment* out, std::string* error) {
    struct Field {
        const char* variable;
        std::string* target;
    };
    LabEnvironment lab;
    std::string webIps, checkIpIps;
    // Every variable in this table is required; the first one unset or empty, in table order, is
    // named in the error.
    const Field fields[] = {
        {"SETROVA_LAB_ID", &lab.id},
        {"SETROVA_LAB_DIR", &lab.dir},
        {"SETROVA_LAB_BIN", &lab.binDir},
        {"SETROVA_LAB_NS_PC", &lab.nsPc},
        {"SETROVA_LAB_NS_DEV1", &lab.nsDev1},
        {"SETROVA_LAB_NS_DEV2", &lab.nsDev2},
        {"SETROVA_LAB_NS_ROUTER", &lab.nsRouter},
        {"SETROVA_LAB_PC_LAN1_IP", &lab.pcLan1Ip},
        {"SETROVA_LAB_PC_LAN2_IP", &lab.pcLan2Ip},
        {"SETROVA_LAB_ROUTER_IP", &lab.routerIp},
        {"SETROVA_LAB_DEV1_IP", &lab.dev1Ip},
        {"SETROVA_LAB_DEV2_IP", &lab.dev2Ip},
        {"SETROVA_LAB_WEB_IPS", &webIps},
        {"SETROVA_LAB_CHECKIP_IPS", &checkIpIps},
        {"SETROVA_LAB_MAKER_DDNS_IP", &lab.makerDdnsIp},
    };
    for (const Field& field : fields) {
        const char* value = std::getenv(field.variable);
        // An empty value is refused just as an unset one is.
        if (value == nullptr || *value == '\0') {
            *error = std::string(field.variable) + " is not set: run this inside `setrova-lab run -- ...`";
            return false;
        }
        *field.target = value;
    }
    // Both address lists are split at whitespace, in order; their counts are not checked, and a
    // list of only blanks yields none.
    std::istringstream words(webIps);
    for (std::string ip; words >> ip;)
        lab.webHostIps.push_back(ip);
    std::istringstream checkIpWords(checkIpIps);
    for (std::string ip; checkIpWords >> ip;)
        lab.checkIpIps.push_back(ip);
    *out = lab;
    return true;
}

} // namespace lab
