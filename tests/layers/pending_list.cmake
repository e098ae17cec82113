# The scan and the verdicts of a check that keeps a list of files still to
# move, so that the list only shrinks: a listed file must still hold what
# the check finds, any other file must hold none of it, and a listed file
# must exist. The routines read and append to the including check's
# _found, _line_<n>, _pending_seen and _errors.

# velto_scan_file(<file> <filter regex> <pattern list variable>): the code
# lines of <file> (under ROOT) that the filter lets through and any one
# pattern matches, into _found and _line_<n>. Comment lines and a line's
# trailing comment do not count.
function(velto_scan_file rel_ worth_ patterns_)
  file(STRINGS "${ROOT}/${rel_}" _hits REGEX "${worth_}")
  set(_n 0)
  foreach(_hit IN LISTS _hits)
    if(_hit MATCHES "^[ \t]*(//|\\*|/\\*)")
      continue()
    endif()
    string(REGEX REPLACE "//.*$" "" _code "${_hit}")
    foreach(_pattern IN LISTS ${patterns_})
      if(_code MATCHES "${_pattern}")
        string(STRIP "${_code}" _code)
        math(EXPR _n "${_n} + 1")
        set(_line_${_n} "${_code}" PARENT_SCOPE)
        break()
      endif()
    endforeach()
  endforeach()
  set(_found ${_n} PARENT_SCOPE)
endfunction()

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
