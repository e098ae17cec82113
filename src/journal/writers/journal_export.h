#pragma once
// The journal export: the file names the export form proposes for the GL
// ID and its export layout ID, the choice of the one writer the layout ID
// selects, and the export itself.

#include "common/sql/sql_filter.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <functional>

namespace velto::db {
class Database;
}
namespace velto::ui {
class Prompt;
class Progress;
}

namespace velto::journal {

inline constexpr const char* kDefaultExportFile = "C:\\BREVANIX\\GLREPORT.XLS";
inline constexpr const char* kDefaultExportFile2 = "C:\\BREVANIX\\GLREPORT2.XLS";
inline constexpr const char* kDefaultExportFolder = "C:\\BREVANIX";

// The last day of the month.
QDate PeriodEnd(int year, int month);

struct ExportNameInput {
    QString glId;
    QString layoutId;               // the export layout ID
    QString reportTypeValue;        // the value of the dialog's report-type choice ("0", "1", ...)
    bool firstReportType = true;    // its first item is the chosen one
    int year = 0, month = 0;        // the command's period
    // The dialog's tag replacement of a file-name template; empty: none.
    std::function<QString(const QString&)> expandTags;
};

struct ExportFileNames {
    QString first = QString::fromLatin1(kDefaultExportFile);
    QString second = QString::fromLatin1(kDefaultExportFile2);
    QString folder = QString::fromLatin1(kDefaultExportFolder);
    bool secondShown = false;       // the second "Filename" row
    bool folderShown = false;       // the folder box instead of the first file box
    bool payDateShown = false;      // "Pay Date" (set to today)
    bool groupListShown = false;    // "GROUP-A" / "GROUP-B"
    bool maxLength = false;         // the GL ID has an IS_MAX_WIDTH row
};

// The names and controls of the export form when it opens, from the GL
// ID's GLPARA rows (FILENAME, FILEJN and the layout's own rows).
ExportFileNames ProposeExportFileNames(db::Database& db, const ExportNameInput& in);

// The writer the dispatch runs for the layout ID and the first file box.
struct JournalWriterChoice {
    QString writer;         // the writer's routine
    QString doneMessage;    // the dispatch's own message after it; empty: the writer's own
    bool available = false; // this program has the writer
    bool closesForm = false; // the export form closes once the file is written
};
// standardTemplate: the layout's GLPARA row STDEXCEL is exactly "YES".
JournalWriterChoice ChooseJournalWriter(const QString& layoutId, const QString& firstFile, bool standardTemplate);

struct JournalExportRequest {
    QString glId;
    QString layoutId;
    QString companyId;
    QString userId;
    int year = 0, month = 0;
    // The file boxes, already confined to the company's reports folder.
    QString file1, file2;
    // What the journal dialog shows while the export runs.
    QString reportTypeText;         // the report-type list's displayed text
    QString reportTypeValue;        // the value of its chosen item
    int reportTypeIndex = 0;
    int periodNumber = 0;           // the command's period number (YYYYMM)
    QString companyHeading;         // the command's heading company name
    QString category;               // the dialog's category
    QString groupValue;             // the export form's group list ("A", "B")
    QString lineOrder;              // the dialog's order choice, a GLCOST column list
    QString journalDate;            // GLPARA "JNDT" of the GL ID
    QString edit1Text, edit2Text;   // the export form's entry boxes
    bool maintenanceUser = false;   // the logged-on user is the maintenance user
    bool printCheckingReport = false;   // the dialog's "Print Checking Report ?" box
    // Opens a secret the program keeps sealed (a stored pass phrase); empty:
    // only values stored before sealing can be used.
    std::function<QString(const QString&)> openSecret;
    QDateTime now;                  // invalid: the clock's
    QDate payDate;                  // the export form's "Pay Date"
    QString employeeQueryText;      // the description of the chosen employee query
    // Opens a saved file in the desktop's program for it (the layouts the
    // user checks and keeps himself); empty: the file is only saved.
    std::function<void(const QString&)> openFile;
    // The employees whose pay the user may see: conditions on EMPLOYEE and
    // EMPSERV (the hidden wages and the host's employee selection).
    common::SqlFilter employeeScope;
};

// "Generate File": the writer of the layout ID; a layout whose writer this
// program has not raises an error before any file is touched. Otherwise
// the named files are removed (a file of an earlier run never survives a
// new one) and the writer writes. True when a file was written; false when
// the user stopped the writer (it said so).
// chosen, when given, receives the writer the layout ID selected.
bool RunJournalExport(db::Database& db, const JournalExportRequest& r, ui::Prompt& prompt, ui::Progress& progress,
                      JournalWriterChoice* chosen = nullptr);

} // namespace velto::journal
