#pragma once
// The options of one payslip run, as the payslip parameter form collects
// them. The run's engines (line table, text payslips, report payslips,
// e-payslips, checking report) read only this object and the stored
// company parameters (`PAYPARA`, `PAYPARA1`); a test builds it directly.

#include <QDate>
#include <QString>
#include <QStringList>

namespace velto::payslip {

// "Select Pay Period": the run kinds by their position in the list.
enum class PayslipRunKind {
    MidMonth = 0,        // "Mid Month"
    EndMonth = 1,        // "End Month"
    SpecialPeriod = 2,   // "Special Period"
    BonusPeriod = 3,     // "Bonus Period "
    MidAndEndMonth = 4,  // "Mid && End Month"
    Week1 = 5, Week2, Week3, Week4, Week5,   // "Week1" .. "Week5"
    AllRun = 10,         // "All Run"
    FirstClaim = 11,     // "1st Claim"
    SecondClaim = 12,    // "2nd Claim"
};

// "Output Type", by position.
enum class PayslipOutputType {
    Epson15 = 0,         // "Dot-Matrix -Epson 15cpi"
    Epson12 = 1,         // "Dot-Matrix -Epson 12cpi"
    Ibm12 = 2,           // "Dot-Matrix -IBM 12cpi"
    Graphical = 3,       // "Graphical"
    EpsonLx300 = 4,      // "Dot-Matrix -Epson LX-300+II"
};

// "Paper type" of the graphical output, by position.
enum class PayslipPaperType {
    ComputerForm = 0,    // "Computer Form (8.5'x11')"
    A4 = 1,              // "A4 Paper (297 x 210 mm)"
    Presealed = 2,       // "Presealed envelop"
};

// "Sort Payslip By :", by position (0 .. 11).
enum class PayslipSort {
    EmployeeNo = 0, Name = 1, Department = 2, CostCentre = 3, Supervisor = 4, Category = 5,
    DeptCateEmpNo = 6, CompDeptEmpNo = 7, DeptSectBranch = 8, DeptEmpNo = 9, DivisionEmpNo = 10,
    SectionName = 11,
};

struct PayslipRunOptions {
    // ---- what the run selects ----
    bool checkingMode = false;          // the checking report's parameter form
    PayslipRunKind runKind = PayslipRunKind::EndMonth;
    // The cycle the run selects ("M", "E", "S", "B", "1".."5", "C", "D";
    // "A" all runs of the period). "Mid && End Month" leaves it as it was
    // and the engines take both "M" and "E".
    QString runCode = QStringLiteral("E");
    bool bonus = false;                 // "Bonus "
    bool special = false;               // "Special "
    bool firstClaim = false;            // "1st Claim"
    bool secondClaim = false;           // "2nd Claim"
    bool weeks[5] = {false, false, false, false, false};   // "Week1" .. "Week5"
    PayslipSort sort = PayslipSort::EmployeeNo;
    QString rangeFrom, rangeTo;         // "From ..." / "To ...", both ends included

    // ---- options held by the form only ----
    bool newPagePerEmployee = false;    // "New page for each employee ?"
    bool excludeFwl = false;            // "Exclude  FWL Details ?"
    bool printCategoryCode = false;     // "Print Category Code ?"
    bool printBasic = true;             // "Print (Basic) ?"
    bool printMedisave = false;         // "Print Medisave Contribution ?"
    bool excludeBenefits = false;       // "Excludes  Benefits entry ?"
    bool printOccupation = false;       // "Print Occupation ?"
    bool generateEPayslip = true;       // "Generate E. Payslip Document?"
    bool printPasswordFooter = false;   // "Print E.Password on the message footer?"
    bool printBankPayment = true;       // "Print Bank Payment Amount ?"
    bool printThirdBank = false;        // "Print 3nd Bank Payment?"
    bool excludeNonPositiveNett = false;// "Excludes Net Salaries <= 0 ?"
    bool lqEpson300 = false;            // "Select LQ Epson 300?"
    bool oldFormat = false;             // "Old Payslip format?"
    bool printOvertimePeriod = true;    // "Print Overtime Period"
    bool alwaysPrintBasic = true;       // "Alway Print Basic Salary?"
    bool printOldSalary = false;        // "Print Old Salary in  the footer ?"
    QDate payDate;                      // "Pay Date"

    // ---- output ----
    PayslipOutputType outputType = PayslipOutputType::Epson12;
    PayslipPaperType paperType = PayslipPaperType::ComputerForm;
    int paperSize = 17;                 // `PAYPARA1`.PAYSLIP_CTRL_SIZE: 17 "4\" Format", 29 "5.5 format"
    QString printerName;                // "Printer"
    char action = 'V';                  // 'V' Preview, 'P' Print

    // 15 characters per inch for "Dot-Matrix -Epson 15cpi", else 12.
    int pitch() const { return outputType == PayslipOutputType::Epson15 ? 15 : 12; }
    // The text payslip's form length: the graphical output on another than
    // the 4-inch form is written for 22 lines.
    int controlSize() const
    {
        return outputType == PayslipOutputType::Graphical && paperSize != 17 ? 22 : paperSize;
    }
    bool midAndEnd() const { return runKind == PayslipRunKind::MidAndEndMonth; }
};

// The text payslip run as the payslip run calls it: the text file, the
// e-payslip rows and the nett-wage check of the employees whose `PAYSLIP`
// lines the line table holds. The text payslip engine implements it.
class TextPayslipRun {
public:
    virtual ~TextPayslipRun() = default;
    // Writes the payslip text file and returns its path.
    virtual QString runTextPayslips(const PayslipRunOptions& options, int controlSize, int pitch) = 0;
    // The employees of the last run whose payslip does not add up to the
    // nett wage, each with the two sums.
    virtual QStringList checksumFailures() const { return {}; }
};

} // namespace velto::payslip
