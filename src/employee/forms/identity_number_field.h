#pragma once
// Leaving an edit of the identity number (NEW_IC), on whichever page of the
// employee form holds it: the same check as the save, so a mistyped NRIC or
// FIN is refused where it was typed.

class QLineEdit;

namespace velto::employee {

class EmployeePageHost;

// A refused number stays as typed, its messages are shown and the edit
// keeps the focus; an accepted one is stored with its check letter and
// gives the CPF account and tax reference numbers derived from it. With
// the check letter overwritten (overwriteCheckLetter) an NRIC beginning
// with "T" is kept as typed and only the derived numbers follow it.
// Returns false when refused.
bool IdentityNumberLeft(EmployeePageHost& host, QLineEdit* edit, bool overwriteCheckLetter);

} // namespace velto::employee
