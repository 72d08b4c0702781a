#include "lab/devsim/firmware_writer.h"

#include <algorithm>
#include <iterator>

namespace devsim {

namespace {

// The length of every generated tag-0 record: small, but not 0, so that L and the skip rule both show.
constexpr uint32_t kSkippedBlockLength = 8;
constexpr char kRawMarker[] = "_FV_HEAD_:";
// The checksum form's length has a zero first byte; the file is 5 bytes longer than it.
constexpr uint64_t kRawChecksumMaxSize = (uint64_t{1} << 24) - 1 + 5;

uint32_t PackageMagic(const FirmwareSpec& spec) {
    switch (spec.kind) {
    case FirmwareKind::kPackage0:
        return kPackageType0Magic;
    case FirmwareKind::kPackage1:
        return kPackageType1Magic;
    case FirmwareKind::kPackage2:
        return kPackageType2Magic;
    default:
        return spec.type3Magic;
    }
}

// The image of a type 1, 2 or 3 package: a type-0 package of its own holding the bulk.
FirmwareBytes Image(const FirmwareSpec& spec, uint64_t bulk) {
    FirmwareBytes image;
    AppendMagic(&image, kPackageType0Magic);
    AppendSkippedBlock(&image, kPackageType0Magic, kSkippedBlockLength);
    if (!spec.imageVersion.empty())
        AppendHeaderText(&image, kVersionTag, spec.imageVersion);
    AppendNoiseRecord(&image, kImageBodyTag, bulk);
    return image;
}

FirmwareBytes Package(const FirmwareSpec& spec, uint64_t bulk) {
    const uint32_t magic = PackageMagic(spec);
    FirmwareBytes out;
    AppendMagic(&out, magic);
    AppendSkippedBlock(&out, magic, kSkippedBlockLength);
    AppendHeaderText(&out, kVersionTag, spec.version);
    if (!spec.model.empty())
        AppendHeaderText(&out, 2, spec.model);
    for (const HeaderText& text : spec.texts)
        AppendHeaderText(&out, text.tag, text.text);
    if (!spec.language.empty())
        AppendLanguage(&out, spec.language);
    switch (spec.kind) {
    case FirmwareKind::kPackage0:
        // A type-0 package is an image itself.
        AppendNoiseRecord(&out, kImageBodyTag, bulk);
        return out;
    case FirmwareKind::kPackage1:
        AppendCheckRecord(&out, kSubPackageTag, kPackageType1Magic);
        break;
    case FirmwareKind::kPackage3:
        AppendCheckRecord(&out, kSignatureTag, kSignatureValue);
        break;
    default:
        break;
    }
    AppendImage(&out, Image(spec, bulk));
    for (const PackageEntry& entry : spec.entries) {
        if (entry.isFolder)
            AppendFolder(&out, entry.name);
        else
            AppendFile(&out, entry.name, entry.content);
    }
    return out;
}

FirmwareBytes RawWithMarker(const FirmwareSpec& spec, uint64_t bulk) {
    FirmwareBytes out;
    out.AppendNoise(spec.markerOffset);
    out.Append(kRawMarker + spec.version + std::string(1, '\0'));
    out.AppendNoise(bulk);
    return out;
}

FirmwareBytes RawWithChecksum(const FirmwareSpec& spec, uint64_t bulk) {
    const std::string versionText = std::string(1, '\0') + spec.version + std::string(1, '\0');
    FirmwareBytes out;
    out.AppendU32BigEndian(static_cast<uint32_t>(versionText.size() + bulk));
    out.Append(versionText);
    out.AppendNoise(bulk);
    out.AppendZeroSumByte(spec.fault == FirmwareFault::kBadChecksum ? 1 : 0);
    return out;
}

FirmwareBytes Layout(const FirmwareSpec& spec, uint64_t bulk) {
    switch (spec.kind) {
    case FirmwareKind::kRawMarker:
        return RawWithMarker(spec, bulk);
    case FirmwareKind::kRawChecksum:
        return RawWithChecksum(spec, bulk);
    default:
        return Package(spec, bulk);
    }
}

bool CheckSpec(const FirmwareSpec& spec, std::string* error) {
    const bool raw = spec.kind == FirmwareKind::kRawMarker || spec.kind == FirmwareKind::kRawChecksum;
    if (spec.kind == FirmwareKind::kPackage3 &&
        std::find(std::begin(kPackageType3Magics), std::end(kPackageType3Magics), spec.type3Magic) ==
            std::end(kPackageType3Magics))
        *error = "not a type-3 magic";
    else if (!spec.entries.empty() && spec.kind != FirmwareKind::kPackage2)
        *error = "folders and files belong to type-2 packages only";
    else if (spec.fault == FirmwareFault::kBadChecksum && spec.kind != FirmwareKind::kRawChecksum)
        *error = "only the raw checksum form has a checksum";
    else if (spec.fault == FirmwareFault::kTruncated && spec.kind == FirmwareKind::kRawMarker)
        *error = "a raw image with a marker has no length to cut short";
    else if (raw && !(spec.model.empty() && spec.texts.empty() && spec.imageVersion.empty()))
        *error = "raw images carry a version text only";
    else if (spec.size >
             (spec.kind == FirmwareKind::kRawChecksum ? kRawChecksumMaxSize : uint64_t{UINT32_MAX}))
        *error = "the size does not fit the format's lengths";
    else
        return true;
    return false;
}

} // namespace

bool BuildFirmware(const FirmwareSpec& spec, FirmwareBytes* out, std::string* error) {
    if (!CheckSpec(spec, error))
        return false;
    const uint64_t smallest = Layout(spec, 0).Size();
    *out = Layout(spec, spec.size > smallest ? spec.size - smallest : 0);
    if (spec.fault == FirmwareFault::kTruncated)
        out->CutTo(out->Size() - 1);
    return true;
}

bool WriteFirmware(const FirmwareSpec& spec, const std::string& path, std::string* error) {
    FirmwareBytes bytes;
    return BuildFirmware(spec, &bytes, error) && bytes.WriteFile(path, error);
}

bool ParseFirmwareKind(const std::string& name, FirmwareKind* kind) {
    static const struct {
        const char* name;
        FirmwareKind kind;
    } kNames[] = {{"pkg0", FirmwareKind::kPackage0},        {"pkg1", FirmwareKind::kPackage1},
                  {"pkg2", FirmwareKind::kPackage2},        {"pkg3", FirmwareKind::kPackage3},
                  {"raw-marker", FirmwareKind::kRawMarker}, {"raw-sum", FirmwareKind::kRawChecksum}};
    for (const auto& entry : kNames) {
        if (name == entry.name) {
            *kind = entry.kind;
            return true;
        }
    }
    return false;
}

bool ParseFirmwareFault(const std::string& name, FirmwareFault* fault) {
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
