# The core is one static library per layer (text, eval, repair, scientific, calc), each built
# from the .cpp files of its folder and depending only on the layers below it. orlinde_core
# stands for all of them, for the tests, the benchmarks and the fuzzers, which look inside.
#
# Front ends (the command line and the windows) see only the headers of the layers they link:
# each library offers its dependents an include folder of its own that holds a link to its
# source folder alone, so that a front end that links the calculation layer can include
# "calc/session.h" while "eval/evaluator.h" is not found and fails to compile.
add_library(orlinde_core INTERFACE)
target_include_directories(orlinde_core INTERFACE ${PROJECT_SOURCE_DIR}/src)

# orlinde_offer_headers(TARGET FOLDER): TARGET and its dependents may include FOLDER/… (a folder
# under src/, such as calc or gui/common) and nothing else through it. Front ends use it for their
# own folder instead of the whole source tree.
function(orlinde_offer_headers target folder)
  set(view ${PROJECT_BINARY_DIR}/include-views/${target})
  get_filename_component(parent ${view}/${folder} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  file(CREATE_LINK ${PROJECT_SOURCE_DIR}/src/${folder} ${view}/${folder} SYMBOLIC)
  target_include_directories(${target} PUBLIC ${view})
endfunction()

# orlinde_layer(NAME [DEPENDS layer...] [PRIVATE_DEPENDS layer...]) in src/NAME/CMakeLists.txt.
# A layer's own sources see the whole core below it; its dependents see its headers and those of
# the layers it DEPENDS on, not those of its PRIVATE_DEPENDS.
function(orlinde_layer name)
  cmake_parse_arguments(LAYER "" "" "DEPENDS;PRIVATE_DEPENDS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(orlinde_${name} STATIC ${sources})
  target_include_directories(orlinde_${name} PRIVATE ${PROJECT_SOURCE_DIR}/src)
  orlinde_offer_headers(orlinde_${name} ${name})
  target_compile_options(orlinde_${name} PRIVATE ${ORLINDE_WARNINGS})
  foreach(dependency ${LAYER_DEPENDS})
    target_link_libraries(orlinde_${name} PUBLIC orlinde_${dependency})
  endforeach()
  foreach(dependency ${LAYER_PRIVATE_DEPENDS})
    target_link_libraries(orlinde_${name} PRIVATE orlinde_${dependency})
  endforeach()
  target_link_libraries(orlinde_core INTERFACE orlinde_${name})
  # The fuzzers build the same sources a second time with their own instrumentation.
  set_property(GLOBAL APPEND PROPERTY ORLINDE_CORE_SOURCES ${sources})
endfunction()
