#include "platform/speechd/speechd_voice.h"

#include <libspeechd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <optional>

#include "platform/latency_stamp.h"
#include "platform/speechd/speech_mailbox.h"
#include "platform/text/text.h"

namespace quillvane {

namespace {

// Closes a connection; when libspeechd has already closed its stream (a
// broken connection) the socket went with it and must not be closed twice.
void close_connection(SPDConnection* connection) {
  if (!connection) return;
  if (!connection->stream) connection->socket = -1;
  spd_close(connection);
}

// One connection to speech-dispatcher, closed as it goes.
struct SpeechdLink {
  explicit SpeechdLink(SPDConnection* opened) : connection(opened) {}
  ~SpeechdLink() { close_connection(connection); }
  SpeechdLink(const SpeechdLink&) = delete;
  SpeechdLink& operator=(const SpeechdLink&) = delete;
  // speech-dispatcher sends nothing unasked.
  int input_fd() const { return -1; }
  SPDConnection* connection;
};

// The languages of the voices the current synthesizer offers; empty when
// it lists none (then nothing can be said about the language).
std::vector<std::string> voice_languages(SPDConnection* connection) {
  std::vector<std::string> languages;
  SPDVoice** voices = spd_list_synthesis_voices(connection);
  if (!voices) return languages;
  for (SPDVoice** voice = voices; *voice; ++voice)
    if ((*voice)->language) languages.emplace_back((*voice)->language);
  free_spd_voices(voices);
  return languages;
}

// What the voice's thread keeps of the language between requests.
struct LanguageState {
  std::string notice;  // said before the next line when due
  bool due = false;    // no voice of the language: the notice waits
  bool told = false;   // the notice has been said (once a run)
};

// Says what the request asks; false when the connection broke.
bool carry_out(SPDConnection* connection, const SpeechRequest& request, LanguageState& language) {
  if (request.rate) spd_set_voice_rate(connection, speechd_rate(*request.rate));
  if (request.volume) spd_set_volume(connection, std::clamp(*request.volume, -100, 100));
  if (request.language) {
    const std::string code = speechd_language(request.language->code);
    spd_set_language(connection, code.c_str());
    const std::vector<std::string> languages = voice_languages(connection);
    language.notice = request.language->notice;
    language.due = !language.told && !languages.empty() && !speaks_language(languages, code);
  }
  if (request.line || request.stop) spd_cancel(connection);
  if (request.line) {
    std::string text = to_utf8(*request.line);
    // The default voice says, once, that none speaks the language.
    if (language.due && !language.notice.empty()) {
      text = to_utf8(language.notice) + "  " + text;
      language.due = false;
      language.told = true;
    }
    spd_say(connection, SPD_TEXT, text.c_str());
  }
  return connection->stream != nullptr;
}

// libspeechd's calls, as the voice's BackgroundDevice makes them.
class SpeechdDriver {
 public:
  using Mailbox = SpeechMailbox;
  using Link = SpeechdLink;
  static constexpr const char* kServer = "speech-dispatcher";
  static constexpr const char* kNoThread = "no thread to speak on";

  // Connecting takes about 0.3 s when the daemon must be started and well
  // under a millisecond when it runs. spd_open2 waits for its first reply
  // before the socket is ours to bound: the helper runs it on a thread of
  // its own and gives it up after its limit.
  std::unique_ptr<SpeechdLink> open(std::string& why) const {
    char* error = nullptr;
    // Single mode: libspeechd starts no thread of its own.
    SPDConnection* connection =
        spd_open2("quillvane", "main", nullptr, SPD_MODE_SINGLE, nullptr, 1, &error);
    if (!connection) {
      why = error ? error : "speech-dispatcher could not be reached";
    } else if (!connection->stream) {
      // Its first reply never came: the daemon closed the connection.
      close_connection(connection);
      connection = nullptr;
      why = "speech-dispatcher closed the connection";
    } else {
      // libspeechd reads its replies on the connection's socket, which is
      // public (SPDConnection::socket): bounding it bounds every call, and
      // a read that times out makes libspeechd close the connection's
      // stream, which marks it broken.
      limit_replies(connection->socket);
    }
    std::free(error);
    return connection ? std::make_unique<SpeechdLink>(connection) : nullptr;
  }

  bool take(SpeechMailbox& mailbox, DeviceState state) {
    // Given up on: lines cannot be said (the front-end shows them).
    if (state == DeviceState::missing) mailbox.drop_line();
    // While connecting, a line waits to be said once the voice answers.
    if (state != DeviceState::ready || mailbox.empty()) return false;
    request_ = mailbox.take();
    if (request_.rate) rate_ = request_.rate;
    if (request_.volume) volume_ = request_.volume;
    if (request_.language) language_asked_ = request_.language;
    return true;
  }

  // A line posted while connecting is said; lines from before a loss were
  // dropped with it. The settings are given anew.
  void connected(SpeechMailbox& mailbox) { mailbox.restore(rate_, volume_, language_asked_); }

  bool serve(SpeechdLink& link) { return carry_out(link.connection, request_, language_); }
  bool read_input(SpeechdLink&) { return true; }

 private:
  SpeechRequest request_;
  // The settings last asked for, given again to every new connection.
  std::optional<int> rate_, volume_;
  std::optional<SpeechLanguage> language_asked_;
  LanguageState language_;
};

}  // namespace

class SpeechdVoice::Device : public BackgroundDevice<SpeechdDriver> {
 public:
  using BackgroundDevice::BackgroundDevice;
};

int speechd_rate(int game_rate) {
  const long scaled = 10L * game_rate;
  return static_cast<int>(std::clamp(scaled, -100L, 100L));
}

SpeechdVoice::SpeechdVoice(std::function<void()> on_change)
    : device_(std::make_unique<Device>(SpeechdDriver{}, std::move(on_change))) {}

SpeechdVoice::~SpeechdVoice() = default;

void SpeechdVoice::begin_farewell() { device_->begin_farewell(); }

void SpeechdVoice::speak_purge(const std::string& text) {
  device_->post([&](SpeechMailbox& mailbox, State state) {
    if (state != State::missing) mailbox.post_line(text);
  });
  latency_stamp("line");
}

void SpeechdVoice::stop() {
  device_->post([](SpeechMailbox& mailbox, State) { mailbox.post_stop(); });
}

void SpeechdVoice::set_rate(int rate) {
  device_->post([&](SpeechMailbox& mailbox, State) { mailbox.post_rate(rate); });
}

void SpeechdVoice::set_volume(int volume) {
  device_->post([&](SpeechMailbox& mailbox, State) { mailbox.post_volume(volume); });
}

void SpeechdVoice::set_language(const std::string& code, const std::string& notice) {
  device_->post([&](SpeechMailbox& mailbox, State) { mailbox.post_language({code, notice}); });
}

SpeechdVoice::State SpeechdVoice::state() const { return device_->state(); }

std::string SpeechdVoice::why() const { return device_->why(); }

std::string speechd_language(const std::string& code) {
  if (code.empty() || code == "qps") return "en";
  std::string name = code;
  for (char& c : name)
    if (c == '_') c = '-';
  return name;
}

bool speaks_language(const std::vector<std::string>& voice_languages, const std::string& code) {
  const std::string base = code.substr(0, code.find('-'));
  for (const std::string& language : voice_languages) {
    const std::string voice_base = language.substr(0, language.find_first_of("-_"));
    if (voice_base.size() == base.size() &&
        std::equal(base.begin(), base.end(), voice_base.begin(),
                   [](char a, char b) { return std::tolower(a) == std::tolower(b); }))
      return true;
  }
  return false;
}

}  // namespace quillvane
