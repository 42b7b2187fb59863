# The factory and the registry over static plug-ins linked into the test.
set(GRAVIK_TESTPLUGIN_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/testnodeplugin.h
  ${CMAKE_CURRENT_LIST_DIR}/testnodeplugin.cpp
  ${CMAKE_CURRENT_LIST_DIR}/testconfplugin.cpp)

gravik_add_qtest(tst_qzstdatafactory ${CMAKE_CURRENT_LIST_DIR}/plugin_qzstdatafactory.cpp ${GRAVIK_TESTPLUGIN_SOURCES})
target_include_directories(tst_qzstdatafactory PRIVATE ${CMAKE_CURRENT_LIST_DIR})
target_compile_definitions(tst_qzstdatafactory PRIVATE QT_STATICPLUGIN)

# The sample modules, real plug-in modules in build/test-plugins/ that the tests load through
# QPluginLoader: one module per plug-in kind, and the broken ones.
set(GRAVIK_SAMPLE_DIR ${CMAKE_CURRENT_LIST_DIR}/samples)
set(GRAVIK_TEST_PLUGIN_DIR ${CMAKE_BINARY_DIR}/test-plugins)
set(GRAVIK_SAMPLES samplenode sampledup sampleenv sampleviewer sampleeditor sampleproject sampleactivity
  sampleimport sampleexport sampleopenlink badroot nullid missingdep oldversion noversion initthrow)
foreach(sample ${GRAVIK_SAMPLES})
  gravik_add_plugin(${sample} SOURCES ${GRAVIK_SAMPLE_DIR}/${sample}.cpp NO_INSTALL
    OUTPUT_DIRECTORY ${GRAVIK_TEST_PLUGIN_DIR})
  target_include_directories(${sample} PRIVATE ${GRAVIK_SAMPLE_DIR} ${PROJECT_SOURCE_DIR}/tests/support
    ${PROJECT_SOURCE_DIR}/host/viewers/common)
endforeach()

# missingdep needs a library that lies where its loader never looks.
add_library(missingdepbase SHARED ${GRAVIK_SAMPLE_DIR}/missingdepbase.cpp)
set_target_properties(missingdepbase PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/test-plugins-deps)
target_link_libraries(missingdep PRIVATE missingdepbase)
set_target_properties(missingdep PROPERTIES SKIP_BUILD_RPATH ON)

# The registry of a process of its own, over the library paths it is given.
add_executable(registryprobe ${CMAKE_CURRENT_LIST_DIR}/registryprobe.cpp)
target_link_libraries(registryprobe PRIVATE gravik)
set_target_properties(registryprobe PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests/bin)

foreach(test tst_qzstpluginbases tst_qzstnodeplugincenter)
  target_compile_definitions(${test} PRIVATE
    GRAVIK_TEST_PLUGIN_DIR="${GRAVIK_TEST_PLUGIN_DIR}"
    GRAVIK_REGISTRY_PROBE="$<TARGET_FILE:registryprobe>")
  add_dependencies(${test} registryprobe ${GRAVIK_SAMPLES})
endforeach()
