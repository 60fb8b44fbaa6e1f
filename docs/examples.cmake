# The example of use in a note of docs/ (the block fenced "```cpp example")
# becomes a test: its #include lines go to the top of a generated source, the
# rest into TEST(DocExample, <note>). The source is written at configure time
# into the build tree and the note is a configure dependency, so an edited
# example is compiled and run as it now stands. Edit the note, never the
# generated file.
function(skjoldr_doc_examples target)
  set(sources)
  foreach(note ${ARGN})
    set(doc ${CMAKE_SOURCE_DIR}/docs/${note}.md)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${doc})
    file(READ ${doc} text)
    set(fence "```cpp example\n")
    string(FIND "${text}" "${fence}" start)
    if(start LESS 0)
      message(FATAL_ERROR "docs/${note}.md has no block fenced \"```cpp example\"")
    endif()
    string(LENGTH "${fence}" fenceLength)
    math(EXPR start "${start} + ${fenceLength}")
    string(SUBSTRING "${text}" ${start} -1 rest)
    string(FIND "${rest}" "\n```" end)
    if(end LESS 0)
      message(FATAL_ERROR "docs/${note}.md: the example block is not closed")
    endif()
    string(SUBSTRING "${rest}" 0 ${end} block)
    string(REGEX MATCHALL "#include [^\n]*" includeLines "${block}")
    list(JOIN includeLines "\n" DOC_INCLUDES)
    string(REGEX REPLACE "#include [^\n]*\n" "" DOC_BODY "${block}")
    string(MAKE_C_IDENTIFIER "${note}" DOC_NAME)
    set(DOC_NOTE "docs/${note}.md")
    set(out ${CMAKE_BINARY_DIR}/docs/examples/${DOC_NAME}_example.cpp)
    file(CONFIGURE OUTPUT ${out} CONTENT [=[
// Generated from @DOC_NOTE@ (its "```cpp example" block); edit the note.
#include <gtest/gtest.h>
@DOC_INCLUDES@

TEST(DocExample, @DOC_NAME@) {
@DOC_BODY@
}
]=] @ONLY)
    list(APPEND sources ${out})
  endforeach()
  add_executable(${target} ${sources})
  # The examples name files as a user in the source tree would.
  gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
                       PROPERTIES ENVIRONMENT "LC_ALL=C")
endfunction()
