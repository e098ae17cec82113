#include "setup/allowance_codes.h"

#include "common/audit/audit.h"
#include "setup/customer_variants.h"
#include "common/session/menu_access.h"
#include "common/session/stored_settings.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/table.h"
#include "platform/error.h"
#include "platform/ui/prompt.h"
#include "setup/record_audit.h"

namespace velto::setup {

namespace {

bool yearHasCode(db::Database& db, const QString& year, const QString& code)
{
    return db::Query::scalar(db, QStringLiteral("SELECT COUNT(*) FROM ALLOWNCE WHERE YEAR = :Y AND ALLOW_CODE = :C"),
                             {{QStringLiteral("Y"), year}, {QStringLiteral("C"), code}})
               .asInt() > 0;
}

bool isT(const db::Record& r, const char* c) { return r.text(QLatin1String(c)) == QLatin1String("T"); }

} // namespace

AllowanceContext ReadAllowanceContext(db::Database& db, const QString& loginYear, const common::CustomerProfile& customer)
{
    AllowanceContext c;
    c.year = loginYear;
    c.grossSetting = db::Query::scalar(db, QStringLiteral("SELECT CODE2 FROM PAYPARA1 WHERE YEAR = :Y"), {{QStringLiteral("Y"), c.year}}).asString();
    if (db.tableExists(QStringLiteral("CUSTOM")))
        c.silenceNonPayrollFund = common::GetCustomSetting(db, QStringLiteral("PAYROLL"), QStringLiteral("IS_FUND_NONPY")) == QLatin1String("YES");
    c.msoFollowsFundClass = Variants::of(customer).msoFollowsFundClass;
    return c;
}

bool IsReservedAllowanceCode(const QString& code)
{
    static const QStringList reserved{"COMC", "CDAC", "MOSQ", "SINDA", "EUCF"};
    return reserved.contains(code);
}

QStringList CheckAllowanceBeforePost(db::Database& db, db::Table& row, bool inserting, const AllowanceContext& ctx)
{
    QStringList notices;
    const QString code = row.text(QStringLiteral("ALLOW_CODE"));
    const QString fund = row.text(QStringLiteral("IS_FUND"));
    const qint64 tax = row.integer(QStringLiteral("IS_TAX"));
    const bool nonPayroll = row.text(QStringLiteral("IS_ABSENT")) == QLatin1String("X");
    const bool rateBased = code.startsWith(QLatin1Char('&')) || code.startsWith(QLatin1Char('%'));

    if (fund == QLatin1String("N") && tax != 0 && tax != 12 && tax != 98 && tax != 99 && !nonPayroll && !isT(row, "IS_VOL")) {
        const QString nl = QStringLiteral("\n\r");
        notices << QStringLiteral("Code : ") + code + nl + QStringLiteral("CPF  : ") + fund + nl + QStringLiteral("Tax  : ")
                       + QString::number(tax) + nl + QStringLiteral("SDF  : ") + row.text(QStringLiteral("IS_VOL")) + nl
                       + QStringLiteral("Message : The item configured as taxable without CPF contribution, SDL should be checked!");
    }
    if (rateBased && row.text(QStringLiteral("IS_GROSS_RATEPAY")).isEmpty())
        throw velto::Error(QStringLiteral("Please define the Gross Pay Rate formula!"));
    if (row.text(QStringLiteral("DESC")).trimmed().isEmpty()) throw velto::Error(QStringLiteral("Blank description is not allowed!"));
    if (code.toUpper().startsWith(QLatin1String("BONU")) && fund != QLatin1String("A"))
        notices << QStringLiteral("Invalid CPF Fund Indicator, please select AW-CPF No Ceiling!");
    if (isT(row, "IS_VOL") && fund != QLatin1String("N"))
        throw velto::Error(QStringLiteral("SDF indicator = Yes is not allowed in the event of the CPF is subject to Ordinary or Additional wages!"));
    if (isT(row, "IS_SICK_LV") && fund != QLatin1String("N"))
        throw velto::Error(
            QStringLiteral("Community Fund indicator = Yes is not allowed in the event of the CPF is subject to Ordinary or Additional wages!"));
    if (ctx.grossSetting == QLatin1String("1") && row.text(QStringLiteral("IS_GROSS")).isEmpty())
        throw velto::Error(QStringLiteral("Tax Gross indicator must be YES or NO!"));
    if (code.trimmed().isEmpty()) throw velto::Error(QStringLiteral("Invalid Blank Code!"));
    if (inserting) {
        row.setValue(QStringLiteral("ALLOW_CODE"), code.toUpper());
        if (yearHasCode(db, row.text(QStringLiteral("YEAR")), code.toUpper()))
            throw velto::Error(QStringLiteral("Duplicate Allowance Code found !"));
    }
    if (nonPayroll) {
        if (fund != QLatin1String("N") && !ctx.silenceNonPayrollFund)
            notices << QStringLiteral("The Non-payroll item is subject to CPF contribution.");
        const std::pair<const char*, const char*> checks[] = {
            {"IS_OT", "OT Check must be Blank for Non-payroll item!"},   {"IS_NPL", "NPL Check must be Blank for Non-payroll item!"},
            {"IS_NSP", "NSP Check must be Blank for Non-payroll item!"}, {"IS_GRP", "GRP Check must be Blank for Non-payroll item!"},
            {"IS_PCB", "MSO Check must be Blank for Non-payroll item!"}, {"IS_PRORATE", "Union Check must be Blank for Non-payroll item!"}};
        for (const auto& [field, message] : checks)
            if (isT(row, field)) throw velto::Error(QString::fromLatin1(message));
    }
    if (ctx.msoFollowsFundClass)
        row.setValue(QStringLiteral("IS_PCB"), fund == QLatin1String("O") ? QStringLiteral("T") : QStringLiteral("F"));
    return notices;
}

void CheckAllowanceReference(db::Database& db, const QString& year, const QString& field, const QString& value)
{
    if (value.trimmed().isEmpty()) return;
    if (!yearHasCode(db, year, value)) throw velto::Error(QStringLiteral("Undefined Code. Field Name : ") + field);
}

bool PayDetailUsage::used(const QString& code, const QString& fromPeriod, const QString& toPeriod)
{
    if (!db_.tableExists(QStringLiteral("P_DTRXAW"))) return false;
    return db::Query::scalar(db_, QStringLiteral("SELECT COUNT(*) FROM P_DTRXAW WHERE ALLW_DED_CODE = :C AND PERIOD >= :A AND PERIOD <= :B"),
                             {{QStringLiteral("C"), code}, {QStringLiteral("A"), fromPeriod}, {QStringLiteral("B"), toPeriod}})
               .asInt() > 0;
}

qint64 PeekNextReportColumn(db::Database& db)
{
    const db::Value counter = db::Query::scalar(db, QStringLiteral("SELECT MAX(TRNNO) FROM TRNNO"));
    if (!counter.isNull()) return counter.asInt() + 1;
    return db::Query::scalar(db, QStringLiteral("SELECT MAX(TRNNO) FROM ALLOWNCE")).asInt() + 1;
}

qint64 TakeNextReportColumn(db::Database& db)
{
    if (db::Query::run(db, QStringLiteral("UPDATE TRNNO SET TRNNO = TRNNO + 1")) == 0) {
        // No counter yet: continue after the numbers the codes already hold.
        const qint64 top = db::Query::scalar(db, QStringLiteral("SELECT MAX(TRNNO) FROM ALLOWNCE")).asInt();
        db::Query::run(db, QStringLiteral("INSERT INTO TRNNO (TRNNO) VALUES (:N)"), {{QStringLiteral("N"), top + 1}});
    }
    return db::Query::scalar(db, QStringLiteral("SELECT MAX(TRNNO) FROM TRNNO")).asInt();
}

bool ClaimReportColumn(db::Database& db, qint64 no)
{
    if (db::Query::scalar(db, QStringLiteral("SELECT COUNT(*) FROM TRNNO")).asInt() == 0) {
        db::Query::run(db, QStringLiteral("INSERT INTO TRNNO (TRNNO) VALUES (:N)"), {{QStringLiteral("N"), no}});
        return true;
    }
    return db::Query::run(db, QStringLiteral("UPDATE TRNNO SET TRNNO = :N WHERE TRNNO = :P"),
                          {{QStringLiteral("N"), no}, {QStringLiteral("P"), no - 1}}) > 0;
}

void AddAllowanceReportColumn(db::Database& db, qint64 no, const QString& code, const QString& heading)
{
    db::Query::run(db, QStringLiteral("INSERT INTO RTABLE (NO, HEADING, CODE, DATABASE1, FIELD, WIDTH, TYPE1, HIDE_WAGE) "
                                      "VALUES (:N, :H, 'AMOUNT', 'ALLW', :F, 12, 'N', 'T')"),
                   {{QStringLiteral("N"), no}, {QStringLiteral("H"), heading}, {QStringLiteral("F"), code}});
}

void SetCompanyGrossSetting(db::Database& db, const common::UserContext& user, const QString& year, const QString& value)
{
    const QString old = db::Query::scalar(db, QStringLiteral("SELECT CODE2 FROM PAYPARA1 WHERE YEAR = :Y"), {{QStringLiteral("Y"), year}}).asString();
    db::Transaction tx(db);
    db::Query::run(db, QStringLiteral("UPDATE PAYPARA1 SET CODE2 = :V WHERE YEAR = :Y"), {{QStringLiteral("V"), value}, {QStringLiteral("Y"), year}});
    db::Table audit(db, QStringLiteral("USERAUDIT"));
    common::WriteUserAudit(user.userId, QStringLiteral("CHANGE"), QStringLiteral("PAYPARA1"), QStringLiteral("GROSS_INDICATOR"), old, value, audit);
    tx.commit();
}

void AllowanceRules::newRecord(db::Table& t)
{
    t.setValue(QStringLiteral("YEAR"), ctx_.year);
    t.setValue(QStringLiteral("IS_FUND"), QStringLiteral("N"));
    t.setValue(QStringLiteral("IS_ACTIVE"), QStringLiteral("T"));
}

void AllowanceRules::beforePost(db::Table& t)
{
    const bool inserting = t.state() == db::Table::State::Insert;
    const QStringList notices = CheckAllowanceBeforePost(db_, t, inserting, ctx_);
    // The number the counter will hand out; the post claims it.
    if (inserting) t.setValue(QStringLiteral("TRNNO"), PeekNextReportColumn(db_));
    for (const QString& field : {QStringLiteral("BACK_ALLOW"), QStringLiteral("DEDUCTION_CODE"), QStringLiteral("RETRO_DEDUCTION_CODE")})
        CheckAllowanceReference(db_, t.text(QStringLiteral("YEAR")), field, t.text(field));
    for (const QString& n : notices) prompt_.info(n);
}

void AllowanceRules::afterPost(db::Table& t, const QList<ui::FieldChange>& changes, bool inserted)
{
    const QString code = t.text(QStringLiteral("ALLOW_CODE"));
    const QString desc = t.text(QStringLiteral("DESC"));
    if (inserted) {
        const qint64 no = t.integer(QStringLiteral("TRNNO"));
        // Another user took the number meanwhile: nothing stays written and
        // the next post takes a fresh one.
        if (!ClaimReportColumn(db_, no))
            throw velto::Error(QStringLiteral("The report column number was taken by another user, please save again."));
        AddAllowanceReportColumn(db_, no, code, desc);
    } else {
        db::Query::run(db_, QStringLiteral("UPDATE RTABLE SET HEADING = :H WHERE NO = :N AND DATABASE1 = 'ALLW'"),
                       {{QStringLiteral("H"), desc}, {QStringLiteral("N"), t.integer(QStringLiteral("TRNNO"))}});
    }
    if (inserted) {
        audit(QStringLiteral("NEW"), changes);
    } else {
        QList<ui::FieldChange> withCode{{code, 'C', code, QString()}};
        withCode += changes;
        audit(QStringLiteral("CHANGE"), withCode);
    }
    const QString gl = t.text(QStringLiteral("GLCODE"));
    if (!gl.trimmed().isEmpty() && db_.tableExists(QStringLiteral("GLCODE"))
        && db::Query::scalar(db_, QStringLiteral("SELECT COUNT(*) FROM GLCODE WHERE GLCODE = :G"), {{QStringLiteral("G"), gl}}).asInt() == 0)
        prompt_.info(QStringLiteral("GL Account# not defined !"));
}

void AllowanceRules::beforeDelete(db::Table& t)
{
    const QString code = t.text(QStringLiteral("ALLOW_CODE"));
    deletingCode_ = code;
    deletingTrnno_ = t.integer(QStringLiteral("TRNNO"));
    if (code.trimmed().isEmpty()) return;
    if (usage_.used(code, ctx_.year + QStringLiteral("01"), ctx_.year + QStringLiteral("12")))
        throw velto::Error(QStringLiteral("Sorry !,Allowance code existed in Transaction"));
    if (user_)
        common::CheckMenuAccess(db_, *user_, true, QStringLiteral("Allowance"), QStringLiteral("AllowanceDeductionTable1"), QStringLiteral("D"));
    if (IsReservedAllowanceCode(code)) throw velto::Error(QStringLiteral("Sorry, delete reserved code not allowed !"));
    if (code.startsWith(QLatin1Char('&')) || code.startsWith(QLatin1Char('%'))) {
        if (!prompt_.confirm(QStringLiteral("You try to delete reserved code ?")))
            throw velto::Error(QStringLiteral("Press any key to continue !"));
    }
}

void AllowanceRules::afterDelete(const QList<ui::FieldChange>& changes)
{
    // The report column stays while older pay history still shows it.
    if (!deletingCode_.trimmed().isEmpty() && !usage_.used(deletingCode_, QStringLiteral("199001"), QStringLiteral("202012")))
        db::Query::run(db_, QStringLiteral("DELETE FROM RTABLE WHERE NO = :N AND DATABASE1 = 'ALLW'"), {{QStringLiteral("N"), deletingTrnno_}});
    audit(QStringLiteral("DELETE"), changes);
}

void AllowanceRules::audit(const QString& operation, const QList<ui::FieldChange>& changes)
{
    if (user_) AuditRecordChanges(db_, *user_, QStringLiteral("ALLOWNCE"), operation, changes);
}

bool AllowanceCodeExists(db::Database& db, const QString& year, const QString& code)
{
    return db::Query::scalar(db, QStringLiteral("SELECT COUNT(*) FROM ALLOWNCE WHERE YEAR = :Y AND ALLOW_CODE = :C"),
                             {{QStringLiteral("Y"), year}, {QStringLiteral("C"), code.toUpper()}})
               .asInt() > 0;
}

} // namespace velto::setup
