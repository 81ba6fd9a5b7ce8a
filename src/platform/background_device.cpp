#include "platform/background_device.h"

#include <sys/socket.h>
#include <sys/time.h>

namespace quillvane {

namespace {

// A server answers in well under a second; one that has not in 2 s is
// taken to have stalled.
constexpr timeval kReplyLimit{2, 0};

}  // namespace

void limit_replies(int socket) {
  setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, &kReplyLimit, sizeof kReplyLimit);
  setsockopt(socket, SOL_SOCKET, SO_SNDTIMEO, &kReplyLimit, sizeof kReplyLimit);
}

int poll_timeout(std::optional<ConnectSchedule::Time> until, ConnectSchedule::Time now) {
  if (!until) return -1;
  // At most an hour: the next attempt is never further off than 5 minutes.
  const long long ms = std::chrono::ceil<std::chrono::milliseconds>(*until - now).count();
  return static_cast<int>(std::clamp<long long>(ms, 0, 3600000));
}

}  // namespace quillvane
