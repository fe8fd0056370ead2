# Drawing tests that need the real generated sprites and sounds: they link the
# asset generator and write the assets into a temporary folder first.
add_executable(view_generated_assets_test ${CMAKE_CURRENT_SOURCE_DIR}/view/generated_assets_checks.cpp)
target_link_libraries(view_generated_assets_test PRIVATE orvel_view orvel_assetgen orvel_test_main)
target_include_directories(view_generated_assets_test PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_compile_definitions(view_generated_assets_test PRIVATE ORVEL_BINARY_DIR="${PROJECT_BINARY_DIR}"
                           ORVEL_TESTS_DIR="${CMAKE_CURRENT_SOURCE_DIR}")
gtest_discover_tests(view_generated_assets_test
  DISCOVERY_TIMEOUT 120
  PROPERTIES LABELS view)
