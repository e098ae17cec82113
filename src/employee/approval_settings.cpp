#include "employee/approval_settings.h"
#include "employee/customer_variants.h"

#include "common/session/stored_settings.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/error.h"
#include "platform/ui/prompt.h"

#include <QDate>

#include <QStringList>

namespace velto::employee {

namespace {

QStringList selfServiceStatusColumns(db::Database& db)
{
    QStringList out;
    for (int i : {1, 2, 3, 4, 5, 6, 7, 8, 9, 12}) {
        const QString c = QStringLiteral("E_TAB%1STATUS").arg(i);
        if (db.columnExists(QStringLiteral("EMPLOYEE"), c))
            out << c;
    }
    return out;
}

} // namespace

void WriteApprovalFlowRow(db::Database& db, const QString& empNo, const QString& flowGroup, const QString& level,
                          const QString& approver, const QString& deputy, const QString& companyCode)
{
    const QString table = QStringLiteral("EMP_APPROVAL_FLOW");
    if (!db.tableExists(table))
        return;
    db::Transaction tx(db);
    const std::initializer_list<std::pair<QString, db::Value>> key = {
        {QStringLiteral("E"), empNo}, {QStringLiteral("G"), flowGroup}, {QStringLiteral("L"), level}};
    const bool found = db::Query::scalar(db, QStringLiteral("SELECT COUNT(*) FROM EMP_APPROVAL_FLOW WHERE EMP_NO = :E "
                                                            "AND FLOW_GROUP = :G AND LEVEL = :L"),
                                         key)
                           .asInt()
        > 0;
    if (!found)
        db::Query::run(db, QStringLiteral("INSERT INTO EMP_APPROVAL_FLOW (EMP_NO, FLOW_GROUP, LEVEL, CO_ID) VALUES (:E, :G, :L, :C)"),
                       {{QStringLiteral("E"), empNo}, {QStringLiteral("G"), flowGroup}, {QStringLiteral("L"), level},
                        {QStringLiteral("C"), companyCode}});
    if (db.columnExists(table, QStringLiteral("QUERY")))
        db::Query::run(db, QStringLiteral("UPDATE EMP_APPROVAL_FLOW SET QUERY = :G WHERE EMP_NO = :E AND FLOW_GROUP = :G AND LEVEL = :L"),
                       key);
    if (approver.trimmed().isEmpty())
        db::Query::run(db, QStringLiteral("DELETE FROM EMP_APPROVAL_FLOW WHERE EMP_NO = :E AND FLOW_GROUP = :G AND LEVEL = :L"), key);
    else
        db::Query::run(db, QStringLiteral("UPDATE EMP_APPROVAL_FLOW SET SUPERVISOR_CODE = :A, STANDIN = :D "
                                          "WHERE EMP_NO = :E AND FLOW_GROUP = :G AND LEVEL = :L"),
                       {{QStringLiteral("A"), approver}, {QStringLiteral("D"), deputy}, {QStringLiteral("E"), empNo},
                        {QStringLiteral("G"), flowGroup}, {QStringLiteral("L"), level}});
    tx.commit();
}

void SyncClaimApprovalFlows(db::Database& db, const QString& empNo, const common::CustomerProfile& customer,
                            const QString& companyCode)
{
    QString code = companyCode;
    if (code.startsWith(QLatin1Char('#')))
        code.remove(0, 1);
    auto misc = [&](const char* column) {
        return db::Query::scalar(db, QStringLiteral("SELECT %1 FROM EMPMISC WHERE EMP_NO = :E").arg(QLatin1String(column)),
                                 {{QStringLiteral("E"), empNo}})
            .asString()
            .trimmed();
    };
    if (Variants::of(customer).ownClaimApprovalLevels) {
        auto setting = [&](const char* name) { return common::GetCustomSetting(db, QLatin1String(name), QLatin1String(name)).trimmed(); };
        const QString one = QStringLiteral("1.00"), two = QStringLiteral("2.00");
        const QString a = QStringLiteral("DEFAULTA"), b = QStringLiteral("DEFAULT2");
        if (misc("BOOLEAN9") == QLatin1String("T")) {
            WriteApprovalFlowRow(db, empNo, a, one, setting("APPR_ID1"), setting("APPR_ID2"), code);
            WriteApprovalFlowRow(db, empNo, b, one, setting("APPR_ID3"), QString(), code);
            WriteApprovalFlowRow(db, empNo, b, two, setting("APPR_ID4"), QString(), code);
        } else {
            db::Query e(db, QStringLiteral("SELECT SUPERVISOR_CODE, HRLEVEL FROM EMPLOYEE WHERE EMP_NO = :E"));
            e.bind(QStringLiteral("E"), empNo);
            e.open();
            const QString first = e.eof() ? QString() : e.text(QStringLiteral("SUPERVISOR_CODE")).trimmed();
            const QString second = e.eof() ? QString() : e.text(QStringLiteral("HRLEVEL")).trimmed();
            e.close();
            WriteApprovalFlowRow(db, empNo, a, one, first, QString(), code);
            WriteApprovalFlowRow(db, empNo, a, two, second, QString(), code);
            WriteApprovalFlowRow(db, empNo, b, one, setting("APPR_ID3"), QString(), code);
            WriteApprovalFlowRow(db, empNo, b, two, setting("APPR_ID4"), QString(), code);
        }
    }
    if (common::GetCustomSetting(db, QStringLiteral("ECLAIM"), QStringLiteral("METHOD")) == QLatin1String("CLMSETUP"))
        WriteApprovalFlowRow(db, empNo, QStringLiteral("DEFAULT"), QStringLiteral("1.00"), misc("CHAR1"), misc("CHAR2"), code);
}

bool ApplySupervisorFlag(db::Database& db, const QString& empNo, const QString& companyCode)
{
    QString code = companyCode;
    if (code.startsWith(QLatin1Char('#')))
        code.remove(0, 1);
    db::Query e(db, QStringLiteral("SELECT * FROM EMPLOYEE WHERE EMP_NO = :E"));
    e.bind(QStringLiteral("E"), empNo);
    e.open();
    if (e.eof())
        return false;
    const bool supervisor = e.text(QStringLiteral("IS_EPF_OLD")).trimmed() == QLatin1String("T");
    const QString name = e.text(QStringLiteral("EMP_NAME"));
    const QString mail = e.text(QStringLiteral("EMAIL_AC_NO")).trimmed();
    const QString alias = e.text(QStringLiteral("EMP_ALIAS"));
    e.close();
    if (!db.tableExists(QStringLiteral("SETUP")))
        return supervisor;
    if (!supervisor) {
        db::Query::run(db, QStringLiteral("DELETE FROM SETUP WHERE EMPID = :E"), {{QStringLiteral("E"), empNo}});
        return false;
    }
    if (db::Query::scalar(db, QStringLiteral("SELECT COUNT(*) FROM SETUP WHERE EMPID = :E"), {{QStringLiteral("E"), empNo}}).asInt() > 0)
        return true;
    const bool hasAlias = db.columnExists(QStringLiteral("SETUP"), QStringLiteral("ALIAS"));
    db::Query::run(db,
                   QStringLiteral("INSERT INTO SETUP (EMPID, EMPNAME, EMPCOM, CAT, SUBCODE, REPEMAIL, MODE, APPFLAG, SUBCOM, "
                                  "CLAIM_HOD%1) VALUES (:E, :N, :C, 'none', :E, :M, 'direct', 'Y', :C, 'T'%2)")
                       .arg(hasAlias ? QStringLiteral(", ALIAS") : QString(), hasAlias ? QStringLiteral(", :A") : QString()),
                   {{QStringLiteral("E"), empNo}, {QStringLiteral("N"), name}, {QStringLiteral("C"), code},
                    {QStringLiteral("M"), mail}, {QStringLiteral("A"), alias}});
    return true;
}

namespace {

// The actual name of a column of a table whose names may come in any case
// (the time module's tables); empty when there is none.
QString otColumn(db::Database& db, const QString& table, const QString& name)
{
    for (const db::ColumnInfo& c : db.columnInfo(table))
        if (c.name.compare(name, Qt::CaseInsensitive) == 0)
            return c.name;
    return {};
}

QString otLayoutValue(db::Database& db, const char* field, const char* column)
{
    if (!db.tableExists(QStringLiteral("OT_LAYOUT")))
        return {};
    return db::Query::scalar(db,
                             QStringLiteral("SELECT %1 FROM OT_LAYOUT WHERE GRID_CODE = 'GLOBAL' AND FIELD_NAME = :F")
                                 .arg(QLatin1String(column)),
                             {{QStringLiteral("F"), QLatin1String(field)}})
        .asString()
        .trimmed();
}

// The employee's row of OT_GRP_EMP, added with the given defaults when he
// has none; the columns set on it.
void otWriteRow(db::Database& db, const QString& empNo, const QList<std::pair<QString, db::Value>>& added,
                const QList<std::pair<QString, db::Value>>& values)
{
    const QString table = QStringLiteral("OT_GRP_EMP");
    if (db::Query::scalar(db, QStringLiteral("SELECT COUNT(*) FROM OT_GRP_EMP WHERE EMP_NO = :E"), {{QStringLiteral("E"), empNo}})
            .asInt()
        == 0) {
        QStringList cols{QStringLiteral("EMP_NO")}, params{QStringLiteral(":E")};
        db::Query ins(db);
        int i = 0;
        for (const auto& [name, v] : added) {
            const QString c = otColumn(db, table, name);
            if (c.isEmpty())
                continue;
            cols << c;
            params << QStringLiteral(":A%1").arg(i++);
        }
        ins.setSql(QStringLiteral("INSERT INTO OT_GRP_EMP (%1) VALUES (%2)").arg(cols.join(QStringLiteral(", ")), params.join(QStringLiteral(", "))));
        ins.bind(QStringLiteral("E"), empNo);
        i = 0;
        for (const auto& [name, v] : added)
            if (!otColumn(db, table, name).isEmpty())
                ins.bind(QStringLiteral("A%1").arg(i++), v);
        ins.exec();
    }
    for (const auto& [name, v] : values) {
        const QString c = otColumn(db, table, name);
        if (c.isEmpty())
            continue;
        db::Query::run(db, QStringLiteral("UPDATE OT_GRP_EMP SET %1 = :V WHERE EMP_NO = :E").arg(c),
                       {{QStringLiteral("V"), v}, {QStringLiteral("E"), empNo}});
    }
}

} // namespace

bool ClaimApproverButtonShown(db::Database& db)
{
    return common::GetCustomSetting(db, QStringLiteral("ECLAIM"), QStringLiteral("METHOD")).trimmed() == QLatin1String("ENABLEDBUTTON");
}

void SyncClaimApproverUser(db::Database& db, const QString& empNo, const common::CustomerProfile& customer,
                           const QString& companyCode, ui::Prompt& prompt)
{
    if (!Variants::of(customer).keepsClaimApproverUser)
        return;
    if (common::GetCustomSetting(db, QStringLiteral("PAYROLL"), QStringLiteral("METHOD")).trimmed() == QLatin1String("DISABLECLM1")
        || !ClaimApproverButtonShown(db) || !db.tableExists(QStringLiteral("SETUP")))
        return;
    const QString approver =
        db::Query::scalar(db, QStringLiteral("SELECT CHAR1 FROM EMPMISC WHERE EMP_NO = :E"), {{QStringLiteral("E"), empNo}})
            .asString()
            .trimmed();
    if (approver.isEmpty())
        return;
    QString code = companyCode;
    if (code.startsWith(QLatin1Char('#')))
        code.remove(0, 1);
    db::Query e(db, QStringLiteral("SELECT EMP_NAME, EMAIL_AC_NO, EMP_ALIAS FROM EMPLOYEE WHERE EMP_NO = :E"));
    e.bind(QStringLiteral("E"), approver);
    e.open();
    if (e.eof()) {
        prompt.error(QStringLiteral("Unable to locate Employee# ") + approver + QStringLiteral(" in FREE Field CHAR1"));
        return;
    }
    const QString name = e.text(QStringLiteral("EMP_NAME")), mail = e.text(QStringLiteral("EMAIL_AC_NO")).trimmed(),
                  alias = e.text(QStringLiteral("EMP_ALIAS"));
    e.close();
    try {
        db::Transaction tx(db);
        if (db::Query::scalar(db, QStringLiteral("SELECT COUNT(*) FROM SETUP WHERE EMPID = :E"), {{QStringLiteral("E"), approver}}).asInt()
            == 0)
            db::Query::run(db,
                           QStringLiteral("INSERT INTO SETUP (EMPID, CAT, SUBCODE, MODE, APPFLAG, SUBCOM, CLAIM_HOD) "
                                          "VALUES (:E, 'none', :E, 'direct', 'Y', :C, 'T')"),
                           {{QStringLiteral("E"), approver}, {QStringLiteral("C"), code}});
        db::Query::run(db,
                       QStringLiteral("UPDATE SETUP SET EMPNAME = :N, EMPCOM = :C, REPEMAIL = :M, ALIAS = :A, CLAIM_GRP = 'CHAR1' "
                                      "WHERE EMPID = :E"),
                       {{QStringLiteral("N"), name}, {QStringLiteral("C"), code}, {QStringLiteral("M"), mail},
                        {QStringLiteral("A"), alias}, {QStringLiteral("E"), approver}});
        tx.commit();
    } catch (const velto::Error& ex) {
        prompt.error(ex.message() + QStringLiteral("Error 7001. Update Setup fails!"));
    }
}

void SyncOtGroupRows(db::Database& db, const QString& empNo, const common::CustomerProfile& customer,
                     const QString& loginPeriod)
{
    const Variants variants = Variants::of(customer);
    if (!variants.syncsOtGroupRows)
        return;
    if (!db.tableExists(QStringLiteral("OT_GRP_EMP")))
        return;
    try {
        db::Transaction tx(db);
        db::Query e(db, QStringLiteral("SELECT * FROM EMPLOYEE WHERE EMP_NO = :E"));
        e.bind(QStringLiteral("E"), empNo);
        e.open();
        if (e.eof())
            return;
        const QDate terminated = e.date(QStringLiteral("TERMINATION_DATE"));
        const QString name = e.text(QStringLiteral("EMP_NAME"));
        QString deptColumn = otLayoutValue(db, "mapdept_emp", "CTRL_VALUE");
        if (deptColumn.isEmpty())
            deptColumn = QStringLiteral("DEPARTMENT_CODE");
        QString sectionColumn = otLayoutValue(db, "mapsec_emp", "CTRL_VALUE");
        if (sectionColumn.isEmpty())
            sectionColumn = QStringLiteral("SECTION_CODE");
        const auto employeeText = [&](const QString& column) {
            const QString c = otColumn(db, QStringLiteral("EMPLOYEE"), column);
            return c.isEmpty() ? QString() : e.text(c).trimmed();
        };
        QString dept = otLayoutValue(db, "dept_as_paygroup", "SELECTED") == QLatin1String("1") ? employeeText(QStringLiteral("PAY_GROUP"))
                                                                                               : employeeText(deptColumn);
        const QString section = employeeText(sectionColumn);
        const QString departmentCode = employeeText(QStringLiteral("DEPARTMENT_CODE"));
        const QString supervisor = employeeText(QStringLiteral("SUPERVISOR_CODE"));
        e.close();

        const QDate firstDay(loginPeriod.left(4).toInt(), loginPeriod.mid(4, 2).toInt(), 1);
        QList<std::pair<QString, db::Value>> values{
            {QStringLiteral("TERMINATED"), terminated.isValid() && terminated <= firstDay ? QStringLiteral("Y") : QStringLiteral("N")},
            {QStringLiteral("EMP_NAME"), name},
            {QStringLiteral("DEPT"), dept}};
        if (!otColumn(db, QStringLiteral("OT_GRP_EMP"), sectionColumn).isEmpty())
            values.append({QStringLiteral("SECTION_CODE"), section});
        otWriteRow(db, empNo, {{QStringLiteral("GROUP_CODE"), QStringLiteral("DEFAULT")}, {QStringLiteral("GRPID"), QStringLiteral("01")}},
                   values);
        if (variants.otGroupProcessRow)
            otWriteRow(db, empNo,
                       {{QStringLiteral("GROUP_CODE"), QStringLiteral("DEFAULT")},
                        {QStringLiteral("GRPID"), QStringLiteral("01")},
                        {QStringLiteral("PROCESS"), 1}},
                       {{QStringLiteral("TERMINATED"), terminated.isValid() ? QStringLiteral("Y") : QStringLiteral("N")},
                        {QStringLiteral("DEPT"), departmentCode},
                        {QStringLiteral("EMP_NAME"), name},
                        {QStringLiteral("SUP1"), supervisor}});
        tx.commit();
    } catch (const velto::Error&) {
        // The time module's table: a row it cannot take is its own affair.
    }
}

void CopyPayslipPasswordForMail(db::Database& db, const QString& empNo, const common::CustomerProfile& customer,
                                const QString& loginPeriod)
{
    if (!Variants::of(customer).copiesPayslipPasswordForMail || !db.tableExists(QStringLiteral("EMAIL_PASS")))
        return;
    db::Query e(db, QStringLiteral("SELECT EMP_NAME, E_PASS FROM EMPLOYEE WHERE EMP_NO = :E"));
    e.bind(QStringLiteral("E"), empNo);
    e.open();
    if (e.eof())
        return;
    const QString name = e.text(QStringLiteral("EMP_NAME")).left(40), sealed = e.text(QStringLiteral("E_PASS"));
    e.close();
    if (db::Query::scalar(db, QStringLiteral("SELECT COUNT(*) FROM EMAIL_PASS WHERE EMP_NO = :E"), {{QStringLiteral("E"), empNo}}).asInt() == 0)
        db::Query::run(db, QStringLiteral("INSERT INTO EMAIL_PASS (EMP_NO, PERIOD) VALUES (:E, :P)"),
                       {{QStringLiteral("E"), empNo}, {QStringLiteral("P"), loginPeriod}});
    db::Query::run(db, QStringLiteral("UPDATE EMAIL_PASS SET EMP_NAME = :N, E_PASS = :S WHERE EMP_NO = :E"),
                   {{QStringLiteral("N"), name}, {QStringLiteral("S"), sealed}, {QStringLiteral("E"), empNo}});
}

bool HasPendingSelfServiceChanges(db::Database& db, const QString& empNo)
{
    const QStringList columns = selfServiceStatusColumns(db);
    if (columns.isEmpty() || !columns.contains(QStringLiteral("E_TAB1STATUS")))
        return false;
    db::Query q(db, QStringLiteral("SELECT %1 FROM EMPLOYEE WHERE EMP_NO = :E").arg(columns.join(QStringLiteral(", "))));
    q.bind(QStringLiteral("E"), empNo);
    q.open();
    if (q.eof())
        return false;
    for (int i = 0; i < columns.size(); ++i)
        if (q.value(i).asString().trimmed() == QLatin1String("P"))
            return true;
    return false;
}

void OverwritePendingSelfServiceChanges(db::Database& db, const QString& empNo)
{
    const QStringList columns = selfServiceStatusColumns(db);
    db::Transaction tx(db);
    if (!columns.isEmpty()) {
        QStringList sets;
        for (const QString& c : columns)
            sets << c + QStringLiteral(" = 'A'");
        db::Query::run(db, QStringLiteral("UPDATE EMPLOYEE SET %1 WHERE EMP_NO = :E").arg(sets.join(QStringLiteral(", "))),
                       {{QStringLiteral("E"), empNo}});
    }
    for (const auto& [table, key] : {std::pair{"E_EMPLOYEE", "EMP_NO"}, std::pair{"E_EMPLOYMT", "EMP_NO"},
                                     std::pair{"E_EMPMISC", "EMP_NO"}, std::pair{"E_EMP_BNK", "EMP_CODE"},
                                     std::pair{"E_EMP_PROS", "EMP_CODE"}})
        if (db.tableExists(QLatin1String(table)))
            db::Query::run(db, QStringLiteral("DELETE FROM %1 WHERE %2 = :E").arg(QLatin1String(table), QLatin1String(key)),
                           {{QStringLiteral("E"), empNo}});
    tx.commit();
}

} // namespace velto::employee
