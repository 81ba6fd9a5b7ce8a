// The terminal's screen as the terminal front-end reckons it, with no
// terminal: the columns and rows a line takes, where the line breaks of a
// write of lines go and where it leaves the caret, and the questions about
// the caret (ESC [ 6 n) with their answers. The front-end does the reading
// and writing; everything here is worked out from what it is given.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillvane {

// The screen rows a UTF-8 line takes at a width of columns: at least one
// (an empty line still has its row). Wide characters take two columns,
// combining marks none (the C.UTF-8 locale's widths, as terminals use; one
// a character where that locale is missing), and a byte that starts no
// character one. A wide character that finds one column left on a row
// goes to the next, as terminals wrap it.
int rows_taken(std::string_view line, int columns);

// The screen's size in character cells.
struct ScreenSize {
  int rows = 0;
  int columns = 0;
};

// One write of lines, laid out: its bytes, whether its last line still
// waits for its line break, and the caret's row after it (1 for the top
// row; nullopt when it could not be worked out).
struct LinesWrite {
  std::string bytes;
  bool line_open = true;
  std::optional<int> caret_row;
};

// Lays out lines said in one go as one write. A screen reader (Orca)
// speaks an insertion after a navigation key only when it ends at the
// caret, and reads a multi-line insertion from the start of its first
// line. So each line break comes before the next text, in the same write
// (line_open: the last line written still waits for its break), while the
// screen has an empty row below the caret: the text then fills rows that
// are already there, and the insertion is the text alone. A text that
// reaches the screen's last row takes its breaks along: a break, a row
// holding one space and a break (the screen scrolls, and the insertion is
// the text and what follows it, ending at the caret on the empty last
// row), and the next line starts on that row with no break before it. A
// break written on its own would move the caret to an empty row, which
// Orca reads as "blank" after an arrow. The row holding a space is for
// VTE: rebuilding its text from the screen (without empty rows at the end)
// after taking a long write in pieces, it has gone on to report each later
// line from the break before it, and Orca then reads the row before with
// the line, which is then that row, said as nothing. Where the caret's row
// or the screen's size is not known, every line breaks before its text.
// Each break is CR LF.
LinesWrite lay_out_lines(const std::vector<std::string>& lines, bool line_open,
                         std::optional<int> caret_row, std::optional<ScreenSize> screen);

// The question where the caret is; the terminal answers ESC [ row ; column R.
inline constexpr std::string_view kAskPosition = "\x1b[6n";

// The length of the answer about the caret (ESC [ digits ; digits R) that
// starts at text[start], with its row; 0 when there is none there.
std::size_t position_report(std::string_view text, std::size_t start, int& row);

// What the front-end knows of the caret's row, and the questions about it
// still to be answered. Each write is followed by a question not waited
// for, whose answer corrects the reckoning where a resize or a character
// wider than thought misled it; only when the row is not known is a
// question waited for. The answers come in the order of the questions.
class CaretQuestions {
 public:
  // A terminal that has not answered this many waited-for questions in a
  // row is not asked again (a busy machine can delay one answer past the
  // wait).
  static constexpr int kUnansweredLimit = 3;

  // Whether the terminal is still asked.
  bool asking() const { return asking_; }
  // The caret's row without asking; nullopt when it has to be asked, or
  // when the terminal is no longer asked.
  std::optional<int> known_row() const { return asking_ ? row_ : std::nullopt; }
  // Answers of earlier questions are still to come.
  bool answers_due() const { return late_answers_ > 0 || checks_ > 0; }

  // A write has left the caret on row, as worked out (nullopt: not known).
  void reckon(std::optional<int> row) { row_ = row; }
  // The terminal was asked after a write, without waiting for its answer.
  void asked_after_write() { ++checks_; }
  // Takes an answer (the caret's row): true when it is the answer to the
  // question being waited for, false when it belongs to an earlier one
  // (first those given up on, then those asked after each write, of which
  // the last sets the row).
  bool take_answer(int row);
  // The answer to the question being waited for has come.
  void answered(int row);
  // The wait for an answer ran out: that answer, if it comes, is skipped.
  void gave_up();

 private:
  bool asking_ = true;
  int unanswered_ = 0;    // waited-for questions in a row the terminal let pass
  int late_answers_ = 0;  // answers still to come of questions given up on
  int checks_ = 0;        // answers still to come of questions asked after a write
  std::optional<int> row_;
};

}  // namespace quillvane
