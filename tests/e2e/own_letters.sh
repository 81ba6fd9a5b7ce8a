#!/usr/bin/env bash
# Players in Russian, Turkish and Polish type their own letters and the
# game jumps by them, in the terminal under tmux, each letter sent as the
# UTF-8 a terminal sends for it (Turkish I and İ as a Turkish keyboard's
# Shift makes them). Each game starts in cheat mode with a few of the game's items,
# so that each letter reaches one name; what the game says is read where a
# player hears it: the speech-dispatcher it speaks through.
#
#   tests/e2e/own_letters.sh BUILD_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"
e2e_game "${1:?usage: own_letters.sh BUILD_DIR}"
e2e_begin letters
export LC_ALL=C.UTF-8

# Per language: the items of cheat.ini, then the keys, each with the line
# it must bring.
ru_items=(Dirt Water Hole "Cooked meat")
ru_keys=(я ж Я)
ru_says=("Яма, у тебя 1." "Жареное мясо, у тебя 1." "Яма, у тебя 1.")
tr_items=(Dirt Water Heat River Cow Cordage)
tr_keys=(ı ı i İ I)
tr_says=("Isı, sende 1 tane var." "Irmak, sende 1 tane var." "İnek, sende 1 tane var."
  "İp, sende 1 tane var." "Isı, sende 1 tane var.")
pl_items=(Dirt Water Lava Lye)
pl_keys=(ł l Ł L)
pl_says=("Ług, masz 1." "Lawa, masz 1." "Ług, masz 1." "Lawa, masz 1.")

# The lines said so far, and a wait for one more line that is $1.
said_count() { spoken_lines | wc -l; }
wait_said() { # line, count before the key, where
  local line=$1 before=$2
  wait_for '(( $(said_count) > before )) && [[ "$(spoken_lines | tail -n 1)" == *"$line" ]]' 30 ||
    e2e_fail "$3: expected '$line' to be said; said so far:
$(spoken_lines | tail -n 5)"
}

folder() { # language
  local data="$E2E/data-$1" items_var="${1}_items[@]" name
  mkdir -p "$data"
  printf ' 100 \r\n 0 \r\n%s\r\n' "$1" >"$data/settings.ini"
  for name in "${!items_var}"; do printf '%s\r\n' "$name"; done >"$data/cheat.ini"
  echo "$data"
}

# Plays the keys of language $1 in the terminal.
play() {
  local language=$1 keys_var="${1}_keys[@]" says_var="${1}_says[@]" data
  local -a keys=("${!keys_var}") says=("${!says_var}")
  data=$(folder "$language")
  e2e_fresh_speech
  e2e_pane_script "env -u DISPLAY -u WAYLAND_DISPLAY SDL_AUDIODRIVER=dummy '$game' --terminal \\
    --data-dir '$data' 2>'$E2E/stderr-$language'" >"$E2E/run-$language.sh"
  e2e_tmux "$language" 100x30 "bash $E2E/run-$language.sh"
  wait_for 'spoken_lines | grep -q "Quillvane"' 60 || e2e_fail "$language: no welcome spoken"
  wait_for '(( $(said_count) >= 2 ))' 30 || e2e_fail "$language: no cheat line"
  local i before
  for i in "${!keys[@]}"; do
    before=$(said_count)
    tmux_ send-keys -t "$language" -l "${keys[i]}"
    wait_said "${says[i]}" "$before" "$language, key ${keys[i]}"
  done
  echo "$language: ${#keys[@]} letters reached their names"
  tmux_ send-keys -t "$language" C-c
  wait_for 'tmux_ capture-pane -t "$language" -p | grep -qx "EXIT=0"' 30 ||
    e2e_fail "$language: Ctrl+C did not end the game"
}

for language in ru tr pl; do play "$language"; done
echo "own letters: all passed"
