// Loading the optional TLS wrapper: only from an absolute path to a root-owned file in a root-owned folder
// that neither group nor others may write; a refused path is traced with its reason. The stand-in libraries
// are built beside this test and copied into folders this test makes with the owner and modes of each case
// (root, to own and give away files).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "devctl/porting/async_service.h"
#include "devctl/porting/os_trace.h"
#include "devctl/porting/tls_loader.h"
#include "tests/support/scoped_env.h"
#include "tests/support/scoped_temp_dir.h"

namespace {

// Any owner other than root makes a folder or file fail the ownership check.
constexpr uid_t kOtherUid = 65534; // nobody

// Trace lines written while the object lives, readable with text().
class CapturedTrace {
  public:
    // buffer_ and size_ are declared before stream_, so their initializers run first, and
    // open_memstream then overwrites them. In the reverse order the nullptr and 0 initializers
    // would wipe out the stream's pointers.
    CapturedTrace() : stream_(open_memstream(&buffer_, &size_)) { OSTrace_SetStream(stream_); }
    ~CapturedTrace() {
        // Detaching the trace first keeps it from writing to the closed stream.
        OSTrace_SetStream(nullptr);
        std::fclose(stream_);
        std::free(buffer_);
    }
    std::string text() {
        // For a memstream, the flush is what updates buffer_ and size_.
        std::fflush(stream_);
        return std::string(buffer_, size_);
    }

  private:
    char* buffer_ = nullptr;
    size_t size_ = 0;
    FILE* stream_;
};

// A folder with the given owner and mode holding a copy of `library` with the given mode, owned by root.
class PlacedLibrary {
  public:
    // The copy is owned by the copying user, root here. Only the folder's owner is changed, and
    // its group is set to 0. Failures are recorded but construction goes on.
    PlacedLibrary(const char* library, mode_t folderMode, uid_t folderOwner = 0, mode_t fileMode = 0755)
        : folder_("setrova-tls"), path_(folder_.path() + "/wrapper.so") {
        std::filesystem::copy_file(library, path_);
        if (chmod(path_.c_str(), fileMode) != 0 || chmod(folder_.path().c_str(), folderMode) != 0 ||
            chown(folder_.path().c_str(), folderOwner, 0) != 0)
            ADD_FAILURE() << "cannot set the owner and modes of " << path_;
    }
    const std::string& path() const { return path_; }
    const std::string& folder() const { return folder_.path(); }

  private:
    // Declared before path_, whose initializer reads folder_.path().
    ScopedTempDir folder_;
    std::string path_;
};

class TlsLoader : public ::testing::Test {
  protected:
    void SetUp() override {
        // A fatal failure in SetUp skips the test body.
        if (geteuid() != 0)
            GTEST_FAIL() << "needs root: the loader takes a library only from a folder that root owns";
    }
};

struct RefusedCase {
    const char* what;
    mode_t folderMode;
    uid_t folderOwner;
    mode_t fileMode;
    const char* tracedReason;
};

class TlsRefusedPath : public TlsLoader, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(TlsRefusedPath, IsNotLoadedAndTheTraceSaysWhy) {
    const RefusedCase& refused = GetParam();
    // The trace starts after the placement, so it captures only what the load writes.
    PlacedLibrary placed(TLS_STUB_PATH, refused.folderMode, refused.folderOwner, refused.fileMode);
    CapturedTrace trace;
    TlsLibrary library{};
    EXPECT_EQ(OS_E_TLS_LOAD, TlsLibrary_Load(&library, placed.path().c_str()));
    EXPECT_EQ(nullptr, library.handle);
    EXPECT_NE(std::string::npos, trace.text().find(refused.tracedReason)) << trace.text();
}

// 01777 is refused despite the sticky bit, because others may still write there. The last argument
// names each instance by its what field.
INSTANTIATE_TEST_SUITE_P(
    Table, TlsRefusedPath,
    ::testing::Values(
        RefusedCase{"world_writable_folder", 01777, 0, 0755, "its folder is writable by group or others"},
        RefusedCase{"group_writable_folder", 0775, 0, 0755, "its folder is writable by group or others"},
        RefusedCase{"folder_of_another_user", 0755, kOtherUid, 0755, "its folder is not owned by root"},
        RefusedCase{"group_writable_file", 0755, 0, 0775, "the file is writable by group or others"},
        RefusedCase{"world_writable_file", 0755, 0, 0757, "the file is writable by group or others"}),
    [](const ::testing::TestParamInfo<RefusedCase>& info) { return std::string(info.param.what); });

TEST_F(TlsLoader, ARelativePathIsRefusedEvenWhereItWouldResolve) {
    PlacedLibrary placed(TLS_STUB_PATH, 0755);
    const std::string before = std::filesystem::current_path();
    // The folder and file themselves pass the checks, so only the relative form can cause the
    // refusal.
    std::filesystem::current_path(placed.folder());
    CapturedTrace trace;
    TlsLibrary library{};
    for (const char* relative : {"wrapper.so", "./wrapper.so"})
        EXPECT_EQ(OS_E_TLS_LOAD, TlsLibrary_Load(&library, relative)) << relative;
    // Restored before any assertion can return, so later tests run from the original folder.
    std::filesystem::current_path(before);
    EXPECT_EQ(nullptr, library.handle);
    EXPECT_NE(std::string::npos, trace.text().find("the path is not absolute")) << trace.text();
}

TEST_F(TlsLoader, AFileOfAnotherUserOrALinkIsRefused) {
    PlacedLibrary placed(TLS_STUB_PATH, 0755);
    const std::string link = placed.folder() + "/link.so";
    // A symlink in an accepted folder, pointing at an accepted file, is still refused.
    ASSERT_EQ(0, symlink(placed.path().c_str(), link.c_str()));
    TlsLibrary library{};
    EXPECT_EQ(OS_E_TLS_LOAD, TlsLibrary_Load(&library, link.c_str()));
    // Giving the file itself to another owner is refused too.
    ASSERT_EQ(0, chown(placed.path().c_str(), kOtherUid, 0));
    EXPECT_EQ(OS_E_TLS_LOAD, TlsLibrary_Load(&library, placed.path().c_str()));
    EXPECT_EQ(nullptr, library.handle);
}

struct TrustedCase {
    const char* what;
    const char* library;
    int32_t result;
};

class TlsTrustedPath : public TlsLoader, public ::testing::WithParamInterface<TrustedCase> {};

TEST_P(TlsTrustedPath, LoadsOnlyACompleteLibraryThatGivesAContext) {
    PlacedLibrary placed(GetParam().library, 0755);
    TlsLibrary library{};
    EXPECT_EQ(GetParam().result, TlsLibrary_Load(&library, placed.path().c_str()));
    // A library without a context fails with OS_E_TLS_CONTEXT and is left with a null handle. A
    // missing entry point fails the load.
    EXPECT_EQ(GetParam().result == 0, library.handle != nullptr);
    EXPECT_EQ(GetParam().result == 0, library.clientContext != nullptr);
    TlsLibrary_Unload(&library);
    EXPECT_EQ(nullptr, library.handle);
}

INSTANTIATE_TEST_SUITE_P(
    Table, TlsTrustedPath,
    ::testing::Values(TrustedCase{"complete", TLS_STUB_PATH, 0},
                      TrustedCase{"without_context", TLS_STUB_WITHOUT_CONTEXT_PATH, OS_E_TLS_CONTEXT},
                      TrustedCase{"missing_an_entry_point", TLS_STUB_WITHOUT_IMPORT_PATH, OS_E_TLS_LOAD}),
    [](const ::testing::TestParamInfo<TrustedCase>& info) { return std::string(info.param.what); });

TEST_F(TlsLoader, AMissingFileInATrustedFolderIsNotLoaded) {
    PlacedLibrary placed(TLS_STUB_PATH, 0755);
    TlsLibrary library{};
    EXPECT_EQ(OS_E_TLS_LOAD, TlsLibrary_Load(&library, (placed.folder() + "/absent.so").c_str()));
    EXPECT_EQ(nullptr, library.handle);
}

TEST_F(TlsLoader, TheSecondLoadDoesNothing) {
    PlacedLibrary complete(TLS_STUB_PATH, 0755);
    PlacedLibrary withoutContext(TLS_STUB_WITHOUT_CONTEXT_PATH, 0755);
    TlsLibrary library{};
    ASSERT_EQ(0, TlsLibrary_Load(&library, complete.path().c_str()));
    // Copied so the second load's effect on the fields can be compared.
    const TlsLibrary first = library;
    // Once loaded, another path, even one that would fail, returns 0 and leaves the first handle
    // and context in place.
    EXPECT_EQ(0, TlsLibrary_Load(&library, withoutContext.path().c_str()));
    EXPECT_EQ(first.handle, library.handle);
    EXPECT_EQ(first.clientContext, library.clientContext);
    TlsLibrary_Unload(&library);
}

TEST(TlsConfiguredName, OnlyASetAndNonEmptyVariableConfiguresALibrary) {
    {
        // nullopt unsets the variable, and each inner scope restores it on exit.
        ScopedEnv unset(TLS_WRAPPER_NAME_VARIABLE, std::nullopt);
        EXPECT_EQ(nullptr, TlsLibrary_ConfiguredName());
    }
    {
        ScopedEnv empty(TLS_WRAPPER_NAME_VARIABLE, std::string());
        EXPECT_EQ(nullptr, TlsLibrary_ConfiguredName());
    }
    ScopedEnv set(TLS_WRAPPER_NAME_VARIABLE, std::string("/usr/lib/wrapper.so"));
    // The value is returned as given; this call does not check the path.
    EXPECT_STREQ("/usr/lib/wrapper.so", TlsLibrary_ConfiguredName());
}

TEST_F(TlsLoader, TheServiceStartsWithARefusedMissingOrContextlessLibrary) {
    PlacedLibrary refused(TLS_STUB_PATH, 01777);
    PlacedLibrary withoutContext(TLS_STUB_WITHOUT_CONTEXT_PATH, 0755);
    PlacedLibrary complete(TLS_STUB_PATH, 0755);
    for (const std::string& path :
         {std::string("/nonexistent/wrapper.so"), refused.path(), withoutContext.path(), complete.path()}) {
        ScopedEnv configured(TLS_WRAPPER_NAME_VARIABLE, path);
        AsyncService* service = nullptr;
        // Service start returns 0 whether the wrapper is missing, refused, without a context or
        // complete.
        EXPECT_EQ(0, AsyncService_Initial(&service, 1)) << path;
        EXPECT_EQ(0, AsyncService_Release(&service));
    }
}

} // namespace
