#pragma once
// The employee profile report: one block per employee of a number range
// with the master data in sections (payroll settings, progression codes,
// working days and identity numbers, job and personal data, confirmation
// and termination, address and contacts, spouse, main bank account), each
// section switched on or off, and an optional footer message kept in the
// company parameters.

#include "reports/employee/allowance_detail.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace velto::db {
class Database;
}
namespace velto::common {
struct Actor;
}
namespace velto::report {
struct PreparedReport;
}

namespace velto::reports {

struct ReportSession;

struct ProfileSections {
    bool payroll = true;        // "Print Payroll General Setting?"
    bool progression = true;    // "Progression Data ?"
    bool workingDays = true;    // "Working Days/Hours/IC/CPF/FWL ?"
    bool jobPersonal = true;    // "Print Job Identity/Personal/Foreigner/Passport detail ?"
    bool confirmation = true;   // "Print confirm/termination detail ?"
    bool contact = true;        // "Print Contact/Address detail ?"
    bool bank = true;           // "Main Bank Info ?"
    bool spouse = true;         // "Print Spouse's detail ?"
};

struct EmployeeProfileParams {
    QString empFrom, empTo;
    EmployeeGroupBy groupBy = EmployeeGroupBy::Department;
    EmployeeOrderBy orderBy = EmployeeOrderBy::Number;
    ProfileSections sections;
    bool maskNric = true;       // "Mask NRIC?"
    bool printFooter = false;   // "Print Messages Footer ?"
    // The supervisor comes from the leave approval set-up (the company's
    // ELEAVE/CFG_APPROVAL setting "Y").
    bool supervisorFromApproval = false;
    // The photo format setting "BMP": the photo prints at its own size;
    // otherwise it is stretched to its frame.
    bool photoAtOwnSize = false;
    QDateTime printedAt;        // invalid: now
};

struct ProfileSection {
    QString title;
    QStringList lines;
};

struct EmployeeProfile {
    QString empNo;
    QString companyLine;        // the heading's company name
    QString employeeLine;       // "Employee Code [ ..."
    QList<ProfileSection> sections;
    // The employee's photo file (EMPLOYEE.PHOTO_ID), printed beside the
    // payroll section; empty without one or without that section.
    QByteArray photo;
};

// The blocks of the user's employees in the range, in the report's order;
// employees paid last before their pay group's January period of the login
// year are left out.
QList<EmployeeProfile> EmployeeProfiles(db::Database& db, const ReportSession& session,
                                        const EmployeeProfileParams& params);

// The report of those blocks, "Employee Profiles Report" on A4; the photo
// at the right of the payroll section; with params.printFooter the footer
// message, formatted, at the foot of each page.
report::PreparedReport EmployeeProfileReport(db::Database& db, const ReportSession& session,
                                             const EmployeeProfileParams& params);

// "Working Day/Mths" .. "Base Pay(GRP)/Calender" for "1" .. "6"; other
// values unchanged.
QString RateBasisName(const QString& code);
// "MARRIED", "SINGLE", "DIVORCE", "SEPARATED", "WIDOWED"; other values unchanged.
QString MaritalStatusName(const QString& code);

// The footer message (PAYPARA column RptEmpFooter), which older companies
// may not have.
bool ProfileFooterAvailable(db::Database& db);
QString ProfileFooterText(db::Database& db);
// The footer is kept as HTML; a message saved as plain text before reads
// as plain text, and one kept as RTF by older data as the plain text of its
// RTF (its formatting is lost, its words and line breaks stay).
// The text of an RTF document: its paragraphs and line breaks as "\n", tabs,
// escaped and Unicode characters; font, colour and style tables and other
// destinations left out.
QString PlainTextOfRtf(const QString& rtf);
// Saves the footer message for every later run of any user; refused
// (AccessDenied) without the write right of the profile report's menu key.
void SaveProfileFooter(db::Database& db, const common::Actor& actor, const QString& text);

} // namespace velto::reports
