// An X server of the test's own: Xvfb on a free display, so GUI tests never draw on a real screen and run
// the same on a machine without one. Sets DISPLAY (and turns GTK's accessibility bridge off) for this process
// and its children.
#ifndef SETROVA_TESTS_GUI_PRIVATE_X_SERVER_H
#define SETROVA_TESTS_GUI_PRIVATE_X_SERVER_H

#include <sys/types.h>

#include <string>

class PrivateXServer {
  public:
    PrivateXServer() = default;
    ~PrivateXServer() { Stop(); }
    PrivateXServer(const PrivateXServer&) = delete;
    PrivateXServer& operator=(const PrivateXServer&) = delete;

    // Starts Xvfb (1280x1024, 24 bits, no TCP) and waits until it accepts clients. False with *error set
    // when Xvfb is missing or does not come up within 10 seconds.
    bool Start(std::string* error);
    void Stop();
    const std::string& Display() const { return display_; }

  private:
    pid_t pid_ = -1;
    std::string display_;
};

#endif
