// A line on stderr that counts the seconds of a long wait ("waiting for the device to come back... 37 s"),
// rewritten in place once a second while the object lives. When stderr is no terminal nothing is written, so
// logs and pipes get no carriage returns.
#ifndef SETROVA_CLI_PROGRESS_LINE_H
#define SETROVA_CLI_PROGRESS_LINE_H

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

class CProgressLine {
  public:
    explicit CProgressLine(std::string label);
    // Stops the count and ends the line.
    ~CProgressLine();
    CProgressLine(const CProgressLine&) = delete;
    CProgressLine& operator=(const CProgressLine&) = delete;

  private:
    void Count();

    std::string label_;
    std::mutex lock_;
    std::condition_variable wake_;
    bool stop_ = false;
    std::thread thread_;
};

#endif
