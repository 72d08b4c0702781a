/*
 * Reads back from the kernel, through iproute2 output, what link-local access left on the two lab
 * adapters, and deletes it again. Read fills the three fields, and Remove parses those same
 * strings, so each alias must stay "adapter address" with one space between.
 */
#include "tests/gui/startup/link_local_readback.h"

#include <regex>

#include "lab/labkit/lab_env.h"

namespace {

const char* const kLabAdapters[] = {"lan0", "lan1"};

} // namespace

LinkLocalReadback LinkLocalReadback::Read() {
    LinkLocalReadback state;
    for (const std::string adapter : kLabAdapters) {
        // The program's aliases carry the label "<adapter>:ll".
        const std::string addresses = lab::CommandOutput("ip -o -4 addr show dev " + adapter);
        const std::regex alias(R"(inet (169\.254\.\d+\.\d+)/16 .* )" + adapter + ":ll");
        for (std::sregex_iterator it(addresses.begin(), addresses.end(), alias), end; it != end; ++it)
            state.aliases.push_back(adapter + " " + (*it)[1].str());
        const std::string neighbours = lab::CommandOutput("ip -4 neigh show 169.254.0.0 dev " + adapter);
        if (neighbours.find("lladdr ff:ff:ff:ff:ff:ff PERMANENT") != std::string::npos)
            state.arpEntries.push_back(adapter);
    }
    // An empty output means no route, which Empty and Remove rely on.
    state.hostRoute = lab::CommandOutput("ip -4 route show 192.168.0.99");
    return state;
}

void LinkLocalReadback::Remove() const {
    for (const std::string& alias : aliases) {
        const size_t blank = alias.find(' ');
        lab::RunCommand(
            {"ip", "addr", "del", alias.substr(blank + 1) + "/16", "dev", alias.substr(0, blank)});
    }
    for (const std::string& adapter : arpEntries)
        lab::RunCommand({"ip", "neigh", "del", "169.254.0.0", "dev", adapter});
    if (!hostRoute.empty())
        lab::RunCommand({"ip", "route", "del", "192.168.0.99/32"});
}
