/*
 * Turns a FirmwareRecipe into a FirmwareBytes description. CheckSpec first rejects combinations
 * the formats cannot hold, and Layout then picks the package or raw builder by kind. BuildFirmware
 * builds the layout twice: once with no bulk to learn its fixed size, and again with the bulk that
 * brings the file to the asked size. After that it applies the truncation fault. WriteFirmware
 * chains the build and the file write, and the two parse functions map command-line names onto the
 * enums.
 */
#include "lab/devsim/firmware_writer.h"

#include <algorithm>
#include <iterator>

namespace devsim {

namespace {

// The length of every generated tag-0 record: small, but not 0, so that L and the skip rule both show.
constexpr uint32_t kSkippedBlockLength = 8;
// Joined with a std::string below, the array adds its characters without the terminating NUL.
constexpr char kRawMarker[] = "_FV_HEAD_:";
// The checksum form's length has a zero first byte; the file is 5 bytes longer than it.
constexpr uint64_t kRawChecksumMaxSize = (uint64_t{1} << 24) - 1 + 5;

uint32_t PackageMagic(const FirmwareRecipe& recipe) {
    switch (recipe.kind) {
    case FirmwareKind::kPackage0:
        return kPackageType0Magic;
    case FirmwareKind::kPackage1:
        return kPackageType1Magic;
    case FirmwareKind::kPackage2:
        return kPackageType2Magic;
    default:
        // Only Package calls this, and Layout sends only package kinds there.
        return recipe.type3Magic;
    }
}

// The image of a type 1, 2 or 3 package: a type-0 package of its own holding the bulk.
FirmwareBytes Image(const FirmwareRecipe& recipe, uint64_t bulk) {
    // A nested type-0 package. It carries a tag-1 record only when imageVersion is set, and never
    // a language.
    FirmwareBytes image;
    AppendMagic(&image, kPackageType0Magic);
    AppendSkippedBlock(&image, kPackageType0Magic, kSkippedBlockLength);
    if (!recipe.imageVersion.empty())
        AppendHeaderText(&image, kVersionTag, recipe.imageVersion);
    AppendNoiseRecord(&image, kImageBodyTag, bulk);
    return image;
}

FirmwareBytes Package(const FirmwareRecipe& recipe, uint64_t bulk) {
    const uint32_t magic = PackageMagic(recipe);
    FirmwareBytes out;
    AppendMagic(&out, magic);
    AppendSkippedBlock(&out, magic, kSkippedBlockLength);
    // Written even when empty, which gives a zero-length tag-1 record.
    AppendHeaderText(&out, kVersionTag, recipe.version);
    if (!recipe.model.empty())
        AppendHeaderText(&out, 2, recipe.model);
    for (const HeaderText& text : recipe.texts)
        AppendHeaderText(&out, text.tag, text.text);
    if (!recipe.language.empty())
        AppendLanguage(&out, recipe.language);
    switch (recipe.kind) {
    case FirmwareKind::kPackage0:
        // A type-0 package is an image itself.
        AppendNoiseRecord(&out, kImageBodyTag, bulk);
        return out;
    case FirmwareKind::kPackage1:
        // Check records stand before the image; a type-2 package gets none.
        AppendCheckRecord(&out, kSubPackageTag, kPackageType1Magic);
        break;
    case FirmwareKind::kPackage3:
        AppendCheckRecord(&out, kSignatureTag, kSignatureValue);
        break;
    default:
        break;
    }
    // The whole bulk sits in the nested image's noise record.
    AppendImage(&out, Image(recipe, bulk));
    // Only a type-2 recipe gets past CheckSpec with entries.
    for (const PackageEntry& entry : recipe.entries) {
        if (entry.isFolder)
            AppendFolder(&out, entry.name);
        else
            AppendFile(&out, entry.name, entry.content);
    }
    return out;
}

FirmwareBytes RawWithMarker(const FirmwareRecipe& recipe, uint64_t bulk) {
    FirmwareBytes out;
    // An offset of 0 puts the marker at byte 0. This noise and the bulk draw on one stream.
    out.AppendNoise(recipe.markerOffset);
    // The NUL after the version is where the reader's TextAt stops.
    out.Append(kRawMarker + recipe.version + std::string(1, '\0'));
    out.AppendNoise(bulk);
    return out;
}

FirmwareBytes RawWithChecksum(const FirmwareRecipe& recipe, uint64_t bulk) {
    const std::string versionText = std::string(1, '\0') + recipe.version + std::string(1, '\0');
    FirmwareBytes out;
    // The length counts the NUL-framed version and the bulk only. Version "AB" with a bulk of 100
    // gives 104, and the file is 4 + 104 + 1 = 109 bytes.
    out.AppendU32BigEndian(static_cast<uint32_t>(versionText.size() + bulk));
    out.Append(versionText);
    out.AppendNoise(bulk);
    // Comes last, so its sum covers the length field and every byte after it.
    out.AppendZeroSumByte(recipe.fault == FirmwareFault::kBadChecksum ? 1 : 0);
    return out;
}

FirmwareBytes Layout(const FirmwareRecipe& recipe, uint64_t bulk) {
    switch (recipe.kind) {
    case FirmwareKind::kRawMarker:
        return RawWithMarker(recipe, bulk);
    case FirmwareKind::kRawChecksum:
        return RawWithChecksum(recipe, bulk);
    default:
        return Package(recipe, bulk);
    }
}

// The first broken rule sets the reason. The language is not checked for raw kinds, because their
// builders never read it.
bool CheckSpec(const FirmwareRecipe& recipe, std::string* error) {
    const bool raw = recipe.kind == FirmwareKind::kRawMarker || recipe.kind == FirmwareKind::kRawChecksum;
    if (recipe.kind == FirmwareKind::kPackage3 &&
        std::find(std::begin(kPackageType3Magics), std::end(kPackageType3Magics), recipe.type3Magic) ==
            std::end(kPackageType3Magics))
        *error = "not a type-3 magic";
    else if (!recipe.entries.empty() && recipe.kind != FirmwareKind::kPackage2)
        *error = "folders and files belong to type-2 packages only";
    else if (recipe.fault == FirmwareFault::kBadChecksum && recipe.kind != FirmwareKind::kRawChecksum)
        *error = "only the raw checksum form has a checksum";
    else if (recipe.fault == FirmwareFault::kTruncated && recipe.kind == FirmwareKind::kRawMarker)
        *error = "a raw image with a marker has no length to cut short";
    else if (raw && !(recipe.model.empty() && recipe.texts.empty() && recipe.imageVersion.empty()))
        *error = "raw images carry a version text only";
    else if (recipe.size >
             (recipe.kind == FirmwareKind::kRawChecksum ? kRawChecksumMaxSize : uint64_t{UINT32_MAX}))
        *error = "the size does not fit the format's lengths";
    else
        return true;
    return false;
}

} // namespace

bool BuildFirmware(const FirmwareRecipe& recipe, FirmwareBytes* out, std::string* error) {
    if (!CheckSpec(recipe, error))
        return false;
    // The bulk fills the gap: if the layout with no bulk is 60 bytes, a size of 1000 gives a bulk
    // of 940, and a size of 40 gives a bulk of 0.
    const uint64_t smallest = Layout(recipe, 0).Size();
    *out = Layout(recipe, recipe.size > smallest ? recipe.size - smallest : 0);
    // Every kind allowed to truncate starts with four fixed bytes, so Size() - 1 cannot wrap. In
    // the checksum form the byte dropped is the zero-sum byte.
    if (recipe.fault == FirmwareFault::kTruncated)
        out->CutTo(out->Size() - 1);
    return true;
}

bool WriteFirmware(const FirmwareRecipe& recipe, const std::string& path, std::string* error) {
    FirmwareBytes bytes;
    // No file is created when the build fails.
    return BuildFirmware(recipe, &bytes, error) && bytes.WriteFile(path, error);
}

bool ParseFirmwareKind(const std::string& name, FirmwareKind* kind) {
    static const struct {
        const char* name;
        FirmwareKind kind;
    } kNames[] = {{"pkg0", FirmwareKind::kPackage0},        {"pkg1", FirmwareKind::kPackage1},
                  {"pkg2", FirmwareKind::kPackage2},        {"pkg3", FirmwareKind::kPackage3},
                  {"raw-marker", FirmwareKind::kRawMarker}, {"raw-sum", FirmwareKind::kRawChecksum}};
    // An unknown name leaves `*kind` unchanged.
    for (const auto& entry : kNames) {
        if (name == entry.name) {
            *kind = entry.kind;
            return true;
        }
    }
    return false;
}

bool ParseFirmwareFault(const std::string& name, FirmwareFault* fault) {
    // An unknown name leaves `*fault` unchanged.
    if (name == "none")
        *fault = FirmwareFault::kNone;
    else if (name == "bad-sum")
        *fault = FirmwareFault::kBadChecksum;
    else if (name == "truncated")
        *fault = FirmwareFault::kTruncated;
    else
        return false;
    return true;
}

} // namespace devsim
