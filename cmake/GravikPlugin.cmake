# gravik_add_plugin(NAME SOURCES file... [SCRIPTS file...] [OUTPUT_DIRECTORY dir]
#                   [DESTINATION dir] [NO_INSTALL])
#
# Builds the plug-in module NAME against the Gravik library. Its class names the metadata file
# of the headers it is built with, so that the registry can check the library version before
# the module is instantiated:
#
#     Q_PLUGIN_METADATA(IID QZST_NODETEST_IID FILE "gravik/gravikplugin.json")
#
# The module is installed into DESTINATION (default: the installation's plugins folder,
# GRAVIK_PLUGIN_DIR) and each of SCRIPTS into the installation's scripts folder beside it.
# OUTPUT_DIRECTORY is where the build leaves the module.
function(gravik_add_plugin name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "NO_INSTALL" "OUTPUT_DIRECTORY;DESTINATION" "SOURCES;SCRIPTS")
  if(NOT arg_SOURCES)
    message(FATAL_ERROR "gravik_add_plugin(${name}): no SOURCES")
  endif()
  add_library(${name} MODULE ${arg_SOURCES})
  target_link_libraries(${name} PRIVATE Gravik::gravik)
  set_target_properties(${name} PROPERTIES AUTOMOC ON)
  if(arg_OUTPUT_DIRECTORY)
    set_target_properties(${name} PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${arg_OUTPUT_DIRECTORY})
  endif()
  if(arg_NO_INSTALL)
    return()
  endif()
  set(plugins ${arg_DESTINATION})
  if(NOT plugins)
    set(plugins ${GRAVIK_PLUGIN_DIR})
  endif()
  if(NOT plugins)
    message(FATAL_ERROR "gravik_add_plugin(${name}): no DESTINATION and no GRAVIK_PLUGIN_DIR")
  endif()
  install(TARGETS ${name} LIBRARY DESTINATION ${plugins})
  if(arg_SCRIPTS)
    cmake_path(GET plugins PARENT_PATH installation)
    install(PROGRAMS ${arg_SCRIPTS} DESTINATION ${installation}/scripts)
  endif()
endfunction()
