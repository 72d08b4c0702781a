// ThreadHelper: runs one member function of an object on a detached thread. There is no completion event:
// the creator polls the done flag, then reads the result.
#ifndef SETROVA_KEEPER_THREAD_HELPER_H
#define SETROVA_KEEPER_THREAD_HELPER_H

#include <atomic>
#include <cstdint>
#include <system_error>
#include <thread>

template <typename T> class ThreadHelper {
  public:
    using Routine = int32_t (T::*)(void* argument);

    // `object` must outlive the thread; `done` and `result` may be null. Both are written once, by the
    // thread: the result first, then the done flag, so a poller that sees the flag set reads the final
    // result.
    ThreadHelper(T* object, Routine routine, void* argument, std::atomic<uint32_t>* done, int32_t* result)
        : object_(object), routine_(routine), argument_(argument), done_(done), result_(result) {}

    // Starts the thread, which takes a copy of this helper; the helper itself may go at once. False when
    // the thread could not be created.
    bool Run() const {
        try {
            std::thread([helper = *this] { helper.Entry(); }).detach();
            return true;
        } catch (const std::system_error&) {
            return false;
        }
    }

  private:
    void Entry() const {
        const int32_t value = (object_->*routine_)(argument_);
        if (result_)
            *result_ = value;
        if (done_)
            done_->store(1, std::memory_order_release);
    }

    T* object_;
    Routine routine_;
    void* argument_;
    std::atomic<uint32_t>* done_;
    int32_t* result_;
};

#endif
