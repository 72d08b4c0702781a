// The capability cache file: its text, records read back, replacement, recreation, and several processes
// sharing it through the named mutex.
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "devctl/porting/os_mutex.h"
#include "devctl/sysinfo/capability_cache.h"
#include "tests/support/scoped_env.h"
#include "tests/support/scoped_temp_dir.h"

namespace {

// Everything but the name, camera count and port count stays zero from value-initialization.
// strncpy copies at most size - 1 bytes into the zeroed field, so its last byte always remains a
// terminator.
CapabilityRecord Record(const char* model, int32_t cameras) {
    CapabilityRecord record{};
    // Longer models are cut to the field, as a device's model name would be.
    std::strncpy(record.serverName, model, sizeof record.serverName - 1);
    record.camNum = cameras;
    record.comNum = 2;
    return record;
}

// Runs `body` in a child process; true when it exited with 0.
template <typename Body> pid_t Spawn(Body body) {
    // The child leaves through _exit, so it runs none of the parent's copied atexit handlers or
    // static destructors; its exit status carries body's answer. A failed fork returns -1 to the
    // caller.
    pid_t pid = fork();
    if (pid == 0)
        _exit(body() ? 0 : 1);
    return pid;
}

// False for a failed fork (pid -1), a failed wait, death by a signal or any nonzero exit; waitpid
// blocks until the child ends.
bool ExitedCleanly(pid_t pid) {
    int status = 0;
    return pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Each test gets a fresh folder for Data.xml. The helpers read and write the file raw in binary,
// so CR LF line ends are compared exactly.
class CapabilityCache : public ::testing::Test {
  protected:
    std::string FileText() const {
        std::ifstream file(folder_ + "/Data.xml", std::ios::binary);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }
    void WriteFile(const std::string& text) const {
        std::ofstream(folder_ + "/Data.xml", std::ios::binary) << text;
    }

    ScopedTempDir dir_{"setrova-cache"};
    // Initialized from dir_ because dir_ is declared first and so is built first; swapping the two
    // declarations would read an unbuilt member.
    const std::string folder_ = dir_.path();
    // The named mutex's lock file goes here too, away from any running program.
    ScopedEnv runtimeDir_{"XDG_RUNTIME_DIR", folder_};
};

TEST_F(CapabilityCache, ARecordIsWrittenInFieldOrderAndReadBackWhole) {
    CapabilityRecord written = Record("KX3100-B", 4); // the element is named by the first six characters
    written.diNum = 1;
    written.doNum = -1;
    written.videoCodec = 3;
    written.audioCodec = 7;
    // A path as long as the field allows; it must appear whole both in the file text and in the
    // record read back.
    const std::string longest(CAPABILITY_PATH_MAX, 'u');
    const char* paths[] = {"/cgi-bin/video.jpg",
                           "/rx",
                           "/tx?a=1&b=<2>",
                           "/quad",
                           "/ptz",
                           "/recall",
                           "/preset",
                           "/getdi",
                           "/setdo",
                           longest.c_str()};
    // The ten path fields in the order the file lists them, so one loop fills them and another
    // compares them with what is read back.
    CapabilityPath* fields[] = {&written.videoUrl, &written.rxUrl,     &written.txUrl,     &written.quadUrl,
                                &written.ptzUrl,   &written.recallUrl, &written.presetUrl, &written.getDiUrl,
                                &written.setDoUrl, &written.uartUrl};
    for (size_t i = 0; i < 10; ++i)
        std::snprintf(*fields[i], sizeof *fields[i], "%s", paths[i]);
    written.mdWinNum = 3;
    std::snprintf(written.defaultVSize, sizeof written.defaultVSize, "640x480");
    written.defaultQuality = 5;
    written.defaultProtocol = 2;
    written.defaultMediaType = 1;
    // The largest int32_t value: the flag must be written and read back as the full signed decimal
    // 2147483647.
    written.flag = 0x7fffffff;
    ASSERT_EQ(0, CapabilityCache_Write(folder_.c_str(), &written));

    std::string text = FileText();
    // The file must start with the root element and its schemaversion attribute, followed by the
    // model's element, with each field as a child on its own CR LF line. The &, < and > in the tx
    // path come out escaped.
    EXPECT_EQ(
        0u, text.find("<sysinfodat schemaversion=\"1.0\">\r\n<KX3100>\r\n<ServerName>KX3100</ServerName>\r\n"
                      "<CamNum>4</CamNum>\r\n<ComNum>2</ComNum>\r\n<DiNum>1</DiNum>\r\n<DoNum>-1</DoNum>\r\n"
                      "<VideoCodec>3</VideoCodec>\r\n<AudioCodec>7</AudioCodec>\r\n"
                      "<VideoUrl>/cgi-bin/video.jpg</VideoUrl>\r\n<RxUrl>/rx</RxUrl>\r\n"
                      "<TxUrl>/tx?a=1&amp;b=&lt;2&gt;</TxUrl>\r\n"))
        << text;
    EXPECT_NE(std::string::npos, text.find("<UartUrl>" + longest +
                                           "</UartUrl>\r\n<MDWinNum>3</MDWinNum>"
                                           "\r\n<DefaultVSize>640x480</DefaultVSize>\r\n<DefaultQuality>5"
                                           "</DefaultQuality>\r\n<DefaultProtocol>2</DefaultProtocol>\r\n"
                                           "<DefaultMediaType>1</DefaultMediaType>\r\n<Flag>2147483647</Flag>"
                                           "\r\n</KX3100>\r\n</sysinfodat>\r\n"))
        << text;

    CapabilityRecord read{};
    // Reading with KX3100-C finds the element written for KX3100-B, because only the first six
    // characters name it.
    ASSERT_EQ(0, CapabilityCache_Read(folder_.c_str(), "KX3100-C", &read));
    EXPECT_STREQ("KX3100", read.serverName);
    EXPECT_EQ(4, read.camNum);
    EXPECT_EQ(2, read.comNum);
    EXPECT_EQ(1, read.diNum);
    EXPECT_EQ(-1, read.doNum);
    EXPECT_EQ(3, read.videoCodec);
    EXPECT_EQ(7, read.audioCodec);
    CapabilityPath* readFields[] = {&read.videoUrl, &read.rxUrl,     &read.txUrl,     &read.quadUrl,
                                    &read.ptzUrl,   &read.recallUrl, &read.presetUrl, &read.getDiUrl,
                                    &read.setDoUrl, &read.uartUrl};
    for (size_t i = 0; i < 10; ++i)
        EXPECT_STREQ(*fields[i], *readFields[i]) << i;
    EXPECT_EQ(3, read.mdWinNum);
    EXPECT_STREQ("640x480", read.defaultVSize);
    EXPECT_EQ(5, read.defaultQuality);
    EXPECT_EQ(2, read.defaultProtocol);
    EXPECT_EQ(1, read.defaultMediaType);
    EXPECT_EQ(0x7fffffff, read.flag);
}

// A file written by hand may order fields freely and use other whitespace.
TEST_F(CapabilityCache, AHandWrittenEntryGivesCamerasFromCamNumAndPortsFromComNum) {
    WriteFile("<?xml version=\"1.0\"?>\n<sysinfodat schemaversion=\"1.0\">\n"
              "  <AB1000><ComNum>3</ComNum><CamNum>4</CamNum><DiNum>x</DiNum></AB1000>\n</sysinfodat>\n");
    // Starting from a record full of other values shows that the read replaces them all: a field
    // absent from the file comes back empty, and text that is not a number comes back 0.
    CapabilityRecord read = Record("XX", 99);
    ASSERT_EQ(0, CapabilityCache_Read(folder_.c_str(), "AB1000", &read));
    EXPECT_EQ(4, read.camNum);
    EXPECT_EQ(3, read.comNum);
    EXPECT_EQ(0, read.diNum) << "not a number";
    EXPECT_STREQ("", read.serverName) << "absent fields read as empty";
    // A model with no element in the file gives -1.
    EXPECT_EQ(-1, CapabilityCache_Read(folder_.c_str(), "AB2000", &read)) << "not cached";
}

// Writes AA0001, then BB0002, then AA0001 again with a new camera count.
TEST_F(CapabilityCache, WritingAModelAgainReplacesItsElementInPlace) {
    for (const CapabilityRecord& record : {Record("AA0001", 1), Record("BB0002", 2), Record("AA0001", 3)})
        ASSERT_EQ(0, CapabilityCache_Write(folder_.c_str(), &record));
    std::string text = FileText();
    // find and rfind agree only when the tag occurs exactly once.
    EXPECT_EQ(text.find("<AA0001>"), text.rfind("<AA0001>")) << "one element per model";
    EXPECT_LT(text.find("<AA0001>"), text.find("<BB0002>")) << "kept its place";
    CapabilityRecord read{};
    ASSERT_EQ(0, CapabilityCache_Read(folder_.c_str(), "AA0001", &read));
    EXPECT_EQ(3, read.camNum);
    ASSERT_EQ(0, CapabilityCache_Read(folder_.c_str(), "BB0002", &read));
    EXPECT_EQ(2, read.camNum);
}

// With no file, a read gives -1. The three broken files are plain text, an unfinished document and
// a wrong root element. Each one reads as having no entry.
TEST_F(CapabilityCache, AMissingOrUnreadableFileIsStartedAfresh) {
    CapabilityRecord read{};
    EXPECT_EQ(-1, CapabilityCache_Read(folder_.c_str(), "AA0001", &read)) << "no file yet";
    for (const char* broken : {"not xml at all", "<sysinfodat><AA0001>", "<other><AA0001/></other>"}) {
        WriteFile(broken);
        EXPECT_EQ(-1, CapabilityCache_Read(folder_.c_str(), "AA0001", &read)) << broken;
        CapabilityRecord record = Record("CC0003", 5);
        // The write does not keep the broken text but starts a new document holding only the new
        // model.
        ASSERT_EQ(0, CapabilityCache_Write(folder_.c_str(), &record)) << broken;
        // Position 0 shows that the new root starts the file, with nothing of the broken text
        // before it.
        EXPECT_EQ(0u, FileText().find("<sysinfodat schemaversion=\"1.0\">\r\n<CC0003>")) << broken;
        ASSERT_EQ(0, CapabilityCache_Read(folder_.c_str(), "CC0003", &read)) << broken;
        EXPECT_EQ(5, read.camNum);
    }
}

TEST_F(CapabilityCache, ModelNamesThatCannotNameAnElementAreRefused) {
    // Names that are empty, or that hold <, a blank, &, / or a quote, are refused on both write
    // and read, and no file is ever created.
    for (const char* model : {"", "<x", "A B", "A&B", "a/b", "x\"y"}) {
        CapabilityRecord record = Record(model, 1);
        EXPECT_EQ(-1, CapabilityCache_Write(folder_.c_str(), &record)) << model;
        EXPECT_EQ(-1, CapabilityCache_Read(folder_.c_str(), model, &record)) << model;
    }
    EXPECT_FALSE(std::filesystem::exists(folder_ + "/Data.xml"));
}

TEST_F(CapabilityCache, ARecordWrittenByOneProcessIsReadByAnother) {
    // A local copy of the path for the child to capture; after the fork, the cache file is all the
    // two processes share.
    std::string folder = folder_;
    ASSERT_TRUE(ExitedCleanly(Spawn([&] {
        CapabilityRecord record = Record("PR0CES", 6);
        return CapabilityCache_Write(folder.c_str(), &record) == 0;
    })));
    CapabilityRecord read{};
    ASSERT_EQ(0, CapabilityCache_Read(folder_.c_str(), "PR0CES", &read));
    EXPECT_EQ(6, read.camNum);
}

TEST_F(CapabilityCache, TwoProcessesUpdatingAtOnceLoseNoEntry) {
    // Each update reads the whole file and writes it back, so without the mutex one process's entries would
    // be overwritten by the other's stale copy.
    constexpr int kModelsEach = 60;
    std::string folder = folder_;
    // Each child writes sixty models named by its letter and five digits, for example 'A' and 7
    // give A00007, which fits model[8] with its NUL. Each record's camera count equals its index,
    // so every entry read back can be matched to its writer.
    auto writer = [&](char letter) {
        return [&folder, letter] {
            for (int i = 0; i < kModelsEach; ++i) {
                char model[8];
                std::snprintf(model, sizeof model, "%c%05d", letter, i);
                CapabilityRecord record = Record(model, i);
                if (CapabilityCache_Write(folder.c_str(), &record) != 0)
                    return false;
            }
            return true;
        };
    };
    pid_t first = Spawn(writer('A'));
    pid_t second = Spawn(writer('B'));
    EXPECT_TRUE(ExitedCleanly(first));
    EXPECT_TRUE(ExitedCleanly(second));
    // All 120 entries from both writers must be present, each with its own count.
    for (char letter : {'A', 'B'}) {
        for (int i = 0; i < kModelsEach; ++i) {
            char model[8];
            std::snprintf(model, sizeof model, "%c%05d", letter, i);
            CapabilityRecord read{};
            ASSERT_EQ(0, CapabilityCache_Read(folder_.c_str(), model, &read)) << model;
            EXPECT_EQ(i, read.camNum) << model;
        }
    }
}

// The test process holds the named mutex itself, so the child's write has to wait. After 300 ms
// there is still no file. Once the mutex is posted, the child finishes and the file appears.
TEST_F(CapabilityCache, AWriterWaitsForTheNamedMutex) {
    OSMutex* held = nullptr;
    ASSERT_EQ(0, OSMutex_Initial(&held, CAPABILITY_MUTEX_NUMBER));
    // The mutex is taken before the fork, so the child can never be the first to get it.
    ASSERT_EQ(0, OSMutex_Wait(held, 0));
    std::string folder = folder_;
    pid_t writer = Spawn([&] {
        CapabilityRecord record = Record("WA1T00", 1);
        return CapabilityCache_Write(folder.c_str(), &record) == 0;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_FALSE(std::filesystem::exists(folder_ + "/Data.xml")) << "written while another held the mutex";
    OSMutex_Post(held);
    EXPECT_TRUE(ExitedCleanly(writer));
    EXPECT_TRUE(std::filesystem::exists(folder_ + "/Data.xml"));
    // Frees the handle only after the child has finished with the mutex.
    OSMutex_Release(&held);
}

} // namespace
