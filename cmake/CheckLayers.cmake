# Checks that the layers of src/ include one way: a file includes headers of its own layer and
# of the layers below it, never of a layer above. Run as a test:
#   cmake -DSRC=<checkout>/src -P CheckLayers.cmake
# Prints every include that runs upward and fails when there is one.
cmake_minimum_required(VERSION 3.25)

# Top first. A folder belongs to the longest of these paths that starts it; "combat" and
# "town" share a rank and must not include each other.
set(layers
  app ai "combat|town" adventure/actions screens adventure/screen frontend net world world/tables
  engine/ui engine/loop engine/media engine/res engine/gfx engine/core platform)
# The one accepted exception: the window manager keeps the toolkit's window stack.
set(allowed "engine/loop/HeroWindowManager.cpp>engine/ui/TWindow.h")

function(layer_of path out_rank out_name)
  set(best_rank -1)
  set(best_len 0)
  set(best_name "")
  set(rank 0)
  foreach(entry IN LISTS layers)
    string(REPLACE "|" ";" names "${entry}")
    foreach(name IN LISTS names)
      string(LENGTH "${name}/" len)
      string(SUBSTRING "${path}/" 0 ${len} head)
      if(head STREQUAL "${name}/" AND len GREATER best_len)
        set(best_rank ${rank})
        set(best_len ${len})
        set(best_name ${name})
      endif()
    endforeach()
    math(EXPR rank "${rank} + 1")
  endforeach()
  set(${out_rank} ${best_rank} PARENT_SCOPE)
  set(${out_name} ${best_name} PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE files RELATIVE "${SRC}" "${SRC}/*.h" "${SRC}/*.cpp")
set(failures 0)
foreach(file IN LISTS files)
  if(file STREQUAL "main.cpp")
    continue()
  endif()
  layer_of("${file}" from_rank from_name)
  file(STRINGS "${SRC}/${file}" includes REGEX "^#include \"[^\"]+/[^\"]+\"")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^#include \"([^\"]+)\".*" "\\1" header "${line}")
    layer_of("${header}" to_rank to_name)
    if(from_rank LESS 0 OR to_rank LESS 0 OR from_name STREQUAL to_name)
      continue()
    endif()
    if(to_rank LESS from_rank OR to_rank EQUAL from_rank)
      if(NOT "${file}>${header}" IN_LIST allowed)
        message("${file}: includes ${header}, a layer above ${from_name}")
        math(EXPR failures "${failures} + 1")
      endif()
    endif()
  endforeach()
endforeach()
if(failures GREATER 0)
  message(FATAL_ERROR "${failures} includes run upward against the layers")
endif()
