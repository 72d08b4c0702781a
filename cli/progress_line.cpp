#include "cli/progress_line.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>

CProgressLine::CProgressLine(std::string label) : label_(std::move(label)) {
    if (isatty(STDERR_FILENO))
        thread_ = std::thread(&CProgressLine::Count, this);
}

CProgressLine::~CProgressLine() {
    if (!thread_.joinable())
        return;
    {
        const std::lock_guard<std::mutex> hold(lock_);
        stop_ = true;
    }
    wake_.notify_one();
    thread_.join();
    std::fprintf(stderr, "\n");
}

void CProgressLine::Count() {
    const auto start = std::chrono::steady_clock::now();
    std::unique_lock<std::mutex> hold(lock_);
    for (unsigned seconds = 0; !stop_; ++seconds) {
        // The whole line is written again: library traces may have moved the cursor to a new line meanwhile.
        std::fprintf(stderr, "\r%s... %u s", label_.c_str(), seconds);
        std::fflush(stderr);
        wake_.wait_until(hold, start + std::chrono::seconds(seconds + 1), [this] { return stop_; });
    }
}
