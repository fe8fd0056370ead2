# The startup test runs the built game program.
if(TARGET startup_test AND TARGET orvel)
  add_dependencies(startup_test orvel)
endif()

# The game in a real X window under Xvfb.
if(TARGET orvel)
  add_test(NAME app_window
           COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/app/window_test.sh $<TARGET_FILE:orvel>)
  set_tests_properties(app_window PROPERTIES LABELS "app;window" TIMEOUT 240)
endif()

# The game at other window sizes and in fullscreen, under Xvfb.
if(TARGET orvel)
  add_test(NAME app_scaled_window
           COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/app/scaled_window_test.sh $<TARGET_FILE:orvel>)
  set_tests_properties(app_scaled_window PROPERTIES LABELS "app;window" TIMEOUT 240)
endif()

# A game stopped mid-wave and resumed, in a real X window under Xvfb.
if(TARGET orvel)
  add_test(NAME app_resume_window
           COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/app/resume_window_test.sh $<TARGET_FILE:orvel>)
  set_tests_properties(app_resume_window PROPERTIES LABELS "app;window" TIMEOUT 240)
endif()
