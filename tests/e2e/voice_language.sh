#!/usr/bin/env bash
# Every front-end with a speech-dispatcher voice asks it for the player's
# language: the window (under Xvfb) and the terminal (under tmux) each start
# with --language es against a fake daemon that records what it is sent, and
# must send "SET self LANGUAGE es" before the Spanish welcome is spoken.
#
#   tests/e2e/voice_language.sh BUILD_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"
e2e_game "${1:?usage: voice_language.sh BUILD_DIR}"
e2e_begin voicelang

python3 "$here/fake_speechd.py" "$E2E/fake.sock" late:0 "$E2E/spoken.txt" &
e2e_track $!
wait_for '[[ -S "$E2E/fake.sock" ]]' 30 || e2e_fail "the fake daemon did not start"
export SPEECHD_ADDRESS="unix_socket:$E2E/fake.sock"
commands() { cat "$E2E/spoken.txt.commands" 2>/dev/null || true; }
spoken() { cat "$E2E/spoken.txt" 2>/dev/null || true; }
welcome_es="Te damos la bienvenida a Quillvane"

# $1 names the front-end; the game is running. Waits for the language asked
# for and the welcome in Spanish, then clears the records for the next one.
check_asked() {
  wait_for 'commands | grep -qix "SET self LANGUAGE es"' 30 ||
    e2e_fail "$1: speech-dispatcher was not asked for Spanish; it was sent:
$(commands)"
  wait_for 'spoken | grep -q "$welcome_es"' 30 ||
    e2e_fail "$1: no Spanish welcome was spoken; it was sent:
$(spoken)"
  echo "$1: asked for $(commands | grep -ix 'SET self LANGUAGE.*')"
  rm -f "$E2E/spoken.txt" "$E2E/spoken.txt.commands"
}

# ---- the window ----
e2e_start_display
SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy \
  "$game" --window --language es --data-dir "$E2E/data-w" >"$E2E/stdout" 2>"$E2E/stderr" &
game_pid=$!
e2e_track "$game_pid"
e2e_find_window "$game_pid"
check_asked window
e2e_end_process "$game_pid"

# ---- the terminal (mode 0 is its first start's voice) ----
e2e_pane_script "env -u DISPLAY -u WAYLAND_DISPLAY SDL_AUDIODRIVER=dummy '$game' --terminal \\
  --language es --data-dir '$E2E/data-t' 2>'$E2E/stderr-t'" >"$E2E/run.sh"
e2e_tmux game 100x30 "bash $E2E/run.sh"
check_asked terminal
key C-c
wait_for 'screen | grep -qx "EXIT=0"' 30 || e2e_fail "terminal: Ctrl+C did not end the game"
echo "voice language: all passed"
