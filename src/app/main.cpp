// quillvane: the command line. Picks a front-end and runs the game in it.
#include <CLI/CLI.hpp>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>

#include "app/data_folder.h"
#include "app/frontends.h"
#include "app/language.h"
#include "lang/format.h"
#include "platform/files.h"
#include "storage/files.h"

// Every refusal of the command line returns status 2, before any data folder is touched where the
// order allows; a busy data folder returns 1; otherwise the status is the chosen front-end's.
int main(int argc, char** argv) {
  using namespace quillvane;
  // The terminal's key substitutes and the data folder's location are added to the help only
  // outside Windows, where the terminal front-end exists.
  CLI::App app{
      "Quillvane: a puzzle game of discovery, played with the keyboard and heard through speech.\n"
      "With no options the game opens its window when a display is available, otherwise it plays\n"
      "in the terminal. --script plays headless from a key script and writes a transcript.\n"
      "Everywhere, Home says the last line again, Page Up and Page Down step through the last\n"
      "100 lines, End says where you are, Ctrl stops the voice and F12 sets the sound volume."
#ifndef _WIN32
      "\nIn the terminal, where Shift+Enter or Shift+Backspace cannot be typed (as in xterm, tmux\n"
      "or the Linux console), Ctrl+J or Alt+Enter combines and Ctrl+H or Alt+Backspace undoes;\n"
      "Ctrl+C quits. With neither a display nor a terminal the game exits with status 2. Saved\n"
      "files live in $XDG_DATA_HOME/quillvane (else ~/.local/share/quillvane); only one copy of\n"
      "the game may use a data folder at a time."
#endif
  };
  app.set_version_flag("--version", std::string("quillvane ") + kQuillvaneVersion);

  std::string script, data_dir, transcript, language;
  std::optional<std::uint32_t> seed;
  // The braille flags are registered only outside Windows, so there braille and no_braille stay
  // false and the braille checks below never refuse.
  bool window = false, terminal = false, braille = false, no_braille = false;
  app.add_option("--script", script,
                 "Play headless from the key script FILE (- for standard input)")
      ->type_name("FILE");
  app.add_option("--data-dir", data_dir,
                 "Folder of progress.ini, achievements.ini, mylegacy.txt, log.txt and cheat.ini")
      ->type_name("DIR");
  app.add_option("--seed", seed, "Seed the random source with N instead of the time of day")
      ->type_name("N");
  app.add_option("--transcript", transcript,
                 "Headless: write the transcript to OUT instead of standard output")
      ->type_name("OUT");
  app.add_option("--language", language,
                 "Play in the language CODE (es, de, en), kept for the next start; by default "
                 "the system's language (a key script plays English)")
      ->type_name("CODE");
  auto* window_flag = app.add_flag("--window", window, "Play in a window (needs a display)");
  // CLI11 rejects --window and --terminal together as a parse error, which the catch below turns
  // into status 2.
  app.add_flag("--terminal", terminal, "Play in this terminal")->excludes(window_flag);
#ifndef _WIN32
  auto* braille_flag =
      app.add_flag("--braille", braille,
                   "Show every line on the braille display through BRLTTY (BrlAPI), from its "
                   "first character; kept for the next start");
  app.add_flag("--no-braille", no_braille, "Leave the braille display to BRLTTY; kept")
      ->excludes(braille_flag);
#endif

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    // CLI11 also throws for --help and --version; app.exit prints the text and returns 0 for them,
    // so only real parse errors become status 2.
    int status = app.exit(error);
    return status == 0 ? 0 : 2;
  }

  // A command line that cannot be played touches no data folder.
  if (!script.empty() && (window || terminal)) {
    std::cerr << "quillvane: --script cannot be used with --window or --terminal\n";
    return 2;
  }
  if (script.empty() && !transcript.empty()) {
    std::cerr << "quillvane: --transcript needs --script\n";
    return 2;
  }
  if (!script.empty() && (braille || no_braille)) {
    std::cerr << "quillvane: --script cannot be used with --braille or --no-braille\n";
    return 2;
  }

  FrontendOptions options;
  options.seed = seed;
  // Counting the option tells "--data-dir ''" (refused next) apart from no --data-dir at all (the
  // default folder).
  const bool folder_named = app.count("--data-dir") > 0;
  if (folder_named && data_dir.empty()) {
    std::cerr << "quillvane: --data-dir needs a folder name\n";
    return 2;
  }
  options.data_dir = folder_named ? data_dir : default_data_folder();
  if (options.data_dir.empty()) {
    std::cerr << "quillvane: no data folder: set HOME or XDG_DATA_HOME, or use --data-dir\n";
    return 2;
  }
  std::error_code error;
  // The error code keeps a failed creation from throwing; a folder that already exists despite the
  // error is used as it is.
  std::filesystem::create_directories(std::filesystem::path(options.data_dir), error);
  if (error && !std::filesystem::is_directory(std::filesystem::path(options.data_dir))) {
    std::cerr << "quillvane: cannot make the data folder " << options.data_dir << ": "
              << error.message() << '\n';
    // A named folder that cannot be made is a mistake in the command line;
    // the default one only means the saves will fail, which the game says.
    if (folder_named) return 2;
  }
  if (app.count("--language") > 0 && language.empty()) {
    std::cerr << "quillvane: --language needs a code, such as es or de\n";
    return 2;
  }
  // Two copies on one folder would overwrite each other's saves. The
  // message is said in the language of the command line or the system:
  // settings.ini is read only once the folder is this game's.
  const std::string locale_folder = program_locale_folder();
  // A key script never asks the system's languages, so its transcript does not depend on the
  // machine's locale.
  const std::vector<std::string> environment =
      script.empty() ? system_languages() : std::vector<std::string>{};
  // The lock lives until main returns, so it covers the whole game run by either front-end below.
  files::FolderLock lock(options.data_dir);
  if (lock.state() == files::FolderLock::State::busy) {
    // settings.ini is not read here: the folder belongs to the other copy, so only the command
    // line's code or the environment chooses the message's language.
    const LanguageSetting spoken =
        choose_language({language, environment, std::nullopt, "", locale_folder}, "");
    const std::string message(
        spoken.catalog->text(N_("Quillvane is already running with this data folder.")));
    std::cerr << message << '\n';
    // Only an interactive run speaks the message; a headless one leaves it on standard error
    // alone.
    if (script.empty()) say_before_leaving(message, spoken.catalog->code());
    return 1;
  }
  // The folder is this game's now: the temporary files of saves a crash
  // interrupted go before the game reads its saves.
  if (lock.state() == files::FolderLock::State::held) remove_interrupted_saves(options.data_dir);
  if (!folder_named) {
    // A return of 0 prints nothing; 1 prints "1 saved file", 3 prints "3 saved files".
    if (int copied = adopt_saves_beside_program(options.data_dir))
      std::cerr << "quillvane: copied " << copied << " saved file" << (copied == 1 ? "" : "s")
                << " from " << executable_folder() << " to " << options.data_dir << '\n';
  }
  if (!script.empty()) {
    // The raw --language code is passed on, and run_headless settles the language and settings
    // itself with an empty environment.
    HeadlessOptions headless{script, options.data_dir, seed, transcript, language, locale_folder};
    return run_headless(headless);
  }
  // The language and the settings are settled before anything is said.
  std::optional<bool> braille_choice;
  // --braille gives true and --no-braille false; neither leaves the choice empty, so what
  // settings.ini keeps stands.
  if (braille || no_braille) braille_choice = braille;
  StartChoices start =
      settle_start({language, environment, braille_choice, options.data_dir, locale_folder});
  options.language = std::move(start.language);
  options.settings = std::move(start.settings);
  // --window is checked first, then --terminal; with neither, run_interactive picks by display and
  // terminal.
  return run_interactive(options, window     ? Frontend::window
                                  : terminal ? Frontend::terminal
                                             : Frontend::automatic);
}
