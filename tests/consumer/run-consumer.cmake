# Installs the built tree into a scratch prefix, then configures, builds and runs the consumer
# against it, installs its plug-in module, and runs the installed gvstudio with it on calc.
include(${CMAKE_CURRENT_LIST_DIR}/install-tree.cmake)
gravik_build_outside(build ${CONSUMER_SOURCE_DIR})
file(WRITE ${WORK_DIR}/in.res "colors = {\n  text = rgb( 0, 0, 255 );\n  sizes = ( 10, 12, 14 );\n}\n")
execute_process(COMMAND ${WORK_DIR}/build/consumer ${WORK_DIR}/in.res
  RESULT_VARIABLE rc OUTPUT_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "consumer exited with ${rc}")
endif()
set(expected "colors = {\n  text = rgb( 0, 0, 255 );\n  sizes = ( 10, 12, 14);\n}\n")
if(NOT out STREQUAL expected)
  message(FATAL_ERROR "consumer output differs:\n${out}")
endif()

# The plug-in went into the installed installation's plugins folder.
execute_process(COMMAND ${CMAKE_COMMAND} --install ${WORK_DIR}/build RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "install of the consumer's plug-in failed: ${rc}")
endif()
file(GLOB installed ${prefix}/lib*/gravik/plugins/libconsumeractivity.so ${prefix}/lib/*/gravik/plugins/libconsumeractivity.so)
if(NOT installed)
  message(FATAL_ERROR "libconsumeractivity.so is not in the installation's plugins folder")
endif()

# The installed gvstudio finds the installed installation by its own location, vets the plug-in
# and builds calc with the installed scripts.
file(COPY ${CALC_SOURCE_DIR} DESTINATION ${WORK_DIR})
set(ENV{XDG_CONFIG_HOME} ${WORK_DIR}/xdg/config)
set(ENV{XDG_CACHE_HOME} ${WORK_DIR}/xdg/cache)
file(WRITE ${WORK_DIR}/calc/installed.gvui "expect-plugins-ok\nselect calc.Demo\ncheck \"Code Coverage\"\nkey F8\nwait-idle 120\nexpect-status Demo 0\nexpect-console 0 \"Done\"\nanswer Discard\nquit\n")
execute_process(COMMAND ${prefix}/bin/gvstudio -platform offscreen --script installed.gvui
    --console-log ${WORK_DIR}/console.log calc.gvp
  WORKING_DIRECTORY ${WORK_DIR}/calc RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 240)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the installed gvstudio exited with ${rc}:\n${out}\n${err}")
endif()
file(READ ${WORK_DIR}/console.log console)
# With code coverage on, the runtime is compiled from the installation's target package.
string(FIND "${console}" "${prefix}/lib" at)
if(at EQUAL -1)
  message(FATAL_ERROR "the installed gvstudio did not run the installed scripts:\n${console}")
endif()
file(GLOB_RECURSE vetted ${WORK_DIR}/xdg/cache/*libconsumeractivity.so)
if(NOT vetted)
  message(FATAL_ERROR "gvstudio did not take the consumer's plug-in")
endif()
message(STATUS "consumer built and ran against the installed package; the installed gvstudio took its plug-in")
