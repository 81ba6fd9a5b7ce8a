// The facts the game's C++ and the page's JavaScript both state, held
// together: the page's event numbers and the list rows' roles
// (platform/web/page_events.h), the list's geometry (platform/item_layout.h),
// the longest line a saved file may have (storage/textfile.h), and the
// language codes both sides make of what a browser or a file gives
// (tests/language_codes.tsv, which the game's test reads too).
import test from 'node:test';
import assert from 'node:assert';
import fs from 'node:fs';
import { hurryEvent, selectBase, characterBase, characterBits } from '../events.js';
import { lineStep, fontUnits, Role } from '../view.js';
import { longestLine } from '../files.js';
import { normalizeCode } from '../language.js';

const source = (file) => fs.readFileSync(new URL(`../../${file}`, import.meta.url), 'utf8');

// The int constants of a header, by name: plain numbers and 1 << n.
function constants(file) {
  const found = {};
  for (const [, name, value] of source(file).matchAll(
    /inline constexpr (?:int|std::size_t) (\w+) = ([\d\s<]+);/g)) {
    const [base, shift] = value.split('<<').map((part) => Number(part.trim()));
    found[name] = shift === undefined ? base : base * 2 ** shift;
  }
  return found;
}

test("the page's event numbers and roles are the game's", () => {
  const game = constants('src/platform/web/page_events.h');
  assert.deepStrictEqual(
    { hurryEvent, selectBase, characterBase, characterBits },
    { hurryEvent: game.kHurry, selectBase: game.kSelectBase, characterBase: game.kCharacterBase,
      characterBits: game.kCharacterBits });
  assert.deepStrictEqual(Role, { name: game.kRoleName, selection: game.kRoleSelection,
                                 slot: game.kRoleSlot });
});

test("the list's geometry and the longest saved line are the game's", () => {
  const layout = constants('src/platform/item_layout.h');
  assert.deepStrictEqual({ lineStep, fontUnits }, { lineStep: layout.kLineStep, fontUnits: layout.kFontUnits });
  // A line and its CR LF.
  assert.strictEqual(longestLine, constants('src/storage/textfile.h').kLongestLine + 2);
});

test('language codes are read as the game reads them', () => {
  let rows = 0;
  for (const line of source('tests/language_codes.tsv').split('\n')) {
    if (!line || line.startsWith('#')) continue;
    const [raw, code] = line.split('\t');
    assert.strictEqual(normalizeCode(raw), code, raw);
    rows += 1;
  }
  assert.ok(rows > 0);
});
