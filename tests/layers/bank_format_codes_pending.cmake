# The files that still compare bank format codes themselves, each by name:
# their rules are not yet on the formats of src/bankfile/catalogue. A new
# compare anywhere else fails the check; a file moved onto the formats comes
# off this list (the check fails while it is still listed).
set(VELTO_BANK_FORMAT_PENDING
  src/bankfile/bank_format_setup.cpp
)
