#include "platform/helper_thread.h"

namespace quillvane {

bool HelperThread::end(HelperState& state) {
  if (!thread_.joinable()) return true;
  bool finished = false;
  {
    std::unique_lock lock(state.mutex);
    finished = state.ended.wait_for(lock, kFarewellLimit, [&] { return state.finished; });
  }
  // A thread stuck in a library call ends by itself, if ever; the program
  // does not wait for it.
  if (finished)
    thread_.join();
  else
    thread_.detach();
  return finished;
}

}  // namespace quillvane
