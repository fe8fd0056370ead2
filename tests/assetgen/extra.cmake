# The program tests run copies of the two stand-alone asset programs.
add_dependencies(programs_test generate_assets sound_synth)
