# velquor_add_plugin(NAME SOURCES src... [NO_COLOR_CONSTANTS] [OUTPUT_DIR dir])
#
# Turns a mission's sources into a plug-in: a shared library named after the
# mission that carries its own copy of the script runtime, hides everything
# by default and exports exactly the eighteen names of the plug-in contract
# (see plugin.exports; a Windows DLL lists them in plugin.def). It is
# compiled without GNU unique symbols so that unloading really unloads it
# and a second load starts from fresh statics. It carries the runtime's
# test hooks while VELQUOR_TEST_HOOKS is ON.
#
# A plug-in built into the plug-in directory (no OUTPUT_DIR) is a mission:
# its name is appended to the global property VELQUOR_MISSIONS and the
# directory that declared it (where its walkthrough/ lies) is kept in its
# target property VELQUOR_MISSION_DIR, so that the tests every mission gets
# find it. Test plug-ins give an OUTPUT_DIR and stay out of that list.
set(VELQUOR_EXPORT_LIST ${CMAKE_CURRENT_LIST_DIR}/plugin.exports)
set(VELQUOR_EXPORT_DEF ${CMAKE_CURRENT_LIST_DIR}/plugin.def)

function(velquor_add_plugin name)
  cmake_parse_arguments(P "NO_COLOR_CONSTANTS" "OUTPUT_DIR" "SOURCES" ${ARGN})
  set(is_mission FALSE)
  if(NOT P_OUTPUT_DIR)
    set(P_OUTPUT_DIR ${VELQUOR_PLUGIN_DIR})
    set(is_mission TRUE)
  endif()
  set(objs $<TARGET_OBJECTS:${VELQUOR_PLUGIN_RUNTIME}> $<TARGET_OBJECTS:velquor_plugin_frame>)
  if(NOT P_NO_COLOR_CONSTANTS)
    list(APPEND objs $<TARGET_OBJECTS:velquor_runtime_colors>)
  endif()
  add_library(${name} MODULE ${P_SOURCES} ${objs})
  set_target_properties(${name} PROPERTIES
    PREFIX ""
    OUTPUT_NAME ${name}
    LIBRARY_OUTPUT_DIRECTORY ${P_OUTPUT_DIR}
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON
    LINK_DEPENDS ${VELQUOR_EXPORT_LIST})
  target_include_directories(${name} PRIVATE ${VELQUOR_RUNTIME_INCLUDE})
  target_compile_options(${name} PRIVATE ${VELQUOR_WARNINGS} -fno-gnu-unique)
  if(VELQUOR_TEST_HOOKS)
    target_link_libraries(${name} PRIVATE velquor_test_hooks)
  endif()
  if(WIN32)
    # A DLL exports what plugin.def lists, and imports the facade's host
    # methods from velquor_host.dll.
    set_target_properties(${name} PROPERTIES SUFFIX .dll LINK_DEPENDS ${VELQUOR_EXPORT_DEF})
    target_link_options(${name} PRIVATE ${VELQUOR_EXPORT_DEF} -Wl,--exclude-all-symbols)
    target_link_libraries(${name} PRIVATE velquor_plugin_defaults velquor_host)
  else()
  target_link_options(${name} PRIVATE
    -Wl,--version-script=${VELQUOR_EXPORT_LIST}
    -Wl,--no-undefined
    -Wl,-Bsymbolic
    -Wl,-z,now)
  # The facade's host methods come from the host library.
  target_link_libraries(${name} PRIVATE velquor_host)
  endif()
  if(is_mission)
    set_property(GLOBAL APPEND PROPERTY VELQUOR_MISSIONS ${name})
    set_property(TARGET ${name} PROPERTY VELQUOR_MISSION_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
endfunction()
