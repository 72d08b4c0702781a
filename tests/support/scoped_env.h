// One environment variable changed for the object's life: set (or unset) when the object is built, and its
// earlier value (or its absence) put back when the object goes.
#ifndef SETROVA_TESTS_SUPPORT_SCOPED_ENV_H
#define SETROVA_TESTS_SUPPORT_SCOPED_ENV_H

#include <optional>
#include <string>

class ScopedEnv {
  public:
    // std::nullopt unsets the variable.
    ScopedEnv(std::string name, const std::optional<std::string>& value);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

  private:
    std::string name_;
    std::optional<std::string> old_;
};

#endif
