# Installs the built tree into a scratch prefix and builds the examples against it from copies
# outside the tree: the plug-ins of examples/plugins (installed into the prefix's installation)
# and the host of examples/hosts. The installed gvstudio builds the example project with the
# example node kind and opens its result file in the example viewer; the example host builds the
# same node and calc, and goes on past a module whose initialize() throws.
include(${CMAKE_CURRENT_LIST_DIR}/install-tree.cmake)
file(COPY ${EXAMPLES_SOURCE_DIR}/plugins ${EXAMPLES_SOURCE_DIR}/hosts DESTINATION ${WORK_DIR}/sources)
gravik_build_outside(plugins-build ${WORK_DIR}/sources/plugins)
execute_process(COMMAND ${CMAKE_COMMAND} --install ${WORK_DIR}/plugins-build RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "install of the example plug-ins failed: ${rc}")
endif()
gravik_build_outside(host-build ${WORK_DIR}/sources/hosts)
file(GLOB installation ${prefix}/lib*/gravik ${prefix}/lib/*/gravik)
foreach(file plugins/libmarkerscan.so plugins/libmarkerviewer.so scripts/MarkerScan.pl)
  if(NOT EXISTS ${installation}/${file})
    message(FATAL_ERROR "${file} is not in the installation ${installation}")
  endif()
endforeach()

function(run what)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "DIR;EXPECT" "COMMAND")
  execute_process(COMMAND ${arg_COMMAND} WORKING_DIRECTORY ${arg_DIR}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 240)
  if(NOT rc STREQUAL arg_EXPECT)
    message(FATAL_ERROR "${what} exited with ${rc}, not ${arg_EXPECT}:\n${out}\n${err}")
  endif()
  set(out "${out}" PARENT_SCOPE)
  set(err "${err}" PARENT_SCOPE)
endfunction()

# In batch mode the scripts' output goes to standard error.
function(expect_output what text)
  string(FIND "${out}${err}" "${text}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${what} did not print \"${text}\":\n${out}\n${err}")
  endif()
endfunction()

set(ENV{XDG_CONFIG_HOME} ${WORK_DIR}/xdg/config)
set(ENV{XDG_CACHE_HOME} ${WORK_DIR}/xdg/cache)

# The installed gvstudio: the example kind builds and its list opens in the example viewer.
file(COPY ${WORK_DIR}/sources/plugins/markers.gvp ${WORK_DIR}/sources/plugins/scan.gvui
  ${WORK_DIR}/sources/plugins/src DESTINATION ${WORK_DIR}/studio)
run("the installed gvstudio" DIR ${WORK_DIR}/studio EXPECT 0
  COMMAND ${prefix}/bin/gvstudio -platform offscreen --script scan.gvui markers.gvp)

# The example host, on the same project and on calc, with a module whose initialize() throws
# among the installation's modules.
file(COPY ${WORK_DIR}/sources/plugins/markers.gvp ${WORK_DIR}/sources/plugins/src DESTINATION ${WORK_DIR}/host)
file(COPY ${CALC_SOURCE_DIR} DESTINATION ${WORK_DIR}/host)
file(COPY ${INITTHROW_MODULE} DESTINATION ${installation}/plugins)
get_filename_component(throwing ${INITTHROW_MODULE} NAME)
run("the example host on markers.Scan" DIR ${WORK_DIR}/host EXPECT 1
  COMMAND ${WORK_DIR}/host-build/minihost markers.gvp markers.Scan)
expect_output("the example host" "minihost: markers.Scan: status 6")
expect_output("the example host" "MarkerScan: 2 marker(s) in 1 source(s)")
expect_output("the example host" "${throwing}: skipped: initialize() of node kind initthrow")
expect_output("the example host" "the sample node kind throws")
run("the example host on calc.Demo" DIR ${WORK_DIR}/host/calc EXPECT 0
  COMMAND ${WORK_DIR}/host-build/minihost calc.gvp calc.Demo)
expect_output("the example host" "minihost: calc.Demo: status 0")
message(STATUS "the example plug-ins and host built against the installed package and ran")
