# The ECMAScript engine, compiled into the program from the single-file source that Debian's
# duktape-dev ships, on Linux and for Windows alike: one engine, with the program's own math
# functions (src/eval/duktape_build.c), and no engine library to install beside the program.
set(ORLINDE_DUKTAPE_DIR /usr/share/duktape CACHE PATH
  "The folder holding duktape.c with its own duktape.h and duk_config.h")
if(NOT EXISTS ${ORLINDE_DUKTAPE_DIR}/duktape.c)
  message(FATAL_ERROR "${ORLINDE_DUKTAPE_DIR}/duktape.c not found (Debian package duktape-dev)")
endif()

# MPFR (with GMP) computes the math functions on Linux; libquadmath, which the mingw-w64 toolchain
# ships, on Windows.
add_library(orlinde_math_runtime INTERFACE)
if(WIN32)
  target_link_libraries(orlinde_math_runtime INTERFACE quadmath)
else()
  find_library(ORLINDE_MPFR_LIBRARY mpfr REQUIRED)
  find_library(ORLINDE_GMP_LIBRARY gmp REQUIRED)
  find_path(ORLINDE_MPFR_INCLUDE_DIR mpfr.h REQUIRED)
  target_link_libraries(orlinde_math_runtime INTERFACE ${ORLINDE_MPFR_LIBRARY} ${ORLINDE_GMP_LIBRARY})
  target_include_directories(orlinde_math_runtime SYSTEM INTERFACE ${ORLINDE_MPFR_INCLUDE_DIR})
endif()

# The engine adds a zero offset to a null pointer where a property table is still empty
# (duk_hobject_find_entry, on every heap's creation): undefined in C, and harmless with every
# compiler we build with. Clang's undefined-behaviour sanitizer stops there, so exactly that check
# is left out for exactly the engine's file in the sanitizer and fuzzer builds; every other check
# still runs in the engine, and every check in our own code.
set(ORLINDE_DUKTAPE_SANITIZER_EXCEPTION -fno-sanitize=pointer-overflow)

# orlinde_duktape_library(NAME [compile options...]): the engine as an object library. Linked
# into a library, it puts its objects into that library, and the engine's folder becomes that
# library's include folder for duktape.h.
function(orlinde_duktape_library name)
  add_library(${name} OBJECT ${PROJECT_SOURCE_DIR}/src/eval/duktape_build.c)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src)
  target_include_directories(${name} SYSTEM PUBLIC ${ORLINDE_DUKTAPE_DIR})
  # Third-party code: its warnings are not the project's to fix, nor to fail on.
  target_compile_options(${name} PRIVATE -w ${ARGN})
  # The math functions behind the engine and the native evaluator (src/eval/portable_math_*.cpp).
  target_link_libraries(${name} PUBLIC orlinde_math_runtime)
endfunction()

# The sanitizer build's flags reach the engine too (they are the whole build's), less the one
# check above where clang makes it.
if(ORLINDE_SANITIZE AND CMAKE_C_COMPILER_ID MATCHES "Clang")
  orlinde_duktape_library(orlinde_duktape ${ORLINDE_DUKTAPE_SANITIZER_EXCEPTION})
else()
  orlinde_duktape_library(orlinde_duktape)
endif()

