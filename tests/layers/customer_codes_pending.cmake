# The files that still compare customer codes themselves, each by name: their
# folders' customer_variants.h are not written yet. A new compare anywhere
# else fails the check; a file moved onto its variants comes off this list
# (the check fails while it is still listed).
set(VELTO_CUSTOMER_CODE_PENDING
  src/leave/entitlement_screen.cpp
  src/leave/family_leave_rules.cpp
  src/leave/forms/TFormEntile.cpp
  src/leave/forms/TFormLVrecord.cpp
  src/leave/leave_allocation_table.cpp
  src/leave/leave_batch_run.cpp
  src/leave/leave_calendar.cpp
  src/leave/leave_child_care_engine.cpp
  src/leave/leave_context.h
  src/leave/leave_day_rows.cpp
  src/leave/leave_entitlement_bands.cpp
  src/leave/leave_entitlement_compute.cpp
  src/leave/leave_entitlement_engine.cpp
  src/leave/leave_entitlement_ledger.cpp
  src/leave/leave_entitlement_ledger_rules.cpp
  src/leave/leave_entitlement_runs.cpp
  src/leave/leave_entitlement_screen_rows.cpp
  src/leave/leave_entitlement_service.cpp
  src/leave/leave_entitlement_taken.cpp
  src/leave/leave_entitlement_year.cpp
  src/leave/leave_entry.cpp
  src/leave/leave_record_log.cpp
  src/leave/leave_record_screen.cpp
  src/leave/leave_record_screen.h
  src/leave/leave_service.cpp
  src/leave/leave_utility.cpp
  src/leave/leave_year.cpp
  src/leave/leave_year_end.cpp
  src/payrun/claims_passes.cpp
  src/payrun/pay_record_editor.cpp
  src/payrun/pay_record_editor_windows.cpp
  src/payrun/time_clock_transfer.cpp
)
