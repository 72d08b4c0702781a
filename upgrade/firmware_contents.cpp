/*
 * Lists what a firmware file holds by running the same unpacker that writes packages, with a sink
 * that records entries instead of writing them. A file that is not unpacked gives one entry: the
 * name it is sent under, with the size of the whole file.
 */
#include "upgrade/firmware_contents.h"

#include "upgrade/firmware_format.h"
#include "upgrade/firmware_unpack.h"
#include "upgrade/private_folder.h"

namespace upgrade {
namespace {

// Notes each record instead of writing it; unsafe names are kept and marked, so the listing shows why the
// unpacking would fail.
class ListingSink : public UnpackSink {
  public:
    explicit ListingSink(std::vector<FirmwareEntry>* entries) : entries_(entries) {}
    bool Image(const uint8_t*, size_t size) override {
        entries_->push_back({kImageFileName, false, size, true});
        return true;
    }
    bool Folder(const std::string& name) override {
        // Folder names and file paths are checked with the same name test the unpacking uses, so
        // an entry the unpacking would refuse is shown as unsafe instead of ending the listing.
        entries_->push_back({name, true, 0, IsSafeRelativeName(name)});
        return true;
    }
    bool File(const std::string& folder, const std::string& name, const uint8_t*, size_t size) override {
        const std::string path = folder.empty() ? name : folder + "/" + name;
        entries_->push_back({path, false, size, IsSafeRelativeName(path)});
        return true;
    }

  private:
    std::vector<FirmwareEntry>* entries_;
};

} // namespace

int32_t ListFirmwareContents(const uint8_t* data, size_t size, const UpgradeFirmwareInfo& info,
                             std::vector<FirmwareEntry>* entries) {
    entries->clear();
    if (!IsUnpackedPackage(info)) {
        entries->push_back({SentWholeName(info), false, size, true});
        return 0;
    }
    ListingSink sink(entries);
    // On broken records UnpackPackage's error is returned, and the entries the sink noted before
    // the break stay in *entries.
    return UnpackPackage(data, size, &sink);
}

} // namespace upgrade
