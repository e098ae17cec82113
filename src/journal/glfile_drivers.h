#pragma once
// The per-employee drivers of the journals that map pay items through
// GLFILE: each pay item's amount of the employee (the pay record's summary
// items, then his pay items) found its GLFILE row by item and
// classification, shared over his cost centres and written as account
// pairs or currency lines; approved claims claim by claim.

#include "journal/allocation.h"
#include "journal/glfile_lines.h"
#include "platform/money.h"

#include <QHash>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace velto::db {
class Database;
}

namespace velto::journal {

class GlSetup;
struct JournalRunContext;

struct GlFileItem {
    QString code;
    Money amount;
    QString currency;     // the item's own currency (empty: the employee's)
};

struct GlFileClaim {
    QString item, costCentre;
    Money employer, gst;
};

struct GlFileDriverEmployee {
    GlFileEmployee e;                      // codes the lines read
    QString classification;                // CLASSIFICATION_CODE
    std::vector<GlFileItem> items;         // the period's pay items, summed
    std::vector<CostCentreRow> costCentres;
    std::vector<GlFileClaim> claims;       // approved claims of the period (when the run posts claims)
    QString glCategory;                    // the GL category of his lines (the placeholder's EMPCODE)
    // The pay record's amount of a summary item (nullopt: not one).
    std::function<std::optional<Money>(const QString& item)> summaryAmount;
};

// The GLFILE rows, read once, in ALLOW_DED_CODE, GROUP_CODE order.
std::vector<GlFileRow> ReadGlFileRows(db::Database& db);

class GlFileDriver {
public:
    // classified: the drivers by classification (the GL IDs that have
    // them, or a CATEGORY option); else by item alone.
    GlFileDriver(const JournalRunContext& ctx, const GlSetup& setup, std::vector<GlFileRow> rows, GlFileLines& lines,
                 GlFileState& state, LineStore& store);

    // PostGlFileItems / PostClassifiedItems for one employee.
    void post(const GlFileDriverEmployee& e);
    bool classified() const { return classified_; }

private:
    const GlFileRow* rowOf(const QString& item, const QString& group) const;
    const GlFileRow* firstRowOf(const QString& item) const;
    void postByItem(const GlFileDriverEmployee& e);
    void postClassified(const GlFileDriverEmployee& e);
    void split(const GlFileDriverEmployee& e, const GlFileRow& row, const QString& item, Money amount, const QString& currency);
    // PostDistributionLine: the share on the placeholder line of its cost
    // centre, item and category, which the account expansion turns into
    // the item's GLFILE debit and credit.
    void postDistributionLine(const GlFileDriverEmployee& e, const CostCentreRow& costCentre, const QString& item, Money share);
    void postClaims(const GlFileDriverEmployee& e, const GlFileRow& row, const QString& item, Money payAmount,
                    const QString& classification, const QString& currency);

    const JournalRunContext& ctx_;
    const GlSetup& setup_;
    std::vector<GlFileRow> rows_;
    GlFileLines& lines_;
    GlFileState& state_;
    LineStore& store_;
    bool classified_ = false;
    bool byCurrentClassification_ = false;
};

} // namespace velto::journal
