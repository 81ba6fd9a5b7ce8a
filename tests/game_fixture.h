// A game on the fake platform in a fresh data folder, for driving the
// game's procedures directly. Tests read the game's fields but never write
// them: every state is reached as the game reaches it, through its keys, its
// own calls and the files it reads (written here with storage/'s writers).
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "content/content.h"
#include "fake_platform.h"
#include "game/form1.h"
#include "game/names.h"
#include "game/run_game.h"
#include "platform/keys.h"
#include "storage/files.h"

namespace quillvane::testing {

struct GameFixture {
  FakePlatform platform{make_temp_folder()};
  std::unique_ptr<Form1> game;

  GameFixture() { reset(); }
  // A new Form1 on the same folder, as a new run of the program.
  void reset() { game = std::make_unique<Form1>(platform); }
  std::string path(const std::string& name) {
    return platform.data_folder() + platform.path_separator() + name;
  }
  std::string file(const std::string& name) { return read_bytes(path(name)); }
  // Settles settings.ini as a start does (no command-line choices), for the
  // next Form_Load to take.
  void keep_settings_from_folder() {
    platform.set_settings(
        merge_choices(saved_settings(platform.open_file(path("settings.ini"))), "", std::nullopt));
  }
  // Starts a game the way the difficulty menu does, then forgets what it said.
  void start(int level) {
    game->newgame(level, "start");
    platform.lines.clear();
  }
  // A key press or the player's quit, handed to the game as the front-end
  // hands every event.
  void press(int keycode, int shift = mask::None) {
    game->handle(Event{Event::Kind::key, keycode, shift});
  }
  void quit() { game->handle(Event{Event::Kind::close}); }
  // Index of the first entry with this name after index `after`, or 0.
  int find(const std::string& name, int after = 0) const {
    for (int i = after + 1; i <= game->itemcount; ++i)
      if (game->items[i] == name) return i;
    return 0;
  }
  // Puts two items in the slots (a second copy when both names are the
  // same) as a recipe list's chosen line does; false when either is missing.
  bool put(const std::string& a, const std::string& b) { return game->putinslots(a, b); }
  // n moves that make nothing (Pig and Water, which no recipe joins), each
  // counting a step, then forgets what they said.
  void make_nothing(int n) {
    for (int i = 0; i < n; ++i) {
      EXPECT_TRUE(put("Pig", "Water"));
      game->combine();
    }
    platform.lines.clear();
  }

  // progress.ini's record of a game begun at level after steps moves: the
  // level's starting gear as a new game sorts it, the voice's rate and mode.
  static ProgressRecord saved_game(int level, int steps = 0) {
    FakePlatform scratch;
    scratch.memory_files = true;
    auto begun = std::make_unique<Form1>(scratch);
    begun->preparegame(level);
    ProgressRecord record;
    for (int i = 0; i < kSavedItems; ++i) record.items[i] = begun->items[i + 1];
    record.steps = steps;
    record.difficulty = level;
    record.sapirate = begun->sapirate;
    record.speechmode = begun->speechmode;
    return record;
  }
  // Writes progress.ini as the game saves it.
  void write_progress_file(const ProgressRecord& record) {
    write_bytes(path("progress.ini"), write_progress(record, 10));
  }
  // The game reads record back from progress.ini: its items, steps,
  // difficulty, rate and speech mode.
  void load_progress(const ProgressRecord& record) {
    write_progress_file(record);
    game->loadprogress();
  }
  // Continues the game record keeps, as the main menu's Continue does, then
  // forgets what was said.
  void continue_game(const ProgressRecord& record) {
    write_progress_file(record);
    game->continuegame();
    platform.lines.clear();
  }
  // achievements.ini's record with nothing unlocked, no records and no
  // recipe known.
  static AchievementsRecord no_achievements() {
    AchievementsRecord record;
    record.entries.resize(content::kAchievementItems);
    for (auto& entry : record.entries) entry.records.fill(-1);
    record.known.assign(kLiveRecipeRows, 0);
    return record;
  }
  // Writes achievements.ini as the game saves it.
  void write_achievements_file(const AchievementsRecord& record) {
    write_bytes(path("achievements.ini"), write_achievements(record, 10));
  }
  // Runs a procedure that may end the program; true when it did.
  template <typename F>
  bool ends_program(F&& f) {
    try {
      f();
    } catch (const ProgramEnd&) {
      return true;
    }
    return false;
  }
};

// Lines of a file split at CR LF, without the line ends.
std::vector<std::string> crlf_lines(const std::string& bytes);

}  // namespace quillvane::testing
