// The recursive remove against the scripted server: the order of its commands, the listing names it never
// sends, a folder emptied in several passes, and the bound on depth.
#include <string>
#include <vector>

#include "ftp_test_session.h"

namespace ftp_test {
namespace {

using test_support::FtpAnswer;
using test_support::ListingAnswers;
using test_support::Reply;
using test_support::ScriptedFtpServer;

std::string FileLine(const std::string& name) {
    return "-rw-r--r--    1 root     root          512 Jan  1 00:00 " + name + "\r\n";
}

std::string FolderLine(const std::string& name) {
    return "drwxr-xr-x    2 root     root            0 Jan  1 00:00 " + name + "\r\n";
}

void Append(std::vector<FtpAnswer>* answers, const std::vector<FtpAnswer>& more) {
    answers->insert(answers->end(), more.begin(), more.end());
}

const char kListLines[] = "TYPE A\r\nPASV\r\nLIST\r\n";

// Entries are handled from the last one back, a folder depth first; names that end with a dot, hold a "/",
// or are a link's target are never sent, and a link is removed by its own name.
TEST_F(FtpServerTest, RemoveFolderWalksDepthFirstAndSkipsUnsafeNames) {
    const std::string top = FolderLine(".") + FolderLine("..") + FileLine("a.bin") + FolderLine("sub") +
                            FileLine("../../etc/passwd") + FileLine("trailing.") +
                            "lrwxrwxrwx    1 root     root            4 Jan  1 00:00 link -> /etc\r\n";
    const std::string sub = FolderLine(".") + FolderLine("..") + FileLine("b.bin");
    std::vector<FtpAnswer> answers = {Reply("250 OK\r\n")}; // CWD fw
    Append(&answers, ListingAnswers(top));
    answers.push_back(Reply("250 Deleted\r\n")); // DELE link
    answers.push_back(Reply("250 OK\r\n"));      // CWD sub
    Append(&answers, ListingAnswers(sub));
    for (int i = 0; i < 4; ++i) // DELE b.bin, CWD .., RMD sub, DELE a.bin
        answers.push_back(Reply("250 OK\r\n"));
    answers.push_back(Reply("250 OK\r\n")); // CWD ..
    answers.push_back(Reply("250 OK\r\n")); // RMD fw
    ScriptedFtpServer server(Reply("220 Ready\r\n"), Login(answers));
    ASSERT_EQ(Connect(server), 0);
    const FtpRequest request = Request("fw");
    EXPECT_EQ(FtpClient_RemoveFolderWait(session_, &request, nullptr), 0);
    EXPECT_EQ(Joined(server.Commands()), std::string(kLoginLines) + "CWD fw\r\n" + kListLines +
                                             "DELE link\r\nCWD sub\r\n" + kListLines +
                                             "DELE b.bin\r\nCWD ..\r\nRMD sub\r\nDELE a.bin\r\nCWD ..\r\nRMD fw\r\n");
}

// More entries than one pass keeps: the folder is listed again until the rest are gone.
TEST_F(FtpServerTest, LargeFolderIsEmptiedInSeveralPasses) {
    const int kEntries = 300;
    std::string firstListing;
    std::string secondListing;
    for (int i = 0; i < kEntries; ++i)
        (i < int(FTP_MAX_PENDING_ENTRIES) ? firstListing : secondListing) += FileLine("f" + std::to_string(i));
    std::vector<FtpAnswer> answers = {Reply("250 OK\r\n")};
    Append(&answers, ListingAnswers(firstListing + secondListing));
    answers.insert(answers.end(), FTP_MAX_PENDING_ENTRIES, Reply("250 Deleted\r\n"));
    Append(&answers, ListingAnswers(secondListing));
    answers.insert(answers.end(), kEntries - FTP_MAX_PENDING_ENTRIES + 2, Reply("250 OK\r\n"));
    ScriptedFtpServer server(Reply("220 Ready\r\n"), Login(answers));
    ASSERT_EQ(Connect(server), 0);
    const FtpRequest request = Request("big");
    EXPECT_EQ(FtpClient_RemoveFolderWait(session_, &request, nullptr), 0);

    std::string expected = std::string(kLoginLines) + "CWD big\r\n" + kListLines;
    for (int i = FTP_MAX_PENDING_ENTRIES - 1; i >= 0; --i)
        expected += "DELE f" + std::to_string(i) + "\r\n";
    expected += kListLines;
    for (int i = kEntries - 1; i >= int(FTP_MAX_PENDING_ENTRIES); --i)
        expected += "DELE f" + std::to_string(i) + "\r\n";
    expected += "CWD ..\r\nRMD big\r\n";
    EXPECT_EQ(Joined(server.Commands()), expected);
}

// A server whose listing does not shrink while the client deletes cannot keep it listing: the client goes
// up and the server's refusal of RMD ends the remove.
TEST_F(FtpServerTest, ListingThatNeverShrinksEndsThePasses) {
    std::string listing;
    for (int i = 0; i < 300; ++i)
        listing += FileLine("f" + std::to_string(i));
    std::vector<FtpAnswer> answers = {Reply("250 OK\r\n")};
    for (int pass = 0; pass < 2; ++pass) {
        Append(&answers, ListingAnswers(listing));
        if (pass == 0)
            answers.insert(answers.end(), FTP_MAX_PENDING_ENTRIES, Reply("250 Deleted\r\n"));
    }
    answers.push_back(Reply("250 OK\r\n"));                   // CWD ..
    answers.push_back(Reply("550 Directory not empty\r\n")); // RMD
    ScriptedFtpServer server(Reply("220 Ready\r\n"), Login(answers));
    ASSERT_EQ(Connect(server), 0);
    const FtpRequest request = Request("stuck");
    uint32_t code = 0;
    EXPECT_EQ(FtpClient_RemoveFolderWait(session_, &request, &code), FTP_E_COMMAND);
    EXPECT_EQ(code, 550u);
    const std::vector<std::string> commands = server.Commands();
    EXPECT_EQ(commands.back(), "RMD stuck\r\n");
}

// Folders nested below the bound end the remove before the client goes deeper.
TEST_F(FtpServerTest, RemoveFolderStopsAtTheDepthBound) {
    std::vector<FtpAnswer> answers;
    for (uint32_t level = 0; level <= FTP_MAX_FOLDER_DEPTH; ++level) {
        answers.push_back(Reply("250 OK\r\n"));
        Append(&answers, ListingAnswers(FolderLine("d" + std::to_string(level + 1))));
    }
    ScriptedFtpServer server(Reply("220 Ready\r\n"), Login(answers));
    ASSERT_EQ(Connect(server), 0);
    const FtpRequest request = Request("d0");
    EXPECT_EQ(FtpClient_RemoveFolderWait(session_, &request, nullptr), FTP_E_LIMIT);
    std::string expected = kLoginLines;
    for (uint32_t level = 0; level <= FTP_MAX_FOLDER_DEPTH; ++level)
        expected += "CWD d" + std::to_string(level) + "\r\n" + kListLines;
    EXPECT_EQ(Joined(server.Commands()), expected);
}

} // namespace
} // namespace ftp_test
