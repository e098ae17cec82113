# The core headers that still take the whole Session, each by name: their
# services are not yet on the contexts the session hands out. A new one
# anywhere else fails the check; a header moved onto the contexts comes off
# this list (the check fails while it is still listed).
set(VELTO_SESSION_HEADER_PENDING
  src/payeditor/editor_statements.h
  src/payeditor/pay_record_editor.h
  src/payimport/allowance_import.h
  src/payrun/advance_run_service.h
  src/payrun/bonus_run_service.h
  src/payrun/cpf_redistribution_run.h
  src/payrun/pay_locks.h
  src/payrun/pay_run_clear.h
  src/payrun/pay_run_start.h
  src/payrun/run_form_support.h
  src/payrun/special_run_service.h
  src/payrun/supplementary_run_service.h
)
