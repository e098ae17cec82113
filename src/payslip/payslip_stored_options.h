#pragma once
// The payslip options the company keeps: those of the login year's
// company parameter row (PAYPARA1) and of the one-row payslip parameters
// (PAYPARA). The payslip form shows and changes them; the text payslip
// run reads them from the tables.

#include <QString>

namespace velto::db {
class Database;
}

namespace velto::payslip {

struct PayslipStoredOptions {
    // PAYPARA1 of the year ("T"/"F" flags as booleans).
    bool yearRow = false;            // the year has a row; without one nothing of it is kept
    bool messageFromEmployee = false;    // PAYSLIP_MSG "0"; "1" is "Global Setup"
    int paperSize = 17;              // PAYSLIP_CTRL_SIZE
    bool annualLeave = false;        // PAYSLIP_ANLV_FLAG
    bool sickLeave = false;          // PAYSLIP_SKLV_FLAG
    bool approvalLine = false;       // PAYSLIP_LAST_LINE
    bool ytd = false;                // PAYSLIP_PRN_YTD
    bool bankCode = false;           // PAYSLIP_PRN_BNKCODE
    bool otRates = false;            // PAYSLIP_PRN_OTRATE
    int sort = 0;                    // PAYSLIP_SORT "0".."11", the "Sort Payslip By :" position
    int gap = 0;                     // PAYSLIP_GAP, blank lines between text payslips (empty: 0)
    QString oeaIra;                  // OEA_IRA (read only)
    // PAYPARA.
    int format = 0;                  // NUMERIC5: 0 "Standard" .. 6 "Format4 - Company Logo"
    bool currentMonthBalance = false;    // LEAVE_STATUS "D" (else "Y")
    QString mvcOption = QStringLiteral("4");   // CHAR1 "1".."5"
    bool removeLines = false;        // BOOLEAN4 false
    bool sdf = false;                // BOOLEAN1
    bool nplRate = false;            // NUMERIC1 0
    bool midAdvance = false;         // BOOLEAN5
    QString cpfOption = QStringLiteral("3");   // CHAR2 "1".."4"
    QString printOption;             // CHAR5
    bool workingDays = false;        // NUMERIC2 1
};

// Reads both rows; an empty CPF option is filled ("1" when BOOLEAN3 is
// true, else "3") and stored at once.
PayslipStoredOptions LoadPayslipStoredOptions(db::Database& db, const QString& year);
// Writes both rows (PAYPARA is made when there is none; a year without a
// PAYPARA1 row keeps none).
void SavePayslipStoredOptions(db::Database& db, const QString& year, const PayslipStoredOptions& o);

} // namespace velto::payslip
