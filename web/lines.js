// The log of lines: every line for the screen reader (the game's, and the
// page's own announcements) goes through say(). Each is written in a task
// of its own. The lines of one key are written at least `gap` ms apart:
// changes that came closer were merged on their way to the screen reader,
// keeping only the last, so a key's several lines written at once lost all
// but the last. Lines of different keys need no such spacing: once the
// game has taken a newer key and said its first line, the lines of earlier
// keys still waiting are dropped and that line is written at once, since a
// screen reader drops what it still holds when a key is pressed anyway, and
// the player wants to hear what the newest key did (a player arrowing
// through the list at ten keys a second heard items four keys stale). Lines
// said before the game takes the next key (a hold's later lines, the
// page's notices) count as the key's before it. A screen reader drops an
// announcement equal to the last one it was given, so a line equal to the
// one just written ends in a no-break space; and since lines written within
// `gap` ms of each other may reach it merged, the last it was given may be
// any of them (Orca, given Return to the game, then a burst's next lines
// merged away, dropped the burst's last line, Return to the game again): a
// line also differs from each of those, by as many no-break spaces as it
// takes.
//
// Events (for tools and tests, and for any other view of the lines):
//   'said'     detail: the line as it was handed over, at once;
//   'written'  detail: the line as it was written (marked when repeated).
export const lineGap = 200;
const noBreakSpace = '\u00a0';

// The line as written after `last` and the `recent` lines (those written
// less than `gap` ms before): a repeat of any of them is marked so that
// screen readers announce it again.
export function marked(text, last, recent = []) {
  let line = text;
  while (line === last || recent.includes(line)) line += noBreakSpace;
  return line;
}

// The line as it was said, without the mark of a repeat.
export function unmarked(text) {
  return text.replace(/\u00a0+$/, '');
}

export class LineLog extends EventTarget {
  // write(text): puts a line where the screen reader hears it. clock: {
  // now(), later(fn, ms) -> handle, cancel(handle) } (the page's
  // performance.now, setTimeout and clearTimeout; the tests' own).
  constructor(write, clock, { gap = lineGap } = {}) {
    super();
    this.write = write;
    this.clock = clock;
    this.gap = gap;
    this.due = [];       // { text, key }: the lines waiting their turn
    this.key = 0;        // the number of the key the game took last
    this.last = null;    // the line written last, as written
    this.recent = [];    // { text, at }: the lines written in the last `gap` ms
    this.lastKey = -1;   // and the key it was said for
    this.lastAt = -Infinity;
    this.timer = null;
  }

  // The game took a key (or a tap on the list): what it says from now on
  // is that key's.
  keyTaken() {
    this.key += 1;
  }

  say(text) {
    this.dispatchEvent(new CustomEvent('said', { detail: text }));
    const stale = this.due.length && this.due[0].key !== this.key;
    if (stale) this.due = this.due.filter((line) => line.key === this.key);
    this.due.push({ text, key: this.key });
    if (stale && this.timer !== null) {
      this.clock.cancel(this.timer);
      this.timer = null;
    }
    if (this.timer === null) this.schedule();
  }

  // How many lines wait their turn.
  waiting() {
    return this.due.length;
  }

  // The next line's turn: `gap` after the one before when both are the
  // same key's, else at once (in a task of its own).
  schedule() {
    const spaced = this.due[0].key === this.lastKey;
    const wait = spaced ? Math.max(0, this.lastAt + this.gap - this.clock.now()) : 0;
    this.timer = this.clock.later(() => this.writeNext(), wait);
  }

  writeNext() {
    this.timer = null;
    const { text: said, key } = this.due.shift();
    const now = this.clock.now();
    this.recent = this.recent.filter((line) => now - line.at < this.gap);
    const text = marked(said, this.last, this.recent.map((line) => line.text));
    this.recent.push({ text, at: now });
    this.last = text;
    this.lastKey = key;
    this.lastAt = now;
    this.write(text);
    this.dispatchEvent(new CustomEvent('written', { detail: text }));
    if (this.due.length) this.schedule();
  }
}

// The page's log element (role="log", assertive, additions only) as the
// place lines are written: each line a new paragraph, and only the newest
// kept, so that the log stands for one stop in a screen reader's swipes
// between the game area and its controls (removals are not announced).
// Until the first line the log holds what the game area is for.
export function logWriter(log) {
  return (text) => {
    // A caret left in the application (Orca sets one there when a braille
    // display pans through it) would move with the new line, and the
    // screen reader read the line again as the caret's: it is taken out
    // first.
    const selection = log.ownerDocument.getSelection();
    if (selection && selection.rangeCount && log.parentElement.contains(selection.anchorNode))
      selection.removeAllRanges();
    const line = log.ownerDocument.createElement('p');
    line.textContent = text;
    log.append(line);
    while (log.firstElementChild !== line) log.firstElementChild.remove();
  };
}

// The clock of a page.
export const pageClock = {
  now: () => performance.now(),
  later: (fn, ms) => setTimeout(fn, ms),
  cancel: (handle) => clearTimeout(handle),
};
