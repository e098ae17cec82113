#pragma once
// The CPF contribution-rate tables as the module library's three rate
// editors keep them: the rows of one working year (CPFNEW2 from 2016,
// CPFNEW or CPFNEW2 for 2007 to 2015, the oldest table CPF with the
// provident-scheme rows), the year's fixed-rate row (category "FIX"), the
// descriptions the rows carry, and the saves, each in its own transaction
// with its change audit. The pay run reads these very rows, so a rate saved
// here is paid in the next run.
//
// What an editor writes by itself on opening it writes only for a user who
// may change the CPF table: the fixed-rate row and the provident-scheme
// rows where they are missing (a row already there is a user's or the new
// year's and stays), and, in a period of 2023, the 2023 top-band maxima of
// that period's ordinary-wage ceiling (6,000.00 to August, 6,300.00 from
// September), set each time.

#include "platform/db/value.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace velto::db {
class Database;
class Query;
}

namespace velto::module {

struct ModuleContext;

enum class CpfEditorKind {
    From2016,   // TFormSCPF2016: CPFNEW2, periods from 201601
    From2007,   // TFormSCPF2007: CPFNEW (CPFNEW2 from 201009), periods 200707 to 201512
    Provident,  // TFormSCPF: CPF, the provident schemes and periods before 200707
};

// What an editor is opened with: the command's period and login year, the
// user, and whether he may change the table (the "CPF1" write right, and
// not view-only).
struct CpfEditorSetup {
    CpfEditorKind kind = CpfEditorKind::From2016;
    qint64 period = 0;   // YYYYMM
    int loginYear = 0;
    QString userId;
    bool mayWrite = false;
    QString option2;     // "MPF": start on the provident rows

    static CpfEditorSetup of(const ModuleContext& ctx, CpfEditorKind kind);
};

// One stored row of the rate table.
struct CpfEditorRow {
    qint64 rid = 0;
    QHash<QString, db::Value> values;   // by upper-case column name

    db::Value value(const QString& column) const { return values.value(column.toUpper()); }
    QString text(const QString& column) const { return value(column).asString().trimmed(); }
    QString category() const { return text(QStringLiteral("CPF_CAT")); }
};

class CpfRateEditor {
public:
    CpfRateEditor(db::Database& db, CpfEditorSetup setup);

    // The opening: the fixed-rate row, the 2023 maxima or the scheme rows
    // where the user may write them, then the working year's rows.
    void open();
    // Reads the rows again (another user's saves).
    void reload();

    CpfEditorKind kind() const { return setup_.kind; }
    const QString& tableName() const { return table_; }
    // The year whose rows are shown and saved.
    int workingYear() const { return year_; }
    // The provident editor makes its scheme rows for this year, which can
    // differ from the year it shows.
    int seedYear() const { return seedYear_; }
    bool mayWrite() const { return setup_.mayWrite; }

    // The working year's rate rows (the fixed-rate row apart), in the
    // order the editor pages through them.
    const QList<CpfEditorRow>& rows() const { return rows_; }
    // The row the editor opens on (-1 when there is none).
    int startRow() const;
    // What the editor tells a user whose working year has no rate rows;
    // empty when it has some.
    QString missingRowsMessage() const;
    // The working year's fixed-rate row, when there is one.
    const std::optional<CpfEditorRow>& fixRow() const { return fix_; }

    // The row's description as the lookup list shows it: the stored DESC of
    // CPFNEW and CPFNEW2, the one computed from the row for CPF.
    QString description(const CpfEditorRow& row) const;
    // The display code of the lookup list: "CLASS1" for "S", the category
    // otherwise.
    static QString DisplayCode(const QString& category);
    // The label a category's description starts with (empty for others).
    static QString CategoryLabel(CpfEditorKind kind, const QString& category);
    // The description a save gives a row, cut to 50 characters:
    // "Singaporean : (1) Age from :0 To:35"; for CPF without the band.
    static QString Description(CpfEditorKind kind, const QString& category, const QString& ageType, double ageFrom,
                               double ageTo);
    // The statutory categories whose wage bands the 2016 editor keeps as
    // they are: only their ages and age mode can be changed.
    static bool BandsLocked(CpfEditorKind kind, const QString& category);
    // The columns of the wage-band lines (everything but the key, the
    // ages, the age mode and the description).
    bool isBandColumn(const QString& column) const;
    // The stored type letter of a column ('C' when it has none).
    char columnType(const QString& column) const;

    // Saves the row with the changed columns: the description rebuilt
    // (CPFNEW, CPFNEW2), one USERAUDIT line per column whose text changed
    // (CPFNEW, CPFNEW2), all in one transaction. Without the right, or on a
    // locked category's bands, nothing is written and InputError says why.
    void saveRow(int row, const QHash<QString, db::Value>& changes);
    // The same for the fixed-rate row (its description is left alone).
    void saveFixRow(const QHash<QString, db::Value>& changes);

private:
    void mend();
    void ensureFixRow(int year);
    void setMaxima2023();
    void seedProvidentRows();
    void save(qint64 rid, const QHash<QString, db::Value>& changes, bool rateRow);
    void checkWritable() const;
    CpfEditorRow readRow(qint64 rid) const;
    CpfEditorRow rowOf(const db::Query& q) const;

    db::Database& db_;
    CpfEditorSetup setup_;
    QString table_;
    int year_ = 0;
    int seedYear_ = 0;
    QHash<QString, char> types_;
    QList<CpfEditorRow> rows_;
    std::optional<CpfEditorRow> fix_;
};

} // namespace velto::module
