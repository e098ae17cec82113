#pragma once
// Singapore identity numbers: the NRIC (prefix S or T) and the FIN (prefix F,
// G or M, or the older work-permit form "8/0 " followed by digits), with the
// check letter of the weighted-sum rule; and the CPF account number as the
// CPF submission files want it.
//
// The validators report problems only as information messages, through the
// prompt the caller passes, and a false result; they raise nothing.

#include <QString>

namespace velto::ui {
class Prompt;
}

namespace velto::common {

// True when the prefix and seven digits are valid. On success: normalised =
// the prefix as typed and the seven digits, checkLetter = "." + the check
// letter, digitCode = "." + its digit code ("1".."9" for A..I, "0" for J,
// "-" for Z). On failure only normalised is cleared. Any typed check letter
// is ignored; the caller stores the computed one.
bool ValidateNric(const QString& number, QString& digitCode, QString& checkLetter, QString& normalised,
                  ui::Prompt& prompt);

// True when valid; result = prefix as typed + seven digits + FIN check
// letter, or "8/0 " + seven digits + the check value (1..11) as a number.
bool ValidateFin(const QString& number, QString& result, ui::Prompt& prompt);

// The CPF account number as written into a CPF submission file.
QString SubmissionIdNumber(const QString& accountNumber, bool stripPrefix);

} // namespace velto::common
