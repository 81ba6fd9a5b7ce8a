// The end of a helper thread, which the cue player and the background
// devices share: the owner asks the thread to stop, waits a little for it
// to finish, and leaves behind a thread stuck in a library call rather than
// wait for it. What the thread uses lives in a state it shares with its
// owner (a std::shared_ptr), so a thread left behind keeps it alive.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>

#include "platform/quiet_thread.h"

namespace quillvane {

// What the thread and its owner share, under one lock. A helper's own state
// derives from it.
struct HelperState {
  std::mutex mutex;
  bool stopping = false;  // the owner asks the thread to end
  bool finished = false;  // the thread's work is over (a device given back)
  std::condition_variable ended;

  // The thread's last act, with the mutex held.
  void finish() {
    finished = true;
    ended.notify_all();
  }
};

class HelperThread {
 public:
  // How long the program's end waits for a helper to finish.
  static constexpr auto kFarewellLimit = std::chrono::milliseconds(300);

  HelperThread() = default;
  // A thread its owner did not end is left to end by itself.
  ~HelperThread() {
    if (thread_.joinable()) thread_.detach();
  }
  HelperThread(const HelperThread&) = delete;
  HelperThread& operator=(const HelperThread&) = delete;

  // Runs body on a thread that takes no signals; throws when the system
  // has no thread to give.
  template <typename Body>
  void start(Body&& body) {
    thread_ = start_quiet_thread(std::forward<Body>(body));
  }
  bool running() const { return thread_.joinable(); }

  // Once the owner has set state.stopping and woken the thread: waits at
  // most kFarewellLimit for state.finished, then joins the thread, or
  // leaves it behind when it is stuck. Whether it finished; true when there
  // was no thread.
  bool end(HelperState& state);

 private:
  std::thread thread_;
};

}  // namespace quillvane
