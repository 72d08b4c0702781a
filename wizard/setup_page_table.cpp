/*
 * A fixed table of every wizard page, each tagged with the setup mode that uses it, and three
 * lookups that filter it by mode. Each mode gets seven pages: system, DDNS, PPPoE and LAN first,
 * then either the smart wireless and wireless status panels or the manual wireless and ports
 * panels, then apply. The wireless page is listed twice with different panels, so the same page
 * value yields a different entry per mode. Returned pointers point into the static table and stay
 * valid for the program's run.
 */
#include "wizard/setup_page_table.h"

#include "prompt/user_prompt.h" // N_()

namespace {

// kBoth entries belong to either mode; kSmart and kManual to one.
enum class Mode { kBoth, kSmart, kManual };

struct ModeEntry {
    Mode mode;
    SetupPageEntry entry;
};

// In the order the dialog loads the panels.
const ModeEntry kPages[] = {
    {Mode::kBoth,
     {SetupPage::kSystem, "pnlSystem", N_("System"), N_("General Settings"), N_("System setup"),
      N_("System, date, and time setup"), "m_btnSystem_Next", nullptr, "m_btnSystem_Cancel"}},
    {Mode::kBoth,
     {SetupPage::kDdns, "pnlNetwork_DDNS", N_("DDNS"), N_("DDNS Settings"),
      N_("Setup a domain name for device to be accessed on the Internet"),
      N_("Setup a domain name for device to be accessed on the Internet"), "m_btnNetwork_DDNSNext",
      "m_btnNetwork_DDNSBack", "m_btnNetwork_DDNSCancel"}},
    {Mode::kBoth,
     {SetupPage::kPppoe, "pnlNetwork_PPPoE", N_("PPPoE Setting"), N_("Internet Account Settings"),
      N_("Enter your Internet account information"), N_("Enter your Internet account information"),
      "m_btnNetwork_PPPoENext", "m_btnNetwork_PPPoEBack", "m_btnNetwork_PPPoECancel"}},
    {Mode::kBoth,
     {SetupPage::kLan, "pnlNetwork_LAN", N_("Network Setting"), N_("Network Settings"),
      N_("Setup network configuration"), N_("Setup network configuration"), "m_btnNetwork_LANNext",
      "m_btnNetwork_LANBack", "m_btnNetwork_LANCancel"}},
    {Mode::kSmart,
     {SetupPage::kWireless, "pnlNetwork_Wireless", N_("Wireless"), N_("Wireless Settings"),
      N_("Setup wireless configuration for your device"), N_("Setup wireless configuration for your device"),
      "m_btnNetwork_WirelessNext", "m_btnNetwork_WirelessBack", "m_btnNetwork_WirelessCancel"}},
    {Mode::kSmart,
     {SetupPage::kWirelessStatus, "pnlNetwork_WirelessUnplug", N_("Wireless Status"),
      N_("Wireless Connection Status"), N_("Please follow the instructions"), N_("Please follow the instructions"),
      "m_btnNetwork_WirelessUnplugNext", "m_btnNetwork_WirelessUnplugBack", "m_btnNetwork_WirelessUnplugCancel"}},
    {Mode::kManual,
     {SetupPage::kWireless, "pnlNetwork_WirelessClassic", N_("Wireless"), N_("Wireless Settings"),
      N_("Connect your device with wireless AP"), N_("Connect your device with wireless AP"),
      "m_btnNetwork_WirelessClassicNext", "m_btnNetwork_WirelessClassicBack",
      "m_btnNetwork_WirelessClassicCancel"}},
    {Mode::kManual,
     {SetupPage::kPorts, "pnlNetwork_UPnP", N_("Ports"), N_("Port Forwarding"), N_("Setup port forwarding"),
      N_("Setup port forwarding"), "m_btnNetwork_UPnPNext", "m_btnNetwork_UPnPBack", "m_btnNetwork_UPnPCancel"}},
    {Mode::kBoth,
     {SetupPage::kApply, "pnlApply", N_("Apply"), N_("Apply Settings"), N_("Apply settings to the device"),
      N_("Apply settings to the device"), nullptr, "m_btnNetwork_ApplyBack", "m_btnNetwork_ApplyCancel"}},
};

// Compares the entry's smart-ness with the mode: a kManual entry in a manual setup gives (false ==
// false), true; in a smart one it gives false.
bool InMode(const ModeEntry& entry, bool smart) {
    return entry.mode == Mode::kBoth || (entry.mode == Mode::kSmart) == smart;
}

} // namespace

// Keeps table order, which is the panels' load order; each mode yields seven entries.
std::vector<const SetupPageEntry*> SetupPageTable_Pages(bool smart) {
    std::vector<const SetupPageEntry*> pages;
    for (const ModeEntry& entry : kPages)
        if (InMode(entry, smart))
            pages.push_back(&entry.entry);
    return pages;
}

// First match in that mode; kPorts in a smart setup, or kWirelessStatus in a manual one, gives
// null.
const SetupPageEntry* SetupPageTable_Find(SetupPage page, bool smart) {
    for (const ModeEntry& entry : kPages)
        if (InMode(entry, smart) && entry.entry.page == page)
            return &entry.entry;
    return nullptr;
}

// Compares text, not pointers, so a panel name read back from a window matches its entry.
const SetupPageEntry* SetupPageTable_FindPanel(const std::string& panel, bool smart) {
    for (const ModeEntry& entry : kPages)
        if (InMode(entry, smart) && panel == entry.entry.panel)
            return &entry.entry;
    return nullptr;
}
