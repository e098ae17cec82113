#pragma once
// Everything a bank export reads from its caller: the format, the mode, the
// selection, the dates and every entry that a field code reads. The export
// form fills one; tests and the demo build it directly.

#include "bankfile/customer_variants.h"
#include "common/sql/sql_filter.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace velto {
struct DiskRoom;
}
namespace velto::bankfile {
class BankFormats;
}

namespace velto::bankfile {

struct BankExportParams {
    QString formatCode;                 // OUTDSK_H.CODE
    QString mode = QStringLiteral("STD");   // "STD", "SRS", "CLM", "AIR" or empty
    QString period;                     // "YYYYMM"
    QString cycle;                      // login cycle
    QString userId;
    // The user's role and the installation's maintenance user id, and the
    // menu key of the command the export runs under (empty: the bank
    // diskette export's, or the SRS export's in mode "SRS"): the run
    // refuses a user without its read right.
    QString userRole;
    QString maintenanceUserId;
    QString rightKey;

    // Selection of the pay runs.
    QString periodChoice = QStringLiteral("End Month");  // "Mid Month", "End Month", "Mid and End Month", "Special Period", "Bonus Period", "Week1".."Week5", "1st Claim", "2st Claim"
    bool firstClaim = false;
    bool secondClaim = false;
    bool bonusPeriod = false;
    bool specialPeriod = false;
    QList<int> weeks;                   // ticked week boxes, 1..5
    QString sort = QStringLiteral("Default");  // "By Empcode", "By Name", "Default"
    bool sortVisible = true;            // the sort choice is shown (the payroll check's order)
    // The logon's conditions on the employees (query profile, hide-wage ...)
    // appended to the salary, allotment and SRS sources.
    common::SqlFilter logonFilter;
    // DBS limit option: the group to write ("DBS1", "DBS2", "NDBS1", "NDBS2").
    QString dbsGroup = QStringLiteral("DBS1");
    QString srsCode;                    // setting VORKEN/SRSER

    // Dates of the form.
    QDate valueDate;                    // DateEdit1
    QDate transferDate;                 // DateEditTrf
    // The moment of the run (creation times in the file).
    QDateTime now = QDateTime::currentDateTime();

    // Entries. Each format gives them its own captions (FormatSetup); the
    // names say what they hold in most formats.
    QString particulars;                // EditPar: particulars, message or batch id
    QString companyId;                  // EditCoCode: the company or organisation id at the bank
    QString batchId;                    // Edit2: batch number, payment info or end-to-end id
    QString paymentCode;                // Edit3: payment code
    QString senderReference;            // Edit4: the sender's reference, instruction id or running number
    QString customerReference;          // Edit5: the customer's reference line
    QString additionalInfo;             // Edit7: bank advice, order party, proxy value
    QString otherEntry;                 // EditOther
    QString fileName;                   // the file to write (EditFileName)
    // The reports root and the company folder under it: a file name that is
    // a default on a drive of the original platform or relative goes into
    // its period folder, and one that climbs with ".." is refused. Empty
    // root: the name is taken as given (tests, the demo).
    QString reportsFolder;
    QString reportsCompany;
    QString outputFolder;               // folder of "STD"'s three files (the drive)
    bool driveVisible = false;          // the drive choice is shown: the drive must be ready
    QString workFolder;                 // the logon's work folder ("temp.txt" of "HKB")
    QString comboUob;                   // ComboBoxUOB text
    int comboUobIndex = -1;             // its chosen item, 0-based; -1 none
    QString productText;                // wwDBComboBoxProduct shown text
    QString productValue;               // its chosen value
    int transactionItem = 0;            // wwDBComboBox1 chosen item, 1-based; 0 none
    QString transactionText;            // its shown text
    QString levelValue;                 // cbbLevel chosen value
    QString levelText;                  // cbbLevel shown text
    QString mailInstruction;            // ComboBoxMailInstruction text
    bool mailInstructionVisible = false;
    QString category;                   // ComboBoxCategory
    QString cbo1;                       // cbo1 text
    int cbo1Index = -1;                 // 0-based
    bool cbo1Visible = false;
    QString dateFormatChoice;           // wwDBComboBoxDateFormat shown text
    QString subsidiary;                 // wwDBLookupCombo1
    // Standing-order panel.
    QString deptCode, standingOrderNo, batchNo, transCode, chargeCode, cycleCode, glCode;
    QDate commenceDate, expireDate;
    QString paymentNo, reference, currency;
    // Captions the format set-up gave the entries' labels ("Label3", "Label4",
    // "Label5", "Label11"): a missing mandatory entry is named by its label.
    QHash<QString, QString> labelCaptions;
    QString fileNameChoice;             // wwDBComboBoxFile shown text
    int fileNameChoiceIndex = -1;
    bool fileNameChoiceVisible = false;
    bool printControlReport = false;    // chkOCBC "Print Control Total Report?"

    // Logon state.
    Variants variants;                  // the customer's
    bool maintenanceUser = false;
    // Setting CUSTOMID3/ECLAIM reads "ECLAIM": claims with a GL account are paid by bank too.
    bool eclaimMarksAll = false;
    // A company code chosen at logon: its company parameters stand in for
    // the year's. Empty: the PAYPARA1 row of the period's year.
    QString companyCode;
    // The formats the run knows (null: the built-in ones).
    const BankFormats* formats = nullptr;
    // Tests only: the room left on the disk that takes the files (null: the real disk's).
    DiskRoom* diskRoom = nullptr;
    // Called once the bank file (or files) are in place, before the
    // listing and the tools: the cycle lock keeps its claim from then on.
    std::function<void(const QStringList&)> filesPlaced;
};

} // namespace velto::bankfile
