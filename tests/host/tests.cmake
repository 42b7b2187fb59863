gravik_add_qtest(tst_gvhost ${CMAKE_CURRENT_LIST_DIR}/host_gvhost.cpp)
target_compile_definitions(tst_gvhost PRIVATE GVHOST_PATH="$<TARGET_FILE:gvhost>")
add_dependencies(tst_gvhost gvhost)

if(TARGET gvdemo)
  gravik_add_qtest(tst_gvdemo ${CMAKE_CURRENT_LIST_DIR}/host_gvdemo.cpp)
  target_compile_definitions(tst_gvdemo PRIVATE GVDEMO_PATH="$<TARGET_FILE:gvdemo>")
  target_link_libraries(tst_gvdemo PRIVATE Qt6::Xml)
  add_dependencies(tst_gvdemo gvdemo)
  # Makefiles imported and built in place with gcc.
  gravik_add_qtest(tst_gvdemoinplace ${CMAKE_CURRENT_LIST_DIR}/host_gvdemoinplace.cpp)
  target_compile_definitions(tst_gvdemoinplace PRIVATE GVDEMO_PATH="$<TARGET_FILE:gvdemo>")
  add_dependencies(tst_gvdemoinplace gvdemo)
endif()

# The report viewers: their window and parsers, and their modules loaded from the installation.
gravik_add_qtest(tst_gvreportviewers ${CMAKE_CURRENT_LIST_DIR}/host_gvreportviewers.cpp)
target_link_libraries(tst_gvreportviewers PRIVATE gvviewers_common)
get_property(GV_VIEWER_MODULES GLOBAL PROPERTY GV_VIEWER_MODULES)
foreach(viewer ${GV_VIEWER_MODULES})
  add_dependencies(tst_gvreportviewers gv${viewer})
endforeach()

# The calc example's instrumented run, once per binary, opened in every viewer module.
if(TARGET gvdemo)
  gravik_add_qtest(tst_gvcalcrun ${CMAKE_CURRENT_LIST_DIR}/host_gvcalcrun.cpp)
  target_compile_definitions(tst_gvcalcrun PRIVATE GVDEMO_PATH="$<TARGET_FILE:gvdemo>")
  target_link_libraries(tst_gvcalcrun PRIVATE gvviewers_common)
  add_dependencies(tst_gvcalcrun gvdemo)
  foreach(viewer ${GV_VIEWER_MODULES})
    add_dependencies(tst_gvcalcrun gv${viewer})
  endforeach()
endif()

# gvstudio: its window, dialogs and plug-in host in process, and the program on a copy of calc,
# offscreen and (label xvfb) under Xvfb.
if(TARGET gvstudio)
  # The host's failing samples: crashing while loading, in a test node's initialize(), throwing
  # from a call, crashing in a call, and a viewer that makes no window.
  set(GV_HOST_SAMPLES loadcrash initcrash throwing callcrash nullwindow)
  foreach(sample ${GV_HOST_SAMPLES})
    gravik_add_plugin(${sample} SOURCES ${CMAKE_CURRENT_LIST_DIR}/samples/${sample}.cpp NO_INSTALL
      OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/test-plugins)
    target_include_directories(${sample} PRIVATE ${PROJECT_SOURCE_DIR}/tests/plugins/samples ${PROJECT_SOURCE_DIR}/tests/support)
  endforeach()

  gravik_add_qtest(tst_gvstudio ${CMAKE_CURRENT_LIST_DIR}/host_gvstudio.cpp)
  target_link_libraries(tst_gvstudio PRIVATE gvstudio_core gvviewers_common)
  target_compile_definitions(tst_gvstudio PRIVATE GVSTUDIO_PATH="$<TARGET_FILE:gvstudio>"
    GRAVIK_TEST_PLUGIN_DIR="${CMAKE_BINARY_DIR}/test-plugins")
  add_dependencies(tst_gvstudio gvstudio ${GV_HOST_SAMPLES} badroot missingdep nullid oldversion initthrow)
  foreach(viewer ${GV_VIEWER_MODULES})
    add_dependencies(tst_gvstudio gv${viewer})
  endforeach()

  gravik_add_qtest(tst_gvstudioprocess ${CMAKE_CURRENT_LIST_DIR}/host_gvstudioprocess.cpp)
  target_compile_definitions(tst_gvstudioprocess PRIVATE GVSTUDIO_PATH="$<TARGET_FILE:gvstudio>"
    GVSTUDIO_SHOTS="${CMAKE_BINARY_DIR}/screenshots" GRAVIK_TEST_PLUGIN_DIR="${CMAKE_BINARY_DIR}/test-plugins")
  add_dependencies(tst_gvstudioprocess gvstudio callcrash initthrow)
  foreach(viewer ${GV_VIEWER_MODULES})
    add_dependencies(tst_gvstudioprocess gv${viewer})
  endforeach()
  find_program(XVFB_RUN xvfb-run)
  if(XVFB_RUN)
    add_test(NAME tst_gvstudioprocess_xvfb
      COMMAND ${XVFB_RUN} -a -s "-screen 0 1280x1024x24" $<TARGET_FILE:tst_gvstudioprocess>)
    set_tests_properties(tst_gvstudioprocess_xvfb PROPERTIES TIMEOUT 300 LABELS xvfb
      ENVIRONMENT "${GRAVIK_TEST_ENV};GVSTUDIO_TEST_PLATFORM=xcb")
  endif()
endif()
