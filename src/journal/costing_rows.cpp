#include "journal/costing_rows.h"

#include "journal/gl_setup.h"
#include "journal/line_store.h"
#include "journal/poster_rules.h"
#include "platform/db/database.h"
#include "platform/db/query.h"

namespace velto::journal {

namespace {

const QStringList kCostingOvertimeCodes{"OT10", "OT15", "OT20", "OT30", "OT10L", "OT15L", "OT20L", "OT30L"};
// The codes whose amount is posted as a positive one on either side.
const QStringList kCostingPositiveCodes{"TOTAL_CPF", "CPFEMPEE", "CDAC", "MOSQ", "SINDA", "EUCF"};

} // namespace

CostingRowPoster::CostingRowPoster(db::Database& db, const QString& period, Rules rules, const GlSetup& setup,
                                   LineStore& store)
    : db_(db), period_(period), rules_(std::move(rules)), setup_(setup), store_(store),
      rows_(std::make_unique<db::Query>(db, QStringLiteral(
          "SELECT ALLW_DED_CODE, COST_CENTRE, DEPARTMENT, AMOUNT FROM RPTRX2 WHERE EMPCODE = :E AND PERIOD = :P "
          "ORDER BY ALLW_DED_CODE, COST_CENTRE"))),
      misc_(ReadPosterEmployeeFields(db, period, QString(), rules_.ioField))
{
}

CostingRowPoster::~CostingRowPoster() = default;

bool CostingRowPoster::postRows(const CostingEmployee& e)
{
    std::vector<Row> rows;
    rows_->bind(QStringLiteral("E"), e.empCode).bind(QStringLiteral("P"), period_);
    for (rows_->open(); !rows_->eof(); rows_->next())
        rows.push_back({rows_->value(0).asString().trimmed(), rows_->value(1).asString(), rows_->value(2).asString(),
                        rows_->value(3).asMoney()});
    rows_->close();
    bool posted = false;
    for (const Row& r : rows) {
        if (r.code == QLatin1String("GROSS_WAGE"))
            continue;
        if (rules_.fwlOption == QLatin1String("FWL_CODE_ONLY") && r.code != QLatin1String("FWL"))
            continue;
        if (rules_.fwlOption == QLatin1String("EXCLUDE_FWL_CODE") && r.code == QLatin1String("FWL"))
            continue;
        postRow(e, r);
        posted = true;
    }
    return posted;
}

void CostingRowPoster::postRow(const CostingEmployee& e, const Row& r)
{
    QString item = kCostingOvertimeCodes.contains(r.code) ? QStringLiteral("OTAMT") : r.code;
    int sides = 0;
    if (const QString* line = setup_.bodyLine(item, QStringLiteral("D"))) {
        postSide(e, r, item, QStringLiteral("D"), *line);
        ++sides;
    }
    if (item == QLatin1String("CPFEMPEE") || item == QLatin1String("CPFEMPER"))
        item = QStringLiteral("TOTAL_CPF");
    if (const QString* line = setup_.bodyLine(item, QStringLiteral("C"))) {
        postSide(e, r, item, QStringLiteral("C"), *line);
        ++sides;
    }
    if (sides == 0 && item != QLatin1String("HEADCOUNT"))
        store_.log(QStringLiteral("ERROR 1200. Unable to locate PAYCODE : ") + item);
}

void CostingRowPoster::postSide(const CostingEmployee& e, const Row& r, const QString& item, const QString& side,
                                const QString& glLine)
{
    Money amount = r.amount;
    if (kCostingPositiveCodes.contains(item) && amount < Money())
        amount = -amount;
    const GlLineRow* line = setup_.line(side, glLine);
    if (!line) {
        // Never an amount left out of the journal unsaid.
        store_.log(QStringLiteral("Error code : 3000. GLLine undefined : ") + glLine + QStringLiteral(" pay item : ") + item);
        return;
    }
    LookupContext look{e.empCode, e.category, item};
    const GlHeaderRow* header = LocateGlHeaderLine(setup_, *line, look, store_);
    if (!header)
        return;
    postLine(e, item, side, r.costCentre, header->glCode, *line, header->profitCentre, amount);
}

void CostingRowPoster::postLine(const CostingEmployee& e, const QString& item, const QString& side, const QString& costCentre,
                                const QString& glCode, const GlLineRow& line, const QString& headerProfitCentre, Money amount)
{
    if (glCode == QLatin1String("DUMMY") || line.line == QLatin1String("$FWL"))
        return;
    QString account = glCode;
    const GlAccount* acct = setup_.account(account);
    if (!acct)
        store_.log(QStringLiteral("Unable to locate GLcode :") + account + QStringLiteral(" Category : ") + e.category);
    if (account == QLatin1String("NA"))
        account.clear();
    QString control = acct ? acct->control : QString();
    const auto misc = misc_.constFind(e.empCode);
    if (misc == misc_.cend())
        store_.log(QStringLiteral("Unable to locate Employee# ") + e.empCode + QStringLiteral(" in EMPMISC"));
    JournalLine l;
    QString separate;
    if (rules_.lineControlAndLoanAccount) {
        control = line.control;
        const LoanAccount loan = LoanIoField(account, line.control, rules_.ioField,
                                             misc == misc_.cend() ? QString() : misc->ioValue, headerProfitCentre);
        account = loan.account;
        if (loan.loan) {
            separate = QStringLiteral("Y");
            l.key.char1 = loan.char1;
        }
    } else if (misc != misc_.cend()) {
        l.key.char1 = misc->char1;
        l.key.char2 = misc->char2;
    }
    const bool profitLoss = acct && acct->glType == QLatin1String("P");
    if (profitLoss && side == QLatin1String("D") && costCentre.isEmpty())
        store_.log(QStringLiteral(" Invalid blank Cost Centre Employee# ") + e.empCode + QStringLiteral(" GLline : ") + line.line
                   + QStringLiteral(" GLcode ") + account + QStringLiteral(" Field ") + item);
    const QString cc = profitLoss ? setup_.mapCostCentre(costCentre) : QString();
    if (rules_.trialBalance) {
        control = QStringLiteral("Y");
        l.key.char1 = e.empCode;
        l.key.char2 = e.empName.left(40);
        l.empCode = e.empCode;
    }
    l.key.side = side;
    l.key.costCentre = cc;
    l.key.account = account;
    l.key.glLine = line.line;
    l.description = line.desc;
    if (!cc.isEmpty() && setup_.hasCode(QStringLiteral("CST"), costCentre))
        l.costCentreDesc = setup_.codeField(QStringLiteral("CST"), costCentre, QStringLiteral("DESC"));
    store_.postMerged(MergeRules{rules_.trialBalance, separate, control}, l, amount);
}

void CostingRowPoster::postCostedLines(const QString& empCode, const QString& item, const QString& side,
                                       const QString& account, const QString& glLine, const QString& description,
                                       const QString& accountControl)
{
    QStringList codes{item};
    if (item == QLatin1String("OTAMT"))
        codes << QStringLiteral("OT15") << QStringLiteral("OT20") << QStringLiteral("OT30") << QStringLiteral("OT10");
    else if (item == QLatin1String("RESTAMT"))
        codes << QStringLiteral("RD05") << QStringLiteral("RD10") << QStringLiteral("RD15") << QStringLiteral("RD20");
    rows_->bind(QStringLiteral("E"), empCode).bind(QStringLiteral("P"), period_);
    for (rows_->open(); !rows_->eof(); rows_->next()) {
        if (!codes.contains(rows_->value(0).asString().trimmed()))
            continue;
        JournalLine l;
        l.key = {side, rows_->value(1).asString(), account, QString(), QString(), glLine, rows_->value(2).asString()};
        l.description = description;
        l.empCode = empCode;
        store_.postMerged(MergeRules{rules_.trialBalance, QString(), accountControl}, l, rows_->value(3).asMoney());
    }
    rows_->close();
}

} // namespace velto::journal
