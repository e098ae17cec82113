#pragma once
// "Foreign Levy Table": the foreign worker levy of one working year in
// FW_LEVY, one row per levy class and part of the year, with the monthly
// levy and the daily rate. The pay run reads these rows by year, class,
// category "FWL" and part (statutory/fw_levy.h).

#include "platform/money.h"
#include "platform/ui/record_rules.h"

#include <QList>
#include <QString>

namespace velto::db {
class Database;
class Table;
}

namespace velto::module {

struct ModuleContext;

// Whether the table has a column of that name (the library's table
// inspection).
bool TableHasField(db::Database& db, const QString& table, const QString& field);

// The year whose levy rows the editor shows for a login period.
QString LevyWorkingYear(qint64 period, int loginYear);

// A row of the editor: category "FWL" and the working year; saved only
// with a part "1" or "2" and, where the table keeps it, a tax-withheld
// flag "Y" or "N".
class LevyRowRules : public ui::RecordRules {
public:
    LevyRowRules(QString year, bool taxWithheld);
    void newRecord(db::Table& row) override;
    void beforePost(db::Table& row) override;

private:
    QString year_;
    bool taxWithheld_;
};

// One published levy row (levy_table_editor_rates.csv.inc).
struct PublishedLevyRate {
    QString year, levyClass, part, description;
    Money monthly;
};
const QList<PublishedLevyRate>& PublishedLevyRates();

class LevyTableEditor {
public:
    // Menu right "ForeignLevyWorkerTable1".
    static QString menuRight() { return QStringLiteral("ForeignLevyWorkerTable1"); }

    explicit LevyTableEditor(ModuleContext& ctx);

    const QString& year() const { return year_; }
    // The table keeps the tax-withheld flag IS_TAXWH.
    bool hasTaxWithheld() const { return taxWithheld_; }
    bool writable() const { return writable_; }
    LevyRowRules& rules() { return rules_; }

    // Opening: the published rows of the working year that the table
    // lacks are added (a row the company keeps is left as it is); only with
    // the right and not view-only. Returns how many were added.
    int addPublishedRates();

    // "Delete Levy code " and the row's class.
    static QString deleteQuestion(const QString& levyClass);

private:
    ModuleContext& ctx_;
    QString year_;
    bool taxWithheld_ = false;
    bool writable_ = false;
    LevyRowRules rules_;
};

} // namespace velto::module
