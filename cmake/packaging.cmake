# What installing and packaging Orlinde share: the application's id, the licence and the history,
# and the Debian package that CPack builds from the install rules (`cpack -G DEB` in the build
# folder, or scripts/package.sh for the build a distribution makes).

# The desktop entry, the AppStream data and the installed icons are named by this id, which is
# how menus and software centres pair them; on Wayland the window names it as its app id.
set(ORLINDE_APP_ID io.github.orlinde.Orlinde)
# The project's pages, which also publish docs/ (the AppStream screenshot is docs/screenshot.png).
set(ORLINDE_HOMEPAGE https://orlinde.github.io/)

include(GNUInstallDirs)

# Folders made by an install are world-readable whatever the umask of the person building, so
# the package never ships a group-writable /usr/share.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# Debian looks for the licence at /usr/share/doc/<package>/copyright, in its machine-readable
# format, and for the history of a package that is its own upstream at changelog.gz there.
install(FILES ${PROJECT_SOURCE_DIR}/debian/copyright DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/orlinde)

# Compressed as Debian installs them; -n leaves the name and time out of the gzip header, so the
# same text always gives the same bytes.
function(orlinde_install_gzipped source destination)
  get_filename_component(name ${source} NAME)
  set(output ${PROJECT_BINARY_DIR}/gz/${name}.gz)
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/gz
    COMMAND gzip -9 -n -c ${source} > ${output}
    DEPENDS ${source}
    COMMENT "Compressing ${name}")
  string(MAKE_C_IDENTIFIER "orlinde_gz_${name}" target)
  add_custom_target(${target} ALL DEPENDS ${output})
  install(FILES ${output} DESTINATION ${destination})
endfunction()

orlinde_install_gzipped(${PROJECT_SOURCE_DIR}/debian/changelog ${CMAKE_INSTALL_DATADIR}/doc/orlinde)
if(ORLINDE_BUILD_GUI)
  orlinde_install_gzipped(${PROJECT_SOURCE_DIR}/docs/orlinde.1 ${CMAKE_INSTALL_MANDIR}/man1)
endif()

# A stripped install (the package's) also drops the compiler's version strings and the empty
# .note section, as Debian's own packaging does. The programs are installed from their folders,
# so this runs at the end of the top-level folder, after their install rules.
function(orlinde_strip_notes_on_install)
  set(programs)
  foreach(target orlinde orlinde-cli)
    if(TARGET ${target})
      list(APPEND programs ${target})
    endif()
  endforeach()
  install(CODE "
    if(CMAKE_INSTALL_DO_STRIP)
      foreach(program ${programs})
        execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note
          \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/\${program}\"
          COMMAND_ERROR_IS_FATAL ANY)
      endforeach()
    endif()")
endfunction()
cmake_language(DEFER CALL orlinde_strip_notes_on_install)

set(ORLINDE_MAINTAINER "Orlinde developers <maintainers@users.noreply.c-seed-8180c88f.example>"
  CACHE STRING "The maintainer named in the Debian package")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME orlinde)
set(CPACK_PACKAGE_VENDOR "Orlinde developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${ORLINDE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "calculator for arithmetic written as free text")
# Wrapped by hand: the package's long description keeps its line breaks.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "Orlinde calculates every line of a text as you type: each line is repaired"
  "into an expression, evaluated, and shown with its value. A scientific mode"
  "understands square roots, powers, logarithms, the trigonometric functions"
  "and percentages, and the results can be rounded to a number of decimal"
  "places."
  "."
  "The package holds the Qt window, orlinde, and the command-line tool"
  "orlinde-cli.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# The build keeps its debugging information; the package does not need it.
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${ORLINDE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION math)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${ORLINDE_HOMEPAGE})
# The dependencies come from the libraries the binaries link (Qt, libquadmath, the C++ runtime),
# so they follow the build instead of a list kept by hand.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The window's labels are Chinese, and Qt's own texts (the edit boxes' menus) come translated.
if(ORLINDE_BUILD_GUI)
  set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-noto-cjk | fonts-wqy-microhei, qt6-translations-l10n")
endif()
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)
