# One planted case of a layer check: writes a file of the given text into a
# made-up tree, runs the check over that tree and compares its verdict with
# the expected one ("ok", or a part of the message it must fail with).
# The including script sets WORK and CHECK (as the test passes them),
# PLANTED_DIRS (folders the check expects to find) and, for a check with a
# list of files still to move, PENDING_VARIABLE: the files given after the
# expected verdict are then that list. A check that reads more of the tree
# than its files (the tree's libraries, say) has the including script define
# planted_tree(<root> <file> <variable>): it writes that part of the tree and
# sets <variable> to the check's further -D arguments.
#
# check(<case> <file> <file text> <expected> [<listed file>...])
function(check name path text expect)
  set(root "${WORK}/${name}")
  file(REMOVE_RECURSE "${root}")
  get_filename_component(dir "${root}/${path}" DIRECTORY)
  set(dirs "${dir}")
  foreach(d IN LISTS PLANTED_DIRS)
    list(APPEND dirs "${root}/${d}")
  endforeach()
  file(MAKE_DIRECTORY ${dirs})
  file(WRITE "${root}/${path}" "${text}")
  set(pending_arg)
  if(DEFINED PENDING_VARIABLE)
    string(REPLACE ";" " " listed "${ARGN}")
    file(WRITE "${root}/pending.cmake" "set(${PENDING_VARIABLE} ${listed})\n")
    set(pending_arg -DPENDING=${root}/pending.cmake)
  endif()
  set(tree_args)
  if(COMMAND planted_tree)
    planted_tree("${root}" "${path}" tree_args)
  endif()
  execute_process(
    COMMAND ${CMAKE_COMMAND} -DROOT=${root} ${pending_arg} ${tree_args} -P ${CHECK}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(ok FALSE)
  if(expect STREQUAL "ok")
    if(rc EQUAL 0)
      set(ok TRUE)
    endif()
  elseif(NOT rc EQUAL 0)
    string(FIND "${err}" "${expect}" at)
    if(at GREATER -1)
      set(ok TRUE)
    endif()
  endif()
  if(NOT ok)
    message(SEND_ERROR "case ${name}: expected '${expect}', got rc=${rc}\n${err}")
  endif()
endfunction()
