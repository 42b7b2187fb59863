gravik_add_qtest(tst_gvhost ${CMAKE_CURRENT_LIST_DIR}/host_gvhost.cpp)
target_compile_definitions(tst_gvhost PRIVATE GVHOST_PATH="$<TARGET_FILE:gvhost>")
add_dependencies(tst_gvhost gvhost)
