// The inventory's operations, its drawing and the starting gear.
#include <gtest/gtest.h>

#include <map>

#include "game_fixture.h"

namespace quillvane::testing {
namespace {

// Entries are numbered from 1, so the names in use are items[1] through items[itemcount]; entry 0
// is left out.
std::vector<std::string> names(const Form1& game) {
  return {game.items.begin() + 1, game.items.begin() + 1 + game.itemcount};
}

TEST(Inventory, NewitemReusesAnEmptyEntryElseAppends) {
  GameFixture f;
  Form1& g = *f.game;
  g.newitem("Mud");
  EXPECT_EQ(g.itemcount, 1);
  EXPECT_EQ(g.items[1], "Mud");
  g.newitem("Dirt");
  EXPECT_EQ(names(g), (std::vector<std::string>{"Mud", "Dirt"}));
  // An empty entry (a saved game's empty item line) is taken first.
  GameFixture saved;
  ProgressRecord record = GameFixture::saved_game(kEasy);
  // The record's first item line becomes entry 1, so emptying it leaves a gap inside the 36 saved
  // entries.
  record.items[0] = "";
  saved.continue_game(record);
  // Rock fills the empty entry 1, so the count stays 36.
  saved.game->newitem("Rock");
  EXPECT_EQ(saved.game->itemcount, 36);
  EXPECT_EQ(saved.game->items[1], "Rock");
  // With no empty entry left, Dirt is appended as entry 37.
  saved.game->newitem("Dirt");
  EXPECT_EQ(saved.game->itemcount, 37);
  EXPECT_EQ(saved.game->items[37], "Dirt");
}

TEST(Inventory, DeleteitemMovesLaterEntriesDown) {
  GameFixture f;
  Form1& g = *f.game;
  for (const char* n : {"A", "B", "C", "D"}) g.newitem(n);
  // Entry 0 is not in use, so deleting it changes nothing and the count stays 4.
  g.deleteitem(0);
  EXPECT_EQ(g.itemcount, 4);
  g.deleteitem(2);
  EXPECT_EQ(names(g), (std::vector<std::string>{"A", "C", "D"}));
  // Deleting the last entry leaves nothing to move down; only the count drops.
  g.deleteitem(3);
  EXPECT_EQ(names(g), (std::vector<std::string>{"A", "C"}));
}

TEST(Inventory, HowmanyIsExactAndCaseSensitive) {
  GameFixture f;
  Form1& g = *f.game;
  EXPECT_EQ(g.howmany("Mud"), 0);
  // The trailing space makes "Mud " a different name, so it is not counted with "Mud".
  for (const char* n : {"Mud", "mud", "Mud", "Mud "}) g.newitem(n);
  EXPECT_EQ(g.howmany("Mud"), 2);
  EXPECT_EQ(g.howmany("mud"), 1);
  EXPECT_EQ(g.howmany("Rock"), 0);
}

TEST(Inventory, SortIgnoresCaseAndPutsPrefixesAndSpacesFirst) {
  struct Case {
    std::vector<std::string> in, out;
  };
  const Case cases[] = {
      {{"Wind", "Mud", "Dirt", "Mud"}, {"Dirt", "Mud", "Mud", "Wind"}},
      {{"Pine tree", "Pine cone", "Pine"}, {"Pine", "Pine cone", "Pine tree"}},
      {{"zebra", "Apple", "mango", "Magic"}, {"Apple", "Magic", "mango", "zebra"}},
      {{"Iron ore", "Ironwood", "Iron"}, {"Iron", "Iron ore", "Ironwood"}},
      // Names that differ only in case: capitals first, copies together.
      {{"mud", "Mud", "mud", "Mud"}, {"Mud", "Mud", "mud", "mud"}},
  };
  for (const auto& c : cases) {
    // Each case gets a new fixture, so no items carry over from the case before.
    GameFixture f;
    for (const auto& n : c.in) f.game->newitem(n);
    f.game->sortitems();
    EXPECT_EQ(names(*f.game), c.out);
  }
}

TEST(Inventory, DrawitemsShowsTheEntriesInUseWithSelectionAndSlots) {
  GameFixture f;
  Form1& g = *f.game;
  for (const char* n : {"Dirt", "Mud", "Rock", "stale"}) g.newitem(n);
  g.deleteitem(4);  // its name stays past the count: never shown
  // The name is still stored past the count, and the next check shows drawitems leaves it out.
  ASSERT_EQ(g.items[4], "stale");
  g.select_and_say(1);
  ASSERT_TRUE(g.putinslots("Dirt", "Rock"));
  g.drawitems();
  ASSERT_TRUE(f.platform.shown.has_value());
  EXPECT_EQ(f.platform.shown->names, (std::vector<std::string>{"Dirt", "Mud", "Rock"}));
  EXPECT_EQ(f.platform.shown->selected, 1);
  // The slots hold entry numbers: Dirt is entry 1 and Rock is entry 3.
  EXPECT_EQ(f.platform.shown->slot1, 1);
  EXPECT_EQ(f.platform.shown->slot2, 3);
  for (int i = 0; i < 3; ++i) g.deleteitem(1);
  ASSERT_EQ(g.itemcount, 0);
  g.drawitems();
  EXPECT_TRUE(f.platform.shown->names.empty());
}

TEST(StartingGear, ThirtySixItemsWithMagicByDifficulty) {
  // Counts per name for insane, hard, normal, easy.
  const std::map<std::string, std::array<int, 4>> expected{
      {"Apple", {2, 2, 2, 1}},    {"Chicken", {1, 1, 1, 1}},   {"Cow", {1, 1, 1, 1}},
      {"Dirt", {3, 2, 2, 2}},     {"Grass", {3, 2, 1, 1}},     {"Ocean", {1, 1, 1, 1}},
      {"Pig", {2, 2, 2, 1}},      {"Pine cone", {1, 1, 1, 1}}, {"Pine tree", {1, 1, 1, 1}},
      {"Rock", {3, 3, 2, 2}},     {"Sand", {2, 2, 2, 1}},      {"Sea shells", {2, 2, 2, 1}},
      {"Sunshine", {1, 1, 1, 1}}, {"Water", {5, 4, 3, 2}},     {"Wind", {8, 6, 4, 4}},
      {"Magic", {0, 5, 10, 15}}};
  // Level 0 to 3 means insane, hard, normal, easy, matching the order of each counts array; each
  // column adds up to 36.
  for (int level = 0; level <= 3; ++level) {
    GameFixture f;
    f.start(level);
    EXPECT_EQ(f.game->itemcount, 36);
    for (const auto& [name, counts] : expected)
      EXPECT_EQ(f.game->howmany(name), counts[level]) << name << " at level " << level;
  }
  GameFixture f;
  f.start(kEasy);
  // On easy, the sorted gear runs Apple, Chicken, Cow, Dirt×2, Grass, and then Magic×15 fills
  // positions 6–20, so Ocean lands at 21 and Wind×4 ends at 35.
  EXPECT_EQ(names(*f.game)[0], "Apple");
  EXPECT_EQ(names(*f.game)[6], "Magic");
  EXPECT_EQ(names(*f.game)[21], "Ocean");
  EXPECT_EQ(names(*f.game)[35], "Wind");
  EXPECT_EQ(f.game->selected, 1);
  EXPECT_EQ(f.game->menu, 0);
}

}  // namespace
}  // namespace quillvane::testing
