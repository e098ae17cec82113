#pragma once
// The staff benefit claim listings of a pay period or a date range: the
// claims of up to five or ten ticked claim codes, one column per code, and
// the flexi benefit report (by department, employee and sub-claim type) as
// a printed report or a workbook. Each user keeps his own ticks of the
// claim codes (`MEDRPTSEL`); a code he never ticked or cleared takes the
// company's tick on its `CODE` row.

#include "platform/money.h"
#include "platform/report/report.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace velto::db {
class Database;
}
namespace velto::common {
class ExcelWriter;
}

namespace velto::module {

struct ClaimCodeTick {
    QString code, description;
    bool ticked = false;
};
// The claim codes ("MED") in the table's order, with the user's ticks.
QList<ClaimCodeTick> ClaimCodeTicks(db::Database& db, const QString& userId);
// Keeps the user's ticks (every code of the list), in one transaction.
void SaveClaimCodeTicks(db::Database& db, const QString& userId, const QList<ClaimCodeTick>& ticks);
// The ticked codes in list order, at most `limit` of them (0: no limit).
QStringList TakenClaimCodes(const QList<ClaimCodeTick>& ticks, int limit);

// Raised by the listings when the user ticked no claim code.
inline constexpr const char* NoClaimCodeTickedMessage = "No claim code is ticked in Setup: nothing to list.";

enum class ClaimSort { RecordNo, Name, EmployeeNo };
enum class ClaimStatus { Approved, NotApproved, Verified, Pending };
enum class ClaimEntry { Both, MainProgram, EClaim };

struct ClaimListingParams {
    QString userId;
    int blockYear = 0;            // the login year: the resigned-employee cut
    QString period, period2;      // "YYYYMM"; period2 only for the flexi report
    bool byDateRange = false;
    QDate fromDate, toDate;
    QString fromEmp, toEmp;
    ClaimSort sort = ClaimSort::RecordNo;
    bool tenCodes = false;
    ClaimStatus status = ClaimStatus::Approved;
    ClaimEntry entry = ClaimEntry::Both;
    bool excludeResigned = true;
    bool showBatch = false;
    // The user's hide-wage flag: "T" leaves out the employees whose wages
    // are hidden.
    QString hideWageFlag;
    QString companyHeading;
    QString entryText;            // the data-entry choice as shown
    QStringList codes;            // the claim codes taken (TakenClaimCodes)
    QStringList codeTitles;       // their descriptions, in the same order
};

// The record-number column: the period's month abbreviation and the number
// padded to six digits ("Aug000123"); a longer number unpadded.
QString ClaimRecordNumberText(const QString& period, qint64 recordNo);
// The listing's title of the period or of the date range.
QString ClaimListingTitle(const ClaimListingParams& p);

// The five-code or ten-code listing: fields RECNO, EMPCODE, EMP_NAME,
// MEDICAL_DATE, REMARK, CODE0..CODE9 (money, empty where the claim is of
// another code), ROWTOTAL (the first five) and TOTAL (all ten).
report::PreparedReport BenefitListing(db::Database& db, const ClaimListingParams& p);

// One claim of the flexi benefit report.
struct FlexiClaim {
    QString empNo, name, departmentCode, department, itemDescription, claimCode, subCode, period;
    Money amount;
};
// The claims of the flexi report in its order (department, employee,
// sub-claim type, transfer period): the periods period..period2 or the
// date range.
QList<FlexiClaim> FlexiBenefitClaims(db::Database& db, const ClaimListingParams& p);
// The printed flexi report (Letter), by employee and sub-claim type.
report::PreparedReport FlexiBenefitReport(const QList<FlexiClaim>& claims);
// "Flexi Benefit Report_ddmmyy.xls" in the folder.
QString FlexiWorkbookFileName(const QString& folder, QDate today);
// The workbook: the header row A-G, then per employee and claim code its
// claims and a "TOTAL_" row; saved to the path (the writer keeps the
// workbook for the caller to read back).
void WriteFlexiWorkbook(common::ExcelWriter& writer, const QList<FlexiClaim>& claims, const QString& path);

} // namespace velto::module
