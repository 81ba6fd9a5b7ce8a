// Combining: recipes, Magic, nothing made, achievements, records,
// discoveries, the undo record, saves that fail.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "game_fixture.h"

namespace quillvane::testing {
namespace {

using Lines = std::vector<std::string>;

// Runs once with each slot order, each pass on a fresh fixture and data folder, so the recipe must
// match whichever slot holds Dirt.
TEST(Combine, DirtAndWaterOnTheFirstStep) {
  for (bool water_first : {false, true}) {
    SCOPED_TRACE(water_first);
    GameFixture f;
    f.start(kEasy);
    water_first ? f.put("Water", "Dirt") : f.put("Dirt", "Water");
    f.game->combine();
    // The first Mud ever made brings three announcements in order: the products, the achievement,
    // then the new rule. Each cue is followed by a half-second wait, and each line but the last by
    // a two-second wait.
    EXPECT_EQ(f.platform.lines,
              (Lines{"cue: /sounds/success.wav", "wait: 0.5", "say: Mud and Mud created.",
                     "wait: 2", "cue: /sounds/achievement.wav", "wait: 0.5",
                     "say: You have discovered Mud, which is part of the General collection!",
                     "wait: 2", "cue: /sounds/rule.wav", "wait: 0.5",
                     "say: New discovery!  Combining Dirt and Water creates Mud and Mud."}));
    EXPECT_EQ(f.file("log.txt"),
              "You have combined Dirt and Water, to make Mud and Mud.  You have made 1 total "
              "moves.\r\n"
              "You have discovered Mud, which is part of the General collection!\r\n"
              "New discovery!  Combining Dirt and Water creates Mud and Mud.\r\n");
    // Mud now appears twice, with one Dirt and one Water left over from the easy start.
    EXPECT_EQ(f.game->itemcount, 36);
    EXPECT_EQ(f.game->howmany("Mud"), 2);
    EXPECT_EQ(f.game->howmany("Dirt"), 1);
    EXPECT_EQ(f.game->howmany("Water"), 1);
    EXPECT_EQ(f.game->steps, 1);
    EXPECT_EQ(f.game->ruleknown[1], 1);
    EXPECT_EQ(f.game->undomade1, "");  // a discovery cannot be undone
    EXPECT_EQ(f.file("mylegacy.txt"), "Mud\r\n");
    // Both files are saved and read back.
    f.reset();
    EXPECT_FALSE(f.ends_program([&] { f.game->loadachievements(); }));
    EXPECT_EQ(f.game->ruleknown[1], 1);
    // records[3][3] is the step count kept for Mud, which NewRecordIsAnnouncedAndStored also
    // reads. Here it is 1, because Mud was made on the first move.
    EXPECT_EQ(f.game->records[3][3], 1);
    f.game->loadprogress();
    EXPECT_EQ(f.game->steps, 1);
  }
}

TEST(Combine, SecondUseOfAKnownRuleLeavesAnUndoThatWorksOnce) {
  GameFixture f;
  f.start(kInsane);  // insane: three Dirt, five Water
  f.put("Dirt", "Water");
  // The first use is a discovery and leaves no undo record. The second use announces only the
  // products, so it keeps one.
  f.game->combine();
  f.put("Dirt", "Water");
  f.platform.lines.clear();
  f.game->combine();
  // Insane starts with three Dirt and five Water. After two recipes that leaves 1 Dirt, 3 Water
  // and 4 Mud.
  EXPECT_EQ(f.platform.lines, (Lines{"cue: /sounds/success.wav", "wait: 0.5",
                                     "say: Mud and Mud created.", "wait: 2"}));
  EXPECT_EQ(f.game->undomade1, "Mud");
  EXPECT_EQ(f.game->howmany("Mud"), 4);
  // Putting other items in the slots before undoing checks that undo clears the slots whatever
  // they name.
  ASSERT_TRUE(f.put("Mud", "Rock"));
  f.platform.lines.clear();
  f.game->undo();
  EXPECT_EQ(f.platform.lines, (Lines{"say: Recipe reversed."}));
  // The undo takes back one Mud pair and returns one Dirt and one Water: Mud 4 to 2, Dirt 1 to 2,
  // Water 3 to 4.
  EXPECT_EQ(f.game->howmany("Mud"), 2);
  EXPECT_EQ(f.game->howmany("Dirt"), 2);
  EXPECT_EQ(f.game->howmany("Water"), 4);
  EXPECT_EQ(f.game->items[35], "Dirt");  // given back at the end, unsorted
  EXPECT_EQ(f.game->items[36], "Water");
  EXPECT_EQ(f.game->slot1, 0);  // the slots no longer name what was put there
  EXPECT_EQ(f.game->slot2, 0);
  EXPECT_EQ(f.game->steps, 2);
  f.platform.lines.clear();
  // The record is spent by the first undo, so a second undo says nothing and changes nothing.
  f.game->undo();
  EXPECT_TRUE(f.platform.lines.empty());
  EXPECT_EQ(f.game->howmany("Mud"), 2);
}

// Items are indexed from 1, so the copy runs from entry 1 through entry itemcount.
std::vector<std::string> inventory(const Form1& game) {
  return {game.items.begin() + 1, game.items.begin() + 1 + game.itemcount};
}

TEST(Combine, UndoRemovesExactlyTheTwoProducts) {
  // Clay and Fire, a recipe known from an earlier game, used again in cheat
  // mode (no achievement to announce): the undo record is the recipe's.
  GameFixture f;
  // Known recipes are indexed from 0, so the recipe at row 10 is stored at index 9.
  AchievementsRecord known = GameFixture::no_achievements();
  known.known[10 - 1] = 1;  // Clay and Fire becomes Ceramic slab and Fire
  f.write_achievements_file(known);
  // cheat.ini lists the starting items. Form_Load reads it, which puts the game in cheat mode and
  // skips any achievement.
  write_bytes(f.path("cheat.ini"), "Fire\r\nRock\r\nClay\r\nWind\r\nCeramic slab\r\n");
  f.game->Form_Load();
  ASSERT_TRUE(f.put("Clay", "Fire"));
  f.game->combine();
  ASSERT_EQ(f.game->undomade1, "Ceramic slab");
  ASSERT_EQ(inventory(*f.game),
            (std::vector<std::string>{"Ceramic slab", "Ceramic slab", "Fire", "Rock", "Wind"}));
  f.game->undo();
  EXPECT_EQ(f.game->itemcount, 5);
  // Undo removes one Ceramic slab and the Fire that were made, keeping the Ceramic slab from
  // cheat.ini. Clay and Fire are appended unsorted, and the count stays at 5.
  EXPECT_EQ(inventory(*f.game),
            (std::vector<std::string>{"Ceramic slab", "Rock", "Wind", "Clay", "Fire"}));
}

TEST(Combine, AnEmptiedUndoRecordNeverMatchesAnEmptyEntry) {
  // A saved game whose file holds empty item lines, and a Magic copy of
  // Rock undone: the record's first product is emptied, its second is Rock.
  GameFixture f;
  ProgressRecord saved = GameFixture::saved_game(kEasy);
  // Emptying saved entries 0 to 2 leaves game entries 1 to 3 empty.
  for (int i : {0, 1, 2}) saved.items[i] = "";
  f.continue_game(saved);
  ASSERT_TRUE(f.put("Magic", "Rock"));
  f.game->combine();
  f.game->undo();
  // After one undo, the first product in the record is empty and one empty entry is left in the
  // inventory.
  ASSERT_EQ(f.game->undomade1, "");
  ASSERT_EQ(f.game->undomade2, "Rock");
  ASSERT_EQ(f.game->howmany(""), 1);
  const auto before = f.game->items;
  const int count = f.game->itemcount;
  // A second undo must leave items and itemcount untouched. An emptied record name must not remove
  // an empty inventory entry.
  f.game->undo();
  EXPECT_EQ(f.game->items, before);
  EXPECT_EQ(f.game->itemcount, count);
}

TEST(Combine, RecipesThatGiveBackOrUseTwoOfOneItem) {
  struct Case {
    const char* first;
    const char* second;
    std::vector<std::pair<const char*, int>> counts;  // after the combination
  };
  const Case cases[] = {
      // Grass comes back beside the Pine tree the Pine cone grows into.
      {"Grass", "Pine cone", {{"Grass", 1}, {"Pine cone", 0}, {"Pine tree", 2}}},
      // Two Sticks out of four make Fire and Smoke.
      {"Stick", "Stick", {{"Stick", 2}, {"Fire", 1}, {"Smoke", 1}}},
  };
  for (const Case& c : cases) {
    GameFixture f;
    f.start(kEasy);
    // For Stick, the started game is replaced by a saved easy game, so four Sticks are on hand and
    // one recipe can take two of them.
    if (std::string(c.first) == "Stick") {
      // A saved easy game whose first entries are four Sticks and a Zebra.
      ProgressRecord saved = GameFixture::saved_game(kEasy);
      for (int i = 0; i < 4; ++i) saved.items[i] = "Stick";
      saved.items[4] = "Zebra";
      f.continue_game(saved);
    }
    f.put(c.first, c.second);
    f.game->combine();
    for (auto [name, count] : c.counts) EXPECT_EQ(f.game->howmany(name), count) << name;
    // Two items are used and two made in each case, so the count stays at 36.
    EXPECT_EQ(f.game->itemcount, 36) << c.first << " and " << c.second;
  }
}

TEST(Combine, PigAndWaterMakeNothingButCountAStep) {
  GameFixture f;
  f.start(kEasy);
  f.put("Pig", "Water");
  const auto before = f.game->items;
  f.game->combine();
  EXPECT_EQ(f.platform.lines,
            (Lines{"cue: /sounds/fail.wav", "wait: 0.5", "say: Nothing could be created."}));
  EXPECT_EQ(f.game->steps, 1);
  // A failed combination still counts a step but leaves every entry untouched, and it writes no
  // progress.ini.
  EXPECT_EQ(f.game->items, before);
  EXPECT_FALSE(std::filesystem::exists(f.path("progress.ini")));
}

TEST(Combine, MagicCopiesTheOtherItemInEitherSlot) {
  for (bool magic_first : {true, false}) {
    GameFixture f;
    f.start(kEasy);
    // Four empty moves make the Magic combination the fifth move, which the message and log both
    // report.
    f.make_nothing(4);
    magic_first ? f.put("Magic", "Cow") : f.put("Cow", "Magic");
    f.game->combine();
    EXPECT_EQ(
        f.platform.lines,
        (Lines{"cue: /sounds/magic.wav", "wait: 0.5",
               "say: You have used magic to create a new Cow.  You have made 5 total moves."}));
    EXPECT_EQ(f.file("log.txt"),
              "You have used magic to create a new Cow.  You have made 5 total moves.\r\n");
    EXPECT_EQ(f.game->howmany("Cow"), 2);
    // Magic is used up (15 to 14) while Cow is copied (1 to 2). The undo record lists Cow as made
    // and Magic as used, so undo restores both counts.
    EXPECT_EQ(f.game->howmany("Magic"), 14);
    EXPECT_EQ(f.game->slot1, 0);
    EXPECT_EQ(f.game->undomade1, "Cow");
    EXPECT_EQ(f.game->undoused2, "Magic");
    EXPECT_FALSE(std::filesystem::exists(f.path("progress.ini")));
    EXPECT_FALSE(std::filesystem::exists(f.path("achievements.ini")));
    f.game->undo();
    EXPECT_EQ(f.game->howmany("Cow"), 1);
    EXPECT_EQ(f.game->howmany("Magic"), 15);
  }
  GameFixture f;
  f.start(kEasy);
  // With Magic in both slots, one Magic is used and one made, so the count ends back at 15.
  f.put("Magic", "Magic");
  f.game->combine();
  EXPECT_EQ(f.platform.lines.back(),
            "say: You have used magic to create a new Magic.  You have made 1 total moves.");
  EXPECT_EQ(f.game->howmany("Magic"), 15);
}

TEST(Combine, NewRecordIsAnnouncedAndStored) {
  GameFixture f;
  f.start(kEasy);
  // Nine empty moves put the first Mud at step 10, which sets Mud's first record at 10.
  f.make_nothing(9);
  f.put("Dirt", "Water");
  f.game->combine();  // Mud at step 10, a new achievement
  // A second start on the same game keeps the achievements. Mud at step 3 beats 10 but is not new,
  // so only the products and the record are announced, and the record line waits 3 seconds.
  f.start(kEasy);
  f.make_nothing(2);
  f.put("Dirt", "Water");
  f.game->combine();
  EXPECT_EQ(f.platform.lines,
            (Lines{"cue: /sounds/success.wav", "wait: 0.5", "say: Mud and Mud created.", "wait: 2",
                   "cue: /sounds/record.wav", "wait: 0.5",
                   "say: New record!  You've created Mud in 3 steps.", "wait: 3"}));
  EXPECT_EQ(f.game->records[3][3], 3);
  EXPECT_EQ(f.game->undomade1, "Mud");  // a record alone can be undone
}

TEST(Combine, CheatModeRecordsNoAchievement) {
  GameFixture f;
  write_bytes(f.path("cheat.ini"), "Dirt\r\nWater\r\n");
  f.game->Form_Load();
  ASSERT_EQ(f.game->cheatmode, 1);
  f.platform.lines.clear();
  f.put("Dirt", "Water");
  f.game->combine();
  // Seven lines come out: four for the products (cue, wait, say, wait) and three for the discovery
  // starting at index 4, with no achievement between them.
  EXPECT_EQ(f.platform.lines.size(), 7u);  // products, then the discovery
  EXPECT_EQ(f.platform.lines[4], "cue: /sounds/rule.wav");
  // In cheat mode the discovery is not saved to achievements.ini, while the game's progress is
  // still saved.
  EXPECT_FALSE(std::filesystem::exists(f.path("achievements.ini")));
  EXPECT_TRUE(std::filesystem::exists(f.path("progress.ini")));
}

TEST(Combine, AFolderThatCannotBeWrittenIsSaidOnceAfterTheMove) {
  GameFixture f;
  f.start(kInsane);
  // With every write failing, the move still plays out. The failure is said only after all of the
  // move's announcements.
  f.platform.fail_writes = true;
  f.put("Dirt", "Water");
  f.game->combine();
  EXPECT_EQ(f.platform.lines.back(), "say: Your progress could not be saved.");
  EXPECT_EQ(f.platform.lines[f.platform.lines.size() - 2],
            "say: New discovery!  Combining Dirt and Water creates Mud and Mud.");
  f.platform.lines.clear();
  f.put("Dirt", "Water");
  f.game->combine();
  // The failure is reported once: a later move that also cannot save says nothing about it.
  EXPECT_EQ(f.platform.lines, (Lines{"cue: /sounds/success.wav", "wait: 0.5",
                                     "say: Mud and Mud created.", "wait: 2"}));
  EXPECT_FALSE(std::filesystem::exists(f.path("progress.ini")));
}

}  // namespace
}  // namespace quillvane::testing
