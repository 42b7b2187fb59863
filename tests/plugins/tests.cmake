# The factory and the registry with test plug-ins: linked in as static plug-ins, and loaded as
# a shared plug-in from a library path.
set(GRAVIK_TESTPLUGIN_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/testnodeplugin.h
  ${CMAKE_CURRENT_LIST_DIR}/testnodeplugin.cpp
  ${CMAKE_CURRENT_LIST_DIR}/testconfplugin.cpp)

gravik_add_qtest(tst_qzstdatafactory ${CMAKE_CURRENT_LIST_DIR}/plugin_qzstdatafactory.cpp ${GRAVIK_TESTPLUGIN_SOURCES})
target_include_directories(tst_qzstdatafactory PRIVATE ${CMAKE_CURRENT_LIST_DIR})
target_compile_definitions(tst_qzstdatafactory PRIVATE QT_STATICPLUGIN)

set(GRAVIK_TESTPLUGIN_DIR ${CMAKE_CURRENT_BINARY_DIR}/testplugins)
add_library(gravik_testnodeplugin MODULE ${CMAKE_CURRENT_LIST_DIR}/testnodeplugin.h ${CMAKE_CURRENT_LIST_DIR}/testnodeplugin.cpp)
target_include_directories(gravik_testnodeplugin PRIVATE ${CMAKE_CURRENT_LIST_DIR} ${CMAKE_CURRENT_LIST_DIR}/../support)
target_link_libraries(gravik_testnodeplugin PRIVATE gravik)
set_target_properties(gravik_testnodeplugin PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${GRAVIK_TESTPLUGIN_DIR}/gravik)

gravik_add_qtest(tst_qzstnodeplugincenter ${CMAKE_CURRENT_LIST_DIR}/plugin_qzstnodeplugincenter.cpp)
target_compile_definitions(tst_qzstnodeplugincenter PRIVATE
  GRAVIK_TESTPLUGIN_DIR="${GRAVIK_TESTPLUGIN_DIR}"
  GRAVIK_TESTPLUGIN_FILE="$<TARGET_FILE:gravik_testnodeplugin>")
add_dependencies(tst_qzstnodeplugincenter gravik_testnodeplugin)
