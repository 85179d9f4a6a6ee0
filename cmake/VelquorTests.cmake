# velquor_cheap_test_build(TARGET)
#
# Test executables are built for compile cost, not run speed: without
# optimisation whatever the build type (the last -O wins), and their sources
# batched into a few compile units, so each unit pays for the GoogleTest
# headers once. Debug information is line tables only (enough for
# backtraces and sanitizer reports) unless VELQUOR_TEST_DEBUG_FLAGS asks for
# more (-g to step through a test with its variables).
#
# In a batch every test source is an included file, so GCC takes a test
# class derived from a fixture in an anonymous namespace for a header type
# that could break the one-definition rule (-Wsubobject-linkage); for a
# source file it cannot, so the test targets leave that warning out.
# A source that cannot share a unit with the others (it clashes with them)
# carries the source property SKIP_UNITY_BUILD_INCLUSION.
set(VELQUOR_TEST_UNITY_BATCH 8 CACHE STRING "Test sources batched into one compile unit")
set(VELQUOR_TEST_DEBUG_FLAGS -g1 CACHE STRING "Debug information flags of the test executables")

function(velquor_cheap_test_build target)
  target_compile_options(${target} PRIVATE -O0 ${VELQUOR_TEST_DEBUG_FLAGS}
                         $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
  set_target_properties(${target} PROPERTIES
    UNITY_BUILD ON
    UNITY_BUILD_MODE BATCH
    UNITY_BUILD_BATCH_SIZE ${VELQUOR_TEST_UNITY_BATCH})
endfunction()
