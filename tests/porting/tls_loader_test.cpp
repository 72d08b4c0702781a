// Loading the optional TLS wrapper: absent, present, present without a client context, and a library that
// lacks the entry points. The stand-in libraries are built beside this test.
#include <gtest/gtest.h>

#include <cstdlib>

#include "devctl/porting/async_service.h"
#include "devctl/porting/tls_loader.h"

namespace {

struct LoadCase {
    const char* name;
    int32_t result;
};

class TlsLoad : public ::testing::TestWithParam<LoadCase> {};

TEST_P(TlsLoad, LoadsOnlyACompleteLibraryThatGivesAContext) {
    TlsLibrary library{};
    EXPECT_EQ(GetParam().result, TlsLibrary_Load(&library, GetParam().name));
    EXPECT_EQ(GetParam().result == 0, library.handle != nullptr);
    EXPECT_EQ(GetParam().result == 0, library.clientContext != nullptr);
    TlsLibrary_Unload(&library);
    EXPECT_EQ(nullptr, library.handle);
}

INSTANTIATE_TEST_SUITE_P(Table, TlsLoad,
                         ::testing::Values(LoadCase{"libsetrova-no-such-wrapper.so", OS_E_TLS_LOAD},
                                           LoadCase{"libm.so.6", OS_E_TLS_LOAD}, // no OPSSLWP_ entry points
                                           LoadCase{TLS_STUB_PATH, 0},
                                           LoadCase{TLS_STUB_WITHOUT_CONTEXT_PATH, OS_E_TLS_CONTEXT}));

TEST(TlsLoadTwice, TheSecondLoadDoesNothing) {
    TlsLibrary library{};
    ASSERT_EQ(0, TlsLibrary_Load(&library, TLS_STUB_PATH));
    const TlsLibrary first = library;
    EXPECT_EQ(0, TlsLibrary_Load(&library, TLS_STUB_WITHOUT_CONTEXT_PATH));
    EXPECT_EQ(first.handle, library.handle);
    EXPECT_EQ(first.clientContext, library.clientContext);
    TlsLibrary_Unload(&library);
}

TEST(TlsConfiguredName, TheEnvironmentOverridesTheDefaultName) {
    unsetenv(TLS_WRAPPER_NAME_VARIABLE);
    EXPECT_STREQ(TLS_WRAPPER_DEFAULT_NAME, TlsLibrary_ConfiguredName());
    setenv(TLS_WRAPPER_NAME_VARIABLE, "", 1);
    EXPECT_STREQ(TLS_WRAPPER_DEFAULT_NAME, TlsLibrary_ConfiguredName());
    setenv(TLS_WRAPPER_NAME_VARIABLE, TLS_STUB_PATH, 1);
    EXPECT_STREQ(TLS_STUB_PATH, TlsLibrary_ConfiguredName());
    unsetenv(TLS_WRAPPER_NAME_VARIABLE);
}

TEST(TlsAtServiceStart, AMissingOrContextlessLibraryIsNoError) {
    for (const char* name : {"libsetrova-no-such-wrapper.so", TLS_STUB_WITHOUT_CONTEXT_PATH, TLS_STUB_PATH}) {
        setenv(TLS_WRAPPER_NAME_VARIABLE, name, 1);
        AsyncService* service = nullptr;
        EXPECT_EQ(0, AsyncService_Initial(&service, 1)) << name;
        EXPECT_EQ(0, AsyncService_Release(&service));
    }
    unsetenv(TLS_WRAPPER_NAME_VARIABLE);
}

} // namespace
