# The Asset Browser works on real object views: its test uses the object-view helpers.
gravik_add_qtest(tst_qzstobjectmanager ${CMAKE_CURRENT_LIST_DIR}/explorer_objectmanager.cpp
  ${PROJECT_SOURCE_DIR}/tests/objects/objectfiles.h ${PROJECT_SOURCE_DIR}/tests/objects/objectfiles.cpp)
target_include_directories(tst_qzstobjectmanager PRIVATE ${PROJECT_SOURCE_DIR}/tests/objects)

