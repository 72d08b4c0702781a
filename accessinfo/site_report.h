// The handover report of a site: one HTML page with every set-up device's model, MAC, address, ports, links
// and warnings, and beside each phone link a QR code the customer can scan. Every device text is escaped;
// links are the ones CAccessInfoHelper composed (made only from addresses and names that validate).
#ifndef SETROVA_ACCESSINFO_SITE_REPORT_H
#define SETROVA_ACCESSINFO_SITE_REPORT_H

#include <string>
#include <vector>

#include "accessinfo/access_links.h"

struct SiteReportDevice {
    std::string model;
    std::string mac; // "00-11-22-33-44-55"
    AccessFacts facts;
    AccessLinks links;
};

// The page (UTF-8, a complete XHTML-compatible document).
std::string SiteReport_Html(const std::vector<SiteReportDevice>& devices);

#endif
