# The warnings every target of the project compiles its own code with, and the hardening every
# program is built with. Included from the top-level CMakeLists.txt before any target exists.

option(ORLINDE_WERROR "Treat compiler warnings in the project's own code as errors" OFF)
option(ORLINDE_HARDENING
  "Build with stack protection, fortified libc calls, full RELRO, immediate binding, PIE and control-flow protection"
  ON)

# Third-party headers come in as system headers, so these only judge the project's own code.
set(ORLINDE_WARNINGS -Wall -Wextra)
if(ORLINDE_WERROR)
  list(APPEND ORLINDE_WARNINGS -Werror)
endif()
# GCC 12 reports overlapping copies inside libstdc++'s own std::string::insert once -O3 inlines
# it (a known false alarm of GCC 12's -Wrestrict that no change to the calling code silences).
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12
   AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  list(APPEND ORLINDE_WARNINGS -Wno-restrict)
endif()

# A multiplication and an addition stay two roundings: where the processor has fused
# multiply-add (arm64, s390x, POWER), GCC would otherwise fuse them in C++ and in the engine's C,
# and a double computed there would differ in its last bit from the same sum on x86.
add_compile_options(-ffp-contract=off)

# What hardening-check may ask of this build's programs, for the package test: everything, all
# but fortified calls (which the build leaves out below), or nothing when hardening is off.
set(ORLINDE_HARDENING_EXPECTED none)
# The measures below are those of ELF programs on Linux; the Windows build is left as its
# toolchain makes it.
if(NOT ORLINDE_HARDENING OR NOT CMAKE_SYSTEM_NAME STREQUAL "Linux")
  return()
endif()

include(CheckCXXCompilerFlag)
include(CheckPIESupported)

# Position-independent executables, so that the programs load at a random address.
check_pie_supported(LANGUAGES CXX)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

# Stack protector and stack-clash probes; -fcf-protection marks the code for Intel's indirect
# branch tracking and shadow stack, which only x86 has, so it is added where the compiler takes it.
add_compile_options(-fstack-protector-strong)
foreach(flag -fstack-clash-protection -fcf-protection)
  string(MAKE_C_IDENTIFIER "ORLINDE_HAS${flag}" result)
  check_cxx_compiler_flag(${flag} ${result})
  if(${result})
    add_compile_options(${flag})
  endif()
endforeach()

# Fortified libc calls need the optimiser (glibc warns without it), and a level given in the
# flags already, as dpkg-buildflags gives one, is left alone rather than redefined. The
# sanitizers check the same calls themselves, and better.
string(TOUPPER "${CMAKE_BUILD_TYPE}" ORLINDE_BUILD_TYPE_UPPER)
set(ORLINDE_GIVEN_FLAGS "${CMAKE_CXX_FLAGS} ${CMAKE_CXX_FLAGS_${ORLINDE_BUILD_TYPE_UPPER}}")
if(ORLINDE_GIVEN_FLAGS MATCHES "_FORTIFY_SOURCE")
  set(ORLINDE_HARDENING_EXPECTED all)
elseif(NOT ORLINDE_SANITIZE AND NOT ORLINDE_BUILD_FUZZ)
  add_compile_definitions($<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:_FORTIFY_SOURCE=2>)
  set(ORLINDE_HARDENING_EXPECTED $<IF:$<CONFIG:Release,RelWithDebInfo,MinSizeRel>,all,nofortify>)
else()
  set(ORLINDE_HARDENING_EXPECTED nofortify)
endif()

# Full RELRO: the relocations are resolved at start-up, then made read-only.
add_link_options(LINKER:-z,relro LINKER:-z,now)

# The linker marks a program for indirect branch tracking (IBT) and shadow stacks (SHSTK) only
# when every object in it is marked, and Debian 12's C library start files (Scrt1.o, crti.o,
# crtn.o) are not, so the marking that -fcf-protection earns all of our own code would be
# dropped; it is asked for explicitly instead. Debian 12's C library enables neither feature, so
# nothing changes at run time there. The start files keep to a shadow stack (plain calls and
# returns); their _init has no IBT landing pad, which would matter only under a kernel that
# enforces IBT in user space, and Linux does not.
if(ORLINDE_HAS_fcf_protection AND CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64|i.86)$")
  add_link_options(LINKER:-z,ibt LINKER:-z,shstk)
endif()
