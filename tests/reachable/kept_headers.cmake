# Headers of src/ that no program includes, kept for the tests that use them
# until the screen or run that calls them is built. One line each, with the
# reason; the check fails when an entry is reached after all or is gone.
set(kept_headers
  # the transfer page's calendar from a shift pattern: the page does not call it yet
  common/records/shift_pattern.h
  # the journal report templates' two functions: no report template of the journal calls them yet
  journal/writers/report_functions.h
)
