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

# The frame on both presentation paths, read back from the X server.
add_executable(present_window_check app/present_window_check.cpp app/x_window_pixels.cpp)
target_link_libraries(present_window_check PRIVATE orvel_app orvel_test_main PkgConfig::X11)
target_include_directories(present_window_check PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
add_test(NAME app_present_window
         COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/app/present_window_test.sh $<TARGET_FILE:present_window_check>)
set_tests_properties(app_present_window PROPERTIES LABELS "app;window" TIMEOUT 240)
# The whole game on the texture path: drawing after a resize and a remap,
# other sizes, fullscreen and clicks through the GPU-scaled letterbox. The GL
# driver it loads (Mesa's, under Xvfb) is unloaded at exit with allocations the
# leak checker can no longer name, so leaks are checked on the surface path only.
foreach(name window scaled_window)
  add_test(NAME app_${name}_texture
           COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/app/${name}_test.sh $<TARGET_FILE:orvel>)
  set_tests_properties(app_${name}_texture PROPERTIES LABELS "app;window" TIMEOUT 240
                       ENVIRONMENT "ORVEL_PRESENT=texture;ASAN_OPTIONS=detect_leaks=0")
endforeach()
