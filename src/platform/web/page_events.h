// The numbers the web page and the game exchange, held together with
// web/events.js and web/view.js by a node test that reads this file. The
// page's events, one int each:
//   -1                         no event
//   shift * 256 + key code     a key (below kHurry)
//   kHurry                     the page being hidden
//   kSelectBase + n            a tap on the list's line for entry n
//   kCharacterBase + (letter * 8 + shift) * 2^21 + code point
//                              a key that types a letter the key code cannot
//                              tell (ñ, я, Turkish ı); letter is the key's
//                              place 1 to 26 when it is a key of A to Z
//                              (a Cyrillic я on Z), else 0, so that English
//                              still plays by the key's code.
// And the role of each piece of the list's rows the game hands the page.
#pragma once

#include <optional>

#include "platform/platform.h"

namespace quillvane::page_events {

inline constexpr int kHurry = 1 << 16;
inline constexpr int kSelectBase = 1 << 17;
inline constexpr int kCharacterBase = 1 << 24;
inline constexpr int kCharacterBits = 21;

// What a piece of the list's rows is, as the page's drawing reads it
// (web/view.js's Role).
inline constexpr int kRoleName = 0;
inline constexpr int kRoleSelection = 1;
inline constexpr int kRoleSlot = 2;

// The game's event for a page event number; nullopt for -1 (none).
inline std::optional<Event> decode(int number) {
  if (number >= kCharacterBase) {
    const int rest = number - kCharacterBase;
    const int high = rest >> kCharacterBits;
    const int letter = high >> 3;
    Event key{Event::Kind::key, letter >= 1 && letter <= 26 ? 'A' + letter - 1 : 0, high & 7};
    key.character = static_cast<char32_t>(rest & ((1 << kCharacterBits) - 1));
    return key;
  }
  if (number >= kSelectBase) {
    Event select{Event::Kind::select};
    select.entry = number - kSelectBase;
    return select;
  }
  if (number == kHurry) return Event{Event::Kind::hurry};
  if (number >= 0) return Event{Event::Kind::key, number % 256, number / 256};
  return std::nullopt;
}

}  // namespace quillvane::page_events
