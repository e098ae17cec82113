#pragma once
// The choices of one run of a payroll report, as the report parameter form
// builds them. Every report service takes a ReportParams with the database
// and the report session (below); none reads a widget, so a test builds the
// value directly and a later report form fills the same value.

#include "common/session/customer_profile.h"
#include "common/session/session_context.h"

#include <QDate>
#include <QString>
#include <array>


namespace velto::reports {

// The pay-cycle choice of a report dialog: the selected item of the cycle
// group (its position and its text) and the two include boxes.
//
// Items of the report parameter form: "Mid Month" (0), "End Month" (1),
// "Special Period" (2), "Bonus Period " (3), "Full Month" (4), "Mid And
// End" (5), then "1st Claim" (6) and "2nd Claim" (7) when the claim cycles
// are on, then "Week1" .. "Week5".
struct CycleChoice {
    int index = 0;              // -1: nothing selected
    QString itemText;           // the selected item's caption, as shown
    bool special = false;       // "Included Special" ticked
    bool bonus = false;         // "Included Bonus" ticked
    // Dialogs with more run boxes: the claim runs and the week runs ticked.
    bool claim1 = false, claim2 = false;
    std::array<bool, 5> weeks{};
};

// Portrait prints the one- and two-line registers, landscape the wide one.
enum class ReportLayout { Portrait, Landscape };

// Where the laid-out report goes: the preview (with the PDF copy filed in
// the company's report folder when that folder exists), the printer, or
// only a PDF file.
enum class ReportOutput { Preview, Print, Pdf };

enum class ReportPaper { A4, Letter, Legal, Fanfold };

// One range of codes as two texts, first and last, compared character by
// character. `shown` is whether its boxes are visible and enabled on the
// form: the report subtitle names only the ranges the user could set.
struct CodeRange {
    QString from;
    QString to;
    bool shown = false;
    // The last code as the selections compare it: a blank last code takes
    // every code to the highest (RangeLastCode), as a blank first code
    // takes every code from the lowest.
    QString last() const;
};

// A blank last code of a range stands for one that sorts after every code
// a company keeps, on both engines; any other code is itself.
QString RangeLastCode(const QString& to);

struct ReportParams {
    // ---- which report -------------------------------------------------
    QString familyKey;          // as the menu command set it ("Pay-Detail", "HISTORY", ...)
    QString reportKey;          // the refined key of this run ("Pay-Summary", "VAR-BYDEPT", ...)
    QString caption;            // the form's caption

    // ---- periods ------------------------------------------------------
    QString loginPeriod;        // "YYYYMM" of the logon: the payment summary's period
    QString periodFrom;         // "YYYYMM", first period of the range
    QString periodTo;           // "YYYYMM", last period of the range

    // ---- ranges -------------------------------------------------------
    CodeRange employees;        // EMP_NO
    CodeRange departments;      // 'DEP' codes; used when the department boxes are visible
    CodeRange costCentres;      // 'CST' codes; used when the department boxes are hidden
    // The department boxes are on the form (false: the cost-centre boxes
    // stand in their place and their range applies).
    bool departmentRangeVisible = true;

    // ---- runs ---------------------------------------------------------
    CycleChoice cycle;
    // The four run codes of the cycle choice; a first code "F" means every
    // run and no run condition.
    std::array<QString, 4> cycleCodes;
    // The one run code of the history and variance work rows ("M", "ME",
    // "MSB", "BS", "CS", ...).
    QString combinedCycleCode;
    // "Month : " + the cycle's name and its include-run suffix.
    QString cycleCaption;

    // ---- print by and format -------------------------------------------
    int printBy = 0;            // the "Print By" item; -1 when none is selected
    bool printByEnabled = true; // false in the landscape format
    int formatIndex = 0;        // the "Print Format" item
    ReportLayout layout = ReportLayout::Portrait;
    // The history layout: twelve months on one line ("2 Lines Details
    // Format", format item 1) instead of two half-years.
    bool twelveMonthLayout() const { return formatIndex == 1; }

    // ---- options (captions as shown for the report key) ---------------
    bool sortByName = true;             // "Sorted by Employee Name ?"
    bool pageBreakGroup = true;         // "New Page After each Group ?" and its other captions
    bool printAllowanceList = true;     // "Include Allowance/Deduction List ?"
    bool newPageCompanyTotal = true;    // "New Page for Company Total ?"
    bool printFooter = true;            // "Print Messages Footer ?"
    bool printBankDetails = false;      // "Print Bank Details for each Dept/Ctr ?"
    bool byDeptAndCostCentre = false;   // "Print by Dept+Cost Centre?"
    bool excludeCategory = false;       // "Exclude Category Details ?"
    bool newPageCostCentre = false;     // "New Page After each Cost Centre ?" / "Generate E.Pay History Report?"
    bool sectionList = false;           // "Section/Category  Allow/Ded List?" / "Exclude Leave info?"
    bool includeZero = true;            // "Includes Zero payment?" / "Exclude from IRAS?"
    bool exportExcel = false;           // "Export Excel format?"
    bool showWorkingDays = false;       // "Show Working Days"
    // Which of the boxes were visible for the report key (a box that is
    // hidden does not apply).
    bool costBreakVisible = false;      // the "New Page After each Cost Centre ?" box
    bool sectionListVisible = false;
    bool showWorkingDaysVisible = false;

    // ---- time-sheet range of the project costing (its "TMS Date Range"
    // box, shown by the company's TMS setting) ---------------------------
    bool tmsRangeShown = false;
    QDate tmsFrom, tmsTo;       // invalid: not chosen

    // ---- output ---------------------------------------------------------
    ReportOutput output = ReportOutput::Preview;
    ReportPaper paper = ReportPaper::A4;
    QString printerName;        // empty: the default printer
    QString pdfPath;            // ReportOutput::Pdf: the file to write
};

// What a report reads of the logon, copied once when the run starts; a
// report never reads the session itself.
struct ReportSession {
    common::UserContext user;
    common::PeriodContext period;
    // The employee selection every report query appends: the user's query
    // profile, the query and company selection, the hide-wage condition;
    // SQL built from checked columns with its values bound.
    common::FilterContext filters;
    // The stored query chosen by Query Selection alone (the employee filter
    // without its company clause), for runs by the selected company.
    common::SqlFilter querySelectionFilter;
    common::CustomerProfile customer;
    QString companyHeading;         // the report company name printed first in the page heading
    QString queryDescription;       // the active query's description ("ALL" when none)
    bool multiCompanyMode = false;
    bool claimCycles = false;       // the claim-cycle setting: "1st Claim" and "2nd Claim" are offered
    // The folder under which PDF copies are filed (the settings' report
    // folder, [PATH] REPORTS); empty: no copy. The command sets it.
    QString reportRoot;
    // The user's own diagnostics log: failed SQL of a run is appended
    // there, never to a file other users read. Empty: not logged. The
    // command sets it.
    QString userLogPath;
};

} // namespace velto::reports
