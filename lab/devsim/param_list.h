// A simulated device's parameter list, and the query and body texts that read and change it.
#ifndef SETROVA_LAB_DEVSIM_PARAM_LIST_H
#define SETROVA_LAB_DEVSIM_PARAM_LIST_H

#include <string>
#include <utility>
#include <vector>

namespace devsim {

class ParamList {
  public:
    // Reads name='value' lines (CR LF or LF endings; the value runs to the last quote of its line). False
    // with "line N: reason" on a line of another form.
    static bool Parse(const std::string& text, ParamList* out, std::string* error);

    // Every entry in list order, each as name='value' CR LF: the getparam reply.
    std::string Render() const;
    // Only the named entries, in the order asked. A name that is no entry's stands for its group: every
    // entry whose name begins with it and "_" ("wireless" gives wireless_ssid, wireless_wlmode, ...), in
    // list order. A name of neither kind gives nothing.
    std::string Render(const std::vector<std::string>& names) const;

    const std::string* Find(const std::string& name) const;
    const std::vector<std::pair<std::string, std::string>>& entries() const { return entries_; }
    // Changes an entry, or appends a new one.
    void Set(const std::string& name, const std::string& value);

  private:
    std::vector<std::pair<std::string, std::string>> entries_;
};

// One item of a query or a form body.
struct FormItem {
    std::string name;
    std::string value;
    bool hasValue = false; // name=value rather than a bare name
};

// Splits a query or body (a leading "?" is dropped) at "&", %xx-decodes names and values and skips empty
// items (as between "&&"). A "%" without two hex digits stays as it is.
std::vector<FormItem> ParseFormItems(const std::string& text);

std::string PercentDecode(const std::string& text);

} // namespace devsim

#endif
