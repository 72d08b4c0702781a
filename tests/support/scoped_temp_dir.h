// A folder of the test's own: made fresh and private (mkdtemp) when the object is built, removed with
// everything in it when the object goes.
#ifndef SETROVA_TESTS_SUPPORT_SCOPED_TEMP_DIR_H
#define SETROVA_TESTS_SUPPORT_SCOPED_TEMP_DIR_H

#include <string>

class ScopedTempDir {
  public:
    // Makes `parent`/`prefix`-XXXXXX. Throws std::system_error when it cannot, which GoogleTest reports as a
    // failure of the test that asked.
    explicit ScopedTempDir(const std::string& prefix, const std::string& parent = "/tmp");
    ~ScopedTempDir();
    ScopedTempDir(const ScopedTempDir&) = delete;
    ScopedTempDir& operator=(const ScopedTempDir&) = delete;

    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

#endif
