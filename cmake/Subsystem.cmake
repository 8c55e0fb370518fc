# tarnholt_subsystem(NAME SOURCES...) declares one subsystem's static library. Each library
# then links only the libraries of the layers right below it, so that a call upward fails to
# link.
function(tarnholt_subsystem name)
  add_library(${name} STATIC ${ARGN})
  target_include_directories(${name} PUBLIC ${TARNHOLT_SRC})
endfunction()
