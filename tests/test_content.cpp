// The fixed tables checked against their own invariants, and the recipe book
// built from them.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "content/content.h"
#include "game_fixture.h"

namespace quillvane::testing {
namespace {

using content::kAchievementItemNames;
using content::kCollectionTable;
using content::kRecipes;

// The table must hold 290 rows with no unordered pair of ingredients used twice, and the 243
// achievement item names must be exactly the items any row produces. Magic never appears on either
// side of a row, and 28 products are never used as an ingredient.
TEST(Content, RecipeTableHoldsDistinctPairsAndExactlyTheAchievementItems) {
  ASSERT_EQ(kRecipes.size(), 290u);
  std::set<std::pair<std::string, std::string>> pairs;
  std::set<std::string> products, ingredients;
  for (const auto& row : kRecipes) {
    std::string a = row.uses1, b = row.uses2;
    // Putting each pair in order makes "Water + Dirt" and "Dirt + Water" the same key, so a pair
    // repeated in the other order still fails the insert.
    if (b < a) std::swap(a, b);
    EXPECT_TRUE(pairs.insert({a, b}).second) << "repeated pair " << a << " + " << b;
    products.insert(row.makes1);
    products.insert(row.makes2);
    ingredients.insert(row.uses1);
    ingredients.insert(row.uses2);
  }
  // Building a set from the names drops any duplicate, so a repeated name would bring the size
  // below 243.
  std::set<std::string> achievements(kAchievementItemNames.begin(), kAchievementItemNames.end());
  EXPECT_EQ(achievements.size(), 243u);
  EXPECT_EQ(products, achievements);
  EXPECT_EQ(products.count("Magic"), 0u);
  EXPECT_EQ(ingredients.count("Magic"), 0u);
  int only_products = 0;
  // The comparison adds 1 for each product that no row uses as an ingredient.
  for (const auto& p : products) only_products += ingredients.count(p) == 0;
  EXPECT_EQ(only_products, 28);
}

// Each of the 31 collections lists its members up to a null pointer or the end of its array. The
// counted members must match its stored size, the sizes must add up to 243, and every name must
// appear in exactly one collection and be an achievement item, so the collections split the items
// with no overlap or gap.
TEST(Content, CollectionsPartitionTheAchievementItems) {
  ASSERT_EQ(kCollectionTable.size(), 31u);
  std::map<std::string, int> seen;
  int total = 0;
  for (const auto& collection : kCollectionTable) {
    int members = 0;
    for (const char* m : collection.members) {
      // A null pointer ends a list that is shorter than the members array.
      if (!m) break;
      ++members;
      ++seen[m];
    }
    EXPECT_EQ(members, collection.size) << collection.name;
    total += collection.size;
  }
  EXPECT_EQ(total, 243);
  std::set<std::string> achievements(kAchievementItemNames.begin(), kAchievementItemNames.end());
  // Any count above 1 would mean one item sits in two collections.
  for (const auto& [name, count] : seen) {
    EXPECT_EQ(count, 1) << name;
    EXPECT_EQ(achievements.count(name), 1u) << name;
  }
  EXPECT_EQ(seen.size(), 243u);
}

// newrule stores each pair with the smaller byte string first. "Iron ore" and "Iron" become
// "Iron", "Iron ore", because a prefix sorts first; "apple" and "Zebra" become "Zebra", "apple",
// because capitals have lower codes.
TEST(RecipeBook, NewruleStoresEachPairInOrdinalOrder) {
  GameFixture f;
  struct Case {
    const char *a, *b, *c, *d, *u1, *u2, *m1, *m2;
  };
  const Case cases[] = {
      {"Dirt", "Water", "Mud", "Mud", "Dirt", "Water", "Mud", "Mud"},
      {"Rain", "Pine tree", "Pine cone", "Pine tree", "Pine tree", "Rain", "Pine cone",
       "Pine tree"},
      {"Clay", "Fire", "Fire", "Ceramic slab", "Clay", "Fire", "Ceramic slab", "Fire"},
      {"Stick", "Stick", "Fire", "Smoke", "Stick", "Stick", "Fire", "Smoke"},
      {"Iron ore", "Iron", "apple", "Zebra", "Iron", "Iron ore", "Zebra", "apple"},
  };
  for (const auto& c : cases) {
    f.game->newrule(c.a, c.b, c.c, c.d);
    // Each call adds one row, so rulecount is also the index of the row just stored in the 1-based
    // arrays.
    int r = f.game->rulecount;
    EXPECT_EQ(f.game->ruleuses1[r], c.u1);
    EXPECT_EQ(f.game->ruleuses2[r], c.u2);
    EXPECT_EQ(f.game->rulemakes1[r], c.m1);
    EXPECT_EQ(f.game->rulemakes2[r], c.m2);
  }
  EXPECT_EQ(f.game->rulecount, 5);
}

TEST(RecipeBook, LoadrulesBuildsTheTableAndKeepsDiscoveries) {
  // Rows 5 and 290 discovered in cheat mode (which saves no achievements)
  // while the whole table is built: Rock and Wind, then Pig and Water.
  GameFixture f;
  // The names in cheat.ini give the game exactly these items, so each of the two pairs can be put
  // into the slots.
  write_bytes(f.path("cheat.ini"), "Rock\r\nWind\r\nPig\r\nWater\r\n");
  f.game->Form_Load();
  f.game->loadrules();
  // Combining a pair marks its row in ruleknown; here those are rows 5 and 290.
  for (auto [a, b] : {std::pair{"Rock", "Wind"}, std::pair{"Pig", "Water"}}) {
    ASSERT_TRUE(f.put(a, b));
    f.game->combine();
  }
  ASSERT_EQ(f.game->ruleknown[5], 1);
  ASSERT_EQ(f.game->ruleknown[290], 1);
  // Building the table again must keep the known flags that are already set.
  f.game->loadrules();
  EXPECT_EQ(f.game->rulecount, 290);
  EXPECT_EQ(f.game->recipeline(290), "Pig and Water becomes Pig and Urine.");
  EXPECT_EQ(f.game->recipeline(1), "Dirt and Water becomes Mud and Mud.");
  EXPECT_EQ(f.game->recipeline(10), "Clay and Fire becomes Ceramic slab and Fire.");
  EXPECT_EQ(f.game->rulesdiscovered(), 2);
  // After the achievements are loaded only 289 rows are live, and the discovered count drops to 1
  // because row 290's flag lies past rulecount.
  f.game->loadachievements();
  EXPECT_EQ(f.game->rulecount, 289);
  // Row 290 is built but never counted.
  EXPECT_EQ(f.game->rulesdiscovered(), 1);

  // The book keeps each row's pairs as the table gives them, each pair in
  // ordinal order (by character code, capitals first).
  auto ordinal_less_or_equal = [](const std::string& a, const std::string& b) {
    // Comparing the bytes as unsigned values gives character-code order whether or not char is
    // signed. Equal names pass too, as in the pair Mud and Mud.
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char x, char y) {
                                          return static_cast<unsigned char>(x) <
                                                 static_cast<unsigned char>(y);
                                        }) ||
           a == b;
  };
  for (int r = 1; r <= 290; ++r) {
    SCOPED_TRACE("row " + std::to_string(r));
    // kRecipes counts from 0 and the book counts from 1.
    const auto& row = kRecipes[r - 1];
    const Form1& g = *f.game;
    // Multisets compare contents in any order while still counting a repeated item such as Mud
    // twice.
    EXPECT_EQ(std::multiset<std::string>({g.ruleuses1[r], g.ruleuses2[r]}),
              std::multiset<std::string>({row.uses1, row.uses2}));
    EXPECT_EQ(std::multiset<std::string>({g.rulemakes1[r], g.rulemakes2[r]}),
              std::multiset<std::string>({row.makes1, row.makes2}));
    EXPECT_TRUE(ordinal_less_or_equal(g.ruleuses1[r], g.ruleuses2[r]));
    EXPECT_TRUE(ordinal_less_or_equal(g.rulemakes1[r], g.rulemakes2[r]));
  }
  // A chosen line of a recipe list stands for its own row: no two rows of
  // the book read the same.
  std::set<std::string> recipe_lines;
  // If two rows printed the same line, the set would hold fewer than 290 lines.
  for (int r = 1; r <= 290; ++r) recipe_lines.insert(f.game->recipeline(r));
  EXPECT_EQ(recipe_lines.size(), 290u);
}

// partof matches names exactly, case included. Magic, an empty name and "wind" all fall back to
// General collection.
TEST(Collections, PartofAndCollectionLines) {
  GameFixture f;
  struct Case {
    const char* name;
    const char* collection;
  };
  const Case cases[] = {{"Wind", "Nature collection"},
                        {"Glass bottle", "Glassblower collection"},
                        {"Dirt", "General collection"},
                        {"Magic", "General collection"},
                        {"", "General collection"},
                        {"wind", "General collection"},
                        {"Methane", "It comes out collection"},
                        {"Glass", "Glassblower collection"}};
  for (const auto& c : cases) EXPECT_EQ(f.game->partof(c.name), c.collection) << c.name;
  EXPECT_EQ(f.game->collectioncount, 31);

  f.game->loadachievements();
  // With no achievements loaded, nothing in any collection is counted yet.
  EXPECT_EQ(f.game->collectionline(1), "General collection.  0 of 27");
  EXPECT_EQ(f.game->collectionline(31), "Glassblower collection.  0 of 2");
  // Counted once however many levels an item is unlocked at.
  AchievementsRecord kept = GameFixture::no_achievements();
  // Entries count from 0, so entry 6 is item 7.
  kept.entries[7 - 1].unlocked[3] = 412;  // Wind on easy
  kept.entries[18 - 1].unlocked[0] = 1;   // Rain on insane
  kept.entries[18 - 1].unlocked[1] = 1;
  f.write_achievements_file(kept);
  f.game->loadachievements();
  // Nature counts Wind, unlocked at one level, and Rain, unlocked at two, once each, which gives
  // 2.
  EXPECT_EQ(f.game->collectionline(2), "Nature collection.  2 of 18");
  std::map<std::string, int> counted;
  // achievementcollection gives each item's collection name, so counting items per name must give
  // back every stored collection size.
  for (int i = 1; i <= 243; ++i) ++counted[f.game->achievementcollection[i]];
  for (int k = 1; k <= 31; ++k)
    EXPECT_EQ(counted[f.game->collectionnames[k]], f.game->collectionsizes[k]);
  // With every level unlocked for every item, each collection line must read as full.
  for (auto& entry : kept.entries) entry.unlocked.fill(1);
  f.write_achievements_file(kept);
  f.game->loadachievements();
  EXPECT_EQ(f.game->collectionline(15), "Food collection.  18 of 18");
}

}  // namespace
}  // namespace quillvane::testing
