// A parameter store filled with a given reply text, for the tests of the store and of changes.
#ifndef SETROVA_TESTS_DEVPARAM_STORE_FIXTURE_H
#define SETROVA_TESTS_DEVPARAM_STORE_FIXTURE_H

#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "devctl/param/param_store.h"

class ScopedStore {
  public:
    explicit ScopedStore(const std::string& text) {
        EXPECT_EQ(0, ParamStore_Initial(&store_));
        EXPECT_EQ(0, ParamStore_Reserve(&store_, text.size()));
        std::memcpy(store_.text, text.c_str(), text.size() + 1);
        store_.length = static_cast<uint32_t>(text.size());
    }
    ~ScopedStore() { ParamStore_Release(&store_); }
    ScopedStore(const ScopedStore&) = delete;
    ScopedStore& operator=(const ScopedStore&) = delete;

    DeviceHttpStore* get() { return &store_; }
    std::string text() const { return std::string(store_.text, store_.length); }

  private:
    DeviceHttpStore store_{};
};

#endif
