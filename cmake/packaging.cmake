# What installing Orlinde needs beyond the programs: the application's id, the licence and the
# history. The Debian packages (debian/, scripts/package.sh) are made from these same install
# rules by debhelper, which splits them between orlinde and orlinde-cli.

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

# A hand install carries the licence (also that of the engine compiled in) and the history, where
# Debian keeps them. The packages leave these two out (debian/not-installed): debhelper gives each
# package its own copy.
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

# A stripped install (`cmake --install --strip`) also drops the compiler's version strings and the
# empty .note section, as dh_strip does for the packages. The programs are installed from their folders,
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
