# The verdicts of a check that keeps a list of files still to move, so that
# the list only shrinks: a listed file must still hold what the check finds,
# any other file must hold none of it, and a listed file must exist. The
# macros read and append to the including check's _found, _line_<n>,
# _pending_seen and _errors.

# velto_judge_file(<file> <list variable> <what a moved file lacks> <what a finding is>)
macro(velto_judge_file rel_ pending_ lacks_ finding_)
  if("${rel_}" IN_LIST ${pending_})
    list(APPEND _pending_seen "${rel_}")
    if(_found EQUAL 0)
      string(APPEND _errors "\n  ${rel_}: listed as still to move but ${lacks_}: take it off the list")
    endif()
  elseif(_found GREATER 0)
    foreach(_i RANGE 1 ${_found})
      string(APPEND _errors "\n  ${rel_}: ${finding_}: ${_line_${_i}}")
    endforeach()
  endif()
endmacro()

# velto_judge_missing(<list variable>), after every file was judged.
macro(velto_judge_missing pending_)
  foreach(_rel IN LISTS ${pending_})
    if(NOT _rel IN_LIST _pending_seen)
      string(APPEND _errors "\n  ${_rel}: listed as still to move but no such source file: take it off the list")
    endif()
  endforeach()
endmacro()
