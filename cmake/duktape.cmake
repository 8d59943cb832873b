# The ECMAScript engine, compiled into the program from the single-file source that Debian's
# duktape-dev ships, on Linux and for Windows alike: one engine, with the program's own math
# functions (src/eval/duktape_build.c), and no engine library to install beside the program.
set(ORLINDE_DUKTAPE_DIR /usr/share/duktape CACHE PATH
  "The folder holding duktape.c with its own duktape.h and duk_config.h")
if(NOT EXISTS ${ORLINDE_DUKTAPE_DIR}/duktape.c)
  message(FATAL_ERROR "${ORLINDE_DUKTAPE_DIR}/duktape.c not found (Debian package duktape-dev)")
endif()

# Linked into a library, an object library puts its objects into that library, and the engine's
# folder becomes that library's include folder for duktape.h.
add_library(orlinde_duktape OBJECT ${PROJECT_SOURCE_DIR}/src/eval/duktape_build.c)
target_include_directories(orlinde_duktape PRIVATE ${PROJECT_SOURCE_DIR}/src)
target_include_directories(orlinde_duktape SYSTEM PUBLIC ${ORLINDE_DUKTAPE_DIR})
# Third-party code: its warnings are not the project's to fix, nor to fail on.
target_compile_options(orlinde_duktape PRIVATE -w)
# The math functions behind the engine and the native evaluator (src/eval/portable_math.cpp)
# compute in quadruple precision.
target_link_libraries(orlinde_duktape PUBLIC quadmath)
