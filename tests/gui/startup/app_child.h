// The real program, start to end, in a child process of a lab test: the parent never starts the toolkit, so
// each child is a fresh program as the user would start it, and several can run side by side. The child
// reports through a pipe (main dialog seen, devices listed) and files (the list's rows, every message); the
// parent asks it to close its main dialog through another pipe, or with a termination signal.
#ifndef SETROVA_TESTS_GUI_STARTUP_APP_CHILD_H
#define SETROVA_TESTS_GUI_STARTUP_APP_CHILD_H

#include <sys/types.h>

#include <memory>
#include <string>
#include <vector>

// The network the child's program sees.
enum class ChildNetwork {
    kLab,       // the lab's PC namespace, with its two LANs
    kNoAddress, // a namespace of its own whose only adapter, the loopback, is down and holds no address
    kTooManyAddresses,  // a namespace of its own with 21 addresses on the loopback, one more than a search
                        // takes
    kAdapterListRefused // the lab's, but the system refuses the netlink sockets that list the adapters
};

// What a child does besides running the program.
struct ChildPlan {
    std::vector<std::string> awaitedMacs; // list MAC texts: once all are listed, the dialog counts as shown
    bool closeWhenShown = false;          // then close the main dialog at once (else when the parent asks)
    bool failControllerInitial = false;   // the device-control library's initialisation fails
    bool failSearchStart = false;         // the first search cannot be started
    // CAP_NET_ADMIN leaves the effective set before the program starts, and no setrova-netadmin stands in
    // (as when the helper has lost its file capabilities): the program's changes are its own, and refused.
    bool withoutNetAdmin = false;
    ChildNetwork network = ChildNetwork::kLab;
    // The analysis's router check waits until the start-up shows its busy notice; the child then writes
    // what it saw to the "analysis" file.
    bool holdAnalysisUntilBusyNotice = false;
};

// What the children of one test share (the state store, the runtime directory, the single-instance lock)
// and where each leaves its files.
struct ChildDirectories {
    std::string stateHome;
    std::string runtimeDir;
    std::string lockDir;
    std::string files;
};

// The bytes of the child's report pipe and of the parent's request pipe.
enum : char {
    kChildSawMainDialog = 'D', // the main dialog runs its modal loop
    kChildShown = 'S',         // ... and lists the awaited devices; the rows are in the "shown" file
    kParentAsksClose = 'C',
};

// The files one child leaves, by the child's name.
struct ChildFiles {
    explicit ChildFiles(const std::string& base)
        : shownRows(base + ".rows-shown"), closedRows(base + ".rows-closed"), messages(base + ".messages"),
          analysis(base + ".analysis") {}
    std::string shownRows;  // the list once the awaited devices were listed
    std::string closedRows; // the list as the child closed its main dialog itself
    std::string messages;   // "caption|text" of every message shown, written when the program has ended
    std::string analysis; // with holdAnalysisUntilBusyNotice: the busy text, then "link-local access: yes|no"
};

// The child's side; never returns. The exit status is the program's, or kChildSetUpFailed when the child
// could not drop the capability or start the toolkit.
constexpr int kChildSetUpFailed = 90;
[[noreturn]] void RunApplicationInChild(const ChildDirectories& directories, const ChildFiles& files,
                                        const ChildPlan& plan, int reportFd, int requestFd);

// The parent's side.
class AppChild {
  public:
    // Forks the child (`name` names its files). nullptr with a reason when the pipes or the fork fail.
    static std::unique_ptr<AppChild> Start(const ChildDirectories& directories, const std::string& name,
                                           const ChildPlan& plan, std::string* error);
    // A child still running is asked to end with SIGTERM (so it takes away what it installed) and killed
    // when it does not end within a few seconds.
    ~AppChild();
    AppChild(const AppChild&) = delete;
    AppChild& operator=(const AppChild&) = delete;

    pid_t pid() const { return pid_; }
    // Whether the child reported its main dialog listing the awaited devices within timeoutMs.
    bool WaitUntilShown(int timeoutMs);
    void AskToClose();
    void Signal(int signalNumber);
    bool Running();
    // The exit status once the child has ended (128 + signal when killed), or -1 when it was still running
    // after timeoutMs; it is then killed.
    int WaitForExit(int timeoutMs);

    // What the child reported (complete once it has ended).
    bool SawMainDialog();
    std::vector<std::string> Messages() const;
    std::vector<std::string> RowsWhenShown() const;
    std::vector<std::string> RowsWhenClosed() const;
    std::vector<std::string> AnalysisSeen() const;

  private:
    AppChild(pid_t pid, int reportFd, int requestFd, const ChildFiles& files)
        : pid_(pid), reportFd_(reportFd), requestFd_(requestFd), files_(files) {}
    // Reads report bytes for up to timeoutMs (0: what is there); whether `awaited` arrived.
    bool ReadReports(char awaited, int timeoutMs);

    pid_t pid_;
    int reportFd_;
    int requestFd_;
    ChildFiles files_;
    int status_ = -1;
    bool sawMainDialog_ = false;
    bool shown_ = false;
};

#endif
