/*
 * Builds the handover report as one HTML string: SiteReport_Html writes the page head and then,
 * for each device in order, a DeviceSection table made of Cell rows for plain facts and LinkRow
 * rows for the three access links. Every row has three cells, and the last is empty except beside
 * the phone link, so the columns line up. Device text passes through HtmlText_Escape before it
 * enters the markup.
 */
#include "accessinfo/site_report.h"

#include "accessinfo/html_text.h"
#include "accessinfo/qr_svg.h"

namespace {

std::string Cell(const std::string& text) {
    return "<td>" + HtmlText_Escape(text) + "</td>";
}

// A link with its warning below it, and the QR code beside a phone link.
std::string LinkRow(const char* name, const TAccessLink& link, bool withQr) {
    std::string row = "<tr><th>" + HtmlText_Escape(name) + "</th><td>";
    // An empty address shows a dash, and the check below then adds no QR code either.
    if (link.address.empty()) {
        row += "-";
    } else {
        const std::string address = HtmlText_Escape(link.address);
        row += "<a href=\"" + address + "\">" + address + "</a>";
    }
    if (!link.warning.empty())
        row += "<p class=\"warning\">" + HtmlText_Escape(link.warning) + "</p>";
    row += "</td><td class=\"qr\">";
    // The address is both the encoded text and the SVG title; when encoding fails QrSvg_Image
    // returns "", which leaves the cell empty.
    if (withQr && !link.address.empty())
        row += QrSvg_Image(link.address, link.address);
    return row + "</td></tr>\n";
}

std::string DeviceSection(const SiteReportDevice& device) {
    const AccessFacts& facts = device.facts;
    std::string section = "<section>\n<h2>" + HtmlText_Escape(device.model) + " " + HtmlText_Escape(device.mac) +
                          "</h2>\n<table>\n";
    section += "<tr><th>Model</th>" + Cell(device.model) + "<td></td></tr>\n";
    section += "<tr><th>MAC</th>" + Cell(device.mac) + "<td></td></tr>\n";
    section += "<tr><th>Address</th>" + Cell(facts.deviceIp) + "<td></td></tr>\n";
    // This row is only added when a public address is known; the other fact rows are always
    // present.
    if (!facts.publicIp.empty())
        section += "<tr><th>Public address</th>" + Cell(facts.publicIp) + "<td></td></tr>\n";
    // For example, httpPort 80, externalHttpPort 8080 and RTSP on 554 give "HTTP 80, outside 8080,
    // RTSP 554".
    std::string ports = "HTTP " + std::to_string(facts.httpPort) + ", outside " + std::to_string(facts.externalHttpPort);
    if (facts.rtsp)
        ports += ", RTSP " + std::to_string(facts.rtspPort);
    section += "<tr><th>Ports</th>" + Cell(ports) + "<td></td></tr>\n";
    section += LinkRow("Access from Home", device.links.home, false);
    section += LinkRow("Access from Internet", device.links.internet, false);
    section += LinkRow("Access from Cellphone", device.links.mobile, true);
    return section + "</table>\n</section>\n";
}

} // namespace

std::string SiteReport_Html(const std::vector<SiteReportDevice>& devices) {
    std::string page = "<!DOCTYPE html>\n<html xmlns=\"http://www.w3.org/1999/xhtml\">\n<head>\n"
                       "<meta charset=\"utf-8\"/>\n<title>Site handover report</title>\n"
                       "<style>th{text-align:left;padding-right:1em}.warning{color:#a04000}</style>\n"
                       "</head>\n<body>\n<h1>Site handover report</h1>\n";
    // An empty list still yields a complete page, with this note in place of any section.
    if (devices.empty())
        page += "<p>No device was set up.</p>\n";
    for (const SiteReportDevice& device : devices)
        page += DeviceSection(device);
    return page + "</body>\n</html>\n";
}
