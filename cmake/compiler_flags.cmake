# The warnings every target of the project compiles its own code with. Included from the
# top-level CMakeLists.txt before any target exists.

option(ORLINDE_WERROR "Treat compiler warnings in the project's own code as errors" OFF)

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
