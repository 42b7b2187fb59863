# The wizards' pages once more on a virtual X server, when xvfb-run is installed: the same
# screenshots, drawn by the xcb platform (screenshots/xcb/ beside screenshots/offscreen/).
find_program(GRAVIK_XVFB_RUN xvfb-run)
if(GRAVIK_XVFB_RUN)
  set(xvfb_env ${GRAVIK_TEST_ENV})
  list(TRANSFORM xvfb_env REPLACE "^QT_QPA_PLATFORM=.*" "QT_QPA_PLATFORM=xcb")
  foreach(name tst_qzcommonwizardpages tst_qzstprojectwizard tst_qzststartsettingspage tst_qzstgraphicaltagview
      tst_qzstgraphicaltagselectiondlg tst_qzstcomponentselectionpage)
    add_test(NAME ${name}_xvfb COMMAND ${GRAVIK_XVFB_RUN} -a $<TARGET_FILE:${name}> screenshots)
    set_tests_properties(${name}_xvfb PROPERTIES TIMEOUT 300 ENVIRONMENT "${xvfb_env}")
  endforeach()
endif()
