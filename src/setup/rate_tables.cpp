/*
 * Guards edits to the yearly rate tables and carries their descriptions over into report-style
 * headings kept in RTABLE. The record rules at the end choose their work by the name in table_: a
 * new row may get its year, beforePost runs the checks, and afterPost rewrites headings and
 * records the audit. The checks return nothing and refuse a value by throwing velto::Error, so
 * they must run before the row is stored. Headings follow only after the post, from the values the
 * row then holds.
 */
#include "setup/rate_tables.h"

#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/table.h"
#include "platform/error.h"
#include "platform/ui/prompt.h"
#include "setup/company_parameters.h"

namespace velto::setup {

namespace {

// Returns the number of rows updated; 0 means RTABLE has no row for this table, field and code,
// and none is added.
int setRateHeading(db::Database& db, const QString& table, const QString& field, const QString& code, const QString& heading)
{
    return db::Query::run(db, QStringLiteral("UPDATE RTABLE SET HEADING = :H WHERE DATABASE1 = :T AND FIELD = :F AND CODE = :C"),
                          {{QStringLiteral("H"), heading}, {QStringLiteral("T"), table}, {QStringLiteral("F"), field}, {QStringLiteral("C"), code}});
}

bool rateYearHasCode(db::Database& db, const QString& year, const QString& code)
{
    return db::Query::scalar(db, QStringLiteral("SELECT COUNT(*) FROM ALLOWNCE WHERE YEAR = :Y AND ALLOW_CODE = :C"),
                             {{QStringLiteral("Y"), year}, {QStringLiteral("C"), code}})
               .asInt() > 0;
}

} // namespace

// An empty group passes, so the field is optional; the comparison is exact, so "ot10" is refused.
void CheckOtGroup(const QString& group)
{
    if (!group.isEmpty() && group != QLatin1String("OT10") && group != QLatin1String("OT15") && group != QLatin1String("OT20"))
        throw velto::Error(QStringLiteral("Invalid OT GROUP code!. Please enter value eg OT10/OT15/OT20"));
}

// The result tells only whether the OTHRS heading row exists; the rate and amount updates run
// either way and their counts are dropped. With otType 2 and desc "Sunday", the row P_DTRXOT / "2"
// / OTHRS becomes "Sunday HOUR ".
bool RenameOvertimeColumns(db::Database& db, qint64 otType, const QString& desc)
{
    const QString f = QString::number(otType);
    const QString t = QStringLiteral("P_DTRXOT");
    const bool found = setRateHeading(db, t, f, QStringLiteral("OTHRS"), desc + QStringLiteral(" HOUR ")) > 0;
    setRateHeading(db, t, f, QStringLiteral("OTRATE"), desc + QStringLiteral(" RATE "));
    setRateHeading(db, t, f, QStringLiteral("OTAMT"), desc + QStringLiteral(" AMOUNT "));
    return found;
}

// FIELD is matched as text, so the numeric status is turned into a string first; a missing heading
// row is passed over silently.
void RenameShiftColumns(db::Database& db, qint64 shiftStatus, const QString& desc)
{
    const QString f = QString::number(shiftStatus);
    const QString t = QStringLiteral("P_DTRXSF");
    setRateHeading(db, t, f, QStringLiteral("SHIFT_NO"), desc + QStringLiteral(" FREQ"));
    setRateHeading(db, t, f, QStringLiteral("SHIFT_RATE"), desc + QStringLiteral(" RATE"));
    setRateHeading(db, t, f, QStringLiteral("SHIFTAMT"), desc + QStringLiteral(" AMOUNT"));
}

void RenameRestDayColumns(db::Database& db, const QString& restDayType, const QString& desc)
{
    const QString t = QStringLiteral("P_DTRXRD");
    setRateHeading(db, t, restDayType, QStringLiteral("FREQUENCY"), desc + QStringLiteral(" FREQ"));
    setRateHeading(db, t, restDayType, QStringLiteral("RATE"), desc + QStringLiteral(" RATE"));
    setRateHeading(db, t, restDayType, QStringLiteral("AMOUNT"), desc + QStringLiteral(" AMOUNT"));
}

// Both indicators are mandatory: an empty value matches none of the letters and throws. The fund
// is tested first, so a row with two bad values reports that one.
void CheckRestDay(const db::Record& row)
{
    const QString fund = row.text(QStringLiteral("RESTDAY_FUND"));
    if (fund != QLatin1String("N") && fund != QLatin1String("O") && fund != QLatin1String("A"))
        throw velto::Error(QStringLiteral("Invalid Restday CPF Indicator!"));
    const QString type = row.text(QStringLiteral("RESTDAY_SALARY_TYPE"));
    if (type != QLatin1String("G") && type != QLatin1String("B"))
        throw velto::Error(QStringLiteral("Invalid Restday RateType Indicator!"));
}

void CheckProrateCode(db::Database& db, const QString& year, const QString& code)
{
    // Tested ahead of the lookup, so a prefixed code gets this message even when ALLOWNCE holds
    // it.
    if (code.startsWith(QLatin1Char('&')) || code.startsWith(QLatin1Char('%')))
        throw velto::Error(QStringLiteral("Invalid Code Selection, Please use code without prefix % or & sign code!"));
    if (!rateYearHasCode(db, year, code)) throw velto::Error(QStringLiteral("Invalid Allowance code !"));
}

void CheckProrateOtherLeaves(const db::Record& row)
{
    // These codes are barred from OTH1 to OTH5; the first match throws, while blank fields pass.
    static const QStringList own{"NPL", "ABSENT", "SICK", "ANNU", "NSP"};
    for (int i = 1; i <= 5; ++i)
        if (own.contains(row.text(QStringLiteral("OTH%1").arg(i))))
            throw velto::Error(QStringLiteral("NPL/ABSENT/SICK/ANNU/NSP leave code not allowed for other leave setup"));
}

void CheckFormulaCode(db::Database& db, const QString& year, const QString& code)
{
    if (!rateYearHasCode(db, year, code)) throw velto::Error(QStringLiteral("Invalid Allowance code !"));
}

QString NewFormulaText() { return QStringLiteral("BEGIN \n\nEND"); }

void RateTableRules::newRecord(db::Table& t)
{
    // PPARA_PR shares the prefix but gets no YEAR here, and neither does ADVANCE.
    if (table_.startsWith(QLatin1String("PPARA_")) && table_ != QLatin1String("PPARA_PR")) t.setValue(QStringLiteral("YEAR"), year_);
}

void RateTableRules::beforePost(db::Table& t)
{
    if (table_ == QLatin1String("PPARA_OT")) {
        CheckOtGroup(t.text(QStringLiteral("OTGROUP")));
    } else if (table_ == QLatin1String("PPARA_RD")) {
        CheckRestDay(t);
    } else if (table_ == QLatin1String("PPARA_PR")) {
        // The code is looked up in year_, the year these rules were given, not in a year read from
        // the row.
        CheckProrateCode(db_, year_, t.text(QStringLiteral("PRORATE_CODE")));
        CheckProrateOtherLeaves(t);
    } else if (table_ == QLatin1String("ADVANCE")) {
        CheckFormulaCode(db_, year_, t.text(QStringLiteral("ALLW_DED_CODE")));
    }
}

void RateTableRules::afterPost(db::Table& t, const QList<ui::FieldChange>& changes, bool)
{
    if (table_ == QLatin1String("PPARA_OT")) {
        // The row is already posted here, so a missing OTHRS heading only informs the user and the
        // audit below still runs.
        if (!RenameOvertimeColumns(db_, t.integer(QStringLiteral("OTTYPE")), t.text(QStringLiteral("OT_DESC"))))
            prompt_.info(QStringLiteral("Unable to locate the OTHRS Template!"));
    } else if (table_ == QLatin1String("PPARA_SF")) {
        RenameShiftColumns(db_, t.integer(QStringLiteral("SHIFT_STATUS")), t.text(QStringLiteral("SHIFT_DESC")));
    } else if (table_ == QLatin1String("PPARA_RD")) {
        RenameRestDayColumns(db_, t.text(QStringLiteral("RESTDAY_TYPE")), t.text(QStringLiteral("RD_DESC")));
    }
    // A null auditUser_ turns auditing off; the name test leaves out PPARA_PR and ADVANCE.
    if (auditUser_ && table_.startsWith(QLatin1String("PPARA_")) && table_ != QLatin1String("PPARA_PR"))
        AuditParameterChanges(db_, *auditUser_, table_, changes);
}

} // namespace velto::setup
