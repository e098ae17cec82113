#pragma once
// The GL set-up of a run, read once at its start: the journal lines and the
// pay items they take, the accounts of a line per category, the chart of
// accounts, the pay items' GLTYPE accounts, the cost-centre codes of the
// accounting package, the year's pay items and the code tables the lines
// read. The lookups the posting routines make on them, with the messages
// they log when a row is missing.

#include "journal/line_store.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

namespace velto::db {
class Database;
}

namespace velto::journal {

struct GlLineRow {
    QString side, line, desc, header, control;
    int seqNo = 0;
    QString itemText, wageType;     // ITEMTEXT, WAGETYPE
    QString taxCode, taxCode2;      // TAXCODE, TAX_CODE
    QString activityCode;           // ACTIVITY_CODE
    QStringList items;    // GLBODY pay items of the line, in ALLOW_DED_CODE order
};

struct GlHeaderRow {
    QString side, category, line, glCode, crGlCode, profitCentre, assignment, char1, char2;
    QString itemText;   // ITEMTEXT
    QString ioCode;   // IOCODE
    QString costCentre;   // COST_CENTRE
    QString char3, char4;   // CHAR3, CHAR4: a cost centre and department of the header's own
};

struct GlAccount {
    QString glCode, desc, glType, control, drKey, crKey;
    QString taxCode, profitCentre;   // TAX_CODE, PROFIT_CENTER
    int seq = 0;       // SEQ: the account's line of the cost statistics
    QString ais;       // AIS: its analysis code
    QString descOption;   // DESC_OPTION
    std::array<QString, 6> segments;   // SEGMENT1..SEGMENT6
    QString documentType;              // DOCUMENT_TYPE
    QString formula;                   // FORMULA: the line's cost centre from the employee's codes
};

struct GlTypeRow {
    QString costCentreCode, item, useCostCentre, glCode, breakItem;
};

// A CTRSETUP row's columns besides COSTCTR.
struct CostCentreSetup {
    QString profitCentre, ioCode, platform, geography, profitCentre1;
};

struct PayItemDef {
    QString code, desc, isFund, isAbsent, isRecurring, glIdentifier;
};

class GlSetup {
public:
    // Reads the set-up for the year (ALLOWNCE YEAR).
    GlSetup(db::Database& db, int year);
    // An empty set-up, filled by tests.
    GlSetup() = default;

    std::vector<GlLineRow> lines;          // in DEBIT_CREDIT, LINE order
    QHash<QString, GlHeaderRow> headers;   // by headerKey()
    QHash<QString, GlAccount> accounts;
    std::vector<GlTypeRow> glTypes;        // in ALLOW_DED_CODE, GLCODE order
    QHash<QString, QString> costCentreCodes;   // CTRSETUP CODE -> COSTCTR
    QHash<QString, CostCentreSetup> costCentreSetups;   // CTRSETUP CODE -> its other columns
    QHash<QString, PayItemDef> payItems;
    // GLBODY by pay item: its (side, line) rows in ALLOW_DED_CODE;DEBIT_CREDIT order.
    QHash<QString, std::vector<std::pair<QString, QString>>> bodyByItem;
    // The GL line of the item's GLBODY row on the side, if it has one.
    const QString* bodyLine(const QString& item, const QString& side) const
    {
        const auto body = bodyByItem.constFind(item);
        if (body == bodyByItem.cend())
            return nullptr;
        for (const auto& [s, line] : *body)
            if (s == side)
                return &line;
        return nullptr;
    }
    // CODE rows: (category, code) -> column -> value.
    QHash<QString, QHash<QString, QString>> codes;
    // NEWCODE rows: category + 0x1f + code -> MAPCODE.
    QHash<QString, QString> newCodeMaps;

    static QString headerKey(const QString& side, const QString& category, const QString& line)
    {
        return side + QChar(0x1f) + category + QChar(0x1f) + line;
    }
    const GlLineRow* line(const QString& side, const QString& code) const;
    const GlHeaderRow* header(const QString& side, const QString& category, const QString& line) const;
    const GlAccount* account(const QString& code) const;
    const PayItemDef* payItem(const QString& code) const;
    // CodeField: the column of the CODE row (category, code); empty without one.
    QString codeField(const QString& category, const QString& code, const QString& column) const;
    bool hasCode(const QString& category, const QString& code) const;
    // The first GLTYPE row of a pay item.
    const GlTypeRow* glTypeOf(const QString& item) const;
    // CTRSETUP COSTCTR of a cost centre when it is not blank, else the cost centre.
    QString mapCostCentre(const QString& costCentre) const;
    void addCode(const QString& category, const QString& code, const QHash<QString, QString>& columns);
};

// What the lookups know of the posting at hand, for their messages.
struct LookupContext {
    QString empCode, category, payItem;
};

// LocateGlHeaderLine: the header of the line for the category, else for
// "NONE"; logs the missing line, and an account the chart lacks.
const GlHeaderRow* LocateGlHeaderLine(const GlSetup& setup, const GlLineRow& line, LookupContext& ctx, LineStore& log);

// IsProfitLossAccount: the account's GLTYPE is "P"; a missing account is logged.
bool IsProfitLossAccount(const GlSetup& setup, const QString& glCode, const QString& category, LineStore& log);

// The posting key of an account for a side: DR_KEY ("40" when blank) for
// "D", CR_KEY ("50") otherwise; a missing account is logged.
QString AccountPostingKey(const GlSetup& setup, const QString& glCode, const QString& side, LineStore& log);

// The employee's fields the category and the lines are made of (the pay
// record's row of the run: DEPARTMENT_CODE, SECTION_CODE, ...).
using PayRow = QHash<QString, QString>;

// ComposeCategory: the first field's value, with "-" and the second and
// third fields' values when named; with the job-grade mapping the first
// part is the grade's map code and the cost centre's N1CLAIM and N2CLAIM.
QString ComposeCategory(const GlSetup& setup, const PayRow& row, const QStringList& fields, bool mapJobGrade,
                        const QString& costCentre = {});

// MapCostCentreCode: the cost centre's MAPCODE in the category named by
// COST_CENTRE_MAPPING; a blank map code is logged and the code kept.
QString MapCostCentreCode(const GlSetup& setup, const QString& mappingCategory, const QString& costCentre, LineStore& log);

// AllowanceCostCentre: the pay item's GLTYPE USE_COSTCENTRE, then its
// CTRSETUP code, when not blank.
QString AllowanceCostCentre(const GlSetup& setup, const QString& item, const QString& costCentre);

// GlIdentifierSide: the other side for an item whose GL_IDENTIFIER is "+"
// with a negative amount or "-" with a positive one.
QString GlIdentifierSide(const GlSetup& setup, const QString& item, const QString& side, Money amount);

// "D" <-> "C" (any other side becomes "D").
inline QString FlipSide(const QString& side)
{
    return side == QLatin1String("D") ? QStringLiteral("C") : QStringLiteral("D");
}

// The categories the journal dialog offers: the codes of category "CAT".
QStringList JournalCategoryCodes(db::Database& db);

} // namespace velto::journal
