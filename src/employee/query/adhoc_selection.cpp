#include "employee/query/adhoc_selection.h"

#include "platform/db/database.h"
#include "platform/db/query.h"

#include <QDate>

namespace velto::employee {

namespace {

QString quoted(const QString& v)
{
    QString s = v;
    s.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + s + QLatin1Char('\'');
}

} // namespace

const QList<AdhocField>& AdhocFields()
{
    static const QList<AdhocField> fields = [] {
        const QString code = QStringLiteral("CODE"), desc = QStringLiteral("DESC");
        QList<AdhocField> f = {
            {QStringLiteral("Employee#"), QStringLiteral("EMP_NO"), QStringLiteral("EMP_NO"), QStringLiteral("EMP_NAME"),
             QStringLiteral(" EMPLOYEE.EMP_NO in (")},
            {QStringLiteral("Name"), QStringLiteral("EMP_NAME"), QStringLiteral("EMP_NAME"), QStringLiteral("EMP_NO"),
             QStringLiteral(" EMPLOYEE.emp_no in (")},
            {QStringLiteral("Classification"), QStringLiteral("CLS"), code, desc, QStringLiteral(" EMPLOYEE.CLASSIFICATION_CODE in (")},
            {QStringLiteral("Department"), QStringLiteral("DEP"), code, desc, QStringLiteral(" EMPSERV.DEPARTMENT in (")},
            {QStringLiteral("Company "), QStringLiteral("COM"), code, desc, QStringLiteral(" EMPSERV.COMPANY in (")},
            {QStringLiteral("Cost Centre"), QStringLiteral("CST"), code, desc, QStringLiteral(" EMPSERV.COST_CENTRE in (")},
            {QStringLiteral("Category Code"), QStringLiteral("CAT"), code, desc, QStringLiteral(" EMPSERV.CATEGORY in (")},
            {QStringLiteral("Divison Code"), QStringLiteral("DIV"), code, desc, QStringLiteral(" EMPSERV.DIVISION in (")},
            {QStringLiteral("Location Code"), QStringLiteral("LOC"), code, desc, QStringLiteral(" EMPLOYEE.LOCATION_CODE in (")},
            {QStringLiteral("Occupation"), QStringLiteral("OCU"), code, desc, QStringLiteral(" EMPSERV.OCCUPATION in (")},
            {QStringLiteral("Job Grade"), QStringLiteral("JOB"), code, desc, QStringLiteral(" EMPLOYEE.JOB_GRADE_CODE in (")},
            {QStringLiteral("Section "), QStringLiteral("SEC"), code, desc, QStringLiteral(" EMPSERV.SECTION in (")},
            {QStringLiteral("Division"), QStringLiteral("DIV"), code, desc, QStringLiteral(" EMPSERV.DIVISION in (")},
            {QStringLiteral("Leave Scheme"), QStringLiteral("LSC"), code, desc, QStringLiteral(" EMPLOYEE.LEAVE_SCHEME in (")},
            {QStringLiteral("Benefit Scheme"), QStringLiteral("BEN"), code, desc, QStringLiteral(" EMPLOYEE.BENEFIT_SCHEME in (")},
            {QStringLiteral("Fund_levy"), QStringLiteral("FUND"), code, desc, QStringLiteral(" EMPLOYEE.FUND_LEVY in (")},
            {QStringLiteral("Tenure of Service"), QStringLiteral("TEN"), code, desc, QStringLiteral(" EMPSERV.TENURE_SERV in (")},
            {QStringLiteral("Service Grade"), QStringLiteral("SVS"), code, desc, QStringLiteral(" EMPSERV.SERVICE_GRADE in (")},
            {QStringLiteral("Pay Type"), QStringLiteral("PAY_TYPE"), code, QStringLiteral("VALUE"), QStringLiteral(" EMPLOYEE.PAY_TYPE in (")},
            {QStringLiteral("Pay Group"), QStringLiteral("PAY_GROUP"), code, QStringLiteral("VALUE"), QStringLiteral(" EMPLOYEE.PAY_GROUP in (")},
            {QStringLiteral("IC#"), QStringLiteral("NEW_IC"), QStringLiteral("NRIC"), QStringLiteral("EMP_NAME"), QStringLiteral(" EMPLOYEE.NEW_IC in (")},
        };
        return f;
    }();
    return fields;
}

const AdhocField& AdhocFieldOf(const QString& value)
{
    for (const AdhocField& f : AdhocFields())
        if (f.value == value)
            return f;
    return AdhocFields().first();
}

QList<AdhocListRow> AdhocListRows(db::Database& db, const AdhocListContext& ctx, const QString& value)
{
    common::SqlFilter f;
    if (value == QLatin1String("EMP_NO") || value == QLatin1String("EMP_NAME") || value == QLatin1String("NEW_IC")) {
        const QString first = value == QLatin1String("EMP_NO")     ? QStringLiteral("EMPLOYEE.EMP_NO AS CODE1, EMPLOYEE.EMP_NAME AS CODE2")
                              : value == QLatin1String("EMP_NAME") ? QStringLiteral("EMPLOYEE.EMP_NAME AS CODE1, EMPLOYEE.EMP_NO AS CODE2")
                                                                   : QStringLiteral("EMPLOYEE.NEW_IC AS CODE1, EMPLOYEE.EMP_NAME AS CODE2");
        f = common::SqlFilter::constant(QStringLiteral("SELECT ") + first
                                        + QStringLiteral(" FROM EMPLOYEE, EMPSERV WHERE (EMPLOYEE.LAST_PAYMENT_DATE IS NULL OR "
                                                         "EMPLOYEE.LAST_PAYMENT_DATE >= "));
        f.appendText(f.addParam(QDate(ctx.loginYear.toInt(), 1, 1)));
        f.appendText(QStringLiteral(") AND EMPLOYEE.EMP_NO = EMPSERV.EMP_NO AND EMPSERV.USERID = ") + f.addParam(ctx.userId)
                     + QLatin1Char(' '));
        f.append(ctx.loginEmployeeFilter);
        f.appendText(value == QLatin1String("EMP_NAME") ? QStringLiteral(" ORDER BY EMPLOYEE.EMP_NAME, EMPLOYEE.EMP_NO")
                                                        : QStringLiteral(" ORDER BY EMPLOYEE.EMP_NO"));
    } else if (value == QLatin1String("PAY_TYPE")) {
        f = common::SqlFilter::constant(QStringLiteral("SELECT VALUE AS CODE1, [DESC] AS CODE2 FROM LIST WHERE TYPE = "));
        f.appendText(f.addParam(QStringLiteral("PAYTYPE")) + QStringLiteral(" ORDER BY VALUE"));
    } else if (value == QLatin1String("FUND")) {
        f = common::SqlFilter::constant(QStringLiteral("SELECT CLASS AS CODE1, [DESC] AS CODE2 FROM FW_LEVY WHERE YEAR >= "));
        f.appendText(f.addParam(ctx.loginYear.toInt()) + QStringLiteral(" GROUP BY CLASS, [DESC] ORDER BY CLASS, [DESC]"));
    } else if (value == QLatin1String("PAY_GROUP")) {
        f = common::SqlFilter::constant(QStringLiteral("SELECT PAY_GROUP AS CODE1, PAY_GROUP AS CODE2 FROM PGRP_HDR WHERE YEAR = "));
        f.appendText(f.addParam(ctx.loginYear.toInt()) + QStringLiteral(" ORDER BY PAY_GROUP"));
    } else {
        f = common::SqlFilter::constant(QStringLiteral("SELECT CODE AS CODE1, [DESC] AS CODE2 FROM CODE WHERE CATEGORY = "));
        f.appendText(f.addParam(value) + QStringLiteral(" ORDER BY CODE"));
    }
    db::Query q(db);
    f.applyTo(q);
    QList<AdhocListRow> out;
    for (q.open(); !q.eof(); q.next())
        out.append({q.value(0).asString().trimmed(), q.value(1).asString().trimmed()});
    return out;
}

AdhocPick BuildAdhocPick(const QString& fieldValue, const QList<AdhocListRow>& picked, bool exclusion)
{
    AdhocPick p;
    if (picked.isEmpty())
        return p;
    const AdhocField& field = AdhocFieldOf(fieldValue);
    const QString prefix = exclusion ? QStringLiteral("and not ") : QStringLiteral("and ");
    QStringList literals, refs;
    common::SqlFilter f;
    for (const AdhocListRow& r : picked) {
        const QString v = fieldValue == QLatin1String("EMP_NAME") ? r.code2 : r.code1;
        literals << quoted(v);
        refs << f.addParam(v);
    }
    p.condition = prefix + field.column + literals.join(QLatin1Char(',')) + QLatin1Char(')');
    // The column is the entry's own text; the values travel bound.
    f.sql = QLatin1Char(' ') + prefix + field.column + refs.join(QLatin1Char(',')) + QLatin1Char(')');
    p.filter = f;
    return p;
}

void StoreAdhocCondition(db::Database& db, const QString& userId, const QString& condition)
{
    db::Transaction t(db);
    if (db::Query::scalar(db, QStringLiteral("SELECT USERID FROM ADHOC WHERE USERID = :U"), {{QStringLiteral("U"), userId}}).isNull())
        db::Query::run(db, QStringLiteral("INSERT INTO ADHOC (USERID, MEMO) VALUES (:U, :M)"),
                       {{QStringLiteral("U"), userId}, {QStringLiteral("M"), condition}});
    else
        db::Query::run(db, QStringLiteral("UPDATE ADHOC SET MEMO = :M WHERE USERID = :U"),
                       {{QStringLiteral("U"), userId}, {QStringLiteral("M"), condition}});
    t.commit();
}

} // namespace velto::employee
