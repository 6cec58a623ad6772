# One static library per module folder (engine/<module>, game/<subsystem>).
#
# A module's headers are reachable only through the libraries it links: each
# module publishes an include folder of its own that holds nothing but a link
# to its source folder, so `#include "engine/ui/Text.h"` builds only where
# engine/ui is a (direct or public) dependency. An engine file that reaches
# into game/, or a module that reaches up the graph, fails to compile with
# "No such file or directory" instead of quietly tying the layers together.
#
#   sw_module(sw_engine_scene engine/scene DEPS sw_engine_core sw_engine_res)
#
# DEPS are public (the module's headers include theirs); PRIVATE_DEPS are
# used by its sources only.
function(sw_module target dir)
  cmake_parse_arguments(M "" "" "DEPS;PRIVATE_DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${dir}/*.cpp)
  file(GLOB headers CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${dir}/*.h)
  if(sources)
    add_library(${target} STATIC ${sources} ${headers})
    set(scope PUBLIC)
  else()
    add_library(${target} INTERFACE)
    set(scope INTERFACE)
  endif()
  set(view ${CMAKE_BINARY_DIR}/include/${target})
  get_filename_component(parent ${view}/${dir} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  if(NOT EXISTS ${view}/${dir})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${dir} ${view}/${dir} SYMBOLIC)
  endif()
  target_include_directories(${target} ${scope} ${view})
  target_link_libraries(${target} ${scope} ${M_DEPS})
  if(M_PRIVATE_DEPS)
    target_link_libraries(${target} PRIVATE ${M_PRIVATE_DEPS})
  endif()
  set_property(GLOBAL APPEND PROPERTY SW_MODULES ${target})
endfunction()
