#include "platform/terminal/screen_model.h"

#include <locale.h>
#include <wchar.h>

#include <algorithm>
#include <cstdlib>
#include <cwchar>

namespace quillvane {

namespace {

// Calls each(columns) for every character of UTF-8 text in turn, with the
// columns the terminal gives it.
template <typename Each>
void each_character(std::string_view text, Each each) {
  static const locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
  if (!utf8) {
    for (char c : text)
      if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) each(1);
    return;
  }
  const locale_t previous = uselocale(utf8);
  std::mbstate_t state{};
  for (std::size_t at = 0; at < text.size();) {
    wchar_t character = 0;
    const std::size_t used = std::mbrtowc(&character, text.data() + at, text.size() - at, &state);
    if (used == 0 || used > text.size() - at) {
      // A byte that starts no character is shown as one.
      state = std::mbstate_t{};
      each(1);
      ++at;
      continue;
    }
    const int width = wcwidth(character);
    each(width < 0 ? 1 : width);
    at += used;
  }
  uselocale(previous);
}

// The rows a write of lines takes, each line from the start of a row.
int rows_needed(const std::vector<std::string>& lines, int columns) {
  int rows = 0;
  for (const std::string& line : lines) rows += rows_taken(line, columns);
  return rows;
}

// The lines, each break before a text; line_open: the first too.
std::string joined(const std::vector<std::string>& lines, bool line_open) {
  std::string bytes = line_open ? "\r\n" : "";
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) bytes += "\r\n";
    bytes += lines[i];
  }
  return bytes;
}

}  // namespace

int rows_taken(std::string_view line, int columns) {
  // A character that does not fit in what is left of its row starts the
  // next one: a wide character with one column left leaves it empty.
  int rows = 1;
  int used = 0;
  each_character(line, [&](int width) {
    if (width == 0) return;
    if (used > 0 && used + width > columns) {
      ++rows;
      used = 0;
    }
    used += width;
  });
  return rows;
}

LinesWrite lay_out_lines(const std::vector<std::string>& lines, bool line_open,
                         std::optional<int> caret_row, std::optional<ScreenSize> screen) {
  LinesWrite write{joined(lines, line_open), true, std::nullopt};
  if (!caret_row || !screen || screen->rows <= 0 || screen->columns <= 0) return write;
  // A line still open breaks first: the text starts on the row below,
  // which at the foot is the last row once the screen has scrolled.
  const int first_row = std::min(*caret_row + (line_open ? 1 : 0), screen->rows);
  const int last_row = first_row + rows_needed(lines, screen->columns) - 1;
  if (last_row < screen->rows) {
    write.caret_row = last_row;
    return write;
  }
  write.bytes += "\r\n \r\n";
  write.line_open = false;
  write.caret_row = screen->rows;
  return write;
}

std::size_t position_report(std::string_view text, std::size_t start, int& row) {
  if (text.substr(start, 2) != "\x1b[") return 0;
  const std::size_t semicolon = text.find_first_not_of("0123456789", start + 2);
  if (semicolon == std::string_view::npos || text[semicolon] != ';' || semicolon == start + 2)
    return 0;
  const std::size_t end = text.find_first_not_of("0123456789", semicolon + 1);
  if (end == std::string_view::npos || text[end] != 'R' || end == semicolon + 1) return 0;
  row = std::atoi(std::string(text.substr(start + 2, semicolon - start - 2)).c_str());
  return end + 1 - start;
}

bool CaretQuestions::take_answer(int row) {
  if (late_answers_ > 0) {
    --late_answers_;
    return false;
  }
  if (checks_ > 0) {
    if (--checks_ == 0) row_ = row;
    return false;
  }
  return true;
}

void CaretQuestions::answered(int row) {
  unanswered_ = 0;
  row_ = row;
}

void CaretQuestions::gave_up() {
  ++late_answers_;
  if (++unanswered_ >= kUnansweredLimit) asking_ = false;
}

}  // namespace quillvane
