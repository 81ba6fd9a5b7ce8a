// The numbers the web page gives the game for its events, read back as the
// page's front-end reads them (web/events.js writes them; a node test holds
// the constants of both sides together).
#include <gtest/gtest.h>

#include <string>

#include "platform/web/page_events.h"

namespace quillvane {
namespace {

std::string described(std::optional<Event> event) {
  if (!event) return "none";
  switch (event->kind) {
    case Event::Kind::key:
      return "key " + std::to_string(event->keycode) + " " + std::to_string(event->shift) + " " +
             std::to_string(static_cast<unsigned>(event->character));
    case Event::Kind::select:
      return "select " + std::to_string(event->entry);
    case Event::Kind::hurry:
      return "hurry";
    default:
      return "other";
  }
}

TEST(PageEvents, EachNumberIsTheEventThePagePosted) {
  using namespace page_events;
  const std::vector<std::pair<int, std::string>> cases{
      {-1, "none"},
      {40, "key 40 0 0"},
      {256 + 13, "key 13 1 0"},
      {2 * 256 + 17, "key 17 2 0"},
      {kHurry, "hurry"},
      {kSelectBase, "select 0"},
      {kSelectBase + 36, "select 36"},
      // ñ with Shift on a key of its own; the largest code point.
      {kCharacterBase + (1 << kCharacterBits) + 0xD1, "key 0 1 209"},
      {kCharacterBase + 0x10FFFF, "key 0 0 1114111"},
      // A Cyrillic Я with Shift on the key of Z: the key's code stays.
      {kCharacterBase + ((26 * 8 + 1) << kCharacterBits) + 0x42F, "key 90 1 1071"},
      // Turkish ı on the key of I.
      {kCharacterBase + ((9 * 8) << kCharacterBits) + 0x131, "key 73 0 305"},
  };
  for (const auto& [number, event] : cases) EXPECT_EQ(described(decode(number)), event) << number;
}

}  // namespace
}  // namespace quillvane
