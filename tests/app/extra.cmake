# The startup test runs the built game program.
add_dependencies(startup_test orvel)

# The game in real X windows under Xvfb: the first start, drawing after a
# resize and a remap; other window sizes and fullscreen; a game stopped
# mid-wave and resumed; a replay started from the hall of fame.
foreach(name window scaled_window resume_window replay_window)
  add_test(NAME app_${name}
           COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/app/${name}_test.sh $<TARGET_FILE:orvel>)
  set_tests_properties(app_${name} PROPERTIES LABELS "app;window" TIMEOUT 240)
endforeach()

# The game as a native Wayland client, under weston (skipped without it).
add_test(NAME app_wayland_window
         COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/app/wayland_window_test.sh $<TARGET_FILE:orvel>)
set_tests_properties(app_wayland_window PROPERTIES LABELS "app;window" TIMEOUT 120 SKIP_RETURN_CODE 77)
