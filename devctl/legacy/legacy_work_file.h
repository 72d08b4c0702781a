// The local work copy of one legacy device's "config.ini": a private file (mode 0600, made by mkstemp in
// the program's private runtime directory), since the text holds the device's passwords. It is removed
// when the object goes.
#ifndef SETROVA_LEGACY_WORK_FILE_H
#define SETROVA_LEGACY_WORK_FILE_H

#include <stdint.h>

#include <string>

class LegacyWorkFile {
  public:
    LegacyWorkFile() = default;
    ~LegacyWorkFile();
    LegacyWorkFile(const LegacyWorkFile&) = delete;
    LegacyWorkFile& operator=(const LegacyWorkFile&) = delete;

    // Replaces the file's content by `text`, making the file first when there is none.
    // LEGACY_E_NOT_OPENED when it cannot be made or written.
    int32_t Write(const std::string& text);
    // True while the file exists.
    bool Exists() const;
    void Remove();
    // "" while there is no file.
    const std::string& path() const { return path_; }

  private:
    int32_t Create();

    std::string path_;
};

#endif
