#pragma once
// "YTD CPF Max Entry": CPFMAX per employee and year, the ordinary and
// additional wages, the current year's basic wage and the maximum the pay
// run's CPF ceiling checks read. The one form of this table; the main
// window's "YTD CPFMAX Table" opens it through the module library.

#include "platform/money.h"
#include "platform/ui/record_rules.h"

#include <QList>
#include <QPair>
#include <QString>

namespace velto::db {
class Database;
class Table;
}

namespace velto::module {

struct ModuleContext;

// From 100,000.00 of OW + AW a row is "Category 2" (OW below 72,000.00)
// or "Category 3", below it "Category 1". The maximum is 0 up to
// 100,000.00 in total; above it 40 % of an OW over 72,000.00, else what
// the OW leaves of 100,000.00, plus the basic wage.
QString CpfMaxCategory(Money ordinaryWages, Money additionalWages);
Money CpfMaxAmount(Money ordinaryWages, Money additionalWages, Money basic);

// New rows are for the year before the current one; a row is saved with
// an employee not yet in that year and a basic wage of 72,000.00 at most,
// and its maximum computed.
class CpfMaxRowRules : public ui::RecordRules {
public:
    CpfMaxRowRules(db::Database& db, QString currentYear);
    void newRecord(db::Table& row) override;
    void beforePost(db::Table& row) override;

private:
    db::Database& db_;
    QString currentYear_;
};

class CpfMaxEntry {
public:
    // Menu right "YTDCPFmaxTable1".
    static QString menuRight() { return QStringLiteral("YTDCPFmaxTable1"); }

    // currentYear "YYYY": the year of the command.
    CpfMaxEntry(ModuleContext& ctx, QString currentYear);

    const QString& currentYear() const { return year_; }
    bool writable() const { return writable_; }
    CpfMaxRowRules& rules() { return rules_; }

    // Opening: rows without a name get their employee's (only with the
    // right and not view-only). Returns how many.
    int open();
    // The employees a new row may be for, number and name.
    QList<QPair<QString, QString>> employees() const;

    // Whether a column of a row may be typed into: the employee only while
    // the row is new, the wages only on rows of another year than the
    // current one, the maximum and the year never.
    bool mayEdit(const QString& field, const QString& rowYear, bool inserting) const;
    // A value typed into the row being edited: an employee already in the
    // row's year is refused ("Duplicated employee code !") and a chosen one
    // gives the row his name; a basic wage above 72,000.00 is refused
    // ("Exceed Ordinary wages 72,000 not allowed!"); the maximum follows
    // the wages and the basic wage.
    void fieldChanged(db::Table& row, const QString& field);

private:
    ModuleContext& ctx_;
    QString year_;
    bool writable_ = false;
    CpfMaxRowRules rules_;
};

} // namespace velto::module
