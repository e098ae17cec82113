#pragma once
// The journal line layouts of the customers' accounting interfaces: each
// writes one pay-item amount of an employee into a journal line found by
// its own key (or a new one), with its own analysis columns and, for most,
// the amount also by side in DEBIT or CREDIT (absolute, to the cent).

#include "journal/journal_run.h"
#include "journal/line_layout.h"
#include "platform/money.h"

#include <QHash>
#include <QString>

namespace velto::db {
class Database;
}

namespace velto::ui {
class Prompt;
}

namespace velto::journal {

class GlSetup;
class LineStore;


// The employee the amount belongs to.
struct LayoutEmployee {
    QString empCode;               // trimmed
    QString name;                  // EMPLOYEE EMP_NAME
    QString payName;               // EMP_NAME of the pay totals
    QString company;               // COMPANY_CODE of the pay totals
    QString department, jobGrade, occupation, category;   // codes of the pay totals
    bool hasMisc = false;          // an EMPMISC row
    QString miscChar1, miscChar2, miscChar10;
};

// One amount to post, as the posting dispatch hands it on.
struct LayoutPosting {
    QString side;                  // side of the GL line ("D", "C")
    QString costCentre;
    QString glCode;
    QString lineCode;              // LINE of the GL line (or "BO")
    QString lineDesc;              // DESC of the GL line
    QString lineControl;           // CONTROL of the GL line
    QString payItem;
    QString bodyItem;              // the GL line's pay item at hand
    QString allocCostCentre;       // the allocation row's cost centre
    QString segment;               // the segment text (business type, department)
    QString glLineValue;           // what the GL line column holds unless the layout sets it
    Money amount;                  // signed
};

// What a layout reads of the run, and the lines it keeps its keys of.
class LayoutWriter {
public:
    struct Rules {
        QString glLineMode;            // GLPARA GLLINE ("T": the GL line's code in GLLINE)
        bool trialBalance = false;     // "Check trail balance ?"
        int grouping = 0;              // 0 "Detail Items (individually)", 1 "Consolidated Items by Department"
        int year = 0, month = 0;       // the period
        bool bonusTextOfEmployerCpf = false;   // "BO" debit reads "CPF EMPLOYER (BONUS)"
        bool noLineNorChars = false;   // no analysis codes nor GL line at all
        bool noChars = false;          // no analysis codes, the cost centre's description
        bool showFirstCentre = false;  // the maintenance user sees the first line's map code once
        QString firstCentreMessage;    // ... after this text
    };

    LayoutWriter(LineLayout layout, const Rules& rules, const GlSetup& setup, LineStore& store, ui::Prompt* prompt = nullptr)
        : layout_(layout), rules_(rules), setup_(setup), store_(store), prompt_(prompt)
    {
    }

    LineLayout layout() const { return layout_; }
    // Posts the amount; gives the index of the line it went to (-1: none).
    int post(const LayoutEmployee& e, const LayoutPosting& p);

private:
    using KeyValues = std::vector<std::pair<int, QString>>;   // column, value
    int find(const KeyValues& key);
    void remember(int at);
    QString keyOf(const JournalLine& l) const;
    int appendLine(const KeyValues& key);

    int postEmpMiscChar(const LayoutEmployee& e, const LayoutPosting& p);
    int postMappedSegment(const LayoutEmployee& e, const LayoutPosting& p);
    int postSubAccount(const LayoutEmployee& e, const LayoutPosting& p);
    int postProjectSegment(const LayoutEmployee& e, const LayoutPosting& p, bool mappedCentre);
    int postCompanyFlag(const LayoutEmployee& e, const LayoutPosting& p);
    int postPayCode(const LayoutEmployee& e, const LayoutPosting& p, bool periodStamp);

    LineLayout layout_;
    Rules rules_;
    const GlSetup& setup_;
    LineStore& store_;
    ui::Prompt* prompt_;
    std::vector<int> keyColumns_;
    QHash<QString, int> index_;
    size_t indexed_ = 0;
    bool shownOnce_ = false;
};

// The columns a layout's key may hold.
enum LayoutKeyColumn : int { kColSide, kColCostCentre, kColGlCode, kColChar1, kColChar2, kColGlLine, kColDepartment, kColEmpCode };

// The employees' EMPMISC codes the layouts read (CHAR1, CHAR2, CHAR10), by
// employee.
struct EmpMiscCodes {
    QString char1, char2, char10, char8;
};
QHash<QString, EmpMiscCodes> ReadEmpMiscCodes(db::Database& db);

// The layout's rules for a run (maintenanceUser: the run's user is the
// installation's maintenance user).
LayoutWriter::Rules LayoutRulesOf(const JournalRunContext& ctx, bool maintenanceUser);

// "yyyy-mm-dd hh:nn:ss.z" of a day at midnight.
QString DayStamp(const QDate& day);

} // namespace velto::journal
