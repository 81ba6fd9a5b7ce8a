# Fails when a test or benchmark assigns a field of the game: tests read
# Form1's fields but reach every state through the game's keys, its own
# calls and the files it reads, so that each state they check is one the
# game can be in. The names the tests and benchmarks give a game: game (and
# f.game), native, g and h.

file(GLOB sources ${SOURCE_DIR}/tests/*.cpp ${SOURCE_DIR}/tests/*.h ${SOURCE_DIR}/bench/*.cpp)
set(found "")
foreach(file ${sources})
  file(STRINGS ${file} lines REGEX
       "(game->|game\\.|native->|(^|[^a-z_])[gh]\\.)[a-z_0-9]+(\\[[^]]*\\])* *(=[^=]|\\+\\+|--|\\+=|-=)")
  # A line's semicolons split it into pieces here: each piece is shown.
  foreach(line IN LISTS lines)
    string(STRIP "${line}" line)
    if(line)
      string(APPEND found "${file}: ${line}\n")
    endif()
  endforeach()
endforeach()
if(found)
  message(FATAL_ERROR "tests write the game's fields:\n${found}")
endif()
