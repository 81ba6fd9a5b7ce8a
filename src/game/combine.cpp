// Combining two items: a Magic copy, a recipe, or nothing; and its undo.
#include <algorithm>
#include <climits>
#include <string>

#include "game/form1.h"
#include "game/names.h"
#include "lang/format.h"

namespace quillvane {

std::pair<int, int> Form1::findpair(const std::string& first, const std::string& second) const {
  int a = 0, b = 0;
  for (int i = 1; i <= itemcount && a == 0; ++i)
    if (items[i] == first) a = i;
  for (int i = 1; i <= itemcount && b == 0; ++i)
    if (i != a && items[i] == second) b = i;
  return {a, b};
}

bool Form1::takepair(const std::string& first, const std::string& second) {
  const auto [a, b] = findpair(first, second);
  if (a == 0 || b == 0) return false;
  // The higher position first, so that the other one stays valid.
  deleteitem(std::max(a, b));
  deleteitem(std::min(a, b));
  return true;
}

bool Form1::putinslots(const std::string& first, const std::string& second) {
  const auto [a, b] = findpair(first, second);
  if (a == 0 || b == 0) return false;
  slot1 = a;
  slot2 = b;
  return true;
}

void Form1::combine() {
  // The count stops at its largest value rather than wrapping round.
  if (steps < INT_MAX) ++steps;
  if (items[slot1] == "Magic" || items[slot2] == "Magic") {
    magiccopy();
    return;
  }
  const int r = findrule(items[slot1], items[slot2]);
  // No recipe for the pair, or (the slots naming items the inventory no
  // longer holds) nothing to take out: nothing is made.
  if (r == 0 || !takepair(ruleuses1[r], ruleuses2[r])) {
    playcue("/sounds/fail.wav");
    hold(0.5);
    sayit(tr(N_("Nothing could be created.")));
    return;
  }
  newitem(rulemakes1[r]);
  newitem(rulemakes2[r]);

  logit("You have combined " + ruleuses1[r] + " and " + ruleuses2[r] + ", to make " +
        rulemakes1[r] + " and " + rulemakes2[r] + ".  You have made " + std::to_string(steps) +
        " total moves.");
  undomade1 = rulemakes1[r];
  undomade2 = rulemakes2[r];
  undoused1 = ruleuses1[r];
  undoused2 = ruleuses2[r];
  playcue("/sounds/success.wav");
  hold(0.5);
  sayit(
      lang::format(tr(N_("%1$s and %2$s created.")), {heard(rulemakes1[r]), heard(rulemakes2[r])}));
  hold(2);
  for (const std::string& p : {rulemakes1[r], rulemakes2[r]}) announcemade(p);
  if (ruleknown[r] == 0) {
    playcue("/sounds/rule.wav");
    hold(0.5);
    ruleknown[r] = 1;
    undomade1 = "";
    saylogged("New discovery!  Combining %1$s and %2$s creates %3$s and %4$s.",
              {itemarg(ruleuses1[r]), itemarg(ruleuses2[r]), itemarg(rulemakes1[r]),
               itemarg(rulemakes2[r])});
  }

  sortitems();
  drawitems();
  saveprogress();
  saveachievements();
  report_save_failure();
}

void Form1::magiccopy() {
  // Magic takes on the other item's name: a copy of it.
  if (items[slot1] == "Magic") items[slot1] = items[slot2];
  if (items[slot2] == "Magic") items[slot2] = items[slot1];
  playcue("/sounds/magic.wav");
  hold(0.5);
  sayloggedn("You have used magic to create a new %1$s.  You have made %2$d total moves.",
             "You have used magic to create a new %1$s.  You have made %2$d total moves.", steps,
             {itemarg(items[slot1]), textarg(std::to_string(steps))});
  undomade1 = items[slot1];
  undomade2 = items[slot1];
  undoused1 = items[slot1];
  undoused2 = "Magic";
  sortitems();
  slot1 = 0;
  slot2 = 0;
  drawitems();
}

int Form1::findrule(const std::string& n1, const std::string& n2) const {
  for (int row = 1; row <= rulecount; ++row) {
    if ((ruleuses1[row] == n1 && ruleuses2[row] == n2) ||
        (ruleuses1[row] == n2 && ruleuses2[row] == n1))
      return row;
  }
  return 0;
}

void Form1::announcemade(const std::string& p) {
  const int result = isthisnew(p);
  if (result == kFirstMade) {
    playcue("/sounds/achievement.wav");
    hold(0.5);
    undomade1 = "";
    saylogged("You have discovered %1$s, which is part of the %2$s!",
              {itemarg(p), collectionarg(partof(p))});
    mylegacy();
    hold(2);
  } else if (result == kNewRecord) {
    playcue("/sounds/record.wav");
    hold(0.5);
    sayloggedn("New record!  You've created %1$s in %2$d steps.",
               "New record!  You've created %1$s in %2$d steps.", steps,
               {itemarg(p), textarg(std::to_string(steps))});
    hold(3);
  }
}

void Form1::undo() {
  // An emptied record means there is nothing to undo, even if some entry
  // of the inventory happens to be empty too.
  if (undomade1.empty()) return;
  if (!takepair(undomade1, undomade2)) return;
  undomade1 = "";
  newitem(undoused1);
  newitem(undoused2);
  // The entries have moved: the slots no longer name what the player put
  // there, so they are emptied rather than left to combine other items.
  slot1 = 0;
  slot2 = 0;
  sayit(tr(N_("Recipe reversed.")));
  drawitems();
}

}  // namespace quillvane
