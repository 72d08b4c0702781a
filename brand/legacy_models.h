/* The built-in legacy model table: what the product knows of each legacy model line before a device is
 * asked (cameras, ports, codecs and CGI paths). A model line is named by the first three characters of a
 * model name followed by "000"; the table's entries are this product's own. */
#ifndef SETROVA_LEGACY_MODELS_H
#define SETROVA_LEGACY_MODELS_H

#include <cstdint>

namespace brand {

/* The CGI paths of a legacy model line, each at most 40 characters; an empty path means the line has no
 * such CGI. */
struct LegacyPaths {
    const char* video;
    const char* receive;  /* audio from the device */
    const char* transmit; /* audio to the device */
    const char* quad;     /* the four cameras in one picture */
    const char* ptz;
    const char* recall; /* preset recall */
    const char* preset;
    const char* input;  /* digital inputs */
    const char* output; /* digital outputs */
    const char* serial;
};

/* One legacy model line. Codecs are masks: bit n for codec number n as the devices number them. */
struct LegacyModel {
    const char* prefix; /* three characters and "000" */
    int32_t cameras;
    int32_t serialPorts;
    int32_t inputs;
    int32_t outputs;
    int32_t videoCodecs;
    int32_t audioCodecs;
    const LegacyPaths* paths;
    int32_t motionWindows;
    const char* defaultVideoSize;
    int32_t defaultQuality;
    int32_t defaultProtocol;
    int32_t defaultMediaType;
    int32_t flags;
};

/* The line of `modelName` (its first three characters, compared without regard to case, followed by
 * "000"), or nullptr when the name is shorter than three characters or its line is not in the table. The
 * record is static. */
const LegacyModel* FindLegacyModel(const char* modelName);

} // namespace brand

#endif
