# Boost's header-only libraries (Debian's libboost-dev), for the exact arithmetic's big integers.
# The headers are reached through a folder of their own that holds only a link to them, so that a
# cross build can take them without also taking the build machine's other headers in
# /usr/include.
set(ORLINDE_BOOST_INCLUDE_DIR /usr/include CACHE PATH "The folder holding boost/")
if(NOT EXISTS ${ORLINDE_BOOST_INCLUDE_DIR}/boost/multiprecision/cpp_int.hpp)
  message(FATAL_ERROR
    "${ORLINDE_BOOST_INCLUDE_DIR}/boost/multiprecision/cpp_int.hpp not found (Debian package libboost-dev)")
endif()
set(ORLINDE_BOOST_LINK_DIR ${PROJECT_BINARY_DIR}/boost-headers)
file(MAKE_DIRECTORY ${ORLINDE_BOOST_LINK_DIR})
file(CREATE_LINK ${ORLINDE_BOOST_INCLUDE_DIR}/boost ${ORLINDE_BOOST_LINK_DIR}/boost SYMBOLIC)
add_library(orlinde_boost INTERFACE)
target_include_directories(orlinde_boost SYSTEM INTERFACE ${ORLINDE_BOOST_LINK_DIR})
