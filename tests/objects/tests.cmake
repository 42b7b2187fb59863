# The tags scanner is internal to the library: its test compiles its own copy of it.
target_sources(tst_qzsttagscanner PRIVATE ${PROJECT_SOURCE_DIR}/src/objects/qzsttagscanner.cpp)

# The object view: each test binary with the helpers of this folder and of the project document.
foreach(name file atag folder rootfolder projectview tagging tagselector)
  gravik_add_qtest(tst_qzst${name} ${CMAKE_CURRENT_LIST_DIR}/objects_${name}.cpp
    ${CMAKE_CURRENT_LIST_DIR}/objectfiles.h ${CMAKE_CURRENT_LIST_DIR}/objectfiles.cpp
    ${PROJECT_SOURCE_DIR}/tests/document/projectfiles.h ${PROJECT_SOURCE_DIR}/tests/document/projectfiles.cpp)
  target_include_directories(tst_qzst${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/document)
endforeach()
