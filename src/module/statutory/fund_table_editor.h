#pragma once
// "Community Fund Table": the salary ranges of the self-help funds, the
// mosque fund and the union dues that the pay run deducts, and the
// skills-development levy settings of the working year. The ranges are the
// run's own rows (statutory/community_fund.h picks the table and the mosque
// category the same way), so an amount kept here is what the next run pays.

#include "platform/money.h"
#include "platform/ui/record_rules.h"

#include <QList>
#include <QString>
#include <memory>
#include <vector>

namespace velto::db {
class Database;
class Table;
}

namespace velto::module {

struct ModuleContext;

// What the login period settles for the whole time the editor is open.
struct FundTablePeriod {
    QString table;           // CFUND_NEW from 201501, CFUND before
    QString mosqueCategory;  // MOSQ3 / MOSQ2 / MOSQ1 / MOSQ
    QString sdlYear;         // the PAYPARA1 row of the levy settings
};
FundTablePeriod FundTableForPeriod(qint64 period, int loginYear);

// One grid of the editor: the rows of one category of the fund table.
struct FundView {
    QString category;  // CAT of its rows
    QString tag;       // audit prefix: "[CDAC]", "[UNION]" ...
    QString title;     // grid title; empty for the union grids
};
// CDAC, SINDA, EUCF, the period's mosque fund, UNION and UNI, in that order.
QList<FundView> FundViews(const FundTablePeriod& p);

// The rows of one view: a new row takes the view's category and a code the
// category does not hold yet (CAT;CODE is the table's unique key); every
// save is audited field by field under the view's tag.
class FundRowRules : public ui::RecordRules {
public:
    FundRowRules(db::Database& db, QString table, FundView view, QString userId);
    void newRecord(db::Table& row) override;
    void beforePost(db::Table& row) override;
    void afterPost(db::Table& row, const QList<ui::FieldChange>& changes, bool inserted) override;

private:
    db::Database& db_;
    QString table_;
    FundView view_;
    QString userId_;
};

// The skills-development levy row of the year: audited under "[SDL]".
class SdlRules : public ui::RecordRules {
public:
    SdlRules(db::Database& db, QString userId);
    void afterPost(db::Table& row, const QList<ui::FieldChange>& changes, bool inserted) override;

private:
    db::Database& db_;
    QString userId_;
};

// The next free code of a category: one above its highest numeric code.
QString NextFundCode(db::Database& db, const QString& table, const QString& category);

class FundTableEditor {
public:
    // Menu right "CommunityFund1".
    static QString menuRight() { return QStringLiteral("CommunityFund1"); }

    explicit FundTableEditor(ModuleContext& ctx);

    const FundTablePeriod& period() const { return period_; }
    QList<FundView> views() const { return FundViews(period_); }
    // The user may change the rows: the write right, and not view-only.
    bool writable() const { return writable_; }
    FundRowRules& rulesOf(const QString& category);
    SdlRules& sdlRules() { return sdl_; }

    // Opening, before the grids show: the eight empty "UNION" and "UNI"
    // rows of a company that has none; "Database Year not defined !" when
    // PAYPARA1 has no row of the levy year (answers false: the levy fields
    // then show nothing); and, in 200810 to 200812, the levy row's
    // cap 4,500.00 and 0.25 % for the time the editor is open. Nothing is
    // written without the right or when view-only.
    bool open();
    // Closing, after the grids' last saves: the levy row's 2,000.00 and
    // 1.00 % back in 200810 to 200812 (again only with the right).
    void close();

    bool hasSdlRow() const { return hasSdlRow_; }

private:
    void seedUnionRows(const QString& category);
    void setSdl(Money cap, Money percent);
    bool inSdlWindow() const;

    ModuleContext& ctx_;
    FundTablePeriod period_;
    bool writable_ = false;
    bool hasSdlRow_ = false;
    std::vector<std::unique_ptr<FundRowRules>> rules_;
    SdlRules sdl_;
};

} // namespace velto::module
