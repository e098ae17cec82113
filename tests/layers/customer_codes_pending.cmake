# The files that still ask customer codes themselves, each by name: a code
# field read, a profile's named test called, or a code compared. A new one
# anywhere else fails the check; a file moved onto its subsystem's
# customer_variants.h comes off this list (the check fails while it is
# still listed).
set(VELTO_CUSTOMER_CODE_PENDING
  src/payengine/backpay_passes.cpp
  src/payengine/basic_salary.cpp
  src/payengine/bonus_passes.cpp
  src/payengine/claims_passes.cpp
  src/payengine/employee_loading.cpp
  src/payengine/employee_passes.cpp
  src/payengine/proration_passes.cpp
  src/payengine/run_rules.cpp
  src/payengine/run_setup.cpp
)
