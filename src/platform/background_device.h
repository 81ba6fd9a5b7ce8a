// A device the game reaches through a server that may stall or vanish (the
// speech-dispatcher voice, the braille display through BRLTTY), driven from
// a thread of its own so that the server never stalls the game. The game's
// calls only leave a request in the device's mailbox (its newest request
// wins) and return at once.
//
// The device starts out connecting, on a second thread, since a library's
// connect may wait for a server that never answers. One that cannot be
// reached, or has not answered within 3 s, is given up on: the device is
// missing, and connecting is tried again in the background, 30 s after the
// failure, then doubling up to every 5 minutes; a connection resets the
// wait. Every reply is waited for at most 2 s (limit_replies), and a call
// that fails drops the connection: the server "stopped answering". Every
// change of state calls on_change on the device's thread; it must be quick
// and thread-safe (it wakes the front-end's wait). At the program's end the
// thread is given a moment (HelperThread::kFarewellLimit) to carry out what
// waits and close the connection, and is left behind if it is stuck.
//
// A device supplies only its library's calls, as a Driver:
//
//   using Mailbox = ...;  // what the game posts, newest wins
//   using Link = ...;     // one open connection, closed as it is destroyed;
//                         // int input_fd() const: where the device's own
//                         // input arrives (a display's keys), else -1
//   static constexpr const char* kServer;   // "BRLTTY": "... does not answer"
//   static constexpr const char* kNoThread; // why the device is missing
//                                           // when it has no thread
//   // On the connecting thread, beside the device's: touches nothing the
//   // other calls change. Null with the reason in why.
//   std::unique_ptr<Link> open(std::string& why) const;
//   // On the device's thread with the lock held, quick, no library calls:
//   bool take(Mailbox&, DeviceState);  // takes the work waiting; whether
//                                      // there is work for serve
//   void connected(Mailbox&);          // a new connection is ready
//   // On the device's thread without the lock; false when the connection
//   // broke:
//   bool serve(Link&);       // carries out the work taken
//   bool read_input(Link&);  // the link's input_fd is readable
#pragma once

#include <poll.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "platform/helper_thread.h"
#include "platform/quiet_thread.h"
#include "platform/wake_pipe.h"

namespace quillvane {

enum class DeviceState { connecting, ready, missing };

// When to connect and when to give up, as plain bookkeeping: every call is
// given the time, so a test drives it with a clock of its own. The state is
// the device's as the player is told it: connecting only until the first
// attempt ends or is given up on; a device given up on stays missing while
// it is tried again, until a connection is made.
class ConnectSchedule {
 public:
  using Time = std::chrono::steady_clock::time_point;
  using Duration = std::chrono::steady_clock::duration;
  static constexpr Duration kConnectLimit = std::chrono::seconds(3);
  static constexpr Duration kFirstRetry = std::chrono::seconds(30);
  static constexpr Duration kLastRetry = std::chrono::seconds(300);

  // The first attempt is due at once.
  explicit ConnectSchedule(Time now) : next_attempt_(now) {}

  DeviceState state() const { return state_; }
  // An attempt is under way (one given up on is, until it ends).
  bool attempting() const { return attempting_; }
  // Not connected, no attempt under way, and the next one's time has come.
  bool attempt_due(Time now) const {
    return !attempting_ && state_ != DeviceState::ready && now >= next_attempt_;
  }
  void begin_attempt(Time now) {
    attempting_ = true;
    deadline_ = now + kConnectLimit;
  }
  // Each of the three below returns whether the state changed.
  // The attempt made a connection: the next loss waits the first retry.
  bool connected() {
    attempting_ = false;
    retry_ = kFirstRetry;
    return set(DeviceState::ready);
  }
  // The attempt failed, or the connection was lost: the next attempt waits
  // the retry, which doubles for the one after.
  bool failed(Time now) {
    attempting_ = false;
    next_attempt_ = now + retry_;
    retry_ = std::min(retry_ * 2, kLastRetry);
    return set(DeviceState::missing);
  }
  // The first attempt, still unanswered at its limit, is given up on (the
  // attempt goes on: a late answer still connects).
  bool give_up_if_late(Time now) {
    if (!attempting_ || state_ != DeviceState::connecting || now < deadline_) return false;
    return set(DeviceState::missing);
  }
  // When the thread must look again by itself: a connecting attempt's
  // limit, or the next attempt. None while connected or while an attempt
  // given up on goes on: then only the game, the device or the attempt's
  // end wakes it.
  std::optional<Time> wake_at() const {
    if (attempting_)
      return state_ == DeviceState::connecting ? std::optional(deadline_) : std::nullopt;
    if (state_ != DeviceState::ready) return next_attempt_;
    return std::nullopt;
  }

 private:
  bool set(DeviceState next) {
    const bool changed = state_ != next;
    state_ = next;
    return changed;
  }

  DeviceState state_ = DeviceState::connecting;
  bool attempting_ = false;
  Time deadline_{};
  Time next_attempt_;
  Duration retry_ = kFirstRetry;
};

// Bounds every reply and every send on a connection's socket to 2 s: a
// call that waits longer fails, and the device's thread drops the
// connection instead of waiting on.
void limit_replies(int socket);

// Milliseconds for poll() until a time point: -1 for none, 0 once passed.
int poll_timeout(std::optional<ConnectSchedule::Time> until, ConnectSchedule::Time now);

template <typename Driver>
class BackgroundDevice {
 public:
  using Mailbox = typename Driver::Mailbox;
  using Link = typename Driver::Link;

  BackgroundDevice(Driver driver, std::function<void()> on_change)
      : core_(std::make_shared<Core>(std::move(driver), std::move(on_change))) {
    Core& core = *core_;
    if (core.wake.fd() < 0) {
      core.schedule.failed(Clock::now());
      core.why = "no pipe to wake its thread";
      return;
    }
    try {
      thread_.start([core = core_] { run(core); });
    } catch (...) {
      core.schedule.failed(Clock::now());
      core.why = Driver::kNoThread;
    }
  }
  // Carries out what waits and closes the connection, waiting at most
  // HelperThread::kFarewellLimit.
  ~BackgroundDevice() {
    begin_farewell();
    thread_.end(*core_);
  }
  BackgroundDevice(const BackgroundDevice&) = delete;
  BackgroundDevice& operator=(const BackgroundDevice&) = delete;

  // Tells the thread that the program is ending, without waiting; on_change
  // is not called any more.
  void begin_farewell() {
    std::lock_guard lock(core_->mutex);
    core_->stopping = true;
    core_->on_change = nullptr;
    core_->wake.notify();
  }

  // Leaves a request: post(mailbox, state) runs with the lock held.
  template <typename Post>
  void post(Post&& post) {
    std::lock_guard lock(core_->mutex);
    std::forward<Post>(post)(core_->mailbox, core_->schedule.state());
    core_->wake.notify();
  }

  DeviceState state() const {
    std::lock_guard lock(core_->mutex);
    return core_->schedule.state();
  }
  // Why the device is missing, in a few words.
  std::string why() const {
    std::lock_guard lock(core_->mutex);
    return core_->why;
  }

 private:
  using Clock = std::chrono::steady_clock;

  struct Core : HelperState {
    Core(Driver d, std::function<void()> change)
        : driver(std::move(d)), on_change(std::move(change)) {}
    Driver driver;
    Mailbox mailbox;
    WakePipe wake;
    ConnectSchedule schedule{Clock::now()};
    std::string why;
    std::function<void()> on_change;
    bool worker_done = false;  // no connection is taken any more
    // The connecting thread's result, handed over under the lock.
    bool opened = false;
    std::unique_ptr<Link> opened_link;
    std::string open_error;

    // With the mutex held, so that on_change is never called after the
    // owner has cleared it.
    void tell(bool changed, std::string reason) {
      if (!changed) return;
      why = std::move(reason);
      if (on_change) on_change();
    }
  };

  static std::string server(const char* what) { return std::string(Driver::kServer) + what; }

  // On a thread of its own: connecting may wait for a server that never
  // answers, and then this thread waits with it.
  static void open_link(const std::shared_ptr<Core>& core) {
    std::string why;
    std::unique_ptr<Link> link = core->driver.open(why);
    std::lock_guard lock(core->mutex);
    // Once the program is ending nobody takes the link: it closes as this
    // returns, after the lock.
    if (core->worker_done) return;
    core->opened = true;
    core->opened_link = std::move(link);
    core->open_error = why;
    core->wake.notify();
  }

  // The device's thread: connects, carries out what the game asks, reads
  // the device's input, and after a loss tries again now and then. The
  // library's calls are made out of the lock, so the game never waits for
  // them.
  static void run(const std::shared_ptr<Core>& shared) {
    Core& core = *shared;
    std::unique_ptr<Link> link;
    std::unique_lock lock(core.mutex);
    auto lose = [&](std::string why) { core.tell(core.schedule.failed(Clock::now()), why); };
    for (;;) {
      const auto now = Clock::now();
      if (core.opened) {
        core.opened = false;
        link = std::move(core.opened_link);
        if (link) {
          core.driver.connected(core.mailbox);
          core.tell(core.schedule.connected(), "");
        } else {
          lose(core.open_error);
        }
      }
      if (core.schedule.give_up_if_late(now)) core.tell(true, server(" does not answer"));
      // What waits is carried out first, the program's end included.
      if (core.driver.take(core.mailbox, core.schedule.state()) && link) {
        lock.unlock();
        const bool working = core.driver.serve(*link);
        if (!working) link.reset();
        lock.lock();
        if (!working) lose(server(" stopped answering"));
        continue;
      }
      if (core.stopping) break;
      if (core.schedule.attempt_due(now)) {
        try {
          core.schedule.begin_attempt(now);
          start_quiet_thread([shared] { open_link(shared); }).detach();
        } catch (...) {
          lose("no thread to connect on");
        }
        continue;
      }
      // Waits for the game, the device's input, or the next thing to try.
      const int timeout = poll_timeout(core.schedule.wake_at(), now);
      lock.unlock();
      pollfd descriptors[2] = {{core.wake.fd(), POLLIN, 0},
                               {link ? link->input_fd() : -1, POLLIN, 0}};
      poll(descriptors, 2, timeout);
      if (descriptors[0].revents & POLLIN) core.wake.drain();
      bool working = true;
      if (link && (descriptors[1].revents & (POLLIN | POLLHUP | POLLERR))) {
        working = core.driver.read_input(*link);
        if (!working) link.reset();
      }
      lock.lock();
      if (!working) lose(server(" stopped answering"));
    }
    core.worker_done = true;
    std::unique_ptr<Link> late = std::move(core.opened_link);
    lock.unlock();
    // The device is given back as the connections close.
    late.reset();
    link.reset();
    lock.lock();
    core.finish();
  }

  std::shared_ptr<Core> core_;
  HelperThread thread_;
};

}  // namespace quillvane
