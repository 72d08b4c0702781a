#include "settings/text_length.h"

#include <iconv.h>
#include <langinfo.h>

#include <cerrno>

namespace {

bool ContinuesCharacter(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// Converts with one iconv descriptor and closes it whatever happens.
class LocalConverter {
  public:
    LocalConverter() : descriptor_(iconv_open(nl_langinfo(CODESET), "UTF-8")) {}
    ~LocalConverter() {
        if (Opened())
            iconv_close(descriptor_);
    }
    LocalConverter(const LocalConverter&) = delete;
    LocalConverter& operator=(const LocalConverter&) = delete;

    bool Opened() const { return descriptor_ != reinterpret_cast<iconv_t>(-1); }

    std::size_t ByteCount(const std::string& text) {
        char* in = const_cast<char*>(text.data());
        std::size_t inLeft = text.size();
        std::size_t count = 0;
        char buffer[256];
        while (inLeft > 0) {
            char* out = buffer;
            std::size_t outLeft = sizeof buffer;
            const std::size_t result = iconv(descriptor_, &in, &inLeft, &out, &outLeft);
            count += sizeof buffer - outLeft;
            if (result != static_cast<std::size_t>(-1) || errno == E2BIG)
                continue;
            // EILSEQ or EINVAL: a character the code page cannot hold, or no UTF-8 at all. It takes one
            // replacement byte; the conversion goes on after it.
            ++count;
            do {
                ++in;
                --inLeft;
            } while (inLeft > 0 && ContinuesCharacter(static_cast<unsigned char>(*in)));
        }
        // A stateful code page may end with a shift back to its initial state.
        char* out = buffer;
        std::size_t outLeft = sizeof buffer;
        iconv(descriptor_, nullptr, nullptr, &out, &outLeft);
        return count + (sizeof buffer - outLeft);
    }

  private:
    iconv_t descriptor_;
};

} // namespace

std::size_t Utf8_CharacterCount(const std::string& text) {
    std::size_t count = 0;
    for (char c : text)
        if (!ContinuesCharacter(static_cast<unsigned char>(c)))
            ++count;
    return count;
}

std::size_t LocalCodePage_ByteCount(const std::string& text) {
    LocalConverter converter;
    return converter.Opened() ? converter.ByteCount(text) : text.size();
}
