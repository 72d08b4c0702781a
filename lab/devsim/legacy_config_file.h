// The text of a legacy device's config.ini and the edits the device makes to it: "[SECTION]" lines, each
// followed by its items, an item being a "<name>" line with its value on the next line (or, for an item of
// several values, "(n)value" lines). Sections and items are found without regard to case.
#ifndef SETROVA_LAB_DEVSIM_LEGACY_CONFIG_FILE_H
#define SETROVA_LAB_DEVSIM_LEGACY_CONFIG_FILE_H

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace devsim {

class LegacyConfigFile {
  public:
    // Takes LF or CR LF line ends.
    explicit LegacyConfigFile(const std::string& text);

    // The line under the item (the first one of an item of several values); nullopt when the file has no
    // such item.
    std::optional<std::string> Get(const std::string& section, const std::string& item) const;
    // Makes `value` the item's only value line. A missing item goes at the end of its section, a missing
    // section at the end of the file.
    void Set(const std::string& section, const std::string& item, const std::string& value);
    // The value of index `index` of an item of several values ("(n)value" lines); nullopt when there is none.
    std::optional<std::string> GetIndexed(const std::string& section, const std::string& item,
                                          int index) const;
    // Makes `value` the item's line of index `index`, in index order among the others; a missing item is
    // added as by Set, with that one line.
    void SetIndexed(const std::string& section, const std::string& item, int index, const std::string& value);
    // Copies in every item of `older` that this file lacks, with its value lines, so that a file naming only
    // some items keeps the device's other settings. True when anything was added.
    bool AddMissingFrom(const LegacyConfigFile& older);

    // LF line ends.
    std::string Text() const;

  private:
    struct Item {
        std::string section;
        std::string name;
        size_t line;                     // the "<name>" line
        std::vector<std::string> values; // the lines under it
    };
    std::vector<Item> Items() const;
    std::optional<Item> Find(const std::string& section, const std::string& item) const;

    std::vector<std::string> lines_;
};

} // namespace devsim

#endif
