# The factory and the registry over static plug-ins linked into the test.
set(GRAVIK_TESTPLUGIN_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/testnodeplugin.h
  ${CMAKE_CURRENT_LIST_DIR}/testnodeplugin.cpp
  ${CMAKE_CURRENT_LIST_DIR}/testconfplugin.cpp)

gravik_add_qtest(tst_qzstdatafactory ${CMAKE_CURRENT_LIST_DIR}/plugin_qzstdatafactory.cpp ${GRAVIK_TESTPLUGIN_SOURCES})
target_include_directories(tst_qzstdatafactory PRIVATE ${CMAKE_CURRENT_LIST_DIR})
target_compile_definitions(tst_qzstdatafactory PRIVATE QT_STATICPLUGIN)
