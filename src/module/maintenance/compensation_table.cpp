#include "module/maintenance/compensation_table.h"

#include "common/values/date_routines.h"
#include "common/values/format.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/error.h"
#include "platform/money.h"
#include "platform/ui/progress.h"

namespace velto::module {

namespace {

QString L(const char* s) { return QString::fromLatin1(s); }

// The columns a generation copies: all but the key and the range.
const char* const kCopied[] = {"DESCRIPPTION", "CEILING", "MIN_CEILING", "DEDUCTION_CODE", "EE_PERCENT",
                               "ER_PERCENT", "ER_PERCENT_2", "NON_RES_EEPERCENT", "FIXED_AMT", "FIXED_ER_AMT",
                               "NON_RES_ER", "NON_RES_EE", "FREQ"};

bool validPeriod(const QString& p)
{
    if (p.size() != 6)
        return false;
    bool ok = false;
    const int month = p.mid(4, 2).toInt(&ok);
    return ok && p.left(4).toInt() > 0 && month >= 1 && month <= 12;
}

} // namespace

const QList<CompensationColumn>& CompensationColumns()
{
    static const QList<CompensationColumn> c = {
        {"LOCATION", "Location", false, 8},
        {"BENEFIT_CODE", "Benefit", false, 8},
        {"DESCRIPPTION", "Description", false, 40},
        {"STPERIOD", "Effective~Start Date", false, 6},
        {"ENDPERIOD", "End ~Date", false, 6},
        {"CEILING", "Base Wages~Max Ceiling", true, 0},
        {"MIN_CEILING", "Base Wages~Min Ceiling", true, 0},
        {"DEDUCTION_CODE", "Deduction ~Code", false, 8},
        {"EE_PERCENT", "Ee%", true, 0},
        {"ER_PERCENT", "Er%", true, 0},
        {"ER_PERCENT_2", "Employer%~Non Resident", true, 0},
        {"NON_RES_EEPERCENT", "Employee%~Non Resident", true, 0},
        {"FIXED_AMT", "Employee~Fixed Amt", true, 0},
        {"FIXED_ER_AMT", "Employer~Fixed Amt", true, 0},
        {"NON_RES_ER", "Non Resident~Fixed ER.Amt", true, 0},
        {"NON_RES_EE", "Non Resident~Fixed EE.Amt", true, 0}};
    return c;
}

PeriodRange NextCompensationRange(const QString& endPeriod)
{
    const QString end = endPeriod.trimmed();
    if (!validPeriod(end))
        throw InputError(QStringLiteral("'%1' is not a valid integer value").arg(end));
    PeriodRange r;
    r.start = common::NextPeriod(end);
    const int year = r.start.left(4).toInt(), month = r.start.mid(4, 2).toInt();
    r.end = month == 1 ? QStringLiteral("%1%2").arg(year).arg(12)
                       : QStringLiteral("%1%2").arg(year + 1).arg(month - 1, 2, 10, QLatin1Char('0'));
    return r;
}

CompensationTable::CompensationTable(db::Database& db, QString period, bool mayWrite)
    : db_(db), period_(std::move(period)), write_(mayWrite)
{
}

void CompensationTable::requireWrite() const
{
    if (!write_)
        throw InputError(L("Sorry, Access Denied!"));
}

QList<CompensationRow> CompensationTable::rows() const
{
    QList<CompensationRow> out;
    db::Query q(db_, L("SELECT * FROM CHINATBL WHERE STPERIOD <= :P AND ENDPERIOD >= :P ORDER BY LOCATION, STPERIOD, RID"));
    q.bind(L("P"), period_);
    for (q.open(); !q.eof(); q.next()) {
        CompensationRow r;
        r.rid = q.integer(L("RID"));
        for (const CompensationColumn& c : CompensationColumns())
            r.values << (c.money ? common::formatMoney(L("0.00"), q.money(QString::fromLatin1(c.field)))
                                 : q.text(QString::fromLatin1(c.field)));
        out.append(r);
    }
    return out;
}

qint64 CompensationTable::addRow()
{
    requireWrite();
    db::Query q(db_, L("INSERT INTO CHINATBL (LOCATION) VALUES ('')") + db::Query::returningRid(db_));
    return q.execInsert()->value();
}

void CompensationTable::setValue(qint64 rid, int column, const QString& text)
{
    requireWrite();
    if (column < 0 || column >= CompensationColumns().size())
        return;
    const CompensationColumn& c = CompensationColumns()[column];
    db::Value v;
    if (c.money) {
        const std::optional<Money> m = Money::parse(text.trimmed().isEmpty() ? L("0") : text.trimmed());
        if (!m)
            throw InputError(QStringLiteral("'%1' is not a valid floating point value").arg(text));
        v = *m;
    } else {
        v = text.trimmed().left(c.width);
    }
    db::Query::run(db_, QStringLiteral("UPDATE CHINATBL SET [%1] = :V WHERE RID = :R").arg(QString::fromLatin1(c.field)),
                   {{L("V"), v}, {L("R"), rid}});
}

void CompensationTable::removeRow(qint64 rid)
{
    requireWrite();
    db::Query::run(db_, L("DELETE FROM CHINATBL WHERE RID = :R"), {{L("R"), rid}});
}

GenerateResult CompensationTable::generateNext(qint64 selectedRid, ui::Progress& progress)
{
    requireWrite();
    const QString selectedEnd =
        db::Query::scalar(db_, L("SELECT ENDPERIOD FROM CHINATBL WHERE RID = :R"), {{L("R"), selectedRid}}).asString();
    const PeriodRange range = NextCompensationRange(selectedEnd);
    const QList<CompensationRow> source = rows();

    GenerateResult out;
    QString copied;
    for (const char* c : kCopied)
        copied += (copied.isEmpty() ? QString() : L(", ")) + QLatin1String(c);

    db::Transaction t(db_);
    db::Query read(db_, L("SELECT LOCATION, BENEFIT_CODE, ") + copied + L(" FROM CHINATBL WHERE RID = :R"));
    db::Query find(db_, L("SELECT RID FROM CHINATBL WHERE LOCATION = :L AND STPERIOD = :S AND BENEFIT_CODE = :B "
                          "ORDER BY RID"));
    db::Query add(db_, L("INSERT INTO CHINATBL (LOCATION, BENEFIT_CODE, STPERIOD, ENDPERIOD) VALUES (:L, :B, :S, :E)") +
                           db::Query::returningRid(db_));
    QString set;
    for (const char* c : kCopied)
        set += (set.isEmpty() ? QString() : L(", ")) + QStringLiteral("%1 = :%1").arg(QLatin1String(c));
    db::Query update(db_, L("UPDATE CHINATBL SET ") + set + L(" WHERE RID = :R"));

    ui::ProgressScope scope(progress, int(source.size()), L("Generating Social Contribution table!"));
    for (const CompensationRow& row : source) {
        if (!progress.step()) {
            out.cancelled = true;
            return out;   // the transaction rolls back
        }
        read.bind(L("R"), row.rid);
        read.open();
        const QString location = read.text(L("LOCATION")), benefit = read.text(L("BENEFIT_CODE"));
        find.bind(L("L"), location).bind(L("S"), range.start).bind(L("B"), benefit);
        find.open();
        qint64 target = find.eof() ? 0 : find.integer(L("RID"));
        find.close();
        if (target == 0) {
            add.bind(L("L"), location).bind(L("B"), benefit).bind(L("S"), range.start).bind(L("E"), range.end);
            target = add.execInsert()->value();
        }
        for (const char* c : kCopied)
            update.bind(QLatin1String(c), read.value(QLatin1String(c)));
        read.close();
        update.bind(L("R"), target);
        update.exec();
        ++out.rows;
    }
    t.commit();
    return out;
}

} // namespace velto::module
