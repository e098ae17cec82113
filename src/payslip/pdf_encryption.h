#pragma once
// Password protection of a PDF by the standard security handler, revision 6
// (AES-256), written in one pass over a document of the plain shape that
// our own PDF writer makes: one classic cross-reference table, no object or
// cross-reference streams, no encryption yet. Each string and stream is
// enciphered where it stands and every other byte is kept, so the cost is
// that of the cipher, not of parsing and re-writing the whole document.
// The key and the password entries come from libqpdf as its writer makes
// them; the cipher is libqpdf's crypto provider.

#include <QByteArray>
#include <optional>

namespace velto::payslip {

// The permissions of an e-payslip: printing and accessibility only.
inline constexpr int EPayslipPdfPermissions = -1340;

// The document encrypted for the two passwords, or nullopt when it is not
// of the plain shape (the caller then takes a general PDF rewriter).
std::optional<QByteArray> EncryptPlainPdf(const QByteArray& pdf, const QByteArray& userPassword,
                                          const QByteArray& ownerPassword);

} // namespace velto::payslip
