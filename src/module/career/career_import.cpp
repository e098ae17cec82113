#include "module/career/career_import.h"

#include "common/audit/audit.h"
#include "common/customer_variants.h"
#include "module/career/career_import_work.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/schema.h"
#include "platform/ui/progress.h"
#include "platform/ui/prompt.h"

#include <QFileInfo>
#include <algorithm>

namespace velto::module {

namespace {

// The career columns the import reads and writes, each used only when the
// company's table has it.
const char* const kCareerColumns[] = {
    "EMP_CODE", "PAY_EFFECTIVE_DATE", "PROGRESSION_DATE", "CODE", "OLD_SALARY", "INCREMENT_AMT", "NEW_SALARY",
    "DEPARTMENT", "CATEGORY", "SECTION", "COST_CENTRE", "OCCUPATION", "JOBGRADE", "COMPANY", "GRADE", "SALTYPE",
    "DIVISION", "SALARY_SCALE", "REMARKS", "REASONS", "LEAVE_TYPE", "PERCENT", "AIPERCENT", "ANNUALINC", "NVC",
    "NVCPERCENT", "NVCACCUM", "NVCMAX", "OLD_SCALE", "JOBLEVEL", "FCURR_CODE", "CLASSIFICATION_CODE",
    "SUPERVISOR_CODE", "SUPERVISOR_CODE2", "SUPERVISOR_CODE3", "STIN", "STIN2", "STIN3", "PAY_GROUP", "OLD_DIVISION",
    "OLD_JOBGRADE", "OLD_DEPARTMENT", "OLD_CATEGORY", "OLD_SECTION", "OLD_COST_CENTRE", "OLD_OCCUPATION",
    "OLD_PROGRESSION", "OLD_COMPANY", "OLD_GRADE"};

QSet<QString> careerColumns(db::Database& db)
{
    QSet<QString> columns;
    for (const char* c : kCareerColumns)
        if (db.columnExists(QStringLiteral("EMP_PROS"), QLatin1String(c)))
            columns.insert(QLatin1String(c));
    return columns;
}

} // namespace

QString CareerDateText(QDate d)
{
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

// ---- batch tag, formats, errors, dates ---------------------------------------

QString CareerBatchTag(qint64 period)
{
    return QString::number(period).mid(2, 4);
}

QString CareerPostedMarker(qint64 period)
{
    const QString tag = CareerBatchTag(period);
    if (tag.isEmpty() || !tag.at(0).isDigit())
        return tag;
    return QChar(QLatin1Char(char('A' + tag.at(0).digitValue()))) + tag.mid(1);
}

QStringList CareerFormatCaptions()
{
    return {QStringLiteral("CSV Format 1 - Torvo  "),
            QStringLiteral("CSV Format 2 - Foz"),
            QStringLiteral("CSV Format 3-  Simple format By Increment Amt"),
            QStringLiteral("CSV Format 4- Simple format By New Salary"),
            QStringLiteral("CSV Format 5- Simple format By New Salary - Salary Scale"),
            QStringLiteral("XLS Format 6- Excel Template")};
}

bool IsDelimitedFormat(CareerFormat f)
{
    return f != CareerFormat::Workbook;
}

CareerImportError::CareerImportError(int line, const QString& reason)
    : InputError(line > 0 ? QStringLiteral("Line %1: %2").arg(line).arg(reason) : reason), line_(line), reason_(reason)
{
}

CareerDateParser CareerDateParser::forCompany(db::Database& db, int year)
{
    const QString f = db::Query::scalar(db, QStringLiteral("SELECT G_DATEFORMAT FROM PAYPARA1 WHERE [YEAR] = :Y"),
                                        {{QStringLiteral("Y"), QString::number(year)}})
                          .asString()
                          .trimmed();
    return CareerDateParser(f.compare(QLatin1String("MM/DD/YYYY"), Qt::CaseInsensitive) == 0);
}

std::optional<QDate> CareerDateParser::parse(const QString& text, bool strict) const
{
    const QStringList parts = text.trimmed().split(QLatin1Char('/'));
    if (parts.size() != 3)
        return std::nullopt;
    int n[3];
    for (int i = 0; i < 3; ++i) {
        const QString& p = parts[i];
        const int want = i == 2 ? 4 : 2;
        if (p.isEmpty() || p.size() > want || (strict && p.size() != want) || (i == 2 && p.size() != 4))
            return std::nullopt;
        for (QChar c : p)
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return std::nullopt;
        n[i] = p.toInt();
    }
    const int day = monthFirst_ ? n[1] : n[0];
    const int month = monthFirst_ ? n[0] : n[1];
    const QDate d(n[2], month, day);
    if (!d.isValid())
        return std::nullopt;
    return d;
}

// ---- the service ----------------------------------------------------------------

CareerImport::CareerImport(db::Database& db, CareerImportOptions options)
    : db_(db), options_(std::move(options)), dates_(CareerDateParser::forCompany(db, options_.year)),
      mvc_(ReadMvcSettings(db, options_.year))
{
}

CareerImport::~CareerImport() = default;

CareerImportPlan CareerImport::plan(const QString& fileName, CareerFormat format)
{
    ui::CountingProgress noWindow;
    return plan(fileName, format, noWindow);
}

CareerImportPlan CareerImport::plan(const QString& fileName, CareerFormat format, ui::Progress& progress)
{
    CareerImportPlan plan;
    plan.format = format;
    plan.fileName = fileName;
    const QString suffix = QFileInfo(fileName).suffix().toUpper();
    const bool workbookFile = suffix == QLatin1String("XLS") || suffix == QLatin1String("XLSX");
    if (IsDelimitedFormat(format) && workbookFile)
        throw InputError(QStringLiteral("Unsupported File format. Please save it as CSV format!"));
    if (!IsDelimitedFormat(format) && !workbookFile)
        throw InputError(QStringLiteral("Please select the XLS file format!"));
    if (!QFileInfo::exists(fileName))
        throw InputError(QStringLiteral("Unable to open the import file ") + fileName);
    const QSet<QString> columns = careerColumns(db_);
    CareerPlanner planner(db_, *this, columns, capState_, plan, progress);
    try {
        if (IsDelimitedFormat(format))
            planner.runDelimited(fileName, format);
        else
            planner.runWorkbook(fileName);
        planner.finish();
    } catch (CareerImportError& e) {
        e.setLog(plan.log);
        throw;
    }
    plan.work = planner.work();
    return plan;
}

common::MenuRight CareerImportRight()
{
    return common::MenuRight::write(QStringLiteral("CAREERIMP"), QStringLiteral("CAREER"));
}

void CareerImport::post(const CareerImportPlan& plan)
{
    common::RequireRight(db_, {options_.userId, {}, {}}, CareerImportRight());
    if (!plan.work)
        throw Error(QStringLiteral("The import has not been read."));
    const CareerImportWork& w = *plan.work;
    const QSet<QString> columnSet = careerColumns(db_);
    QStringList columns(columnSet.begin(), columnSet.end());
    columns.sort();

    common::CustomerProfile customer;
    customer.loadCustomRows(db_);
    const bool lastUpdate = common::Variants::of(customer).keepsLastUpdateRecord;
    common::AuditContext auditContext{db_, {}, {}, customer};
    auditContext.user.userId = options_.userId;

    QString insertCols, insertVals, updateSet;
    QStringList params;
    for (int i = 0; i < columns.size(); ++i) {
        params << QStringLiteral("C") + QString::number(i);
        const QString p = QLatin1Char(':') + params.last();
        insertCols += (i ? QStringLiteral(", [") : QStringLiteral("[")) + columns[i] + QStringLiteral("]");
        insertVals += (i ? QStringLiteral(", ") : QString()) + p;
        updateSet += (i ? QStringLiteral(", [") : QStringLiteral("[")) + columns[i] + QStringLiteral("] = ") + p;
    }

    db::Transaction t(db_);
    db::Query insert(db_, QStringLiteral("INSERT INTO EMP_PROS (") + insertCols + QStringLiteral(") VALUES (") + insertVals
                              + QStringLiteral(")"));
    db::Query update(db_, QStringLiteral("UPDATE EMP_PROS SET ") + updateSet + QStringLiteral(" WHERE RID = :RID"));
    common::UserAuditWriter audit(db_);
    const QString user = options_.userId;

    if (w.clearErrorLog)
        db::Query::run(db_, QStringLiteral("DELETE FROM ERRORLOG WHERE USERID = :U"), {{QStringLiteral("U"), user}});
    if (!w.batchDeletes.isEmpty()) {
        db::Query del(db_, QStringLiteral("DELETE FROM EMP_PROS WHERE LEAVE_TYPE = :T AND EMP_CODE = :E"));
        for (const QString& emp : w.batchDeletes) {
            del.bind(QStringLiteral("T"), batchTag()).bind(QStringLiteral("E"), emp);
            del.exec();
        }
    }
    for (const CareerCodeEntry& c : w.codes) {
        if (!c.exists)
            db::Query::run(db_, QStringLiteral("INSERT INTO CODE (CATEGORY, CODE, [DESC]) VALUES (:C, :K, :D)"),
                           {{QStringLiteral("C"), c.category}, {QStringLiteral("K"), c.code},
                            {QStringLiteral("D"), c.description.value_or(c.code)}});
        else if (c.description)
            db::Query::run(db_, QStringLiteral("UPDATE CODE SET [DESC] = :D WHERE CATEGORY = :C AND CODE = :K"),
                           {{QStringLiteral("C"), c.category}, {QStringLiteral("K"), c.code},
                            {QStringLiteral("D"), *c.description}});
    }

    QHash<QString, std::shared_ptr<db::Query>> employeeUpdates;
    db::Query employment(db_, QStringLiteral("UPDATE EMPLOYMT SET JOBLEVEL = :J WHERE EMP_NO = :E"));
    int employeesWritten = 0;
    for (const QString& empNo : w.employeeOrder) {
        const CareerEmployeeState& e = *w.employees.constFind(empNo);
        for (const CareerRowState& r : e.rows) {
            if (!r.isNew() && r.v == r.stored)
                continue;
            db::Query& q = r.isNew() ? insert : update;
            for (int i = 0; i < columns.size(); ++i)
                q.bind(params[i], r.get(columns[i]));
            if (!r.isNew())
                q.bind(QStringLiteral("RID"), r.rid);
            q.exec();
            const QString effective = CareerDateText(r.date(QStringLiteral("PAY_EFFECTIVE_DATE")));
            const QString newSalary = r.money(QStringLiteral("NEW_SALARY")).toString(2);
            if (r.isNew())
                audit.write(user, QStringLiteral("IMPORT-NEW"), QStringLiteral("CAREER"), QStringLiteral("NEW_SALARY"),
                            QStringLiteral("0.00"), newSalary, &e.empNo, &e.name);
            else
                audit.write(user, QStringLiteral("IMPORT-CHANGE"), QStringLiteral("CAREER"), QStringLiteral("NEW_SALARY"),
                            r.stored.value(QStringLiteral("NEW_SALARY")).asMoney().toString(2), newSalary, &e.empNo, &e.name);
            audit.write(user, r.isNew() ? QStringLiteral("IMPORT-NEW") : QStringLiteral("IMPORT-CHANGE"),
                        QStringLiteral("CAREER"), QStringLiteral("PAY_EFFECTIVE_DATE"), QString(), effective, &e.empNo,
                        &e.name);
            if (lastUpdate) {
                common::EditedRecord rec;
                rec.state = r.isNew() ? common::EditedRecord::State::Insert : common::EditedRecord::State::Edit;
                for (const QString& c : std::as_const(columns)) {
                    common::AuditField f;
                    f.name = c;
                    f.oldValue = r.stored.value(c);
                    f.newValue = r.get(c);
                    rec.fields.append(f);
                }
                common::RecordLastUpdate(auditContext, rec, QStringLiteral("EMP_PROS"), QStringLiteral("EMP_CODE"));
            }
        }
        if (!e.employeeSet.isEmpty()) {
            QStringList keys = e.employeeSet.keys();
            keys.sort();
            const QString shape = keys.join(QLatin1Char(','));
            auto it = employeeUpdates.find(shape);
            if (it == employeeUpdates.end()) {
                QString set;
                for (int i = 0; i < keys.size(); ++i)
                    set += (i ? QStringLiteral(", [") : QStringLiteral("[")) + keys[i] + QStringLiteral("] = :V")
                           + QString::number(i);
                it = employeeUpdates.insert(
                    shape, std::make_shared<db::Query>(db_, QStringLiteral("UPDATE EMPLOYEE SET ") + set
                                                                + QStringLiteral(" WHERE EMP_NO = :E")));
            }
            for (int i = 0; i < keys.size(); ++i)
                (*it)->bind(QStringLiteral("V") + QString::number(i), e.employeeSet.value(keys[i]));
            (*it)->bind(QStringLiteral("E"), e.empNo);
            (*it)->exec();
        }
        if (e.employmentJobLevel) {
            employment.bind(QStringLiteral("J"), *e.employmentJobLevel).bind(QStringLiteral("E"), e.empNo);
            employment.exec();
        }
        // The audit lines go out a few employees at a time: one statement
        // of a few rows, mostly the same text each time (a writer holding
        // the whole file's lines would bind them all in one statement).
        if (++employeesWritten % 8 == 0)
            audit.flush();
    }
    if (w.writeIncrementLines) {
        db::Query::run(db_, QStringLiteral("DELETE FROM P_HIST1 WHERE USERID = :U"), {{QStringLiteral("U"), user}});
        db::Query add(db_, QStringLiteral("INSERT INTO P_HIST1 (USERID, EMPCODE, ID, YTD01, YTD02, YTD03, YTD04, YTD05) "
                                          "VALUES (:U, :E, 0, :A, :B, :C, :D, :X)"));
        QSet<QString> done;
        for (const CareerIncrementLine& l : w.incrementLines) {
            if (done.contains(l.empNo))
                continue;
            done.insert(l.empNo);
            add.bind(QStringLiteral("U"), user).bind(QStringLiteral("E"), l.empNo).bind(QStringLiteral("A"), l.oldSalary);
            add.bind(QStringLiteral("B"), l.importedSalary).bind(QStringLiteral("C"), l.scaleMaximum);
            add.bind(QStringLiteral("D"), l.granted).bind(QStringLiteral("X"), l.excess);
            add.exec();
        }
    }
    if (!w.errorLog.isEmpty()) {
        db::Query add(db_, QStringLiteral("INSERT INTO ERRORLOG (USERID, MSG) VALUES (:U, :M)"));
        for (const QString& m : w.errorLog) {
            add.bind(QStringLiteral("U"), user).bind(QStringLiteral("M"), m);
            add.exec();
        }
    }
    audit.flush();
    t.commit();
}

QSet<QString> CareerImport::visibleEmployees() const
{
    common::SqlFilter f = common::SqlFilter::constant(
        QStringLiteral("SELECT EMPLOYEE.EMP_NO FROM EMPLOYEE, EMPSERV WHERE EMPLOYEE.EMP_NO = EMPSERV.EMP_NO "
                       "AND EMPSERV.USERID = :USERID "));
    f.append(options_.employeeFilter);
    f.appendText(QStringLiteral(" GROUP BY EMPLOYEE.EMP_NO ORDER BY EMPLOYEE.EMP_NO"));
    db::Query q(db_);
    f.applyTo(q);
    q.bind(QStringLiteral("USERID"), options_.userId);
    QSet<QString> out;
    for (q.open(); !q.eof(); q.next())
        out.insert(q.text(QStringLiteral("EMP_NO")).toUpper());
    return out;
}

void CareerImport::requireBatchUnpaid() const
{
    const QString marker = CareerPostedMarker(options_.period);
    const QString posted =
        QStringLiteral("The imported data has been posted onto the payroll. Clear data is not allowed!  ID :") + marker;
    if (db::Query::scalar(db_, QStringLiteral("SELECT COUNT(*) FROM EMP_PROS WHERE LEAVE_TYPE = :PERIOD AND LEAVE_TYPE IS NOT NULL"),
                          {{QStringLiteral("PERIOD"), marker}})
            .asInt()
        > 0)
        throw InputError(posted);
    // A batch row the payroll has paid: a pay record of its employee in the
    // month it takes effect or later. The payroll's own mark on the row is
    // not relied on alone; the pay records are what was paid.
    if (!db_.tableExists(QStringLiteral("P_HTRX")))
        return;
    db::Query rows(db_, QStringLiteral("SELECT EMP_CODE, PAY_EFFECTIVE_DATE FROM EMP_PROS WHERE LEAVE_TYPE = :T ORDER BY RID"));
    rows.bind(QStringLiteral("T"), batchTag());
    QList<std::pair<QString, QString>> batch;
    for (rows.open(); !rows.eof(); rows.next()) {
        const QDate d = rows.date(QStringLiteral("PAY_EFFECTIVE_DATE"));
        batch.append({rows.text(QStringLiteral("EMP_CODE")), d.isValid() ? d.toString(QStringLiteral("yyyyMM")) : QString()});
    }
    db::Query paid(db_, QStringLiteral("SELECT COUNT(*) FROM P_HTRX WHERE EMPCODE = :E AND PERIOD >= :P"));
    for (const auto& [empNo, from] : std::as_const(batch)) {
        paid.bind(QStringLiteral("E"), empNo).bind(QStringLiteral("P"), from);
        paid.open();
        const bool isPaid = paid.value(0).asInt() > 0;
        paid.close();
        if (isPaid)
            throw InputError(posted);
    }
}

int CareerImport::clearBatch(ui::Prompt& prompt)
{
    if (!options_.mayDelete)
        throw InputError(QStringLiteral("The Clear import data operation is denied. Please contacts administrator to "
                                        "grant the deletion right!"));
    requireBatchUnpaid();
    const QString tag = batchTag();
    struct BatchRow {
        qint64 rid;
        QString empNo;
        Money newSalary;
        QDate effective;
    };
    QList<BatchRow> rows;
    {
        db::Query q(db_, QStringLiteral("SELECT RID, EMP_CODE, NEW_SALARY, PAY_EFFECTIVE_DATE FROM EMP_PROS "
                                        "WHERE LEAVE_TYPE = :PERIOD AND LEAVE_TYPE IS NOT NULL ORDER BY RID"));
        q.bind(QStringLiteral("PERIOD"), tag);
        for (q.open(); !q.eof(); q.next())
            rows.append({q.integer(QStringLiteral("RID")), q.text(QStringLiteral("EMP_CODE")),
                         q.money(QStringLiteral("NEW_SALARY")), q.date(QStringLiteral("PAY_EFFECTIVE_DATE"))});
    }
    const QSet<QString> visible = visibleEmployees();
    if (!prompt.confirm(QStringLiteral("Please backup the database prior to clearing the Imported Data?")))
        return -1;

    db::Transaction t(db_);
    common::UserAuditWriter audit(db_);
    audit.write(options_.userId, QStringLiteral("DELETE"), QStringLiteral("CAREER"), QStringLiteral("CLEAR CAREER DATA"),
                QString(), QString(), nullptr, nullptr);
    db::Query employee(db_, QStringLiteral("SELECT EMP_NAME FROM EMPLOYEE WHERE EMP_NO = :E"));
    db::Query del(db_, QStringLiteral("DELETE FROM EMP_PROS WHERE RID = :RID"));
    db::Query latest(db_, QStringLiteral("SELECT DEPARTMENT, COST_CENTRE, COMPANY, CATEGORY, SECTION, DIVISION, JOBGRADE, "
                                         "OCCUPATION FROM EMP_PROS WHERE EMP_CODE = :EMP_CODE AND (LEAVE_TYPE <> :PERIOD "
                                         "OR LEAVE_TYPE IS NULL OR COALESCE(LEAVE_TYPE, '') = '') "
                                         "ORDER BY PAY_EFFECTIVE_DATE DESC, ID DESC"));
    db::Query restore(db_, QStringLiteral("UPDATE EMPLOYEE SET DEPARTMENT_CODE = :DEP, COST_CENTRE_CODE = :CST, "
                                          "COMPANY_CODE = :COM, CATEGORY_CODE = :CAT, SECTION_CODE = :SEC, "
                                          "DIVISION_CODE = :DIV, JOB_GRADE_CODE = :JOB, OCCUPATION_CODE = :OCU "
                                          "WHERE EMP_NO = :E"));
    int deleted = 0;
    QStringList restored;
    for (const BatchRow& r : rows) {
        if (!visible.contains(r.empNo.toUpper()))
            continue;
        employee.bind(QStringLiteral("E"), r.empNo);
        employee.open();
        if (employee.eof())
            throw InputError(QStringLiteral("Unable to locate Employee# ") + r.empNo);
        const QString name = employee.text(QStringLiteral("EMP_NAME"));
        employee.close();
        audit.write(options_.userId, QStringLiteral("IMPORT-DELETE"), QStringLiteral("CAREER"), QStringLiteral("NEW_SALARY"),
                    r.newSalary.toString(2), r.newSalary.toString(2), &r.empNo, &name);
        audit.write(options_.userId, QStringLiteral("IMPORT-DELETE"), QStringLiteral("CAREER"),
                    QStringLiteral("PAY_EFFECTIVE_DATE"), QString(), CareerDateText(r.effective), &r.empNo, &name);
        del.bind(QStringLiteral("RID"), r.rid);
        del.exec();
        ++deleted;
        if (!restored.contains(r.empNo))
            restored << r.empNo;
    }
    for (const QString& empNo : std::as_const(restored)) {
        latest.bind(QStringLiteral("EMP_CODE"), empNo).bind(QStringLiteral("PERIOD"), tag);
        latest.open();
        if (!latest.eof()) {
            restore.bind(QStringLiteral("DEP"), latest.value(QStringLiteral("DEPARTMENT")));
            restore.bind(QStringLiteral("CST"), latest.value(QStringLiteral("COST_CENTRE")));
            restore.bind(QStringLiteral("COM"), latest.value(QStringLiteral("COMPANY")));
            restore.bind(QStringLiteral("CAT"), latest.value(QStringLiteral("CATEGORY")));
            restore.bind(QStringLiteral("SEC"), latest.value(QStringLiteral("SECTION")));
            restore.bind(QStringLiteral("DIV"), latest.value(QStringLiteral("DIVISION")));
            restore.bind(QStringLiteral("JOB"), latest.value(QStringLiteral("JOBGRADE")));
            restore.bind(QStringLiteral("OCU"), latest.value(QStringLiteral("OCCUPATION")));
            restore.bind(QStringLiteral("E"), empNo);
            latest.close();
            restore.exec();
        } else {
            latest.close();
        }
    }
    audit.flush();
    t.commit();
    return deleted;
}

// ---- reports -------------------------------------------------------------------

bool CareerImport::hasErrorLog() const
{
    return db::Query::scalar(db_, QStringLiteral("SELECT COUNT(*) FROM ERRORLOG WHERE USERID = :USERID"),
                             {{QStringLiteral("USERID"), options_.userId}})
               .asInt()
           > 0;
}

report::PreparedReport CareerImport::errorLogReport() const
{
    report::Report r;
    r.name = QStringLiteral("ERROR LOG");
    r.caption = r.name;
    r.page.paper = report::Paper::A4;
    r.title.height = 12;
    r.title.text(QStringLiteral("ERROR LOG"), {0, 0, 190, 8}, report::Align::Centre).font.bold = true;
    r.pageHeader.height = 7;
    r.pageHeader.text(QStringLiteral("MSG"), {0, 0, 190, 5}).font.bold = true;
    r.detail.height = 5;
    r.detail.field(QStringLiteral("MSG"), {0, 0, 190, 5}).name = QStringLiteral("MSG");
    r.pageFooter.height = 7;
    r.pageFooter.add(report::ElementKind::PrintDate, {0, 1, 25, 5}).name = QStringLiteral("printDate");
    r.pageFooter.add(report::ElementKind::PrintTime, {26, 1, 20, 5}).name = QStringLiteral("printTime");
    r.pageFooter.add(report::ElementKind::PageNumber, {170, 1, 20, 5}).name = QStringLiteral("page");
    report::PreparedReport out(r, {});
    db::Query q(db_, QStringLiteral("SELECT MSG FROM ERRORLOG WHERE USERID = :USERID ORDER BY RID"));
    q.bind(QStringLiteral("USERID"), options_.userId);
    out.addRows(q);
    return out;
}

report::PreparedReport CareerImport::incrementReport(const QString& companyName) const
{
    report::Report r;
    r.name = QStringLiteral("Salary Increment Report ");
    r.caption = r.name;
    r.page.paper = report::Paper::A4;
    r.pageHeader.height = 30;
    r.pageHeader.text(companyName, {0, 0, 190, 6}, report::Align::Centre).font.bold = true;
    r.pageHeader.text(QStringLiteral("Salary Increment Report ") + QStringLiteral(" as at Period : ")
                          + QString::number(options_.period),
                      {0, 7, 190, 6}, report::Align::Centre);
    r.pageHeader.add(report::ElementKind::PrintDate, {0, 14, 25, 5}).name = QStringLiteral("printDate");
    r.pageHeader.add(report::ElementKind::PrintTime, {26, 14, 20, 5}).name = QStringLiteral("printTime");
    auto& pages = r.pageHeader.add(report::ElementKind::PageOfPages, {150, 14, 40, 5});
    pages.text = QStringLiteral("Page %1 of %2");
    pages.name = QStringLiteral("page");
    r.pageHeader.text(QStringLiteral("Actual"), {95, 19, 25, 5}, report::Align::Centre);
    r.pageHeader.text(QStringLiteral("Imported"), {120, 19, 25, 5}, report::Align::Centre);
    const double x[] = {0, 12, 35, 85, 105, 125, 145, 168, 190};
    const char* heads[] = {"Line", "Employee#", "Employee Name", "Old Salary", "Salary", "Max Salary", "Increment$", "Variance$"};
    const char* fields[] = {"LINENO", "EMP_NO", "EMP_NAME", "YTD01", "YTD02", "YTD03", "YTD04", "YTD05"};
    for (int i = 0; i < 8; ++i) {
        r.pageHeader.text(QLatin1String(heads[i]), {x[i], 24, x[i + 1] - x[i], 5}).font.bold = true;
        auto& f = r.detail.field(QLatin1String(fields[i]), {x[i], 0, x[i + 1] - x[i], 5},
                                 i >= 3 ? report::Align::Right : report::Align::Left,
                                 i >= 3 ? QStringLiteral("##,##0.00") : QString());
        f.name = QLatin1String(fields[i]);
    }
    r.detail.height = 5;
    r.summary.height = 7;
    r.summary.text(QStringLiteral("Total Employee : "), {0, 1, 35, 5});
    auto& count = r.summary.add(report::ElementKind::Count, {35, 1, 20, 5});
    count.scope = -1;
    count.name = QStringLiteral("count");
    report::PreparedReport out(r, {});
    db::Query q(db_, QStringLiteral("SELECT EMP_NAME, EMP_NO, P_HIST1.*, ROW_NUMBER() OVER (ORDER BY EMP_NAME, EMP_NO) AS LINENO "
                                    "FROM EMPLOYEE, P_HIST1 "
                                    "WHERE EMPLOYEE.EMP_NO = P_HIST1.EMPCODE AND P_HIST1.USERID = :USERID "
                                    "ORDER BY EMP_NAME"));
    q.bind(QStringLiteral("USERID"), options_.userId);
    out.addRows(q);
    return out;
}

} // namespace velto::module
