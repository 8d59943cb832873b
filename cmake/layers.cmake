# The core is one static library per layer (text, eval, repair, scientific, calc), each built
# from the .cpp files of its folder and depending only on the layers below it. orlinde_core
# stands for all of them, for the front ends, the tests and the benchmarks.
add_library(orlinde_core INTERFACE)

# orlinde_layer(NAME [DEPENDS layer...]) in src/NAME/CMakeLists.txt.
function(orlinde_layer name)
  cmake_parse_arguments(LAYER "" "" "DEPENDS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(orlinde_${name} STATIC ${sources})
  target_include_directories(orlinde_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_compile_options(orlinde_${name} PRIVATE ${ORLINDE_WARNINGS})
  foreach(dependency ${LAYER_DEPENDS})
    target_link_libraries(orlinde_${name} PUBLIC orlinde_${dependency})
  endforeach()
  target_link_libraries(orlinde_core INTERFACE orlinde_${name})
  # The fuzzers build the same sources a second time with their own instrumentation.
  set_property(GLOBAL APPEND PROPERTY ORLINDE_CORE_SOURCES ${sources})
endfunction()
