# Scintilla, the editing component of the Windows window's text boxes, built as a static library
# from the source that scripts/install-deps.sh --windows unpacks (Debian's scite source package).
# Its own warnings are not ours to fix, so it builds without -Werror and with its own flags.
set(ORLINDE_SCINTILLA_SOURCE /opt/orlinde-scintilla-5.3.3 CACHE PATH
  "Scintilla's source folder (scripts/install-deps.sh --windows puts it there)")
if(NOT EXISTS ${ORLINDE_SCINTILLA_SOURCE}/win32/ScintillaWin.cxx)
  message(FATAL_ERROR "Scintilla's source is not in ${ORLINDE_SCINTILLA_SOURCE}: "
    "run scripts/install-deps.sh --windows, or set ORLINDE_SCINTILLA_SOURCE")
endif()
file(GLOB ORLINDE_SCINTILLA_CORE CONFIGURE_DEPENDS ${ORLINDE_SCINTILLA_SOURCE}/src/*.cxx)
add_library(orlinde_scintilla STATIC ${ORLINDE_SCINTILLA_CORE}
  ${ORLINDE_SCINTILLA_SOURCE}/win32/HanjaDic.cxx
  ${ORLINDE_SCINTILLA_SOURCE}/win32/PlatWin.cxx
  ${ORLINDE_SCINTILLA_SOURCE}/win32/ScintillaWin.cxx)
target_include_directories(orlinde_scintilla SYSTEM PUBLIC ${ORLINDE_SCINTILLA_SOURCE}/include)
target_include_directories(orlinde_scintilla PRIVATE ${ORLINDE_SCINTILLA_SOURCE}/src)
target_compile_features(orlinde_scintilla PUBLIC cxx_std_17)
target_compile_definitions(orlinde_scintilla PRIVATE NDEBUG)
# Optimised whatever the build type: the boxes' speed on long texts is this library's.
target_compile_options(orlinde_scintilla PRIVATE -O2 -w)
target_link_libraries(orlinde_scintilla PUBLIC gdi32 user32 imm32 ole32 uuid oleaut32 msimg32)
