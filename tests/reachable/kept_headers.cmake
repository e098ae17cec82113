# Headers of src/ that no program includes, kept for the tests that use them
# until the screen or run that calls them is built. One line each, with the
# reason; the check fails when an entry is reached after all or is gone.
set(kept_headers
  # table copies of the company copy and upgrade screens still to come; the program asks the database itself
  common/sql/dictionary_helpers.h
  # leave approvers of the approval flows, which the employee form does not offer yet
  leave/leave_approver.h
  # the transfer page's calendar from a shift pattern: the page does not call it yet
  common/records/shift_pattern.h
  # filling a template workbook, for the report exports still to come
  platform/sheet/xlsx_patcher.h
  # master-detail grids: no form of the program shows one yet
  platform/ui/data/detail_link.h
  # the generic form command with rights and audit; the menu commands still open their forms one by one
  shell/main/forms/form_command.h
  # the SRS listing: its report dialog comes with the report screens
  payrules/srs_listing.h
  # the pay-history rows, for the pay history and variance reports that print them, still to come
  reports/history_table.h
)
