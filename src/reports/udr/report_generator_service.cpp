#include "reports/udr/report_generator_service.h"

#include "common/session/menu_access.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/error.h"

namespace velto::reports::udr {

using db::Query;

namespace {

QString S(const char* s) { return QString::fromLatin1(s); }

QString blanks(int n) { return QString(n, QLatin1Char(' ')); }

DesignColumn blankColumn()
{
    DesignColumn c;
    c.heading = blanks(25);
    c.formula = blanks(25);
    return c;
}

bool isOperand(int v, int limit) { return v >= 1 && v <= limit; }

} // namespace

// ---- the field picker ------------------------------------------------------

QList<PickerTab> PickerTabs(db::Database& db, const QString& userId, const QString& maintenanceUserId, bool employeeBankTab)
{
    struct Tab {
        const char* caption;
        const char* menu;
        std::initializer_list<const char*> sources;
    };
    static const Tab tabs[] = {
        {"Update Allowance", "EmpsAllwDeduct1", {"EMP_ALW"}}, {"Activity", "Activity1", {"ACTIVITY"}},
        {"Accident", "Accident1", {"ACCIDENT"}},             {"Appraisal", "Appraisal1", {"APPR", "APPRDTL"}},
        {"Assets", "CompanyAssets1", {"ASSETS"}},            {"Achievement", "Achievement1", {"ACHIEVE"}},
        {"Benefit", "Benefits1", {"BENEFIT"}},               {"Career", "CareerProgress2", {"EMP_PROS"}},
        {"Discipline", "Discipline1", {"DISC"}},             {"Education", "Education2", {"EDUCATE", "EDUDETL"}},
        {"Family", "FamilyDetails1", {"FAMILY"}},            {"Insurance", "Insurance1", {"INSURAN"}},
        {"Job History", "JobHistory1", {"JOB_HIS"}},         {"Leave Entitle", "LeaveEntitlement1", {"EMP_LVTX"}},
        {"Leave Record", "LeaveRecord2", {"EMPLEAVE"}},      {"Loans", "Loan1", {"LOANS"}},
        {"Illness", "MedicalHR", {"ILLNESS"}},               {"Medical", "MedicalRecord1", {"MEDICAL"}},
        {"Medical Info", "MedicalHR", {"MEDINFO"}},          {"Membership", "Education2", {"MEMBER"}},
        {"National Service", "NSForm", {"NSMAN"}},           {"Project", "Project1", {"PROJECT"}},
        {"Shares", "StockOptions1", {"SHARE"}},              {"Skill", "Skill1", {"SKILLS"}},
        {"Training", "Training1", {"TRAINING"}},             {"Transfer", "EmpTransfer", {"TRANSFER"}},
        {"JobEval", "Job1", {"JOB_EVAL"}}};
    QList<PickerTab> out;
    out.append({S("Update"), {S("EMPLOYEE"), S("EMPLOYMT"), S("EMPMISC"), S("EMPSERV"), S("PAY_BANK"), S("CODE")}});
    for (const Tab& t : tabs) {
        if (!common::CheckTableReadRight(db, QString::fromLatin1(t.menu), userId, S("N"), QString::fromLatin1(t.caption),
                                         maintenanceUserId))
            continue;
        PickerTab p{QString::fromLatin1(t.caption), {}};
        for (const char* s : t.sources) p.sources << QString::fromLatin1(s);
        out.append(p);
    }
    if (employeeBankTab) out.append({S("EMPBank"), {S("EMP_BNK")}});
    return out;
}

void SetCustomerItemHeading(db::Database& db, const QString& customerId)
{
    db::Query::run(db, QStringLiteral("UPDATE RTABLE SET HEADING = :H WHERE [NO] = 9900"),
                   {{QStringLiteral("H"), customerId.left(30)}});
}

QStringList PayGroupPeriods(db::Database& db)
{
    QStringList out;
    db::Query q(db, QStringLiteral("SELECT PERIOD FROM PGRP_TRX GROUP BY PERIOD ORDER BY PERIOD"));
    for (q.open(); !q.eof(); q.next()) {
        const QString p = q.text(QStringLiteral("PERIOD")).trimmed();
        if (!p.isEmpty() && !out.contains(p)) out << p;
    }
    return out;
}

int RowForTypedCharacter(const QStringList& rows, QChar typed)
{
    const QChar t = typed.toUpper();
    int after = -1;
    for (int i = 0; i < rows.size(); ++i) {
        const QString text = rows[i].trimmed().toUpper();
        if (text.startsWith(t)) return i;
        if (after < 0 && !text.isEmpty() && text[0] > t) after = i;
    }
    if (after >= 0) return after;
    return rows.isEmpty() ? -1 : int(rows.size()) - 1;
}

QList<CatalogueItem> PickerItems(db::Database& db, const PickerTab& tab)
{
    QList<CatalogueItem> out;
    if (tab.sources.isEmpty()) return out;
    QStringList marks;
    for (int i = 0; i < tab.sources.size(); ++i) marks << S(":S%1").arg(i);
    Query q(db, S("SELECT [NO], HEADING, DATABASE1, FIELD, [CODE], WIDTH, TYPE1 FROM RTABLE WHERE DATABASE1 IN (") +
                    marks.join(S(", ")) + S(") ORDER BY [NO], NO2, RID"));
    for (int i = 0; i < tab.sources.size(); ++i) q.bind(S("S%1").arg(i), tab.sources[i]);
    for (q.open(); !q.eof(); q.next()) {
        CatalogueItem c;
        c.no = int(q.integer(S("NO")));
        c.heading = q.text(S("HEADING"));
        c.database1 = q.text(S("DATABASE1")).trimmed();
        c.field = q.text(S("FIELD")).trimmed();
        c.code = q.text(S("CODE")).trimmed();
        c.width = int(q.integer(S("WIDTH")));
        c.type1 = q.text(S("TYPE1")).trimmed();
        if (c.database1.startsWith(QLatin1String("P_")) || c.database1 == QLatin1String("ALLW")) continue;
        out.append(c);
    }
    return out;
}

// ---- design columns ---------------------------------------------------------

void InsertDesignColumn(db::Database& db, ReportDesigner& design, int column)
{
    const int limit = design.columnLimit();
    if (column < 1 || column > limit) throw InputError(S("Invalid column number %1").arg(column));
    {
        db::Transaction tx(db);
        // The last column's parameters fall off the end; the unique key is
        // kept by moving the highest first.
        Query::run(db, S("DELETE FROM WKRPT WHERE [USER] = :K AND ID >= :L"), {{S("K"), design.designKey()}, {S("L"), limit}});
        Query ids(db, S("SELECT ID FROM WKRPT WHERE [USER] = :K AND ID >= :C ORDER BY ID DESC"));
        ids.bind(S("K"), design.designKey());
        ids.bind(S("C"), column);
        QList<int> moved;
        for (ids.open(); !ids.eof(); ids.next()) moved << int(ids.integer(S("ID")));
        for (int id : moved)
            Query::run(db, S("UPDATE WKRPT SET ID = :N WHERE [USER] = :K AND ID = :I"),
                       {{S("N"), id + 1}, {S("K"), design.designKey()}, {S("I"), id}});
        tx.commit();
    }
    for (int n = limit; n > column; --n) {
        DesignColumn c = design.column(n - 1);
        if (isOperand(c.from, limit)) ++c.from;
        if (isOperand(c.to, limit)) ++c.to;
        design.column(n) = c;
    }
    design.column(column) = blankColumn();
    if (column < limit) design.EnsureColumnParameters(column + 1, ParameterMode::FromDesign);
    design.storeDesignRows();
}

void DeleteDesignColumn(db::Database& db, ReportDesigner& design, int column)
{
    const int limit = design.columnLimit();
    if (column < 1 || column > limit) throw InputError(S("Invalid column number %1").arg(column));
    {
        db::Transaction tx(db);
        Query::run(db, S("DELETE FROM WKRPT WHERE [USER] = :K AND ID = :C"), {{S("K"), design.designKey()}, {S("C"), column}});
        Query ids(db, S("SELECT ID FROM WKRPT WHERE [USER] = :K AND ID > :C ORDER BY ID"));
        ids.bind(S("K"), design.designKey());
        ids.bind(S("C"), column);
        QList<int> moved;
        for (ids.open(); !ids.eof(); ids.next()) moved << int(ids.integer(S("ID")));
        for (int id : moved)
            Query::run(db, S("UPDATE WKRPT SET ID = :N WHERE [USER] = :K AND ID = :I"),
                       {{S("N"), id - 1}, {S("K"), design.designKey()}, {S("I"), id}});
        tx.commit();
    }
    for (int n = column; n < limit; ++n) {
        DesignColumn c = design.column(n + 1);
        if (isOperand(c.from, limit)) --c.from;
        if (isOperand(c.to, limit)) --c.to;
        design.column(n) = c;
    }
    design.column(limit) = blankColumn();
    design.storeDesignRows();
}

int DesignWidth(const ReportDesigner& design)
{
    int w = 0;
    for (int n = 1; n <= design.columnLimit(); ++n) w += design.column(n).width;
    return w;
}

void TakeItemMemory(db::Database& db, ReportDesigner& design, int column)
{
    DesignColumn& c = design.column(column);
    const auto item = FindCatalogueItem(db, design.itemOf(c.number));
    if (!item) return;
    c.heading = item->heading;
    c.width = item->width;
    if (!item->formula.isEmpty()) c.formula = item->formula;
}

// ---- layout rows --------------------------------------------------------------

void ClearLayoutRows(db::Database& db, const QString& userId)
{
    Query::run(db, S("DELETE FROM REPCOL WHERE USERID = :U"), {{S("U"), userId}});
}

void FillLayoutRows(db::Database& db, const QString& userId, const ReportDesigner& design)
{
    db::Transaction tx(db);
    ClearLayoutRows(db, userId);
    Query ins(db, S("INSERT INTO REPCOL (USERID, [NO], [COLUMN], FROMCOL, TOCOL, DESCRIPTION, WIDTH, FORMULA) "
                    "VALUES (:U, :N, :C, :F, :T, :D, :W, :FM)"));
    for (int n = 1; n <= design.columnLimit(); ++n) {
        const DesignColumn& c = design.column(n);
        ins.bind(S("U"), userId);
        ins.bind(S("N"), n);
        ins.bind(S("C"), c.number);
        ins.bind(S("F"), c.from);
        ins.bind(S("T"), c.to);
        ins.bind(S("D"), c.heading.left(30));
        ins.bind(S("W"), c.width);
        ins.bind(S("FM"), c.formula.left(200));
        ins.exec();
    }
    tx.commit();
}

QList<LayoutRow> LoadLayoutRows(db::Database& db, const QString& userId)
{
    QList<LayoutRow> out;
    Query q(db, S("SELECT * FROM REPCOL WHERE USERID = :U ORDER BY [NO]"));
    q.bind(S("U"), userId);
    for (q.open(); !q.eof(); q.next()) {
        LayoutRow r;
        r.no = int(q.integer(S("NO")));
        r.column = int(q.integer(S("COLUMN")));
        r.fromCol = int(q.integer(S("FROMCOL")));
        r.toCol = int(q.integer(S("TOCOL")));
        r.description = q.text(S("DESCRIPTION"));
        r.width = int(q.integer(S("WIDTH")));
        r.formula = q.text(S("FORMULA"));
        out.append(r);
    }
    return out;
}

void SaveLayoutRows(db::Database& db, const QString& userId, const QList<LayoutRow>& rows)
{
    db::Transaction tx(db);
    for (const LayoutRow& r : rows)
        Query::run(db, S("UPDATE REPCOL SET DESCRIPTION = :D, WIDTH = :W, FORMULA = :F WHERE USERID = :U AND [NO] = :N"),
                   {{S("D"), r.description.left(30)}, {S("W"), r.width}, {S("F"), r.formula.left(200)}, {S("U"), userId},
                    {S("N"), r.no}});
    tx.commit();
}

void ApplyLayoutRows(ReportDesigner& design, const QList<LayoutRow>& rows)
{
    for (const LayoutRow& r : rows) {
        if (r.no < 1 || r.no > design.columnLimit()) continue;
        DesignColumn& c = design.column(r.no);
        c.number = r.column;
        c.from = r.fromCol;
        c.to = r.toCol;
        c.heading = r.description;
        c.width = r.width;
        c.formula = r.formula;
        if (auto p = design.parameters(r.no)) {
            p->formula = r.formula;
            design.setParameters(r.no, *p);
        }
    }
    design.storeDesignRows();
}

// ---- field setting -------------------------------------------------------------

FieldSettingView OpenFieldSetting(db::Database& db, ReportDesigner& design, int column, const QString& loginPeriod)
{
    FieldSettingView v;
    const int number = design.column(column).number;
    if (!design.parameters(column)) design.EnsureColumnParameters(column, ParameterMode::FromDesign);
    v.item = FindCatalogueItem(db, design.itemOf(number));
    ColumnParameters p = design.parameters(column).value_or(ColumnParameters());
    if (v.item) {
        v.fieldParameter = v.item->database1 == QLatin1String("ALLW");
        if (number >= 600) {
            v.parameterPage = true;
            v.leavePeriod = v.item->database1 == QLatin1String("EMP_LVTX");
            if (v.leavePeriod && p.frPeriod.trimmed().isEmpty() && p.toPeriod.trimmed().isEmpty()) {
                p.frPeriod = p.toPeriod = loginPeriod.mid(4, 2);
                design.setParameters(column, p);
            }
            if (v.item->type1 == QLatin1String("D")) {
                v.datesEnabled = true;
                v.fromDate = QDate::fromString(p.frCode.trimmed(), Qt::ISODate);
                v.toDate = QDate::fromString(p.toCode.trimmed(), Qt::ISODate);
            } else if (!v.item->code.isEmpty()) {
                if (v.item->field.contains(QLatin1String("DESC"))) {
                    v.parameterPage = false;
                } else {
                    v.codesEnabled = true;
                    Query q(db, S("SELECT [CODE], [DESC] FROM CODE WHERE CATEGORY = :C ORDER BY [CODE]"));
                    q.bind(S("C"), v.item->field);
                    for (q.open(); !q.eof(); q.next()) v.codes.append({q.text(S("CODE")).trimmed(), q.text(S("DESC"))});
                }
            } else {
                v.parameterPage = false;
            }
        }
    }
    v.parameters = p;
    return v;
}

void CloseFieldSetting(ReportDesigner& design, int column, const FieldSettingView& view, const ColumnParameters& edited,
                       QDate fromDate, QDate toDate, bool financial)
{
    ColumnParameters p = edited;
    const int number = design.column(column).number;
    if (number < 600 && financial && p.fixAllw == QLatin1String("R")) throw InputError(S("Invalid Field selected!"));
    if (number >= 600 && view.item && view.item->type1 == QLatin1String("D")) {
        p.frCode = fromDate.isValid() ? fromDate.toString(Qt::ISODate) : QString();
        p.toCode = toDate.isValid() ? toDate.toString(Qt::ISODate) : QString();
    }
    design.setParameters(column, p);
}

} // namespace velto::reports::udr
