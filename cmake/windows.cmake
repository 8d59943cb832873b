# What building for Windows adds to the shared lists: the choice of window, and, when
# cross-building on Linux, Wine to run the built programs (ctest, and the build's own checks).
# See cmake/toolchain-mingw-w64-x86_64.cmake and scripts/build-windows.sh.

# The Qt window is the Linux one; Windows gets a native Win32 window of its own.
if(ORLINDE_BUILD_GUI)
  message(STATUS "Windows: the Qt window is not built (ORLINDE_BUILD_GUI ignored)")
  set(ORLINDE_BUILD_GUI OFF)
endif()
option(ORLINDE_BUILD_WIN32_GUI "Build the native Win32 window (src/gui/win32)" ON)

# A console program's text goes through UTF-8 and the wide-character API, never the ANSI code
# page, whatever the system's locale; the headers must not define min and max as macros.
add_compile_definitions(UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX)

if(CMAKE_CROSSCOMPILING AND NOT CMAKE_CROSSCOMPILING_EMULATOR)
  # Every program of this build runs under Wine in a prefix inside the build folder, never in
  # the home directory, through a small wrapper that ctest and the scripts share.
  find_program(ORLINDE_WINE wine REQUIRED)
  set(ORLINDE_WINEPREFIX ${PROJECT_BINARY_DIR}/wine-prefix)
  configure_file(${CMAKE_CURRENT_LIST_DIR}/wine-run.sh.in ${PROJECT_BINARY_DIR}/wine-run
    @ONLY FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
    WORLD_READ WORLD_EXECUTE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${PROJECT_BINARY_DIR}/wine-run)
endif()

# Each program carries a version resource with the version and the publisher; the window adds
# its icon and manifest in a resource file of its own.
enable_language(RC)
set(ORLINDE_PUBLISHER "Orlinde developers")
function(orlinde_windows_version target description)
  set(ORLINDE_RC_DESCRIPTION ${description})
  set(ORLINDE_RC_NAME ${target})
  configure_file(${PROJECT_SOURCE_DIR}/cmake/windows_version.rc.in
    ${CMAKE_CURRENT_BINARY_DIR}/${target}_version.rc @ONLY)
  target_sources(${target} PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/${target}_version.rc)
endfunction()

if(ORLINDE_BUILD_WIN32_GUI)
  include(${CMAKE_CURRENT_LIST_DIR}/scintilla.cmake)
endif()
