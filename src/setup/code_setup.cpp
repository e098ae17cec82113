#include "setup/code_setup.h"
#include "setup/customer_variants.h"

#include "common/audit/audit.h"
#include "common/session/stored_settings.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/table.h"
#include "platform/error.h"
#include "platform/money.h"
#include "platform/ui/prompt.h"

namespace velto::setup {

namespace {

bool codeExists(db::Database& db, const QString& category, const QString& code)
{
    return db::Query::scalar(db, QStringLiteral("SELECT COUNT(*) FROM ") + CodeTableOf(category) +
                                     QStringLiteral(" WHERE CATEGORY = :C AND CODE = :K"),
                             {{QStringLiteral("C"), category}, {QStringLiteral("K"), code}})
               .asInt() > 0;
}

void ensureCheckRow(db::Database& db, const QString& category, const QString& table, const QString& field)
{
    db::Query::run(db, QStringLiteral("INSERT INTO CHECKCODE (CODE, TABLENAME, FIELDNAME) VALUES (:C, :T, :F)"),
                   {{QStringLiteral("C"), category}, {QStringLiteral("T"), table}, {QStringLiteral("F"), field}});
}

QStringList codesOf(db::Database* db, const char* category)
{
    QStringList codes;
    if (!db) return codes;
    db::Query q(*db, QStringLiteral("SELECT CODE FROM CODE WHERE CATEGORY = :C ORDER BY CODE"));
    q.bind(QStringLiteral("C"), QLatin1String(category));
    for (q.open(); !q.eof(); q.next()) codes << q.text(QStringLiteral("CODE"));
    return codes;
}

} // namespace

QString CodeTableOf(const QString& category)
{
    return category == QLatin1String("BAT") ? QStringLiteral("BATCH") : QStringLiteral("CODE");
}

CodeColumnSettings CodeColumnSettingsFor(db::Database& db, const common::CompanyContext& company,
                                         const common::CustomerProfile& customer)
{
    CodeColumnSettings s;
    s.customer = customer;
    s.payrollMapping = common::GetCustomSetting(db, QStringLiteral("PAYROLL"), QStringLiteral("MAPPING")).trimmed().toUpper();
    s.payrollGl = common::GetCustomSetting(db, QStringLiteral("PAYROLL"), QStringLiteral("GL")).trimmed().toUpper();
    s.glMapping = common::GetCustomSetting(db, QStringLiteral("GL"), QStringLiteral("MAPPING")).trimmed().toUpper();
    s.anniversaryLeave = company.anniversaryLeave;
    return s;
}

QList<ui::GridColumn> CodeColumns(const QString& c, const CodeColumnSettings& s, db::Database* db)
{
    auto col = [](const char* f, const char* t, int w) { return ui::GridColumn(QLatin1String(f), QLatin1String(t), w); };
    auto is = [&c](const char* category) { return c == QLatin1String(category); };
    const Variants cu = Variants::of(s.customer);
    QList<ui::GridColumn> cols{col("CODE", "Code", 10), col("DESC", "Description", 40)};
    auto add = [&](std::initializer_list<ui::GridColumn> more) { cols << more; };
    auto picked = [&](ui::GridColumn g, const char* category) {
        g.pickList = codesOf(db, category);
        return g;
    };
    // The first rule that matches the category and the customer's settings.
    if (is("BIC")) {
        cols = {col("CODE", "Bank ID", 10), col("DESC", "Description", 45), col("APY_MSG", "BIC Code", 20)};
    } else if (is("LSC")) {
        ui::GridColumn m = col("LEAVE_IND", "Sick Leave ~Method", 15);
        m.pickList = {QStringLiteral("1"), QString()};
        add({m});
        if (s.anniversaryLeave) add({col("N1CLAIM", "METHOD", 8)});
    } else if ((is("DEP") || is("JOB") || is("CAT")) && s.payrollMapping == QLatin1String("DERVO")) {
        add({picked(col("MAPCODE", "Map Code", 10), is("DEP") ? "DP1" : "MAP")});
    } else if (is("CAT") && cu.categoryServicePointShare) {
        add({col("PERCENTS", "Percentage", 10), col("MAPCODE", "Map Code", 10)});
    } else if (is("CST") && s.payrollGl == QLatin1String("QZW")) {
        add({col("APY_MSG", "GL Code", 40), col("PERCENTS", "Percentage%", 10), col("MAPCODE", "Hotel Name", 10)});
    } else if (is("CAT") && cu.categoryBonusFactor) {
        add({col("DAY", "Bonus Factor", 10), col("MAPCODE", "Map Code", 10)});
    } else if (is("GST")) {
        add({col("N1CLAIM", "GSTCode", 10), col("N2CLAIM", "NonGSTCode", 10)});
    } else if (is("CAT") && cu.categoryProrationCode) {
        add({col("MAPCODE", "Map Code", 10), col("N1CLAIM", "Pro-ration(C)", 10)});
    } else if (is("SEC") && s.payrollMapping == QLatin1String("CALDRIAN")) {
        add({col("N1CLAIM", "Map Code1", 10), col("N2CLAIM", "Map Code2", 10)});
    } else if (is("CST") && s.payrollMapping == QLatin1String("QH")) {
        add({picked(col("N1CLAIM", "Map Code1", 10), "CA2"), picked(col("N2CLAIM", "Map Code2", 10), "CA8")});
    } else if (is("DEP") && s.payrollMapping == QLatin1String("DORVEK")) {
        ui::GridColumn type = col("N1CLAIM", "Account Type", 10);
        type.pickList = {QStringLiteral("GL"), QStringLiteral("Project"), QStringLiteral("Vendor"), QStringLiteral("Customer")};
        add({col("MAPCODE", "Map Code", 20), type, col("N2CLAIM", "Project Code", 20)});
    } else if (is("CST") && s.glMapping == QLatin1String("NEH")) {
        add({col("MAPCODE", "Map Code", 10), col("LONG_DESC", "Map Description", 40)});
    } else if (is("TEN")) {
        ui::GridColumn t = col("MAPCODE", "Type of Employee", 20);
        t.pickList = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")};
        add({t});
    } else if (is("CLS") && s.payrollMapping == QLatin1String("DORVEK")) {
        add({col("MAPCODE", "Map Code", 20), col("DAY", "Rest/PH1.0~Hours", 20)});
    } else if (is("CST") && s.payrollMapping == QLatin1String("FELDOR")) {
        add({col("MAPCODE", "Map Code", 20), col("N1CLAIM", "Fund Type", 10)});
    } else if (is("PRO") && cu.professionSalaryCapping) {
        add({col("SELECTED", "Salary Capping?", 10), col("MAPCODE", "Map Code", 10)});
    } else if (is("MED") || is("SUB")) {
        add({col("MAPFIELD", "Allow Code", 15), col("APY_MSG", "Benefit In Kind", 30)});
        if (cu.medicalFlexiMethods)
            add({col("MAPCODE", "Parameter", 15), col("SATNUM", "METHOD1", 10), col("URGENTDY", "METHOD2", 10)});
    } else if (is("WKC")) {
        add({col("DAY", "Working Days", 3)});
    } else if (is("CST") && cu.costCentreGlCode) {
        cols[1].width = 30;
        add({col("LONG_DESC", "GLCODE", 20), col("MAPCODE", "MAPCODE", 8)});
    } else if (is("CST") && s.payrollGl == QLatin1String("ZARVO")) {
        cols[1].width = 30;
        add({col("MAPCODE", "Order Number", 20), col("N1CLAIM", "Business Area", 20)});
    } else if (is("COM") && (s.payrollGl == QLatin1String("GRTK") || cu.companyChargingCodes)) {
        add({col("MAPCODE", "Paying~ Code", 8), col("N1CLAIM", "Charging~ Code", 8), col("N2CLAIM", "Profit~Centre", 8)});
    } else if (is("CST") && s.payrollGl == QLatin1String("KESTRO")) {
        add({col("MAPCODE", "TOCODE", 8), col("N1CLAIM", "TODESC", 8)});
    } else if (is("PRV") && cu.holidayLevelAndScheme) {
        add({picked(col("MAPCODE", "LEVEL", 8), "EDL"), picked(col("N1CLAIM", "SCHEME", 8), "SHE")});
    } else if (is("NAT")) {
        add({col("MAPCODE", "MAPCODE", 8), col("N1CLAIM", "IRAS CODE", 8)});
    } else if (is("DEP") && cu.departmentCorpCode) {
        cols[1].width = 30;
        add({col("MAPCODE", "MAPCODE", 8), col("LONG_DESC", "CORP CODE", 8)});
    } else if (is("IOC")) {
        cols = {col("CODE", "Code", 10), col("MAPCODE", "Internal Order", 20), col("DESC", "Description", 40)};
    } else if (is("LEA")) {
        cols << col("METHOD", "Method", 15) << col("SELECTED", "Saturday~ Full", 8) << col("DAY", "Entitle~Days", 7)
             << col("LEAVE_IND", "B/F ~Method", 6) << col("FIL", "Gender", 6) << col("N1CLAIM", "Leave ~Group", 9)
             << col("N2CLAIM", "Leave ~Scheme", 9) << col("MAXBF", "Max BF", 6)
             << col("CONFIRM_APPLY", "Applicable~Service Month", 6) << col("PERIOD_APPLY", "Effective~Days", 9)
             << col("SATNUM", "Max Saturday~Half Days", 3) << col("ALLOW_CODE", "Payroll~Deduction Code", 3)
             << col("MAPCODE", "Mapping Code", 8) << col("ISENTITLED", "Prorated~Entitlement!", 10)
             << col("VAR_BUDGET", "Leave Method", 3);
        cols[2].pickList = {QStringLiteral("C"), QStringLiteral("W"), QStringLiteral("H"), QString()};
        cols[3].pickList = {QStringLiteral("Y"), QStringLiteral("N")};
        cols[6].pickList = {QStringLiteral("M"), QStringLiteral("F"), QStringLiteral("B")};
        for (int i : {7, 8, 13}) cols[i].upperCase = true;
    } else {
        cols[1].width = 45;
        if (cu.secondMapCodes && is("DEP"))
            add({col("MAPCODE", "Map Code1", 10), col("N1CLAIM", "Map Code2", 10)});
        else if (cu.secondMapCodes && is("CST"))
            add({col("MAPCODE", "Map Code", 10)});
        else if (cu.secondMapCodes && is("OCU"))
            add({col("DAY", "RATE", 20), col("LEVEL", "Level", 5), col("MAPCODE", "Map Code", 20)});
        else
            add({col("MAPCODE", "Map Code", 20)});
    }
    cols[0].upperCase = true;
    // Columns some databases lack are left out there.
    if (db) {
        const QString table = CodeTableOf(c);
        QList<ui::GridColumn> kept;
        for (const ui::GridColumn& g : cols)
            if (db->columnExists(table, g.field)) kept << g;
        cols = kept;
    }
    return cols;
}

QList<ui::GridColumn> HrSetupColumns(const QString& category)
{
    auto col = [](const char* f, const char* t, int w) { return ui::GridColumn(QLatin1String(f), QLatin1String(t), w); };
    QList<ui::GridColumn> cols{col("CODE", "Code", 10), col("DESC", "Description", 40)};
    if (category == QLatin1String("MED") || category == QLatin1String("SUB"))
        cols << col("MAPFIELD", "Allow Code", 15) << col("SATNUM", "METHOD1", 10) << col("URGENTDY", "METHOD2", 10);
    cols[0].upperCase = true;
    return cols;
}

QList<SetCodeChoice> SetCodeChoices(db::Database& db)
{
    QList<SetCodeChoice> out;
    db::Query q(db, QStringLiteral("SELECT CODE, DESCRIPTION FROM SETCODE ORDER BY DESCRIPTION, CODE"));
    for (q.open(); !q.eof(); q.next()) out.append({q.text(QStringLiteral("CODE")), q.text(QStringLiteral("DESCRIPTION"))});
    return out;
}

void CheckHolidayLevelAndScheme(db::Database& db, const db::Record& row)
{
    const QString level = row.text(QStringLiteral("MAPCODE"));
    if (!codeExists(db, QStringLiteral("EDL"), level)) throw velto::Error(QStringLiteral("Unable to locate the LEVEL code : ") + level);
    const QString scheme = row.text(QStringLiteral("N1CLAIM"));
    if (!codeExists(db, QStringLiteral("SHE"), scheme)) throw velto::Error(QStringLiteral("Unable to locate the SCHEME code : ") + scheme);
}

common::SearchSpec IrasNationalitySearch()
{
    return {QStringLiteral("SELECT IRAS_NAT_CODE, NATIONALITY, COUNTRY FROM IRAS_NAT_2007"), QStringLiteral("IRAS_NAT_CODE"),
            {QStringLiteral("COUNTRY"), QStringLiteral("IRAS_NAT_CODE")}};
}

bool IsReservedLeaveCode(const QString& code)
{
    static const QStringList reserved{"ANNU", "SICK", "HOSP", "INFANT", "COMP", "CHILDLVE", "ECHILD", "ACHILD", "SPATE",
                                      "PATE", "LIEU", "NSP", "NPL", "NPLHOUR", "ABSENT", "MATE", "EMATE"};
    return reserved.contains(code);
}

void CheckNewCode(db::Database& db, const QString& category, const QString& code)
{
    if (category == QLatin1String("HO1")) return;
    if (code.contains(QLatin1Char('\''))) throw velto::Error(QStringLiteral("' character is not allowed ! "));
    if (codeExists(db, category, code)) throw velto::Error(QStringLiteral("Duplicate code ") + code);
}

void CheckLeaveCodeFields(db::Database& db, const db::Record& row)
{
    const QString code = row.text(QStringLiteral("CODE"));
    const QString group = row.text(QStringLiteral("N1CLAIM"));
    if (!group.isEmpty()) {
        if ((code == QLatin1String("SICK") && group != QLatin1String("HOSP")) || code == QLatin1String("ANNU")
            || code == QLatin1String("HOSP"))
            throw velto::Error(QStringLiteral("Not applicable for the leave code!"));
        if (!codeExists(db, QStringLiteral("LEA"), group)) throw velto::Error(QStringLiteral("Invalid Leave Code !"));
    }
    const QString scheme = row.text(QStringLiteral("N2CLAIM"));
    if (!scheme.isEmpty() && !codeExists(db, QStringLiteral("LSC"), scheme))
        throw velto::Error(QStringLiteral("Invalid Leave Scheme !"));
    if (!row.money(QStringLiteral("MAXBF")).isZero()) {
        if (code == QLatin1String("ANNU")) throw velto::Error(QStringLiteral("Not applicable for Annual Leave!"));
        if (code == QLatin1String("HOSP")) throw velto::Error(QStringLiteral("Not applicable for Hospitalization leave!"));
    }
    if (row.integer(QStringLiteral("SATNUM")) != 0 && row.text(QStringLiteral("METHOD")) == QLatin1String("C"))
        throw velto::Error(QStringLiteral("Please define the leave code to the working day method!"));
    const QString gender = row.text(QStringLiteral("FIL"));
    if (gender != QLatin1String("B") && gender != QLatin1String("M") && gender != QLatin1String("F"))
        throw velto::Error(QStringLiteral("Invalid Gender Code!"));
    static const QStringList noDays{"NPL", "LIEU", "ABSENT", "NSP"};
    if (noDays.contains(code) && !row.money(QStringLiteral("DAY")).isZero())
        throw velto::Error(QStringLiteral("Entitle Days should not be grant to this Leave Code"));
}

void CheckLeaveDeductionCode(const QString& allowCode)
{
    if (!allowCode.isEmpty() && !allowCode.startsWith(QLatin1Char('%')) && !allowCode.startsWith(QLatin1Char('&')))
        throw velto::Error(QStringLiteral("Please select code with prefix & or % character!"));
}

int CodeLengthOf(db::Database& db, const QString& category)
{
    const auto widthOf = [&](const QString& table, const QString& column) {
        for (const db::ColumnInfo& c : db.columnInfo(table))
            if (c.name == column)
                return c.width;
        return 0;
    };
    // Batch codes have their own table with codes of 12 characters.
    if (category == QLatin1String("BAT"))
        return 12;
    const int codeWidth = widthOf(QStringLiteral("CODE"), QStringLiteral("CODE"));
    if ((category == QLatin1String("DEP") || category == QLatin1String("CST")) && (codeWidth == 12 || codeWidth == 20))
        return 12;
    if (category == QLatin1String("SEC") && (codeWidth == 12 || codeWidth == 20)) {
        const int section = widthOf(QStringLiteral("EMPLOYEE"), QStringLiteral("SECTION_CODE"));
        if (section > 0)
            return section;
    }
    return 8;
}

void CheckCodeBeforePost(db::Database& db, const QString& category, const db::Record& row, bool inserting)
{
    const QString code = row.text(QStringLiteral("CODE"));
    if (code.trimmed().isEmpty()) throw velto::Error(QStringLiteral("Invalid blank code!"));
    // The employee and transaction columns that hold a code are this wide:
    // a longer code could be kept here but never chosen there.
    const int length = CodeLengthOf(db, category);
    if (code.trimmed().size() > length)
        throw velto::InputError(QStringLiteral("Code %1 is longer than %2 characters!").arg(code.trimmed()).arg(length));
    if (inserting) CheckNewCode(db, category, code);
    if (category == QLatin1String("LEA")) {
        if (row.text(QStringLiteral("N1CLAIM")) == code)
            throw velto::Error(QStringLiteral("Leave Group code must not same as leave Code!"));
        CheckLeaveCodeFields(db, row);
        CheckLeaveDeductionCode(row.text(QStringLiteral("ALLOW_CODE")));
    }
    if ((category == QLatin1String("MED") || category == QLatin1String("SUB")) && !row.text(QStringLiteral("MAPFIELD")).isEmpty()
        && !row.text(QStringLiteral("APY_MSG")).isEmpty())
        throw velto::Error(QStringLiteral("Benefit in kind option is enabled. Allowance Code must be empty!"));
}

void CheckCodeBeforeDelete(db::Database& db, const QString& category, const QString& code)
{
    if (category == QLatin1String("LEA") && IsReservedLeaveCode(code))
        throw velto::Error(QStringLiteral("Cannot delete reserved code !"));
    const qint64 known = db::Query::scalar(db, QStringLiteral("SELECT COUNT(*) FROM CHECKCODE WHERE CODE = :C"),
                                           {{QStringLiteral("C"), category}})
                             .asInt();
    if (known == 0) {
        if (category == QLatin1String("PRO")) {
            ensureCheckRow(db, category, QStringLiteral("EMP_PROS"), QStringLiteral("CODE"));
        } else if (category == QLatin1String("LEA")) {
            ensureCheckRow(db, category, QStringLiteral("EMPLEAVE"), QStringLiteral("LEAVE_CODE"));
            ensureCheckRow(db, category, QStringLiteral("EMPLIEU"), QStringLiteral("LEAVE_CODE"));
        }
    }
    QList<std::pair<QString, QString>> uses;
    db::Query q(db, QStringLiteral("SELECT TABLENAME, FIELDNAME FROM CHECKCODE WHERE CODE = :C ORDER BY RID"));
    q.bind(QStringLiteral("C"), category);
    for (q.open(); !q.eof(); q.next()) uses.append({q.text(QStringLiteral("TABLENAME")).trimmed(), q.text(QStringLiteral("FIELDNAME")).trimmed()});
    q.close();
    for (const auto& [table, field] : uses) {
        // The names come from data: only a table and column the database
        // has reach the SQL text; the code itself is bound.
        if (!db::isSafeIdentifier(table) || !db::isSafeIdentifier(field))
            throw velto::Error(QStringLiteral("Invalid table or field in CHECKCODE : ") + table + QLatin1Char('.') + field);
        if (!db.tableExists(table) || !db.columnExists(table, field)) continue;
        const QString sql = QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = :CODE")
                                .arg(db.dialect().quote(table.toUpper()), db.dialect().quote(field.toUpper()));
        if (db::Query::scalar(db, sql, {{QStringLiteral("CODE"), code}}).asInt() > 0)
            throw velto::Error(QStringLiteral("Code already existed in the Table : ") + table);
    }
}

void CheckBicCodeDeletion(db::Database& db, const QString& code)
{
    if (db::Query::scalar(db, QStringLiteral("SELECT COUNT(*) FROM PAY_BANK WHERE BANK_ID = :B"), {{QStringLiteral("B"), code}}).asInt() > 0)
        throw velto::Error(QStringLiteral("Record exists in the Bank Code Table. Delete the BIC Code is not allowed!"));
}

void EnsureSetCodeRows(db::Database& db)
{
    const QList<std::pair<QString, QString>> rows{{QStringLiteral("CO1"), QStringLiteral("PAST JOB-HISTORY -COMPANY")},
                                                  {QStringLiteral("ILL"), QStringLiteral("MEDICAL ILLNESS")}};
    for (const auto& [code, desc] : rows) {
        if (db::Query::scalar(db, QStringLiteral("SELECT COUNT(*) FROM SETCODE WHERE CODE = :C"), {{QStringLiteral("C"), code}}).asInt() == 0)
            db::Query::run(db, QStringLiteral("INSERT INTO SETCODE (CODE, DESCRIPTION) VALUES (:C, :D)"),
                           {{QStringLiteral("C"), code}, {QStringLiteral("D"), desc}});
    }
}

void SyncGstCodes(db::Database& db)
{
    db::Transaction tx(db);
    QList<std::pair<QString, QString>> claims;
    db::Query q(db, QStringLiteral("SELECT CODE, [DESC] FROM CODE WHERE CATEGORY = 'MED' ORDER BY CODE"));
    for (q.open(); !q.eof(); q.next()) claims.append({q.text(QStringLiteral("CODE")), q.text(QStringLiteral("DESC"))});
    q.close();
    for (const auto& [code, desc] : claims) {
        const int n = db::Query::run(db, QStringLiteral("UPDATE CODE SET [DESC] = :D WHERE CATEGORY = 'GST' AND CODE = :C"),
                                     {{QStringLiteral("C"), code}, {QStringLiteral("D"), desc}});
        if (n == 0)
            db::Query::run(db, QStringLiteral("INSERT INTO CODE (CATEGORY, CODE, [DESC]) VALUES ('GST', :C, :D)"),
                           {{QStringLiteral("C"), code}, {QStringLiteral("D"), desc}});
    }
    tx.commit();
}

void CodeRules::newRecord(db::Table& t)
{
    t.setValue(QStringLiteral("CATEGORY"), category_);
    if (category_ == QLatin1String("LEA")) {
        t.setValue(QStringLiteral("METHOD"), QStringLiteral("W"));
        t.setValue(QStringLiteral("FIL"), QStringLiteral("B"));
    }
}

void CodeRules::beforePost(db::Table& t)
{
    t.setValue(QStringLiteral("CATEGORY"), category_);
    t.setValue(QStringLiteral("CODE"), t.text(QStringLiteral("CODE")).toUpper());
    CheckCodeBeforePost(db_, category_, t, t.state() == db::Table::State::Insert);
    if (category_ == QLatin1String("PRV") && variants_.holidayLevelAndScheme)
        CheckHolidayLevelAndScheme(db_, t);
}

void CodeRules::beforeDelete(db::Table& t)
{
    const QString code = t.text(QStringLiteral("CODE"));
    CheckCodeBeforeDelete(db_, category_, code);
    if (category_ == QLatin1String("BIC")) {
        CheckBicCodeDeletion(db_, code);
        if (!prompt_.confirm(QStringLiteral("Warning,Delete the BIC code may causes the Bank submission error?")))
            throw velto::Error(QString());
    }
}

void CodeRules::audit(const QString& code, const QString& operation, const QList<ui::FieldChange>& changes)
{
    if (!user_ || changes.isEmpty()) return;
    db::Table audit(db_, QStringLiteral("USERAUDIT"));
    for (const ui::FieldChange& c : changes)
        common::WriteUserAudit(user_->userId, operation, QStringLiteral("CODE"),
                               code + QStringLiteral(" [") + c.field + QLatin1Char(']'), c.before, c.after, audit);
}

void CodeRules::afterPost(db::Table& t, const QList<ui::FieldChange>& changes, bool inserted)
{
    daysChanged_ = false;
    for (const ui::FieldChange& c : changes)
        if (c.field == QLatin1String("DAY") && !(c.before == c.after)) daysChanged_ = true;
    audit(t.text(QStringLiteral("CODE")), inserted ? QStringLiteral("NEW") : QStringLiteral("EDIT"), changes);
}

void CodeRules::afterDelete(const QList<ui::FieldChange>& changes)
{
    QString code;
    for (const ui::FieldChange& c : changes)
        if (c.field == QLatin1String("CODE")) code = c.before.asString();
    audit(code, QStringLiteral("DELETE"), changes);
}

void CodeRules::afterWrite(const QString& code, bool daysChanged)
{
    static const QStringList noRecalc{"NPL", "NSP", "ANNU", "NPLHOUR", "ABSENT"};
    if (category_ != QLatin1String("LEA") || !daysChanged || noRecalc.contains(code)) return;
    if (prompt_.ask(QStringLiteral("Do you want to recalculate the leave entitlement ?"), {ui::Button::Yes, ui::Button::No},
                    ui::Button::No, ui::Icon::Information) != ui::Button::Yes)
        return;
    if (leave_) leave_->recalculate(code);
}

} // namespace velto::setup
