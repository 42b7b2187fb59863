# The project document: each test binary with the shared helpers of this folder.
foreach(name file save configurations subprojects menus import legacy)
  gravik_add_qtest(tst_qzstproject${name} ${CMAKE_CURRENT_LIST_DIR}/project_${name}.cpp
    ${CMAKE_CURRENT_LIST_DIR}/projectfiles.h ${CMAKE_CURRENT_LIST_DIR}/projectfiles.cpp)
endforeach()
