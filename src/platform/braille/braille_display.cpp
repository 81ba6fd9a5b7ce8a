#include "platform/braille/braille_display.h"

#define BRLAPI_NO_SINGLE_SESSION 1
#define BRLAPI_NO_DEPRECATED 1
#include <brlapi.h>

#include <cstdlib>
#include <optional>

#include "platform/braille/braille_window.h"

namespace quillvane {

namespace {

// The display's keys the game takes: the pans through a line. Every other
// key stays BRLTTY's.
constexpr brlapi_keyCode_t kPanKeys[] = {
    BRLAPI_KEY_TYPE_CMD | BRLAPI_KEY_CMD_FWINLT,
    BRLAPI_KEY_TYPE_CMD | BRLAPI_KEY_CMD_FWINRT,
    BRLAPI_KEY_TYPE_CMD | BRLAPI_KEY_CMD_FWINLTSKIP,
    BRLAPI_KEY_TYPE_CMD | BRLAPI_KEY_CMD_FWINRTSKIP,
    BRLAPI_KEY_TYPE_CMD | BRLAPI_KEY_CMD_LNBEG,
    BRLAPI_KEY_TYPE_CMD | BRLAPI_KEY_CMD_LNEND,
};

// libbrlapi's default handler of an error the server reports on its own
// aborts the program: the game ignores it instead (a line not shown is
// shown again with the next one).
void ignore_exception(brlapi_handle_t*, int, brlapi_packetType_t, const void*, size_t) {}

std::string brlapi_why() { return brlapi_strerror(brlapi_error_location()); }

// One connection to BrlAPI: the handle libbrlapi fills, open or not.
class Connection {
 public:
  Connection() : handle_(static_cast<brlapi_handle_t*>(std::malloc(brlapi_getHandleSize()))) {}
  ~Connection() {
    close();
    std::free(handle_);
  }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  // Connects (BRLAPI_HOST and BRLAPI_AUTH, else BRLTTY's own socket and
  // key); false with the reason in why. May wait for a server that never
  // answers: it runs on a thread of its own.
  bool open(std::string& why) {
    if (!handle_) {
      why = "no memory for BrlAPI";
      return false;
    }
    fd_ = brlapi__openConnection(handle_, nullptr, nullptr);
    if (fd_ < 0) {
      why = brlapi_why();
      return false;
    }
    brlapi__setExceptionHandler(handle_, ignore_exception);
    // A call that times out fails, which drops the connection.
    limit_replies(fd_);
    return true;
  }

  // Takes the display: the game's own console where it runs on one (or the
  // terminal CONTROLVT names), else where a screen reader takes it (the root
  // of the session's terminals, under WINDOWPATH or XDG_VTNR), ahead of it
  // as the newer client. Only the pan keys come to the game.
  bool take(std::string& why) {
    const bool console =
        !std::getenv("WINDOWID") && brlapi__enterTtyMode(handle_, BRLAPI_TTY_DEFAULT, nullptr) >= 0;
    if (!console && brlapi__enterTtyModeWithPath(handle_, nullptr, 0, nullptr) < 0) {
      why = brlapi_why();
      return false;
    }
    if (brlapi__ignoreAllKeys(handle_) < 0 ||
        brlapi__acceptKeys(handle_, brlapi_rangeType_command, kPanKeys, std::size(kPanKeys)) < 0) {
      why = brlapi_why();
      return false;
    }
    taken_ = true;
    return true;
  }

  // The display's width in cells; 0 when it cannot be told.
  unsigned width() {
    unsigned x = 0, y = 0;
    if (brlapi__getDisplaySize(handle_, &x, &y) < 0) return 0;
    return x;
  }

  bool write(const std::wstring& cells) {
    return brlapi__writeWText(handle_, BRLAPI_CURSOR_OFF, cells.c_str()) >= 0;
  }

  // Hands each key waiting to on_key; false when the connection broke.
  template <typename OnKey>
  bool read_keys(OnKey on_key) {
    for (;;) {
      brlapi_keyCode_t code = 0;
      const int got = brlapi__readKey(handle_, 0, &code);
      if (got < 0) return false;
      if (got == 0) return true;
      on_key(code);
    }
  }

  // Gives the display back and closes the connection.
  void close() {
    if (fd_ < 0) return;
    if (taken_) brlapi__leaveTtyMode(handle_);
    taken_ = false;
    brlapi__closeConnection(handle_);
    fd_ = -1;
  }

  // The display's keys arrive here.
  int input_fd() const { return fd_; }

 private:
  brlapi_handle_t* handle_;
  int fd_ = -1;
  bool taken_ = false;
};

// Acts on a key of the display; false when the window did not move.
bool pan(BrailleWindow& window, brlapi_keyCode_t key) {
  switch (key & BRLAPI_KEY_CODE_MASK) {
    case BRLAPI_KEY_CMD_FWINLT:
    case BRLAPI_KEY_CMD_FWINLTSKIP:
      return window.pan_left();
    case BRLAPI_KEY_CMD_FWINRT:
    case BRLAPI_KEY_CMD_FWINRTSKIP:
      return window.pan_right();
    case BRLAPI_KEY_CMD_LNBEG:
      return window.to_start();
    case BRLAPI_KEY_CMD_LNEND:
      return window.to_end();
    default:
      return false;
  }
}

// Shows the window's view; false when the connection broke.
bool show_window(Connection& connection, BrailleWindow& window) {
  if (const unsigned cells = connection.width()) {
    window.set_width(cells);
  } else {
    return false;
  }
  return connection.write(window.view());
}

// BrlAPI's calls, as the display's BackgroundDevice makes them.
class BrailleDriver {
 public:
  // The newest line not yet shown.
  using Mailbox = std::optional<std::string>;
  using Link = Connection;
  static constexpr const char* kServer = "BRLTTY";
  static constexpr const char* kNoThread = "no thread to show braille on";

  // BRLTTY answers a connection at once.
  std::unique_ptr<Connection> open(std::string& why) const {
    auto connection = std::make_unique<Connection>();
    if (!connection->open(why) || !connection->take(why)) connection.reset();
    return connection;
  }

  // A line is kept while the display is missing, and shown once it answers.
  bool take(std::optional<std::string>& line, DeviceState state) {
    if (line) {
      window_.show(braille_characters(*line));
      line.reset();
      due_ = true;
      has_line_ = true;
    }
    return state == DeviceState::ready && due_;
  }
  // Until a line has come the display is not written.
  void connected(std::optional<std::string>&) { due_ = has_line_; }

  bool serve(Connection& connection) {
    if (!show_window(connection, window_)) return false;
    due_ = false;
    return true;
  }

  // Pans on the display's keys.
  bool read_input(Connection& connection) {
    return connection.read_keys([&](brlapi_keyCode_t key) {
      if (pan(window_, key)) due_ = true;
    });
  }

 private:
  BrailleWindow window_;
  bool due_ = false;       // the window's view is not on the display yet
  bool has_line_ = false;  // a line has come
};

}  // namespace

class BrailleDisplay::Device : public BackgroundDevice<BrailleDriver> {
 public:
  using BackgroundDevice::BackgroundDevice;
};

std::wstring braille_characters(std::string_view utf8) {
  std::wstring out;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto byte = static_cast<unsigned char>(utf8[i]);
    int length = byte < 0x80         ? 1
                 : (byte >> 5) == 6  ? 2
                 : (byte >> 4) == 14 ? 3
                 : (byte >> 3) == 30 ? 4
                                     : 0;
    char32_t code = length == 1   ? byte
                    : length == 2 ? byte & 0x1F
                    : length == 3 ? byte & 0x0F
                                  : byte & 0x07;
    bool valid = length > 0 && i + static_cast<std::size_t>(length) <= utf8.size();
    for (int k = 1; valid && k < length; ++k) {
      const auto next = static_cast<unsigned char>(utf8[i + static_cast<std::size_t>(k)]);
      valid = (next & 0xC0) == 0x80;
      code = (code << 6) | (next & 0x3F);
    }
    if (!valid) {
      out += static_cast<wchar_t>(byte);
      ++i;
      continue;
    }
    out += static_cast<wchar_t>(code);
    i += static_cast<std::size_t>(length);
  }
  return out;
}

BrailleDisplay::BrailleDisplay(std::function<void()> on_change)
    : device_(std::make_unique<Device>(BrailleDriver{}, std::move(on_change))) {}

BrailleDisplay::~BrailleDisplay() = default;

void BrailleDisplay::show(const std::string& line) {
  device_->post([&](std::optional<std::string>& waiting, State) { waiting = line; });
}

BrailleDisplay::State BrailleDisplay::state() const { return device_->state(); }

std::string BrailleDisplay::why() const { return device_->why(); }

}  // namespace quillvane
