# The installation's Perl scripts, tested with real perl child processes (four .t files at once:
# each works in temporary folders of its own).
add_test(NAME installation_scripts COMMAND prove -j4 -r ${CMAKE_CURRENT_LIST_DIR}/t)
set_tests_properties(installation_scripts PROPERTIES
  TIMEOUT 300
  PROCESSORS 4
  ENVIRONMENT "GRAVIK_INSTALLATION=${PROJECT_SOURCE_DIR}/installation;GRAVIK_BUILD_INSTALLATION=${GRAVIK_INSTALLATION_DIR}")
# Built, the compiled metric lexer must be found in the build tree's installation.
if(TARGET metriclex_perl)
  set_property(TEST installation_scripts APPEND PROPERTY ENVIRONMENT GRAVIK_METRIC_COMPILED=1)
endif()

# V(g) of the metric script beside pmccabe.
add_test(NAME installation_metrics_pmccabe COMMAND prove ${CMAKE_CURRENT_LIST_DIR}/metrics_pmccabe.t)
set_tests_properties(installation_metrics_pmccabe PROPERTIES
  TIMEOUT 300
  ENVIRONMENT "GRAVIK_INSTALLATION=${PROJECT_SOURCE_DIR}/installation")
