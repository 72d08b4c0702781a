// The simulators' log: appended, one line per event, flushed per line so that the labkit can read it while
// the simulator runs.
#ifndef SETROVA_LAB_DEVSIM_EVENT_LOG_H
#define SETROVA_LAB_DEVSIM_EVENT_LOG_H

#include <cstdarg>
#include <cstdio>
#include <string>

namespace devsim {

class EventLog {
  public:
    EventLog() = default;
    EventLog(const EventLog&) = delete;
    EventLog& operator=(const EventLog&) = delete;
    ~EventLog() {
        if (file_ && file_ != stdout)
            std::fclose(file_);
    }
    // "" logs to standard output.
    bool Open(const std::string& path) {
        file_ = path.empty() ? stdout : std::fopen(path.c_str(), "a");
        if (file_)
            setvbuf(file_, nullptr, _IOLBF, 0);
        return file_ != nullptr;
    }
    void Line(const char* format, ...) __attribute__((format(printf, 2, 3))) {
        va_list args;
        va_start(args, format);
        std::vfprintf(file_, format, args);
        va_end(args);
        std::fputc('\n', file_);
        std::fflush(file_);
    }

  private:
    FILE* file_ = nullptr;
};

} // namespace devsim

#endif
