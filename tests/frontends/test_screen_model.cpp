// The terminal's screen model without a terminal: the columns and rows a
// line takes at 40, 80 and 110 columns (wide and combining characters
// among them), where a write of lines puts its breaks and leaves the caret
// (the row of one space at the foot of a full screen), and the answers to
// the question where the caret is (ESC [ 6 n). The pty tests
// (test_terminal_output.cpp) check the whole path through a terminal.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/terminal/screen_model.h"

namespace quillvane {
namespace {

// Text of n times one piece.
std::string times(int n, const std::string& piece) {
  // Appending n copies leaves the text empty for n of 0 or less.
  std::string text;
  for (int i = 0; i < n; ++i) text += piece;
  return text;
}

// Three bytes for one character, so a count of bytes and a count of columns part here: 21 of these
// are 63 bytes but 42 columns.
const std::string kWide = "\xe6\xb3\xa5";     // 泥, two columns
// Three bytes that take one column, against kPrecomposed's two bytes for the same single column;
// the cases below compare the two.
const std::string kAccentedE = "e\xcc\x81";   // e and a combining acute accent
const std::string kPrecomposed = "\xc3\xa9";  // é, one character
// The terminal's first line, 157 characters.
const std::string kIntro =
    "Quillvane in the terminal: where Shift+Enter or Shift+Backspace does not work, Ctrl+J or "
    "Alt+Enter combines and Ctrl+H or Alt+Backspace undoes; Ctrl+C quits.";

// Each case is checked from both sides: padding with 'x' up to exactly 20 columns must still fit
// one row, and a single further 'x' must spill onto a second, so a count off by one either way
// fails.
TEST(ScreenModel, EachCharacterTakesItsColumns) {
  // The text and letters up to 20 columns fill one row of 20; one letter
  // more starts a second.
  struct Case {
    const char* what;
    std::string text;
    int columns;
  };
  const Case cases[] = {
      {"nothing", "", 0},
      {"plain letters", "Welcome", 7},
      {"a wide character takes two", kWide, 2},
      {"wide among plain", "Mud and " + kWide + kWide, 12},
      {"a combining mark takes none", kAccentedE, 1},
      {"a precomposed letter takes one", kPrecomposed, 1},
      {"combining marks on a word", times(5, kAccentedE), 5},
      {"a byte that starts no character takes one", "a\xff", 2},
      {"a character cut short takes a column a byte", "a\xe6\xb3", 3},
  };
  for (const Case& c : cases) {
    // The padding is 20 minus the case's columns, so each case's columns stays within 20. For
    // "wide among plain", 8 plain letters and two wide characters make 12 columns and 8 x's make
    // 20.
    const std::string filled = c.text + std::string(static_cast<std::size_t>(20 - c.columns), 'x');
    EXPECT_EQ(rows_taken(filled, 20), 1) << c.what;
    EXPECT_EQ(rows_taken(filled + "x", 20), 2) << c.what;
  }
}

// The same lines are measured at three widths; an empty line still counts as one row, so
// rows_taken never gives 0.
TEST(ScreenModel, RowsALineTakesAtEachWidth) {
  struct Case {
    const char* what;
    std::string line;
    // Expected rows at 40, 80 and 110 columns; kIntro's 157 one-column characters give 4, 2 and 2.
    int at40, at80, at110;
  };
  const Case cases[] = {
      {"an empty line keeps its row", "", 1, 1, 1},
      {"a short line", "Choose puzzle difficulty", 1, 1, 1},
      {"exactly 40 columns", std::string(40, 'x'), 1, 1, 1},
      {"one past 40", std::string(41, 'x'), 2, 1, 1},
      {"exactly 80 columns", std::string(80, 'x'), 2, 1, 1},
      {"one past 80", std::string(81, 'x'), 3, 2, 1},
      {"exactly 110 columns", std::string(110, 'x'), 3, 2, 1},
      {"one past 110", std::string(111, 'x'), 3, 2, 2},
      {"the terminal's first line", kIntro, 4, 2, 2},
      {"20 wide characters fill 40 columns", times(20, kWide), 1, 1, 1},
      {"21 wide characters", times(21, kWide), 2, 1, 1},
      {"55 wide characters fill 110 columns", times(55, kWide), 3, 2, 1},
      {"combining marks add no columns", times(40, kAccentedE), 1, 1, 1},
      {"41 letters with combining marks", times(41, kAccentedE), 2, 1, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(rows_taken(c.line, 40), c.at40) << c.what;
    EXPECT_EQ(rows_taken(c.line, 80), c.at80) << c.what;
    EXPECT_EQ(rows_taken(c.line, 110), c.at110) << c.what;
  }
}

// A wide character never splits across rows. With 39 letters at 40 columns, the first wide
// character finds one column left and moves to row 2, 20 wide characters fill row 2, and the last
// letter opens row 3: 3 rows, where 39 + 40 + 1 = 80 columns alone would say 2.
TEST(ScreenModel, AWideCharacterWithOneColumnLeftGoesToTheNextRow) {
  // Counting columns alone would give each of the first three lines two
  // rows, and the fourth two as well.
  struct Case {
    const char* what;
    int columns;
    std::string line;
    int rows;
  };
  // At 41 columns only 20 wide characters fit a row, leaving its last column empty, so 41 of them
  // take 20, 20 and 1: 3 rows.
  const Case cases[] = {
      {"39 letters, 20 wide characters and a letter at 40 columns", 40,
       std::string(39, 'a') + times(20, kWide) + "a", 3},
      {"79 letters, 40 wide characters and a letter at 80 columns", 80,
       std::string(79, 'a') + times(40, kWide) + "a", 3},
      {"109 letters, 55 wide characters and a letter at 110 columns", 110,
       std::string(109, 'a') + times(55, kWide) + "a", 3},
      {"41 wide characters at 41 columns, 20 a row", 41, times(41, kWide), 3},
      {"20 wide characters at 41 columns fill one row but its last column", 41, times(20, kWide),
       1},
      {"a wide character on a row of its own", 40, std::string(40, 'a') + kWide, 2},
      {"a combining mark on the last column stays there", 40, std::string(39, 'a') + kAccentedE, 1},
      {"a combining mark after a full row starts no row", 40, std::string(40, 'a') + "\xcc\x81", 1},
  };
  for (const Case& c : cases) EXPECT_EQ(rows_taken(c.line, c.columns), c.rows) << c.what;
}

// lay_out_lines is given the lines, whether the caret stands after text on its row, the caret's
// row and the screen size, and gives back the bytes to write with the new line state and row.
TEST(ScreenModel, AWriteBreaksBeforeItsTextUntilItReachesTheLastRow) {
  const std::string long100(100, 'y');
  struct Case {
    const char* what;
    // Not known, or known with no columns: the cases show either way the rows are not counted and
    // the caret row comes back unknown.
    std::optional<ScreenSize> screen;
    std::optional<int> caret_row;
    // True when the caret follows text on its row, so the first line needs a break before it;
    // false when it stands at the start of an empty row.
    bool line_open;
    std::vector<std::string> lines;
    std::string bytes;
    bool line_open_after;
    // The row the caret is reckoned to be on after the write, 1 being the top; empty when it can't
    // be reckoned.
    std::optional<int> caret_row_after;
  };
  // clang-format off
  const Case cases[] = {
      {"the first write at 80 columns: the intro takes two rows",
       ScreenSize{24, 80}, 1, false, {kIntro, "Welcome"},
       kIntro + "\r\nWelcome", true, 3},
      {"the first write at 40 columns: the intro takes four rows",
       ScreenSize{24, 40}, 1, false, {kIntro, "Welcome"},
       kIntro + "\r\nWelcome", true, 5},
      {"the first write at 110 columns",
       ScreenSize{24, 110}, 1, false, {kIntro, "Welcome"},
       kIntro + "\r\nWelcome", true, 3},
      {"an open line breaks before the next text",
       ScreenSize{24, 80}, 3, true, {"Choose puzzle difficulty"},
       "\r\nChoose puzzle difficulty", true, 4},
      {"lines said in one go, a break before each",
       ScreenSize{24, 80}, 4, true, {"Menu", "Return to the game"},
       "\r\nMenu\r\nReturn to the game", true, 6},
      {"a line exactly the width stays on its row",
       ScreenSize{24, 40}, 5, true, {std::string(40, 'x')},
       "\r\n" + std::string(40, 'x'), true, 6},
      {"a line one past the width takes two rows",
       ScreenSize{24, 40}, 5, true, {std::string(41, 'x')},
       "\r\n" + std::string(41, 'x'), true, 7},
      {"wide characters: 21 take two rows at 40 columns",
       ScreenSize{24, 40}, 5, true, {times(21, kWide)},
       "\r\n" + times(21, kWide), true, 7},
      {"wide characters: 55 take one row at 110 columns",
       ScreenSize{24, 110}, 5, true, {times(55, kWide)},
       "\r\n" + times(55, kWide), true, 6},
      {"combining marks take no room of their own",
       ScreenSize{24, 40}, 5, true, {times(40, kAccentedE)},
       "\r\n" + times(40, kAccentedE), true, 6},
      {"the row above the last: still room below",
       ScreenSize{24, 80}, 22, true, {"Dirt, you have 2."},
       "\r\nDirt, you have 2.", true, 23},
      {"reaching the last row: a break, a row of one space, a break",
       ScreenSize{24, 80}, 23, true, {"Dirt in slot 1."},
       "\r\nDirt in slot 1.\r\n \r\n", false, 24},
      {"on the empty last row: no break before",
       ScreenSize{24, 80}, 24, false, {"Water, you have 2."},
       "Water, you have 2.\r\n \r\n", false, 24},
      {"the last of lines said in one go reaches the last row",
       ScreenSize{24, 80}, 21, true, {"A", "B", "C"},
       "\r\nA\r\nB\r\nC\r\n \r\n", false, 24},
      {"a line wrapping past the last row",
       ScreenSize{24, 40}, 22, true, {long100},
       "\r\n" + long100 + "\r\n \r\n", false, 24},
      {"a wide character pushed to the next row brings the line to the last row",
       ScreenSize{24, 40}, 21, true, {std::string(39, 'a') + times(20, kWide) + "a"},
       "\r\n" + std::string(39, 'a') + times(20, kWide) + "a\r\n \r\n", false, 24},
      {"wide characters wrapping onto the last row at 40 columns",
       ScreenSize{24, 40}, 22, true, {times(21, kWide)},
       "\r\n" + times(21, kWide) + "\r\n \r\n", false, 24},
      {"a caret below a screen made smaller counts as the last row",
       ScreenSize{10, 80}, 30, true, {"Menu"},
       "\r\nMenu\r\n \r\n", false, 10},
      {"a caret row not known: every line breaks before its text",
       ScreenSize{24, 80}, std::nullopt, true, {"Menu", "Exit the game"},
       "\r\nMenu\r\nExit the game", true, std::nullopt},
      {"a screen size not known: the same",
       std::nullopt, 23, true, {"Menu"},
       "\r\nMenu", true, std::nullopt},
      {"a screen of no columns counts as not known",
       ScreenSize{24, 0}, 23, true, {"Menu"},
       "\r\nMenu", true, std::nullopt},
  };
  // clang-format on
  for (const Case& c : cases) {
    // Tracing the first case: at 80 columns kIntro takes rows 1 and 2, a break puts "Welcome" on
    // row 3 and the line is left open. When text reaches the last row, as with row 23 of 24, a
    // break, a row of one space and another break follow, leaving the caret at the start of the
    // empty last row with the line closed.
    const LinesWrite write = lay_out_lines(c.lines, c.line_open, c.caret_row, c.screen);
    EXPECT_EQ(write.bytes, c.bytes) << c.what;
    EXPECT_EQ(write.line_open, c.line_open_after) << c.what;
    EXPECT_EQ(write.caret_row, c.caret_row_after) << c.what;
  }
}

// Chains writes as the front-end would, feeding each result's line state and caret row into the
// next call, so the scrolling at the foot comes from the model alone.
TEST(ScreenModel, WritesOneAfterAnotherFillTheScreenThenScrollIt) {
  // Each write starts where the one before left the caret, as when the
  // terminal's answers agree with the reckoning.
  const std::string wide(50, 'w');
  struct Case {
    const char* what;
    ScreenSize screen;
    std::vector<std::vector<std::string>> writes;
    std::string bytes;  // all the writes together
  };
  const Case cases[] = {
      {"short lines fill six rows, then each scrolls the screen",
       {6, 80},
       {{kIntro, "Welcome"}, {"One"}, {"Two"}, {"Three"}, {"Four"}},
       kIntro + "\r\nWelcome\r\nOne\r\nTwo\r\nThree\r\n \r\nFour\r\n \r\n"},
      {"a line that wraps onto the last row at 40 columns",
       {6, 40},
       {{kIntro, "Welcome"}, {wide}, {"Next"}},
       kIntro + "\r\nWelcome\r\n" + wide + "\r\n \r\nNext\r\n \r\n"},
      {"the first write already reaches the last row",
       {3, 80},
       {{kIntro, "Welcome"}, {"Menu"}},
       kIntro + "\r\nWelcome\r\n \r\nMenu\r\n \r\n"},
      {"a line filling its last row exactly",
       {5, 40},
       {{kIntro, "Welcome"}, {std::string(40, 'x')}, {"Next"}},
       kIntro + "\r\nWelcome\r\n \r\n" + std::string(40, 'x') + "\r\n \r\nNext\r\n \r\n"},
      {"a screen of 110 columns has room for all",
       {6, 110},
       {{kIntro, "Welcome"}, {"One"}, {"Two"}},
       kIntro + "\r\nWelcome\r\nOne\r\nTwo"},
  };
  for (const Case& c : cases) {
    std::string bytes;
    bool line_open = false;
    // The chain starts on row 1 with no open line, the state the first cases of the previous test
    // start from.
    std::optional<int> row = 1;
    for (const std::vector<std::string>& lines : c.writes) {
      const LinesWrite write = lay_out_lines(lines, line_open, row, c.screen);
      bytes += write.bytes;
      line_open = write.line_open;
      row = write.caret_row;
    }
    EXPECT_EQ(bytes, c.bytes) << c.what;
  }
}

// position_report reads an ESC [ row ; column R answer that begins exactly at start and returns
// its length in bytes, storing its row; for any other text it returns 0 and the row is left at 0,
// as checked.
TEST(ScreenModel, AnAnswerAboutTheCaretIsReadWhole) {
  struct Case {
    const char* what;
    std::string text;
    std::size_t start;
    // Counted from start: "\x1b[12;40R" is 8 bytes.
    std::size_t length;  // 0: no answer there
    int row;
  };
  // The answer begins after the key 'd' at offset 1 and its length of 7 leaves the following 'w'
  // unread.
  const Case cases[] = {
      {"an answer", "\x1b[12;40R", 0, 8, 12},
      {"the top left", "\x1b[1;1R", 0, 6, 1},
      {"after a key, followed by one", "d\x1b[24;1Rw", 1, 7, 24},
      {"not at the start given", "d\x1b[24;1R", 0, 0, 0},
      {"no row", "\x1b[;4R", 0, 0, 0},
      {"no column", "\x1b[3;R", 0, 0, 0},
      {"not yet ended", "\x1b[3;4", 0, 0, 0},
      {"a row alone", "\x1b[3R", 0, 0, 0},
      {"an arrow key", "\x1b[A", 0, 0, 0},
      {"Shift+Enter as CSI u", "\x1b[13;2u", 0, 0, 0},
      // xterm's Shift+F3 looks the same: the front-end takes it as an
      // answer only while one is due.
      {"an answer like xterm's Shift+F3", "\x1b[1;2R", 0, 6, 1},
  };
  for (const Case& c : cases) {
    int row = 0;
    EXPECT_EQ(position_report(c.text, c.start, row), c.length) << c.what;
    EXPECT_EQ(row, c.row) << c.what;
  }
}

// CaretQuestions keeps the questions asked about the caret in order and decides which answer sets
// the row. An answer to a write's question is kept only while no later reckoning has overtaken it;
// an answer to a question whose wait was given up is skipped; three waits in vain stop the asking,
// and an answer between them starts the count again.
TEST(ScreenModel, AnswersAreTakenInTheOrderOfTheQuestions) {
  enum class Op { reckon, ask_after_write, answer, answered, give_up };
  struct Step {
    Op op;
    // A row of 0 is passed to reckon as no row at all, as a write whose row can't be reckoned
    // would give.
    int row = 0;          // for reckon, 0: not known
    // For answer steps, the result take_answer must give: true only for the answer a wait is for.
    bool waited = false;  // for answer: the one being waited for
  };
  struct Case {
    const char* what;
    std::vector<Step> steps;
    bool asking;
    std::optional<int> known_row;
    bool answers_due;
  };
  const Case cases[] = {
      {"nothing asked: the row is not known", {}, true, std::nullopt, false},
      {"a write's reckoning is the row", {{Op::reckon, 5}}, true, 5, false},
      {"a write's answer corrects the reckoning",
       {{Op::reckon, 5}, {Op::ask_after_write}, {Op::answer, 7}},
       true,
       7,
       false},
      {"of two writes' answers the last sets the row",
       {{Op::reckon, 4},
        {Op::ask_after_write},
        {Op::reckon, 5},
        {Op::ask_after_write},
        {Op::answer, 9}},
       true,
       5,
       true},
      {"...and once it has come",
       {{Op::reckon, 4},
        {Op::ask_after_write},
        {Op::reckon, 5},
        {Op::ask_after_write},
        {Op::answer, 9},
        {Op::answer, 6}},
       true,
       6,
       false},
      {"a given-up answer comes first and is skipped, then the write's, then the waited one",
       {{Op::give_up},
        {Op::ask_after_write},
        {Op::answer, 1},
        {Op::answer, 3},
        {Op::answer, 4, true},
        {Op::answered, 4}},
       true,
       4,
       false},
      {"a waited-for answer with none due",
       {{Op::answer, 8, true}, {Op::answered, 8}},
       true,
       8,
       false},
      {"three waits in vain: the terminal is no longer asked",
       {{Op::give_up}, {Op::give_up}, {Op::give_up}},
       false,
       std::nullopt,
       true},
      {"...and a late answer does not make its row known",
       {{Op::ask_after_write},
        {Op::give_up},
        {Op::give_up},
        {Op::give_up},
        {Op::answer, 2},
        {Op::answer, 2},
        {Op::answer, 2},
        {Op::answer, 5}},
       false,
       std::nullopt,
       false},
      {"an answer between waits in vain starts the count again",
       {{Op::give_up},
        {Op::give_up},
        {Op::answer, 1},
        {Op::answer, 1},
        {Op::answer, 3, true},
        {Op::answered, 3},
        {Op::reckon, 0},
        {Op::give_up},
        {Op::give_up}},
       true,
       std::nullopt,
       true},
  };
  // A fresh CaretQuestions for each case, so no answer due carries from one case to the next.
  for (const Case& c : cases) {
    CaretQuestions caret;
    for (const Step& step : c.steps) {
      switch (step.op) {
        case Op::reckon:
          caret.reckon(step.row ? std::optional<int>(step.row) : std::nullopt);
          break;
        case Op::ask_after_write:
          caret.asked_after_write();
          break;
        case Op::answer:
          // take_answer consumes the oldest due answer; its result tells the waiting caller
          // whether this answer is its own rather than one owed to an earlier question.
          EXPECT_EQ(caret.take_answer(step.row), step.waited) << c.what << ": row " << step.row;
          break;
        case Op::answered:
          // In the cases answered follows a take_answer that returned true, and its row becomes
          // the known row.
          caret.answered(step.row);
          break;
        case Op::give_up:
          // A wait that ended without its answer: that answer is still due and will be skipped
          // when it comes.
          caret.gave_up();
          break;
      }
    }
    // After three waits in vain in a row, asking() turns false and the front-end asks no more.
    EXPECT_EQ(caret.asking(), c.asking) << c.what;
    EXPECT_EQ(caret.known_row(), c.known_row) << c.what;
    // Still true while answers asked for are outstanding, including those of given-up waits.
    EXPECT_EQ(caret.answers_due(), c.answers_due) << c.what;
  }
}

}  // namespace
}  // namespace quillvane
