# Makes the Windows packages from a build's programs; the target windows-packages
# (packaging/windows/CMakeLists.txt) runs it with every input given as -D, lists with "|" between
# their items:
#   STAGE        a folder of its own, emptied first
#   NAME         orlinde-VERSION, the folder that the zip holds
#   PROGRAMS     the .exe files to package
#   STRIP        the mingw-w64 strip
#   TEXTS        NAME=SOURCE pairs: the read-me and the licence, beside the programs
#   LICENCES     NAME=SOURCE pairs: the third-party notices, in licences/
#   LICENCE_PAGE the text the installer's licence page shows, made here
#   MAKENSIS, NSIS_SCRIPT, SETUP, ZIP
#   SOURCE_DIR   the source tree, whose last commit dates the zip's entries
cmake_minimum_required(VERSION 3.25)

foreach(list PROGRAMS TEXTS LICENCES)
  string(REPLACE "|" ";" ${list} "${${list}}")
endforeach()

# The same source makes the same packages: every date in them (the programs' headers, the zip's
# entries) is that of the source's last commit, or SOURCE_DATE_EPOCH when it is set, which strip
# and makensis follow too.
set(epoch $ENV{SOURCE_DATE_EPOCH})
if(NOT epoch MATCHES "^[0-9]+$")
  execute_process(COMMAND git -C ${SOURCE_DIR} log -1 --format=%ct
    OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
endif()
if(NOT epoch MATCHES "^[0-9]+$" OR epoch LESS 315532800)
  set(epoch 315532800)  # 1980-01-01, the first date a zip can hold
endif()
set(ENV{SOURCE_DATE_EPOCH} ${epoch})

set(files ${STAGE}/${NAME})
file(REMOVE_RECURSE ${STAGE})
file(MAKE_DIRECTORY ${files}/licences)

# The debugging information stays in the build: a program shrinks to an eighth of its size.
foreach(program ${PROGRAMS})
  get_filename_component(name ${program} NAME)
  execute_process(COMMAND ${STRIP} -o ${files}/${name} ${program} COMMAND_ERROR_IS_FATAL ANY)
endforeach()

# Texts get Windows line ends, which every editor there shows as lines.
function(copy_texts pairs destination)
  foreach(pair ${pairs})
    string(REGEX MATCH "^([^=]*)=(.*)$" ignored ${pair})
    file(READ ${CMAKE_MATCH_2} text)
    string(REPLACE "\r\n" "\n" text "${text}")
    string(REPLACE "\n" "\r\n" text "${text}")
    file(WRITE ${destination}/${CMAKE_MATCH_1} "${text}")
  endforeach()
endfunction()
copy_texts("${TEXTS}" ${files})
copy_texts("${LICENCES}" ${files}/licences)

# The licence page shows Orlinde's licence, then what it holds of others.
file(READ ${files}/LICENSE.txt licence)
file(READ ${files}/THIRD-PARTY.txt third_party)
file(WRITE ${LICENCE_PAGE} "${licence}\r\n\r\n${third_party}")

# The zip's entries in a fixed order, without the extra fields that would hold the access times
# and the owner.
file(GLOB_RECURSE entries RELATIVE ${STAGE} ${files}/*)
list(SORT entries)
list(JOIN entries "\n" entry_list)
file(WRITE ${STAGE}/zip-entries.txt "${entry_list}\n")
execute_process(COMMAND touch -d @${epoch} ${entries}
  WORKING_DIRECTORY ${STAGE} COMMAND_ERROR_IS_FATAL ANY)
file(REMOVE ${ZIP})
set(ENV{TZ} UTC)
execute_process(COMMAND zip -q -X -D -9 ${ZIP} -@
  INPUT_FILE ${STAGE}/zip-entries.txt
  WORKING_DIRECTORY ${STAGE} COMMAND_ERROR_IS_FATAL ANY)

if(NOT MAKENSIS)
  message(FATAL_ERROR "makensis is missing: scripts/install-deps.sh --windows installs it (nsis)")
endif()
# Warnings are errors here as in the compilers.
execute_process(COMMAND ${MAKENSIS} -V2 -WX -INPUTCHARSET UTF8 -DFILES=${files}
  -DLICENCE_PAGE=${LICENCE_PAGE} -DOUTFILE=${SETUP} ${NSIS_SCRIPT} COMMAND_ERROR_IS_FATAL ANY)
