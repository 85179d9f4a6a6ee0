# velquor_register_tests(TARGET [gtest_discover_tests options...])
#
# Lets CTest run a GoogleTest program. On Linux every test case is its own
# CTest test (gtest_discover_tests). A Windows program cannot be listed at
# build time, so the cross build registers each program as one test, run
# once through VELQUOR_TEST_LAUNCHER (wine on Linux), without the cases
# listed for it with velquor_windows_exclude (cases that mean
# nothing on Windows, each with its reason where it is listed).
set(VELQUOR_TEST_LAUNCHER "" CACHE STRING "Command that runs a Windows test program (wine)")

function(velquor_register_tests target)
  if(NOT WIN32)
    gtest_discover_tests(${target} ${ARGN})
    return()
  endif()
  add_test(NAME ${target} COMMAND ${VELQUOR_TEST_LAUNCHER} $<TARGET_FILE:${target}>
           "--gtest_filter=-$<JOIN:$<TARGET_PROPERTY:${target},VELQUOR_WINDOWS_EXCLUDED>,:>"
           WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
endfunction()

# velquor_windows_exclude(TARGET PATTERN...): test cases (GoogleTest filter
# patterns) the Windows build of TARGET leaves out.
function(velquor_windows_exclude target)
  set_property(TARGET ${target} APPEND PROPERTY VELQUOR_WINDOWS_EXCLUDED ${ARGN})
endfunction()
