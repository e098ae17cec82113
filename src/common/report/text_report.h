#pragma once
// A plain text report as the report viewer shows and prints it: the lines of
// a text file and the kind of report they are, which decides how it prints.

#include <QList>
#include <QString>
#include <QStringList>

namespace velto::common {

// The kinds a viewer is opened with. "CUSTOM" is view-only; "BANKDISK"
// prints its lines page by page; "PAYSLIP" is printed by the payslip run's
// printer; any other kind prints as plain text.
inline constexpr char ReportKindCustom[] = "CUSTOM";
inline constexpr char ReportKindBankDisk[] = "BANKDISK";
inline constexpr char ReportKindPayslip[] = "PAYSLIP";

struct TextReport {
    QString kind;
    QString filePath;
    QStringList lines;
};

// Reads the file's lines (CR LF or LF line ends) as bytes of one character
// each, so the bytes of a bank or CPF file show column for column. A file
// that cannot be read raises Error naming it.
TextReport LoadTextReport(const QString& kind, const QString& filePath);

// Whether the viewer offers "Print" and "Setup" for the kind.
bool ReportKindPrints(const QString& kind);

// The pages of a "BANKDISK" print: each page starts with three blank lines;
// a page is full once its line count (3 on the first page, 1 on the later
// ones, one more per line) passes the lines a page holds less ten, so the
// first page carries two lines fewer than the others.
QList<QStringList> BankDiskPages(const QStringList& lines, int linesPerPage);

} // namespace velto::common
