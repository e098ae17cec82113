#include "employee/bank_code_conversion.h"

#include "common/audit/audit.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/ui/progress.h"
#include "platform/ui/prompt.h"

#include <QDate>

namespace velto::employee {

BankCodeConversion::BankCodeConversion(db::Database& db, const common::AuditTablesSource& audit, const common::UserContext& user,
                                       const common::PeriodContext& period, const common::FilterContext& filters)
    : db_(db)
    , audit_(audit)
    , user_(user)
    , period_(period)
    , filters_(filters)
{
}

void BankCodeConversion::upsertBankBic(const QString& bankId, const QString& name, const QString& bic)
{
    db::Database& db = db_;
    const int changed = db::Query::run(db,
                                       QStringLiteral("UPDATE CODE SET [DESC] = :NAME, APY_MSG = :BIC "
                                                      "WHERE CATEGORY = 'BIC' AND CODE = :ID"),
                                       {{QStringLiteral("NAME"), name}, {QStringLiteral("BIC"), bic}, {QStringLiteral("ID"), bankId}});
    if (changed == 0)
        db::Query::run(db,
                       QStringLiteral("INSERT INTO CODE (CATEGORY, CODE, [DESC], APY_MSG) VALUES ('BIC', :ID, :NAME, :BIC)"),
                       {{QStringLiteral("ID"), bankId}, {QStringLiteral("NAME"), name}, {QStringLiteral("BIC"), bic}});
}

void BankCodeConversion::upsertBankBranch(const QString& bankId, const QString& branch, const QString& name)
{
    db::Database& db = db_;
    const int changed = db::Query::run(db,
                                       QStringLiteral("UPDATE PAY_BANK SET BANK_NAME = :NAME WHERE BANK_ID = :ID "
                                                      "AND BANK_BRANCH = :BRANCH"),
                                       {{QStringLiteral("NAME"), name}, {QStringLiteral("ID"), bankId},
                                        {QStringLiteral("BRANCH"), branch}});
    if (changed == 0)
        db::Query::run(db,
                       QStringLiteral("INSERT INTO PAY_BANK (BANK_ID, BANK_BRANCH, BANK_NAME) VALUES (:ID, :BRANCH, :NAME)"),
                       {{QStringLiteral("ID"), bankId}, {QStringLiteral("BRANCH"), branch}, {QStringLiteral("NAME"), name}});
}

void BankCodeConversion::setupCitibankCodes()
{
    db::Transaction t(db_);
    upsertBankBic(QStringLiteral("9201"), QStringLiteral("Citibank Singapore Limited"), QStringLiteral("CITISGSLXXX"));
    upsertBankBic(QStringLiteral("7214"), QStringLiteral("Citibank N.A.,Singapore Branch"), QStringLiteral("CITISGSGXXX"));
    for (const auto& [branch, name] : {std::pair{"025", "Citibank NA Holland Village"}, std::pair{"032", "Citibank NA Asia Square"},
                                       std::pair{"033", "Citibank NA Woodlands"}})
        upsertBankBranch(QStringLiteral("7214"), QLatin1String(branch), QLatin1String(name));
    static const std::pair<const char*, const char*> kBranches[] = {
        {"001", "Shenton Way - IB"},  {"002", "Orchard Road - IB"},    {"003", "Taman Jurong - IB"},
        {"011", "Shenton Way - CSG"}, {"012", "Orchard Road - CSG"},   {"015", "Esplanade"},
        {"017", "Cuscaden Road"},     {"018", "Citibank Card Centre"}, {"019", "Great World City"},
        {"031", "Private Bank"},      {"013", "Taman Jurong - CSG"},   {"020", "Parkway Parade"},
        {"021", "Paragon"},           {"022", "Bishan"},               {"023", "Marina Bay Sands"},
        {"024", "Vivo City"},         {"026", "Ang Mo Kio"},           {"027", "Tampines Plaza"},
        {"028", "SMRT"},              {"029", "Serangoon"},            {"025", "Holland Village"},
        {"032", "Asia Square"},       {"033", "Woodlands"},
    };
    for (const auto& [branch, place] : kBranches)
        upsertBankBranch(QStringLiteral("9201"), QLatin1String(branch),
                         QStringLiteral("Citibank Singapore Limited ") + QLatin1String(place));
    t.commit();
}

void BankCodeConversion::setupScbCodes()
{
    db::Transaction t(db_);
    upsertBankBic(QStringLiteral("9496"), QStringLiteral("STANDARD CHARTERED BANK"), QStringLiteral("SCBLSGSGXXX"));
    static const std::pair<const char*, const char*> kBranches[] = {
        {"001", "Main Office"},         {"002", "Robinson Road (002)"},  {"003", "Scotts Mall"},
        {"004", "Tampines Central (004)"}, {"005", "Upper Thomson (005)"}, {"006", "Upper Thomson (006)"},
        {"007", "Bukit Timah"},         {"008", "Anchorpoint (008)"},    {"009", "Marine Parade (009)"},
        {"011", "South Bridge Road"},   {"012", "serangoon Garden"},     {"013", "Selegie"},
        {"014", "Anchorpoint (014)"},   {"015", "Selegie (015)"},        {"016", "Robinson Road"},
        {"017", "Anchorpoint (017)"},   {"018", "Jurong"},               {"019", "Hougang"},
        {"020", "City Plaza"},          {"022", "Woodlands"},            {"023", "Anchorpoint"},
        {"024", "Holland Village"},     {"025", "Direct Banking"},       {"028", "Item Processing"},
        {"038", "IBanking"},            {"040", "Marine Parade"},        {"041", "Jurong East"},
        {"042", "Tampines Central"},    {"049", "Battery Road (049)"},   {"052", "Upper Thomson"},
        {"053", "Bedok"},               {"054", "Toa Payoh"},            {"056", "Suntec PB Centre"},
        {"057", "VivoCity"},            {"059", "ION Orchard"},          {"060", "Sixth Avenue"},
        {"061", "NEX serangoon"},       {"062", "MBFC"},                 {"063", "Clementi Mall"},
        {"064", "Plaza Singapura"},     {"065", "Mandarin Gallery Banking Centre"},
        {"066", "Jurong Point Bank@Post"}, {"068", "SPC SME@POST"},      {"070", "JEM"},
        {"075", "Battery Road"},        {"079", "GEMS"},                 {"088", "Private Bank"},
        {"099", "ONEBILL"},
    };
    for (const auto& [branch, place] : kBranches)
        upsertBankBranch(QStringLiteral("9496"), QLatin1String(branch),
                         QStringLiteral("Standard Chartered Bank ") + QLatin1String(place));
    t.commit();
}

void BankCodeConversion::replaceEmployeeBankId(const QString& oldId, const QString& newId, ui::Progress& progress)
{
    db::Database& db = db_;
    common::SqlFilter f = common::SqlFilter::constant(
        QStringLiteral("SELECT EMPLOYEE.EMP_NO, EMPLOYEE.EMP_NAME, EMPLOYEE.BANK_ID, EMPLOYEE.LAST_PAYMENT_DATE "
                       "FROM EMPLOYEE, EMPSERV WHERE EMPLOYEE.EMP_NO = EMPSERV.EMP_NO AND EMPSERV.USERID = "));
    f.appendText(f.addParam(user_.userId) + QStringLiteral(" AND EMPLOYEE.BANK_ID = "));
    f.appendText(f.addParam(oldId) + QStringLiteral(" "));
    f.append(filters_.employeeFilter);
    f.appendText(QStringLiteral(" "));
    f.append(filters_.queryProfileFilter);
    f.appendText(QStringLiteral(" "));
    f.append(filters_.cpfRefFilter);
    f.appendText(QStringLiteral(" ORDER BY EMPLOYEE.EMP_NO"));
    QStringList employees;
    {
        db::Query q(db);
        f.applyTo(q);
        for (q.open(); !q.eof(); q.next())
            employees << q.text(QStringLiteral("EMP_NO"));
    }

    // Staff who left before this date are moved but not counted.
    const QDate countedFrom(2019, 4, 1);
    db::Query current(db, QStringLiteral("SELECT BANK_ID, LAST_PAYMENT_DATE FROM EMPLOYEE WHERE EMP_NO = :E"));
    db::Query moveEmployee(db, QStringLiteral("UPDATE EMPLOYEE SET BANK_ID = :NEWID WHERE EMP_NO = :E AND BANK_ID = :OLDID"));
    db::Query moveAccounts(db, QStringLiteral("UPDATE EMP_BNK SET BANK_ID = :NEWID WHERE EMP_CODE = :E AND BANK_ID = :OLDID"));
    common::AuditTables& audit = audit_();
    for (const QString& emp : employees) {
        if (!progress.step())
            break;
        progress.setText(QStringLiteral("Processing Emp# ") + emp);
        db::Transaction t(db);
        current.bind(QStringLiteral("E"), emp);
        current.open();
        if (!current.eof() && current.text(QStringLiteral("BANK_ID")).trimmed() == oldId) {
            const QDate lastPaid = current.date(QStringLiteral("LAST_PAYMENT_DATE"));
            if (!lastPaid.isValid() || lastPaid >= countedFrom)
                ++processed_;
            current.close();
            moveEmployee.bind(QStringLiteral("NEWID"), newId).bind(QStringLiteral("E"), emp).bind(QStringLiteral("OLDID"), oldId);
            moveEmployee.exec();
            if (oldId != newId) {
                common::AppendAuditDet(audit.TableAuditHD, user_, period_, QStringLiteral("Change of Bank Code"), emp);
                common::AppendAuditDtl(audit.TableAuditDet, audit.TableAuditHD, QStringLiteral("BANK_ID"), oldId, newId);
            }
        } else {
            current.close();
        }
        if (db.tableExists(QStringLiteral("EMP_BNK"))) {
            moveAccounts.bind(QStringLiteral("NEWID"), newId).bind(QStringLiteral("E"), emp).bind(QStringLiteral("OLDID"), oldId);
            moveAccounts.exec();
        }
        t.commit();
    }
}

bool BankCodeConversion::process(const BankCodeConversionChoice& choice, ui::Prompt& prompt, ui::Progress& progress)
{
    if (!choice.any()) {
        prompt.warning(QStringLiteral("Please select an operation to perform !"));
        return false;
    }
    if (prompt.ask(QStringLiteral(" Confirm to Proceed the Change ?"), {ui::Button::Yes, ui::Button::No}, ui::Button::No,
                   ui::Icon::Question)
        != ui::Button::Yes)
        return false;
    // One count over both moves: the second message shows their total.
    resetCount();
    progress.start(10, QStringLiteral("Progressing ... "));
    if (choice.setupCitibank)
        setupCitibankCodes();
    if (choice.moveCitibank) {
        replaceEmployeeBankId(QStringLiteral("7214"), QStringLiteral("9201"), progress);
        progress.end();
        prompt.info(completionMessage(processed_));
    }
    progress.start(10, QStringLiteral("Progressing ... "));
    if (choice.setupScb)
        setupScbCodes();
    if (choice.moveScb) {
        replaceEmployeeBankId(QStringLiteral("7144"), QStringLiteral("9496"), progress);
        progress.end();
        prompt.info(completionMessage(processed_));
    }
    progress.end();
    return true;
}

QString BankCodeConversion::completionMessage(int processed)
{
    return QStringLiteral("Update Bank Code Completed!. Processed Records : ") + QString::number(processed)
           + QStringLiteral("\n\rThis count does not include staff resigned before 01/04/2019.");
}

} // namespace velto::employee
