# The files that still ask customer codes themselves, each by name: a code
# field read, a profile's named test called, or a code compared. A new one
# anywhere else fails the check; a file moved onto its subsystem's
# customer_variants.h comes off this list (the check fails while it is
# still listed).
set(VELTO_CUSTOMER_CODE_PENDING
)
