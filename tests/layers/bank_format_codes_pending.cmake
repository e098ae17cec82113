# The files that still compare bank format codes themselves, each by name:
# their rules are not yet on the formats of src/bankfile/catalogue. A new
# compare anywhere else fails the check; a file moved onto the formats comes
# off this list (the check fails while it is still listed).
set(VELTO_BANK_FORMAT_PENDING
  src/bankfile/bank_format_setup.cpp
  src/bankfile/field_amounts.cpp
  src/bankfile/field_payee.cpp
  src/bankfile/forms/bank_form_steps.cpp
  src/bankfile/template_writer.cpp
)
