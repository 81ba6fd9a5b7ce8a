// The helper behind the voice and the braille display: when it connects,
// when it gives a server up and tries again (played on a fake clock), and
// its thread with a server played in memory: the newest request wins, a
// broken connection is told once, and the program's end neither loses the
// last request nor waits for a thread that is stuck.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/background_device.h"
#include "platform/helper_thread.h"

namespace quillvane {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;
using Time = ConnectSchedule::Time;
const Time t0{};

// Attempts that each fail as they start (nothing listens): the waits before
// the next, then a connection, after which a loss waits the first retry.
TEST(ConnectSchedule, RetriesWaitThirtySecondsThenDoubleUpToFiveMinutes) {
  const seconds gaps[] = {seconds(30),  seconds(60),  seconds(120), seconds(240),
                          seconds(300), seconds(300), seconds(300)};
  ConnectSchedule schedule(t0);
  Time now = t0;
  EXPECT_TRUE(schedule.attempt_due(now));
  int number = 0;
  for (const seconds gap : gaps) {
    SCOPED_TRACE("attempt " + std::to_string(++number));
    ASSERT_TRUE(schedule.attempt_due(now));
    schedule.begin_attempt(now);
    EXPECT_FALSE(schedule.attempt_due(now));
    // Only the first failure changes the state.
    EXPECT_EQ(schedule.failed(now), number == 1);
    EXPECT_EQ(schedule.state(), DeviceState::missing);
    EXPECT_EQ(schedule.wake_at(), now + gap);
    EXPECT_FALSE(schedule.attempt_due(now + gap - milliseconds(1)));
    now += gap;
  }
  // A retry that hangs past the limit changes nothing, and the thread then
  // waits for it to end, however long.
  schedule.begin_attempt(now);
  EXPECT_FALSE(schedule.give_up_if_late(now + seconds(3)));
  EXPECT_EQ(schedule.wake_at(), std::nullopt);
  EXPECT_FALSE(schedule.attempt_due(now + seconds(86400)));
  now += seconds(20);
  EXPECT_TRUE(schedule.connected());
  EXPECT_EQ(schedule.state(), DeviceState::ready);
  EXPECT_EQ(schedule.wake_at(), std::nullopt);
  EXPECT_FALSE(schedule.attempt_due(now + seconds(86400)));
  for (const seconds gap : {seconds(30), seconds(60)}) {
    now += seconds(1000);
    schedule.failed(now);
    EXPECT_EQ(schedule.wake_at(), now + gap);
    schedule.begin_attempt(now + gap);
    now += gap;
  }
}

// The first attempt, played as the device's thread plays it: it wakes when
// the schedule asks or when the attempt ends, takes the attempt's end
// first, then gives up if the limit has passed.
struct Played {
  std::optional<milliseconds> missing_at;  // when the player is told
  DeviceState state = DeviceState::connecting;
  std::optional<milliseconds> next_attempt;  // none: only an outside event wakes it
  int changes = 0;
};

Played play_first_attempt(std::optional<milliseconds> ends_at, bool connects) {
  ConnectSchedule schedule(t0);
  Played played;
  Time now = t0;
  bool ended = false;
  auto count = [&](bool changed) {
    if (!changed) return;
    ++played.changes;
    if (schedule.state() == DeviceState::missing)
      played.missing_at = std::chrono::duration_cast<milliseconds>(now - t0);
  };
  schedule.begin_attempt(now);
  for (int wakes = 0; wakes < 100; ++wakes) {
    if (!ended && ends_at && now >= t0 + *ends_at) {
      ended = true;
      count(connects ? schedule.connected() : schedule.failed(now));
    }
    count(schedule.give_up_if_late(now));
    if (schedule.attempt_due(now)) {
      played.next_attempt = std::chrono::duration_cast<milliseconds>(now - t0);
      break;
    }
    std::optional<Time> next = schedule.wake_at();
    if (!ended && ends_at && (!next || t0 + *ends_at < *next)) next = t0 + *ends_at;
    if (!next) break;
    now = *next;
  }
  played.state = schedule.state();
  return played;
}

TEST(ConnectSchedule, AServerSilentForThreeSecondsIsGivenUpOnAndALateAnswerStillConnects) {
  using State = DeviceState;
  const std::optional<milliseconds> none;
  struct Case {
    const char* what;
    std::optional<milliseconds> ends_at;
    bool connects;
    Played expected;
  };
  const Case cases[] = {
      {"answers in time", milliseconds(2999), true, {none, State::ready, none, 1}},
      {"answers at the limit", milliseconds(3000), true, {none, State::ready, none, 1}},
      {"refused at once",
       milliseconds(0),
       false,
       {milliseconds(0), State::missing, seconds(30), 1}},
      {"silent, then answers",
       milliseconds(5000),
       true,
       {milliseconds(3000), State::ready, none, 2}},
      {"silent, then refuses",
       milliseconds(10000),
       false,
       {milliseconds(3000), State::missing, seconds(40), 1}},
      {"never answers", none, false, {milliseconds(3000), State::missing, none, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Played played = play_first_attempt(c.ends_at, c.connects);
    EXPECT_EQ(played.missing_at, c.expected.missing_at);
    EXPECT_EQ(played.state, c.expected.state);
    EXPECT_EQ(played.next_attempt, c.expected.next_attempt);
    EXPECT_EQ(played.changes, c.expected.changes);
  }
}

TEST(PollTimeout, CountsWholeMillisecondsUpAndNeverBelowZero) {
  EXPECT_EQ(poll_timeout(std::nullopt, t0), -1);
  EXPECT_EQ(poll_timeout(t0 + std::chrono::microseconds(1), t0), 1);
  EXPECT_EQ(poll_timeout(t0 + seconds(3), t0), 3000);
  EXPECT_EQ(poll_timeout(t0, t0 + seconds(1)), 0);
}

// A server played in memory. Connecting waits until it is let in, and a
// line equal to break_on breaks the connection.
struct FakeServer {
  std::mutex mutex;
  std::condition_variable changed;
  bool let_in = false;
  bool refuse = false;
  std::string break_on;
  int opens = 0;
  int closes = 0;
  std::vector<std::string> served;

  void let_in_now() {
    std::lock_guard lock(mutex);
    let_in = true;
    changed.notify_all();
  }
  // Waits, at most 10 s, until what the server saw satisfies done.
  template <typename Done>
  bool sees(Done done) {
    std::unique_lock lock(mutex);
    return changed.wait_for(lock, seconds(10), done);
  }
};

struct FakeLink {
  explicit FakeLink(std::shared_ptr<FakeServer> to) : server(std::move(to)) {}
  ~FakeLink() {
    std::lock_guard lock(server->mutex);
    ++server->closes;
    server->changed.notify_all();
  }
  int input_fd() const { return -1; }
  std::shared_ptr<FakeServer> server;
};

struct FakeDriver {
  using Mailbox = std::optional<std::string>;
  using Link = FakeLink;
  static constexpr const char* kServer = "the fake server";
  static constexpr const char* kNoThread = "no thread";

  std::unique_ptr<FakeLink> open(std::string& why) const {
    std::unique_lock lock(server->mutex);
    ++server->opens;
    server->changed.notify_all();
    server->changed.wait(lock, [&] { return server->let_in; });
    if (server->refuse) {
      why = "refused";
      return nullptr;
    }
    return std::make_unique<FakeLink>(server);
  }
  bool take(Mailbox& mailbox, DeviceState state) {
    if (mailbox) line = std::move(mailbox);
    mailbox.reset();
    return state == DeviceState::ready && line;
  }
  void connected(Mailbox&) {}
  bool serve(FakeLink& link) {
    std::lock_guard lock(link.server->mutex);
    link.server->served.push_back(*line);
    link.server->changed.notify_all();
    const bool broke = *line == link.server->break_on;
    line.reset();
    return !broke;
  }
  bool read_input(FakeLink&) { return true; }

  std::shared_ptr<FakeServer> server;
  std::optional<std::string> line;
};

using FakeDevice = BackgroundDevice<FakeDriver>;

void say(FakeDevice& device, const std::string& line) {
  device.post([&](std::optional<std::string>& waiting, DeviceState) { waiting = line; });
}

// The device's changes of state, counted as a front-end's wake-up sees them.
struct Changes {
  std::mutex mutex;
  std::condition_variable changed;
  int count = 0;

  std::function<void()> callback() {
    return [this] {
      std::lock_guard lock(mutex);
      ++count;
      changed.notify_all();
    };
  }
  // Waits, at most 10 s, for the nth change.
  bool reach(int n) {
    std::unique_lock lock(mutex);
    return changed.wait_for(lock, seconds(10), [&] { return count >= n; });
  }
  int seen() {
    std::lock_guard lock(mutex);
    return count;
  }
};

TEST(BackgroundDevice, LinesSaidWhileConnectingWaitAndTheNewestWins) {
  auto server = std::make_shared<FakeServer>();
  Changes changes;
  FakeDevice device(FakeDriver{server, {}}, changes.callback());
  ASSERT_TRUE(server->sees([&] { return server->opens == 1; }));
  EXPECT_EQ(device.state(), DeviceState::connecting);
  for (const char* line : {"Welcome", "Menu", "Choose puzzle difficulty"}) say(device, line);
  server->let_in_now();
  ASSERT_TRUE(server->sees([&] { return !server->served.empty(); }));
  EXPECT_EQ(device.state(), DeviceState::ready);
  say(device, "Easy");
  ASSERT_TRUE(server->sees([&] { return server->served.size() == 2; }));
  EXPECT_EQ(server->served, (std::vector<std::string>{"Choose puzzle difficulty", "Easy"}));
  EXPECT_EQ(changes.seen(), 1);
}

TEST(BackgroundDevice, ABrokenConnectionIsToldOnceAndClosed) {
  auto server = std::make_shared<FakeServer>();
  server->let_in = true;
  server->break_on = "Dirt, you have 2.";
  Changes changes;
  FakeDevice device(FakeDriver{server, {}}, changes.callback());
  ASSERT_TRUE(changes.reach(1));
  EXPECT_EQ(device.state(), DeviceState::ready);
  say(device, "Dirt, you have 2.");
  ASSERT_TRUE(changes.reach(2));
  EXPECT_EQ(device.state(), DeviceState::missing);
  EXPECT_EQ(device.why(), "the fake server stopped answering");
  ASSERT_TRUE(server->sees([&] { return server->closes == 1; }));
  EXPECT_EQ(server->served, std::vector<std::string>{"Dirt, you have 2."});
  // The next attempt waits its 30 s: none has been made.
  EXPECT_EQ(server->opens, 1);
}

TEST(BackgroundDevice, ARefusalIsMissingWithTheServersReason) {
  auto server = std::make_shared<FakeServer>();
  server->let_in = true;
  server->refuse = true;
  Changes changes;
  FakeDevice device(FakeDriver{server, {}}, changes.callback());
  ASSERT_TRUE(changes.reach(1));
  EXPECT_EQ(device.state(), DeviceState::missing);
  EXPECT_EQ(device.why(), "refused");
  say(device, "Welcome");
  EXPECT_EQ(server->opens, 1);
}

TEST(BackgroundDevice, TheEndCarriesOutTheLastRequestAndClosesTheLink) {
  auto server = std::make_shared<FakeServer>();
  server->let_in = true;
  Changes changes;
  {
    FakeDevice device(FakeDriver{server, {}}, changes.callback());
    ASSERT_TRUE(changes.reach(1));
    say(device, "Goodbye");
  }
  std::lock_guard lock(server->mutex);
  EXPECT_EQ(server->served, std::vector<std::string>{"Goodbye"});
  EXPECT_EQ(server->closes, 1);
}

TEST(BackgroundDevice, AConnectionMadeAfterTheEndIsClosedUnused) {
  auto server = std::make_shared<FakeServer>();
  {
    FakeDevice device(FakeDriver{server, {}}, [] {});
    ASSERT_TRUE(server->sees([&] { return server->opens == 1; }));
    say(device, "Welcome");
    // The end does not wait for the attempt, still held by the server.
  }
  server->let_in_now();
  ASSERT_TRUE(server->sees([&] { return server->closes == 1; }));
  std::lock_guard lock(server->mutex);
  EXPECT_TRUE(server->served.empty());
}

// A thread stuck in a library call is left behind at the end; one that
// finishes is joined.
TEST(HelperThread, EndLeavesAStuckThreadBehindAndJoinsAFinishedOne) {
  for (const bool stuck : {true, false}) {
    SCOPED_TRACE(stuck ? "stuck" : "finishing");
    struct Shared : HelperState {
      bool released = false;
      std::condition_variable release;
    };
    auto shared = std::make_shared<Shared>();
    HelperThread thread;
    thread.start([shared] {
      std::unique_lock lock(shared->mutex);
      shared->release.wait(lock, [&] { return shared->released || shared->stopping; });
      shared->finish();
    });
    ASSERT_TRUE(thread.running());
    {
      std::lock_guard lock(shared->mutex);
      // A stuck thread does not see the owner's request.
      if (!stuck) shared->stopping = true;
      shared->release.notify_all();
    }
    EXPECT_EQ(thread.end(*shared), !stuck);
    EXPECT_FALSE(thread.running());
    EXPECT_TRUE(thread.end(*shared));
    // The thread left behind ends by itself once released; its state lives
    // on with it.
    std::lock_guard lock(shared->mutex);
    shared->released = true;
    shared->release.notify_all();
  }
}

}  // namespace
}  // namespace quillvane
