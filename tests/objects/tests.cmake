# The tags scanner is internal to the library: its test compiles its own copy of it.
target_sources(tst_qzsttagscanner PRIVATE ${PROJECT_SOURCE_DIR}/src/objects/qzsttagscanner.cpp)
