# The startup test runs the built game program.
if(TARGET startup_test AND TARGET orvel)
  add_dependencies(startup_test orvel)
endif()
