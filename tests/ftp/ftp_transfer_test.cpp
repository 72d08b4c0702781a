// Passive transfers against the scripted server: where the data connection goes, hostile PASV replies,
// STOR's pieces and replies, RETR into a local file, and the listing buffer's bound.
#include <stdio.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ftp_test_session.h"
#include "tests/support/scoped_temp_dir.h"

namespace ftp_test {
namespace {

using test_support::FtpAnswer;
using test_support::Passive;
using test_support::ReceiveData;
using test_support::Reply;
using test_support::ScriptedFtpServer;
using test_support::SendData;

// A fixed byte pattern: i * 7 repeats every 256 bytes, and adding i / 251 shifts it every 251
// bytes, so a misplaced piece shows up. For example, byte 1 is 7 and byte 251 is (1757 + 1) & 0xff
// = 222.
std::string Bytes(size_t count) {
    std::string bytes(count, '\0');
    for (size_t i = 0; i < count; ++i)
        bytes[i] = static_cast<char>((i * 7 + i / 251) & 0xff);
    return bytes;
}

void WriteFile(const std::string& path, const std::string& bytes) {
    // Binary mode writes the bytes as they are; the unnamed stream closes, and so flushes, at the
    // end of the statement.
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Records each progress call's status and byte count in order. Callback casts progressContext back
// to the Progress it was given.
struct Progress {
    std::vector<std::pair<int32_t, uint32_t>> calls;
    static void Callback(void* self, int32_t status, uint32_t bytes) {
        static_cast<Progress*>(self)->calls.emplace_back(status, bytes);
    }
};

// The address in the PASV reply is ignored: the data connection goes to the control connection's peer, at
// the port the reply names (19 * 256 + 137).
TEST_F(FtpServerTest, DataConnectionGoesToTheControlPeerAtThePassivePort) {
    const std::string listing = "-rw-r--r-- 1 root root 5 Jan 1 00:00 flash.bin\r\n";
    ScriptedFtpServer server(Reply("220 Ready\r\n"),
                             Login({Reply("200 Type set\r\n"), Passive(5001, "192,168,0,20"), SendData(listing)}));
    ASSERT_EQ(Connect(server), 0);
    char buffer[256];
    uint32_t bytes = 0;
    const FtpRequest request = Request("");
    ASSERT_EQ(FtpClient_TransferWait(FTP_CMD_LIST, session_, &request, buffer, sizeof buffer, &bytes), 0);
    // Building a string from buffer relies on the client ending the listing with a NUL inside the
    // buffer.
    EXPECT_EQ(std::string(buffer), listing);
    EXPECT_EQ(bytes, listing.size());
    // The scripted server saw exactly one data connection, so the client used the control peer and
    // not the host in the reply.
    EXPECT_EQ(server.DataConnections(), 1);
    // A listing is preceded by TYPE A and PASV.
    EXPECT_EQ(Joined(server.Commands()), std::string(kLoginLines) + "TYPE A\r\nPASV\r\nLIST\r\n");
}

TEST_F(FtpServerTest, HostilePassiveRepliesOpenNoDataConnection) {
    // Hostile replies: a byte of 300, seven numbers, five numbers, a negative number, a space,
    // four digits, no closing parenthesis, and no numbers at all.
    for (const char* reply : {"227 Entering Passive Mode (127,0,0,1,300,1)\r\n",
                              "227 Entering Passive Mode (127,0,0,1,19,137,1)\r\n",
                              "227 Entering Passive Mode (127,0,0,1,19)\r\n",
                              "227 Entering Passive Mode (127,0,0,1,19,-1)\r\n",
                              "227 Entering Passive Mode (127,0,0,1,19, 137)\r\n",
                              "227 Entering Passive Mode (127,0,0,1,0019,137)\r\n",
                              "227 Entering Passive Mode (127,0,0,1,19,137\r\n", "227 Entering Passive Mode\r\n"}) {
        SCOPED_TRACE(reply);
        // No data answer is scripted after the PASV reply, since the client must refuse it before
        // connecting.
        ScriptedFtpServer server(Reply("220 Ready\r\n"), Login({Reply("200 Type set\r\n"), Reply(reply)}));
        ASSERT_EQ(Connect(server), 0);
        char buffer[64];
        const FtpRequest request = Request("");
        EXPECT_EQ(FtpClient_TransferWait(FTP_CMD_LIST, session_, &request, buffer, sizeof buffer, nullptr),
                  FTP_E_PASSIVE_REPLY);
        FtpClient_Release(&session_);
        ASSERT_TRUE(server.WaitFinished(kServerWaitMs));
        // The session ends at PASV: neither LIST nor any data is sent.
        EXPECT_EQ(Joined(server.Commands()), std::string(kLoginLines) + "TYPE A\r\nPASV\r\n");
        EXPECT_EQ(server.DataConnections(), 0);
    }
}

// STOR sends the file's last path part, the whole file in 6000-byte pieces with a progress call after each,
// and one more (status 0) when the final reply is awaited; the final reply may come with the first.
TEST_F(FtpServerTest, StorSendsTheWholeFileInPieces) {
    ScopedTempDir dir("ftp-test");
    const std::string path = dir.path() + "/firmware.bin";
    // 15000 bytes go out in pieces of 6000, 6000 and 3000.
    const std::string bytes = Bytes(15000);
    WriteFile(path, bytes);
    for (const FtpAnswer& answer :
         {ReceiveData(), ReceiveData("150 Ok to send data\r\n226 Transfer complete\r\n", "")}) {
        ScriptedFtpServer server(Reply("220 Ready\r\n"), Login({Reply("200 Type set\r\n"), Passive(), answer}));
        ASSERT_EQ(Connect(server), 0);
        Progress progress;
        FtpRequest request = Request(path);
        request.progress = Progress::Callback;
        request.progressContext = &progress;
        uint32_t sent = 0;
        EXPECT_EQ(FtpClient_TransferWait(FTP_CMD_STOR, session_, &request, nullptr, 0, &sent), 0);
        EXPECT_EQ(sent, bytes.size());
        // Status -1 while sending, with each piece's size; then status 0 with the total of 15000
        // while the final reply is awaited.
        const std::vector<std::pair<int32_t, uint32_t>> expected = {{-1, 6000}, {-1, 6000}, {-1, 3000}, {0, 15000}};
        EXPECT_EQ(progress.calls, expected);
        FtpClient_Release(&session_);
        ASSERT_TRUE(server.WaitFinished(kServerWaitMs));
        EXPECT_EQ(Joined(server.Commands()), std::string(kLoginLines) + "TYPE I\r\nPASV\r\nSTOR firmware.bin\r\n");
        ASSERT_EQ(server.Stored().size(), 1u);
        // The comparison sits inside EXPECT_TRUE, so a mismatch prints the received size instead
        // of 15000 bytes of data.
        EXPECT_TRUE(server.Stored()[0] == bytes) << "received " << server.Stored()[0].size() << " bytes";
    }
}

TEST_F(FtpServerTest, RefusedTransferFailsWithItsCode) {
    ScopedTempDir dir("ftp-test");
    const std::string path = dir.path() + "/flash.bin";
    WriteFile(path, "image");
    struct {
        FtpAnswer answer;
        uint32_t code;
    } const cases[] = {{Reply("553 Could not create file\r\n"), 553},
                       {ReceiveData("150 Ok to send data\r\n", "452 Disk full\r\n"), 452}};
    for (const auto& c : cases) {
        ScriptedFtpServer server(Reply("220 Ready\r\n"), Login({Reply("200 Type set\r\n"), Passive(), c.answer}));
        ASSERT_EQ(Connect(server), 0);
        const FtpRequest request = Request(path);
        uint32_t code = 0;
        // Both refusals return FTP_E_TRANSFER, and the code tells which reply refused.
        EXPECT_EQ(FtpClient_TransferWait(FTP_CMD_STOR, session_, &request, nullptr, 0, &code), FTP_E_TRANSFER);
        EXPECT_EQ(code, c.code);
        FtpClient_Release(&session_);
    }
}

TEST_F(FtpServerTest, RetrWritesTheLocalFile) {
    ScopedTempDir dir("ftp-test");
    const std::string path = dir.path() + "/config.ini";
    const std::string bytes = Bytes(10000);
    ScriptedFtpServer server(Reply("220 Ready\r\n"), Login({Reply("200 Type set\r\n"), Passive(), SendData(bytes)}));
    ASSERT_EQ(Connect(server), 0);
    // The path names the local file to write; only its last part, config.ini, goes into the RETR
    // line.
    const FtpRequest request = Request(path);
    uint32_t fetched = 0;
    ASSERT_EQ(FtpClient_TransferWait(FTP_CMD_RETR, session_, &request, nullptr, 0, &fetched), 0);
    EXPECT_EQ(fetched, bytes.size());
    EXPECT_TRUE(ReadFile(path) == bytes);
    EXPECT_EQ(Joined(server.Commands()), std::string(kLoginLines) + "TYPE I\r\nPASV\r\nRETR config.ini\r\n");
}

TEST_F(FtpServerTest, ListingLargerThanTheBufferFails) {
    ScriptedFtpServer server(Reply("220 Ready\r\n"),
                             Login({Reply("200 Type set\r\n"), Passive(), SendData(std::string(100, 'x'))}));
    ASSERT_EQ(Connect(server), 0);
    char buffer[64];
    const FtpRequest request = Request("");
    // A listing larger than the buffer fails with FTP_E_LIMIT.
    EXPECT_EQ(FtpClient_TransferWait(FTP_CMD_LIST, session_, &request, buffer, sizeof buffer, nullptr), FTP_E_LIMIT);
}

TEST_F(FtpServerTest, StorOfAMissingLocalFileSendsNothing) {
    // Nothing is scripted after the login, because a missing local file must be found before any
    // command is sent.
    ScriptedFtpServer server(Reply("220 Ready\r\n"), Login({}));
    ASSERT_EQ(Connect(server), 0);
    const FtpRequest request = Request("/nonexistent/folder/flash.bin");
    EXPECT_EQ(FtpClient_TransferWait(FTP_CMD_STOR, session_, &request, nullptr, 0, nullptr), FTP_E_LOCAL_FILE);
    // Not even TYPE or PASV was sent before the local file was found missing.
    EXPECT_EQ(Joined(server.Commands()), kLoginLines);
}

} // namespace
} // namespace ftp_test
