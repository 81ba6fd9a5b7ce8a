/*
 * Both overloads copy their arguments into a vector of views and pass it to fill, which walks the
 * pattern once, copying plain text and swapping each well-formed directive for its value.
 */
#include "lang/format.h"

#include <vector>

namespace quillvane::lang {

namespace {

std::string fill(std::string_view pattern, const std::vector<std::string_view>& values) {
  std::string out;
  out.reserve(pattern.size() + 16);
  std::size_t next = 0;  // the argument a plain directive takes
  for (std::size_t at = 0; at < pattern.size();) {
    const char c = pattern[at];
    // A '%' at the very end has nothing after it and is copied as it is.
    if (c != '%' || at + 1 >= pattern.size()) {
      out += c;
      ++at;
      continue;
    }
    if (pattern[at + 1] == '%') {
      out += '%';
      at += 2;
      continue;
    }
    // %N$s or %N$d, or plain %s or %d.
    std::size_t cursor = at + 1;
    std::size_t index = 0;
    bool numbered = false;
    // Digits stop once the index reaches 100, so it cannot overflow: "%1234$s" reads 123, meets
    // '4' where '$' belongs, and is copied as text.
    while (cursor < pattern.size() && pattern[cursor] >= '0' && pattern[cursor] <= '9' &&
           index < 100)
      index = index * 10 + static_cast<std::size_t>(pattern[cursor++] - '0');
    if (cursor > at + 1) {
      // "%0$s", or digits with no '$' after them, are no directive: only the '%' is copied and the
      // scan goes on from the next character.
      if (cursor >= pattern.size() || pattern[cursor] != '$' || index == 0) {
        out += c;
        ++at;
        continue;
      }
      numbered = true;
      ++cursor;
    }
    if (cursor >= pattern.size() || (pattern[cursor] != 's' && pattern[cursor] != 'd')) {
      out += c;
      ++at;
      continue;
    }
    // A numbered directive leaves next alone, so "%2$s %s" gives the second argument, then the
    // first.
    const std::size_t which = numbered ? index - 1 : next++;
    if (which >= values.size()) {
      // "%3$d" with two values stays "%3$d".
      out.append(pattern.substr(at, cursor + 1 - at));
    } else {
      out += values[which];
    }
    at = cursor + 1;
  }
  return out;
}

}  // namespace

std::string format(std::string_view pattern, std::initializer_list<std::string_view> args) {
  return fill(pattern, std::vector<std::string_view>(args));
}

std::string format(std::string_view pattern, std::span<const std::string> args) {
  return fill(pattern, std::vector<std::string_view>(args.begin(), args.end()));
}

}  // namespace quillvane::lang
