# tarnholt_subsystem(NAME SOURCES...) declares one subsystem's static library.
function(tarnholt_subsystem name)
  add_library(${name} STATIC ${ARGN})
  target_include_directories(${name} PUBLIC ${TARNHOLT_SRC})
  target_link_libraries(${name} PUBLIC ZLIB::ZLIB)
endfunction()
