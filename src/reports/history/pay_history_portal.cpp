#include "reports/history/pay_history_portal.h"

#include "reports/customer_variants.h"
#include "reports/history/history_common.h"
#include "reports/history/pay_history_report.h"

#include "common/session/cipher.h"
#include "common/session/secret_seal.h"
#include "common/session/stored_settings.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/schema.h"
#include "platform/error.h"
#include "platform/ui/progress.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace velto::reports {

namespace {

QString L(const char* s) { return QString::fromLatin1(s); }

const char* const kPortalEmployeeColumns[] = {"EMP_NAME", "DOB", "HIRED_DATE", "COMPANY_CODE", "DEPARTMENT_CODE",
                                              "PAY_GROUP", "TERMINATION_DATE", "LAST_PAYMENT_DATE"};

// The portal's copy of the employee: the basic data the portal shows and
// the employee's portal password (its one-way hash).
db::TableDef portalEmployeeDef()
{
    return db::TableDef(L("EMPLOYEE"),
                        {{"EMP_NO", 'C', 12}, {"EMP_NAME", 'C', 40}, {"DOB", 'D'}, {"HIRED_DATE", 'D'},
                         {"TERMINATION_DATE", 'D'}, {"LAST_PAYMENT_DATE", 'D'}, {"COMPANY_CODE", 'C', 8},
                         {"DEPARTMENT_CODE", 'C', 8}, {"PAY_GROUP", 'C', 8}, {"e_pass", 'C', 128}},
                        {db::IndexDef("PRIMARY", "EMP_NO", true)});
}

db::TableDef portalCodeDef()
{
    return db::TableDef(L("CODE"), {{"CODE", 'C', 20}, {"CATEGORY", 'C', 3}, {"DESC", 'C', 60}},
                        {db::IndexDef("PRIMARY", "CATEGORY;CODE", true)});
}

// The portal's tables it lacks: E_IRAS always, the copies' tables when
// copies are made (the miscellaneous record as the company declares it).
void ensurePortalTables(db::Database& portal, bool copies)
{
    if (!portal.tableExists(L("E_IRAS"))) portal.createTable(EIrasTableDef());
    if (!copies) return;
    if (!portal.tableExists(L("EMPLOYEE"))) portal.createTable(portalEmployeeDef());
    if (!portal.tableExists(L("CODE"))) portal.createTable(portalCodeDef());
    if (!portal.tableExists(L("EMPMISC"))) {
        const db::TableDef* misc = db::Catalogue::instance().find(L("EMPMISC"));
        if (!misc) throw Error(L("The employee miscellaneous table is not declared."));
        portal.createTable(*misc);
    }
}

bool sameDatabase(const db::ConnectionSettings& a, const db::ConnectionSettings& b)
{
    if (a.engine != b.engine) return false;
    if (a.engine == db::Engine::SQLite)
        return QFileInfo(a.path).canonicalFilePath() == QFileInfo(b.path).canonicalFilePath();
    return a.host == b.host && a.port == b.port && a.database == b.database && a.schema == b.schema;
}

QString portalLocation(db::Database& company)
{
    return db::Query::scalar(company, L("SELECT TEMPLATE_FILE3 FROM PAYPARA")).asString().trimmed();
}

// The same-named columns of the company's and the portal's EMPMISC, but
// the key; names come from the two schemas, and are quoted.
QStringList matchingColumns(db::Database& company, db::Database& portal)
{
    QStringList portalColumns;
    for (const db::ColumnInfo& c : portal.columnInfo(L("EMPMISC"))) portalColumns << c.name.toUpper();
    QStringList out;
    for (const db::ColumnInfo& c : company.columnInfo(L("EMPMISC"))) {
        const QString n = c.name.toUpper();
        if (n == QLatin1String("EMP_NO") || n == QLatin1String("RID") || !portalColumns.contains(n)) continue;
        if (!db::isSafeColumnName(n)) continue;
        out << n;
    }
    return out;
}

} // namespace

db::TableDef EIrasTableDef()
{
    return db::TableDef(L("E_IRAS"),
                        {{"EMPNO", 'C', 15}, {"YEAR", 'C', 4}, {"TYPE", 'C', 2}, {"REPORT", 'B'}, {"USERID", 'C', 8}},
                        {db::IndexDef("PRIMARY", "EMPNO;YEAR;TYPE", true)});
}

QString PublishProgressText(const QString& employee) { return L("Generating PDF file...") + employee; }

PortalDocumentKind PortalDocumentKindOf(db::Database& company, const ReportSession& s)
{
    if (common::GetCustomSetting(company, L("PDF"), L("PDF")) == QLatin1String("PDF")) return PortalDocumentKind::Pdf;
    return Variants::from(s.customer).portalPdf ? PortalDocumentKind::Pdf : PortalDocumentKind::Html;
}

std::unique_ptr<db::Database> OpenPortalDatabase(db::Database& company, const ReportSession& s)
{
    // Only the customer that runs the portal has a portal connection.
    if (!Variants::from(s.customer).epayHistory) return nullptr;
    const QString location = portalLocation(company);
    if (location.isEmpty()) return nullptr;
    db::ConnectionSettings cs = company.settings();
    if (cs.engine == db::Engine::SQLite) {
        QString path = location;
        if (QFileInfo(path).isDir()) path = QDir(path).filePath(L("EPORTAL.db"));
        // A portal database that is not there is an error of the set-up, not
        // one to make silently in a mistyped place.
        if (!QFileInfo(path).isFile())
            throw Error(L("The portal database does not exist. DBPATH [TEMPLATE_FILE3] ") + location);
        cs.path = path;
    } else {
        cs.database = location;
        cs.schema.clear();
    }
    if (sameDatabase(cs, company.settings())) return nullptr;
    try {
        return std::make_unique<db::Database>(cs);
    } catch (const db::DbError& e) {
        throw Error(e.driverMessage() + L("DBPATH [TEMPLATE_FILE3] ") + location);
    }
}

PortalPublishResult PublishEPayHistory(db::Database& company, db::Database* portalDb, const ReportParams& params,
                                       const ReportSession& s, ui::Progress& progress, const PortalDocumentWriter& writer,
                                       const QString& workFolder, const QByteArray& logo)
{
    PortalPublishResult result;
    const bool copies = portalDb != nullptr;
    db::Database& portal = copies ? *portalDb : company;
    const PortalDocumentKind kind = PortalDocumentKindOf(company, s);
    const QString year = s.period.editPeriod.left(4);
    ensurePortalTables(portal, copies);

    // Private to this user (owner-only), removed with the run.
    if (!workFolder.isEmpty()) QDir().mkpath(workFolder);
    const auto folderOwner = workFolder.isEmpty()
                                 ? std::make_unique<QTemporaryDir>()
                                 : std::make_unique<QTemporaryDir>(QDir(workFolder).filePath(L("PAYHIST-XXXXXX")));
    QTemporaryDir& folder = *folderOwner;
    if (!folder.isValid()) throw Error(L("The temporary folder for the documents cannot be made: ") + folder.errorString());

    // The employees of the range paid in the login year whom the user may see.
    common::SqlFilter f = common::SqlFilter::constant(
        L("SELECT EMPLOYEE.EMP_NO, EMPLOYEE.EMP_NAME, EMPLOYEE.DOB, EMPLOYEE.HIRED_DATE, EMPLOYEE.TERMINATION_DATE,"
          " EMPLOYEE.LAST_PAYMENT_DATE, EMPLOYEE.DEPARTMENT_CODE, EMPLOYEE.PAY_GROUP, EMPLOYEE.COMPANY_CODE"
          " FROM EMPLOYEE JOIN EMPSERV ON EMPSERV.EMP_NO = EMPLOYEE.EMP_NO WHERE EMPSERV.USERID = "));
    f.appendText(f.addParam(s.user.userId) + L(" AND EMPLOYEE.EMP_NO >= ") + f.addParam(params.employees.from)
                 + L(" AND EMPLOYEE.EMP_NO <= ") + f.addParam(params.employees.last())
                 + L(" AND EXISTS (SELECT 1 FROM P_HTRX WHERE P_HTRX.EMPCODE = EMPLOYEE.EMP_NO AND P_HTRX.PERIOD >= ")
                 + f.addParam(year + L("01")) + L(" AND P_HTRX.PERIOD <= ") + f.addParam(year + L("12")) + L(") "));
    f.append(history::EmployeeConditions(s));
    f.appendText(L(" ORDER BY EMPLOYEE.EMP_NO"));
    struct Listed {
        QString emp;
        QList<db::Value> values;   // the columns after EMP_NO, in kPortalEmployeeColumns order
    };
    std::vector<Listed> list;
    {
        db::Query q(company);
        f.applyTo(q);
        for (q.open(); !q.eof(); q.next()) {
            Listed l;
            l.emp = q.value(0).asString();
            for (const char* c : kPortalEmployeeColumns) l.values << q.value(L(c));
            list.push_back(std::move(l));
        }
    }
    result.employees = int(list.size());

    db::Query find(portal, L("SELECT COUNT(*) FROM E_IRAS WHERE EMPNO = :E AND [YEAR] = :Y AND [TYPE] = '4'"));
    db::Query update(portal, L("UPDATE E_IRAS SET REPORT = :R WHERE EMPNO = :E AND [YEAR] = :Y AND [TYPE] = '4'"));
    db::Query insert(portal, L("INSERT INTO E_IRAS (EMPNO, [YEAR], [TYPE], REPORT, USERID) VALUES (:E, :Y, '4', :R, :U)"));
    std::unique_ptr<db::Query> empFind, empInsert, empUpdate, miscRead, miscFind, miscInsert, miscUpdate;
    QStringList miscColumns;
    if (copies) {
        empFind = std::make_unique<db::Query>(portal, L("SELECT COUNT(*) FROM EMPLOYEE WHERE EMP_NO = :E"));
        empInsert = std::make_unique<db::Query>(portal, L("INSERT INTO EMPLOYEE (EMP_NO, e_pass) VALUES (:E, :P)"));
        QString set;
        for (const char* c : kPortalEmployeeColumns) set += (set.isEmpty() ? L("") : L(", ")) + L(c) + L(" = :") + L(c);
        empUpdate = std::make_unique<db::Query>(portal, L("UPDATE EMPLOYEE SET ") + set + L(" WHERE EMP_NO = :E"));
        miscColumns = matchingColumns(company, portal);
        const db::Dialect& cd = company.dialect();
        const db::Dialect& pd = portal.dialect();
        QString read, assign;
        for (int i = 0; i < miscColumns.size(); ++i) {
            read += L(", ") + cd.quote(miscColumns[i]);
            assign += (i ? L(", ") : L("")) + pd.quote(miscColumns[i]) + QStringLiteral(" = :C%1").arg(i);
        }
        miscRead = std::make_unique<db::Query>(company, L("SELECT EMP_NO") + read + L(" FROM EMPMISC WHERE EMP_NO = :E"));
        miscFind = std::make_unique<db::Query>(portal, L("SELECT COUNT(*) FROM EMPMISC WHERE EMP_NO = :E"));
        miscInsert = std::make_unique<db::Query>(portal, L("INSERT INTO EMPMISC (EMP_NO) VALUES (:E)"));
        if (!miscColumns.isEmpty())
            miscUpdate = std::make_unique<db::Query>(portal, L("UPDATE EMPMISC SET ") + assign + L(" WHERE EMP_NO = :E"));
    }
    auto count = [](db::Query& q) {
        q.open();
        const qint64 n = q.value(0).asInt();
        q.close();
        return n;
    };

    PayHistoryOptions options;
    options.purpose = HistoryPurpose::Publish;
    options.codes = HistoryCodeDescriptions(company);
    options.logo = logo;
    const QString suffix = kind == PortalDocumentKind::Pdf ? L(".pdf") : L(".htm");
    ui::ProgressScope scope(progress, result.employees, PublishProgressText(QString()));
    for (const Listed& l : list) {
        if (!progress.step()) {
            result.cancelled = true;
            break;
        }
        progress.setText(PublishProgressText(l.emp));
        options.employee = l.emp;
        const report::PreparedReport doc = PreparePayHistory(company, params, s, options);
        // The employee number names a file only inside the run's own folder.
        QString name = l.emp;
        for (QChar& c : name)
            if (!c.isLetterOrNumber() && c != QLatin1Char('-') && c != QLatin1Char('_')) c = QLatin1Char('_');
        const QString path = folder.filePath(name + L("PAYHIST") + year + suffix);
        if (!doc.rows.isEmpty()) writer(doc, kind, path);

        db::Transaction tx(portal);
        QFile file(path);
        if (file.exists()) {
            if (!file.open(QIODevice::ReadOnly)) throw Error(L("The document cannot be read: ") + file.errorString());
            const QByteArray bytes = file.readAll();
            file.close();
            find.bind(L("E"), l.emp).bind(L("Y"), year);
            db::Query& write = count(find) > 0 ? update : insert;
            write.bind(L("E"), l.emp).bind(L("Y"), year).bind(L("R"), db::Value::blob(bytes));
            if (&write == &insert) write.bind(L("U"), s.user.userId.left(8));
            write.exec();
            ++result.stored;
        }
        if (copies) {
            empFind->bind(L("E"), l.emp);
            if (count(*empFind) == 0) {
                // Only the hash is kept: the portal checks a password against it.
                const QString initial = common::GenerateRandomPassword(company, s.customer);
                empInsert->bind(L("E"), l.emp).bind(L("P"), common::HashHistoryPassword(initial));
                empInsert->exec();
            }
            db::Query& u = *empUpdate;
            for (int i = 0; i < l.values.size(); ++i) {
                db::Value v = l.values[i];
                // Dates the list row does not hold stay empty.
                if (i >= 6 && !(v.kind() == db::Value::Kind::Date && v.asDate().isValid())) v = db::Value();
                u.bind(L(kPortalEmployeeColumns[i]), v);
            }
            u.bind(L("E"), l.emp);
            u.exec();
            db::Query& mr = *miscRead;
            mr.bind(L("E"), l.emp);
            mr.open();
            if (!mr.eof()) {
                miscFind->bind(L("E"), l.emp);
                if (count(*miscFind) == 0) {
                    miscInsert->bind(L("E"), l.emp);
                    miscInsert->exec();
                }
                if (miscUpdate) {
                    for (int i = 0; i < miscColumns.size(); ++i) miscUpdate->bind(QStringLiteral("C%1").arg(i), mr.value(i + 1));
                    miscUpdate->bind(L("E"), l.emp);
                    miscUpdate->exec();
                }
            }
            mr.close();
        }
        tx.commit();
        if (file.exists()) file.remove();
    }

    if (copies) {
        // Codes the portal does not have yet; its own texts stay.
        db::Query codes(company, L("SELECT CATEGORY, CODE, [DESC] FROM CODE ORDER BY CATEGORY, CODE"));
        db::Query has(portal, L("SELECT COUNT(*) FROM CODE WHERE CATEGORY = :C AND CODE = :K"));
        db::Query add(portal, L("INSERT INTO CODE (CATEGORY, CODE, [DESC]) VALUES (:C, :K, :D)"));
        db::Transaction tx(portal);
        for (codes.open(); !codes.eof(); codes.next()) {
            has.bind(L("C"), codes.value(0)).bind(L("K"), codes.value(1));
            if (count(has) > 0) continue;
            add.bind(L("C"), codes.value(0)).bind(L("K"), codes.value(1)).bind(L("D"), codes.value(2));
            add.exec();
        }
        tx.commit();
    }
    return result;
}

} // namespace velto::reports
