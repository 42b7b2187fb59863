gravik_add_qtest(tst_gvhost ${CMAKE_CURRENT_LIST_DIR}/host_gvhost.cpp)
target_compile_definitions(tst_gvhost PRIVATE GVHOST_PATH="$<TARGET_FILE:gvhost>")
add_dependencies(tst_gvhost gvhost)

if(TARGET gvdemo)
  gravik_add_qtest(tst_gvdemo ${CMAKE_CURRENT_LIST_DIR}/host_gvdemo.cpp)
  target_compile_definitions(tst_gvdemo PRIVATE GVDEMO_PATH="$<TARGET_FILE:gvdemo>")
  target_link_libraries(tst_gvdemo PRIVATE Qt6::Xml)
  add_dependencies(tst_gvdemo gvdemo)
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
