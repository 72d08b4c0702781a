// The FTP client's readers of outside text on their own: reply codes across reads and lines, PWD's quoted
// folder, the PASV port, and the names a listing yields.
#include <gtest/gtest.h>

#include <string.h>

#include <string>
#include <vector>

#include "ftp/ftp_listing.h"
#include "ftp/ftp_passive.h"
#include "ftp/ftp_reply.h"

namespace {

// Copies bytes into the reader's free room and reports how many were added. The ASSERT stops a
// chunk larger than the room from being copied; it returns only from Feed, and the test goes on.
void Feed(FtpReplyReader* reader, const std::string& bytes) {
    uint32_t room = 0;
    char* into = FtpReply_Room(reader, &room);
    ASSERT_LE(bytes.size(), room);
    memcpy(into, bytes.data(), bytes.size());
    FtpReply_Added(reader, static_cast<uint32_t>(bytes.size()));
}

// Codes come in order, one per call; lines without a code are passed over, a code line counts only once
// its line has ended, and what follows it waits for the next reply.
TEST(FtpReplyTest, CodesAcrossPiecesAndLines) {
    FtpReplyReader reader;
    // The reader is reset before its first use.
    FtpReply_Reset(&reader);
    FtpReplyLine line;
    // "230-Welcome" is a continuation line and gives no code; "23" has not ended, so there is
    // nothing to take yet.
    Feed(&reader, "230-Welcome\r\n23");
    EXPECT_EQ(FtpReply_Take(&reader, &line), FTP_REPLY_MORE);
    Feed(&reader, "0 OK");
    EXPECT_EQ(FtpReply_Take(&reader, &line), FTP_REPLY_MORE) << "the line has not ended yet";
    // Ending "230 OK" completes a code line; the trailing "2" stays in the reader for a later
    // reply.
    Feed(&reader, "\r\n150 Opening\r\n226 Done\r\n2");
    ASSERT_EQ(FtpReply_Take(&reader, &line), FTP_REPLY_CODE);
    EXPECT_EQ(line.code, 230u);
    // text holds the code line without its CRLF.
    EXPECT_STREQ(line.text, "230 OK");
    ASSERT_EQ(FtpReply_Take(&reader, &line), FTP_REPLY_CODE);
    EXPECT_EQ(line.code, 150u);
    ASSERT_EQ(FtpReply_Take(&reader, &line), FTP_REPLY_CODE);
    EXPECT_EQ(line.code, 226u);
    // The leftover "2" is not a complete line, so the reader asks for more.
    EXPECT_EQ(FtpReply_Take(&reader, &line), FTP_REPLY_MORE);
}

TEST(FtpReplyTest, LineFillingTheBufferIsTooLong) {
    FtpReplyReader reader;
    FtpReply_Reset(&reader);
    FtpReplyLine line;
    // "220 " plus FTP_PIECE_SIZE - 4 bytes is exactly FTP_PIECE_SIZE bytes with no line end. The
    // buffer is full, so the reader reports TOO_LONG instead of MORE.
    Feed(&reader, "220 " + std::string(FTP_PIECE_SIZE - 4, 'x'));
    EXPECT_EQ(FtpReply_Take(&reader, &line), FTP_REPLY_TOO_LONG);
}

TEST(FtpReplyTest, QuotedFolder) {
    char folder[16];
    // The text between the first pair of quotes is copied, NUL-terminated, into the 16-byte folder
    // buffer.
    EXPECT_TRUE(FtpReply_QuotedText("257 \"/mnt/flash\" is current", folder, sizeof folder));
    EXPECT_STREQ(folder, "/mnt/flash");
    EXPECT_FALSE(FtpReply_QuotedText("257 \"/unterminated", folder, sizeof folder));
    // A folder longer than the buffer is refused, not cut short.
    EXPECT_FALSE(FtpReply_QuotedText("257 \"/a/folder/too/long/for/it\"", folder, sizeof folder));
}

TEST(FtpPassiveTest, OnlyTheLastParenthesisWithSixBytes) {
    uint16_t port = 0;
    // The last two numbers give the port: 19 * 256 + 137 = 5001.
    EXPECT_EQ(FtpPassive_Port("227 Entering Passive Mode (192,168,0,20,19,137)", &port), 0);
    EXPECT_EQ(port, 5001);
    // The earlier "(x)" is ignored and only the last parenthesis counts: 255 * 256 + 255 = 65535.
    EXPECT_EQ(FtpPassive_Port("227 (x) then (0,0,0,0,255,255)", &port), 0);
    EXPECT_EQ(port, 65535);
    // Refused: a byte over 255, five or seven numbers, an empty number, no closing parenthesis, a
    // space, four digits, and no parenthesis at all.
    for (const char* bad : {"227 (1,2,3,4,5,256)", "227 (1,2,3,4,5)", "227 (1,2,3,4,5,6,7)", "227 (1,2,3,4,5,)",
                            "227 (1,2,3,4,5,6", "227 (1,2,3,4,5, 6)", "227 (1,2,3,4,5,0006)", "227 no port"})
        EXPECT_EQ(FtpPassive_Port(bad, &port), FTP_E_PASSIVE_REPLY) << bad;
}

TEST(FtpListingTest, NamesFoldersAndRefusals) {
    // Lines for ".", "..", a folder ended by LF alone, a name ending in a dot, a name with "/", a
    // link, an empty line, a name with a NUL inside, and a plain file.
    static const char kText[] = "drwxr-xr-x 2 root root 0 Jan 1 00:00 .\r\n"
                             "drwxr-xr-x 2 root root 0 Jan 1 00:00 ..\r\n"
                             "drwxr-xr-x 2 root root 0 Jan 1 00:00 web\n"
                             "-rw-r--r-- 1 root root 5 Jan 1 00:00 name.\r\n"
                             "-rw-r--r-- 1 root root 5 Jan 1 00:00 ../../etc/passwd\r\n"
                             "lrwxrwxrwx 1 root root 4 Jan 1 00:00 link -> ../..\r\n"
                             "\r\n"
                             "-rw-r--r-- 1 root root 5 Jan 1 00:00 nul\0x\r\n"
                             "-rw-r--r-- 1 root root 5 Jan 1 00:00 flash.bin\r\n";
    // The string is built with an explicit length, so the embedded NUL and the lines after it stay
    // in the input.
    const std::string withNul(kText, sizeof kText - 1);
    const FtpListing all = FtpListing_Parse(withNul.data(), withNul.size(), 256);
    std::vector<std::string> names;
    for (const FtpListingEntry& entry : all.kept)
        names.push_back(entry.name + (entry.folder ? "/" : ""));
    // Only three lines survive; the link is kept under its own name, without its target.
    EXPECT_EQ(names, (std::vector<std::string>{"web/", "link", "flash.bin"}));
    EXPECT_EQ(all.acceptable, 3u);
    // With a limit of 2 only two entries are kept, but acceptable still counts all 3 names that
    // passed the checks.
    const FtpListing two = FtpListing_Parse(withNul.data(), withNul.size(), 2);
    EXPECT_EQ(two.kept.size(), 2u);
    EXPECT_EQ(two.acceptable, 3u);
}

} // namespace
