/*
 * Writes and reads the game's line-based text files. TextWriter appends lines ending in CR LF, and
 * signed numbers, to a string in memory. TextReader pulls bytes from a ByteSource in 16384-byte
 * pieces and splits them into lines, so a line may span pieces. After line() rejects a line as too
 * long, it returns nothing until pass_long_line() skips to that line's end. parse_number reads
 * what number() writes: spaces, an optional minus, then digits, which must fall within a given
 * range.
 */
#include "storage/textfile.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace quillvane {

// Adds each byte to its 1-based position, so "AB" gives 65+1 + 66+2 = 134.
std::int64_t getcode(std::string_view tempm) {
  std::int64_t sum = 0;
  for (std::size_t i = 0; i < tempm.size(); ++i)
    sum += static_cast<unsigned char>(tempm[i]) + static_cast<std::int64_t>(i + 1);
  return sum;
}

void TextWriter::line(std::string_view text) {
  bytes_.append(text);
  bytes_ += "\r\n";
}

void TextWriter::number(std::int64_t value) {
  std::uint64_t magnitude =
      value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  // A space stands where the minus would go, and parse_number skips it.
  bytes_ += value < 0 ? '-' : ' ';
  bytes_ += std::to_string(magnitude);
  bytes_ += " \r\n";
}

std::size_t StringSource::read(char* buffer, std::size_t size) {
  const std::size_t count = std::min(size, bytes_.size());
  std::memcpy(buffer, bytes_.data(), count);
  bytes_.remove_prefix(count);
  return count;
}

namespace {
// How much of a file is read at a time.
constexpr std::size_t kPiece = 16384;
}  // namespace

TextReader::TextReader(ByteSource& source) : source_(source), buffer_(kPiece) {}

bool TextReader::fill() {
  if (drained_) return false;
  const std::size_t count = source_.read(buffer_.data(), buffer_.size());
  if (count == 0) {
    drained_ = true;
    return false;
  }
  begin_ = 0;
  end_ = count;
  return true;
}

// Refills only once the current piece is used up, so an empty source reports the end.
bool TextReader::at_end() { return begin_ == end_ && !fill(); }

std::optional<std::string> TextReader::line() {
  // A rejected line keeps returning nothing until pass_long_line() clears too_long_.
  if (too_long_ || at_end()) return std::nullopt;
  std::string text;
  bool ended = false;
  while (!ended && (begin_ < end_ || fill())) {
    const char* start = buffer_.data() + begin_;
    const auto* newline = static_cast<const char*>(std::memchr(start, '\n', end_ - begin_));
    const std::size_t length = newline ? static_cast<std::size_t>(newline - start) : end_ - begin_;
    // One byte past the limit may still be the CR of the line end.
    if (text.size() + length > kLongestLine + 1) {
      too_long_ = true;
      inside_long_line_ = true;
      return std::nullopt;
    }
    text.append(start, length);
    begin_ += length;
    if (newline) {
      ++begin_;
      ended = true;
    }
  }
  // Drops the CR of a CR LF ending, so both line endings read the same.
  if (!text.empty() && text.back() == '\r') text.pop_back();
  // The whole line was consumed here, so inside_long_line_ stays false and pass_long_line() only
  // clears the flag.
  if (text.size() > kLongestLine) {
    too_long_ = true;
    return std::nullopt;
  }
  return text;
}

void TextReader::pass_long_line() {
  while (inside_long_line_ && (begin_ < end_ || fill())) {
    const char* start = buffer_.data() + begin_;
    const auto* newline = static_cast<const char*>(std::memchr(start, '\n', end_ - begin_));
    if (newline) {
      begin_ += static_cast<std::size_t>(newline - start) + 1;
      break;
    }
    begin_ = end_;
  }
  inside_long_line_ = false;
  too_long_ = false;
}

std::optional<std::int64_t> TextReader::number(std::int64_t low, std::int64_t high) {
  auto text = line();
  if (!text) return std::nullopt;
  return parse_number(*text, low, high);
}

std::optional<std::int64_t> parse_number(std::string_view text, std::int64_t low,
                                         std::int64_t high) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && text[i] == '-') {
    negative = true;
    ++i;
  }
  std::size_t digits_start = i;
  std::uint64_t magnitude = 0;
  constexpr std::uint64_t kLimit = std::numeric_limits<std::int64_t>::max();
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
    // Checked before it is made, so that a long number is out of range
    // instead of wrapping past 2^64 into a small one.
    const auto digit = static_cast<std::uint64_t>(text[i] - '0');
    // Rejects any digit that would push the value past INT64_MAX. For 922337203685477580, a digit
    // of 7 fits, but 8 fails because (kLimit-8)/10 is 922337203685477579.
    if (magnitude > (kLimit - digit) / 10) return std::nullopt;
    magnitude = magnitude * 10 + digit;
    ++i;
  }
  // Rejects text that has no digits, such as "", " " or "-".
  if (i == digits_start) return std::nullopt;
  while (i < text.size() && text[i] == ' ') ++i;
  if (i != text.size()) return std::nullopt;
  std::int64_t value =
      negative ? -static_cast<std::int64_t>(magnitude) : static_cast<std::int64_t>(magnitude);
  if (value < low || value > high) return std::nullopt;
  return value;
}

bool is_blank(std::string_view text) {
  // True for both empty text and text made only of spaces.
  return text.find_first_not_of(' ') == std::string_view::npos;
}

}  // namespace quillvane
