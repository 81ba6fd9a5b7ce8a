// The player's settings, settled once as the program starts. The language:
// --language on the command line, else the code settings.ini keeps, else (in
// the interactive editions) the environment's languages, else English. A
// catalog is looked for as LOCALE_FOLDER/CODE/LC_MESSAGES/quillvane.mo,
// the most exact code first ("de_AT", then "de").
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace quillvane {

struct StartRequest {
  std::string command_line;  // --language's code; "" when not given
  // The environment's languages, most wanted first (the interactive
  // editions ask the system; a key script plays English unless told).
  std::vector<std::string> environment;
  // --braille (true) or --no-braille (false); none when not given.
  std::optional<bool> braille;
  std::string data_folder;    // where settings.ini is
  std::string locale_folder;  // where the catalogs are
};

// What a start settles before the game runs: settings.ini read once (after
// the data folder's lock), the language chosen from the command line, the
// file and the environment, and the command line's choices merged into what
// the file keeps, for the game to write.
struct StartChoices {
  LanguageSetting language;
  KeptSettings settings;
};
StartChoices settle_start(const StartRequest& request);

// The language alone, with `kept` standing for settings.ini's code: the
// player's own choice (this run's, else the kept one), else the first of
// the environment's that the game speaks, else English.
LanguageSetting choose_language(const StartRequest& request, const std::string& kept);

// The catalogs' folder of this program: beside it in a build tree or the
// Windows zip (locale/), else PREFIX/share/locale of an installed copy.
std::string program_locale_folder();

// The languages the system's settings ask for, most wanted first: on Linux
// LANGUAGE, LC_ALL, LC_MESSAGES and LANG; on Windows the user's interface
// languages.
std::vector<std::string> system_languages();

}  // namespace quillvane
