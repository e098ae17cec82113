#include "journal/generic_poster.h"

#include "journal/account_formula.h"
#include "journal/account_segments.h"
#include "journal/gl_setup.h"
#include "journal/journal_context.h"
#include "journal/line_store.h"
#include "journal/poster_rules.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/schema.h"
#include "module/library_helpers.h"

namespace velto::journal {

GenericPoster::GenericPoster(const Rules& rules, const GlSetup& setup, LineStore& store, PosterTemplate expand)
    : rules_(rules), setup_(setup), store_(store), expand_(std::move(expand))
{
}

GenericPoster::~GenericPoster() = default;

GenericPoster::Rules GenericPoster::RulesOf(const JournalOptions& o, const QHash<QString, QString>& glOptions, bool trialBalance,
                                            const PosterVariants& variants, const QString& period, int selectPeriod)
{
    Rules r;
    r.trialBalance = trialBalance;
    r.deptOn = o.deptOn;
    r.deptFromPayRecord = o.deptFromPayRecord == QLatin1String("YES");
    r.deptMapping = o.deptMapping;
    r.char1On = o.char1On;
    r.char2On = o.char2On;
    r.allowanceCostCentreMapping = o.allowanceCostCentreMapping;
    r.costCentreMapping = o.costCentreMapping;
    r.companyMapping = o.companyMapping;
    r.companyMappingChar2 = o.companyMapping2 == QLatin1String("YES");
    r.costCentreSplit = o.costCentreSplit == QLatin1String("YES");
    r.defaultBalanceSheet = glOptions.value(QStringLiteral("DEFAULT_BS"));
    r.ioField = o.ioField;
    r.costCentreProfit = o.costCentreProfit;
    r.assignmentOn = o.assignmentOn;
    r.codeFormat = o.codeFormat;
    r.bsCodeFormat = o.bsCodeFormat;
    r.multiCurrency = o.multiCurrency;
    r.profitCentreOption = o.profitCentreField;
    r.awsDateText = o.awsDateOption;
    r.payDateText = o.payDateOption;
    r.period = period;
    r.selectPeriod = selectPeriod;
    r.variants = variants;
    return r;
}

// The map code of (category, code), the code itself without a row; a row
// with a blank map code is logged (with the shown value) and gives the
// blank, or the code with keepOnBlank.
QString GenericPoster::mapped(const QString& category, const QString& code, const QString& blankMessage, const QString& shown,
                              bool keepOnBlank)
{
    if (!setup_.hasCode(category, code))
        return code;
    const QString map = setup_.codeField(category, code, QStringLiteral("MAPCODE"));
    if (map.isEmpty()) {
        store_.log(blankMessage.arg(shown));
        return keepOnBlank ? code : QString();
    }
    return map;
}

PosterRuleFacts GenericPoster::ruleFacts(const PosterEmployee& e, const PosterPosting& p, const GlAccount* acct,
                                         const GlHeaderRow* header) const
{
    PosterRuleFacts f;
    f.empCode = e.empCode;
    f.name = e.name;
    f.companyCode = e.companyCode;
    f.departmentCode = e.departmentCode;
    f.divisionCode = e.divisionCode;
    f.sectionCode = e.sectionCode;
    f.categoryCode = e.categoryCode;
    f.jobGradeCode = e.jobGradeCode;
    f.branchCode = e.branchCode;
    f.locationCode = e.locationCode;
    f.currencyCode = e.currencyCode;
    f.miscChar15 = e.miscChar15;
    f.lineDesc = p.description;
    f.lineControl = p.lineControl;
    f.lineCode = p.lineCode;
    f.payItem = p.payItem;
    if (acct) {
        f.accountType = acct->glType;
        f.accountDesc = acct->desc;
        f.accountDescOption = acct->descOption;
        f.accountControl = acct->control;
        f.accountFormula = acct->formula;
        f.accountDocumentType = acct->documentType;
        f.accountSegments = acct->segments;
    }
    if (header) {
        f.headerAssignment = header->assignment;
        f.headerProfitCentre = header->profitCentre;
        f.headerItemText = header->itemText;
        f.headerCategory = header->category;
    }
    f.allocCostCentre = p.allocCostCentre;
    f.allocDepartment = p.allocDepartment;
    f.awsDateText = rules_.awsDateText;
    f.payDateText = rules_.payDateText;
    f.period = rules_.period;
    f.selectPeriod = rules_.selectPeriod;
    f.assignmentOn = rules_.assignmentOn;
    f.side = p.side;
    f.jobLevel = e.jobLevel;
    if (const GlLineRow* row = setup_.line(p.side, p.lineCode))
        f.lineActivityCode = row->activityCode;
    f.consolidated = rules_.consolidated;
    f.mapUserId = rules_.mapUserId;
    return f;
}

int GenericPoster::post(const PosterEmployee& e, const PosterPosting& p)
{
    if (!e.hasMisc)
        store_.log(QStringLiteral("Unable to locate Employee# ") + e.empCode + QStringLiteral(" in EMPMISC"));
    const PosterVariants& v = rules_.variants;
    const GlHeaderRow* header = p.header;
    // Every posting starts from nothing: no code, text or flag of the line
    // before it is kept.
    PosterLine l;
    l.account = p.account;
    l.lineCode = p.lineCode;
    l.description = p.description;
    QString empKey, separate, directLineTag;
    QString tagAccount = p.account;
    if (rules_.assignmentOn && header && !p.payItem.isEmpty() && header->assignment == p.payItem)
        directLineTag = p.payItem;
    if (e.freeFieldSet)
        separate = QStringLiteral("I");
    // A missing account has neither type nor control: the lookup logs it.
    const GlAccount* acct = setup_.account(p.account);
    QString accountControl = acct ? acct->control : QString();
    const bool profitLoss = IsProfitLossAccount(setup_, p.account, p.category, store_);
    l.costCentre = profitLoss ? p.costCentre : QString();
    if (profitLoss && p.side == QLatin1String("D") && l.costCentre.isEmpty())
        store_.log(QStringLiteral(" Invalid blank Cost Centre Employee# ") + e.empCode + QStringLiteral(" GLline : ") + p.lineCode
                   + QStringLiteral(" GLcode ") + p.account + QStringLiteral(" Field ") + p.payItem);
    if (rules_.deptOn && profitLoss)
        l.department = p.allocDepartment;
    else if (rules_.deptFromPayRecord && profitLoss)
        l.department = e.departmentCode;
    if (!rules_.deptMapping.isEmpty() && !l.department.isEmpty())
        l.department = mapped(rules_.deptMapping, l.department, QStringLiteral("Department code : %1 with blank mapped code!"),
                              p.allocDepartment, false);
    if (rules_.char1On)
        l.char1 = e.miscChar1;
    if (rules_.char2On)
        l.char2 = e.miscChar2;
    if (p.lineControl == QLatin1String("CHEQUE")) {
        accountControl = QStringLiteral("Y");
        l.char2 = e.chequeNumber;
    } else if (p.lineControl == QLatin1String("CHEQ")) {
        accountControl = QStringLiteral("Y");
        l.description += QLatin1Char(' ') + e.chequeNumber;
    } else if (p.lineControl == QLatin1String("T")) {
        accountControl = QStringLiteral("Y");
        l.char1 = e.miscChar1;
        if (!e.hasMisc)
            store_.log(QStringLiteral(" EMPMISC record not found! Employee# ") + e.empCode);
        if (v.divisionCentre && header && !header->profitCentre.trimmed().isEmpty())
            tagAccount += QLatin1Char('.') + header->profitCentre;
    }
    if (profitLoss) {
        if (v.divisionCentre && !l.costCentre.isEmpty())
            l.costCentre = DivisionMapCentre(setup_, e.divisionCode);
        l.costCentre = setup_.mapCostCentre(l.costCentre);
    }
    if (rules_.allowanceCostCentreMapping)
        l.costCentre = AllowanceCostCentre(setup_, p.payItem, l.costCentre);
    QString tagCostCentre = l.costCentre;
    if (!rules_.costCentreMapping.isEmpty() && !l.costCentre.isEmpty()) {
        if (setup_.hasCode(rules_.costCentreMapping, l.costCentre)) {
            l.costCentreDesc = setup_.codeField(rules_.costCentreMapping, l.costCentre, QStringLiteral("DESC"));
            l.costCentre = mapped(rules_.costCentreMapping, l.costCentre,
                                  QStringLiteral("Cost Center : %1 with blank mapped code!"), p.allocCostCentre, true);
        }
    } else {
        l.costCentreDesc = setup_.codeField(QStringLiteral("CST"), l.costCentre, QStringLiteral("DESC"));
    }
    if (!rules_.companyMapping.isEmpty()) {
        QString company = e.companyCode;
        if (setup_.hasCode(rules_.companyMapping, company))
            company = setup_.codeField(rules_.companyMapping, company, QStringLiteral("MAPCODE"));
        if (company.isEmpty())
            store_.log(QStringLiteral("Company : %1 with blank mapped code!").arg(e.companyCode));
        l.char1 = company;
        if (rules_.companyMappingChar2)
            l.char2 = company;
    }
    if (p.templateText) {
        l.description = CleanTemplateDescription(*p.templateText);
    } else if ((rules_.costCentreSplit && accountControl == QLatin1String("Y")) || p.lineControl == QLatin1String("T")) {
        l.description += QLatin1Char(' ') + e.name;
        accountControl = QStringLiteral("Y");
        empKey = e.empCode;
    }
    if (separate == QLatin1String("I")) {
        separate = QStringLiteral("Y");
        empKey = e.empCode;
    }

    const PosterRuleFacts f = ruleFacts(e, p, acct, header);
    const AccountFormulaEvaluator formula = [&](const QString& costCentre) { return evaluateFormula(e, p, costCentre); };

    ApplyPosterCustomerRule(setup_, v.rule, f, l, store_, formula);
    if (l.descriptionFromLineTemplate)
        l.description = CleanTemplateDescription(expand(p.description, l.account, l.costCentre));
    if (!rules_.codeFormat.isEmpty()) {
        if (!rules_.bsCodeFormat.isEmpty() && header && !header->profitCentre.isEmpty())
            tagCostCentre = header->profitCentre == QLatin1String("NONE") ? QString() : header->profitCentre;
        const bool balanceSheet = f.accountType == QLatin1String("B");
        const QString& format = !rules_.bsCodeFormat.isEmpty() && balanceSheet ? rules_.bsCodeFormat : rules_.codeFormat;
        l.account = expand(format, tagAccount, tagCostCentre);
    }
    if (rules_.multiCurrency)
        ApplyMultiCurrencyCodes(setup_, v.currency, rules_.profitCentreOption, rules_.costCentreMapping, profitLoss, f, l,
                                store_);
    if (!rules_.defaultBalanceSheet.isEmpty() && l.costCentre.isEmpty())
        l.costCentre = l.department = rules_.defaultBalanceSheet;
    const QString profitCentre = BalanceProfitCentre(rules_.costCentreProfit, acct, header);
    if (!profitCentre.isEmpty())
        l.department = profitCentre;
    const LoanAccount loan =
        LoanIoField(l.account, p.lineControl, rules_.ioField, e.ioValue, header ? header->profitCentre : QString());
    l.account = loan.account;
    if (loan.loan) {
        separate = QStringLiteral("Y");
        l.char1 = loan.char1;
    }
    ApplyPosterLayout(setup_, v, f, l, formula);
    if (l.accountControl)
        accountControl = *l.accountControl;
    if (l.separateFlag)
        separate = *l.separateFlag;
    if (l.paymentModeLines) {
        // The payment lines take the amount: the line itself posts nothing.
        // His payments are walked once, at the first of his nett postings:
        // one of zero is never posted (paid wholly in cash or by cheque, his
        // bank item is zero) and one over several allocation rows is posted
        // once a row.
        if (!paymentsPosted_.contains(e.empCode)) {
            paymentsPosted_.insert(e.empCode);
            postPaymentModeLines(e, p, l.char1, l.char2, separate, accountControl);
        }
        return -1;
    }

    JournalLine line;
    line.key = {p.side, l.costCentre, l.account, l.char1, l.char2, l.lineCode, l.department};
    line.char3 = l.char3;
    line.char4 = l.char4;
    line.char5 = l.char5;
    line.char6 = l.char6;
    line.description = l.description;
    line.costCentreDesc = l.costCentreDesc;
    line.costCentreDescription = l.costCentreDescription;
    line.empCode = rules_.trialBalance ? e.empCode : empKey;
    const MergeRules merge{rules_.trialBalance, separate, accountControl};
    const int at = store_.findMergeLine(merge, line, empKey);
    store_.post(at, line, p.amount, empKey);
    const int posted = at >= 0 ? at : int(store_.lines().size()) - 1;
    if (rules_.assignmentOn && !directLineTag.isEmpty()) {
        HeaderPosting h{QStringLiteral("D"), p.category, p.payItem, p.allocCostCentre, l.department, e.empCode, l.char1,
                        l.char2, p.amount};
        postHeaderLine(e, h);
        h.side = QStringLiteral("C");
        h.costCentre = QStringLiteral("2182010");
        postHeaderLine(e, h);
    }
    return posted;
}

std::optional<QString> GenericPoster::evaluateFormula(const PosterEmployee& e, const PosterPosting& p, const QString& costCentre)
{
    if (costCentre.isEmpty())
        return QString();
    const GlAccount* acct = setup_.account(p.account);
    if (!acct)
        return std::nullopt;
    if (!formula_)
        formula_ = std::make_unique<AccountFormula>();
    try {
        return formula_->evaluate(acct->formula,
                                  {e.categoryCode, e.locationCode, e.sectionCode, costCentre, acct->glCode, p.amount});
    } catch (const velto::Error& x) {
        store_.log(QStringLiteral("Invalid formula of GLcode ") + acct->glCode + QStringLiteral(" Employee# ") + e.empCode
                   + QStringLiteral(" : ") + x.message());
        return std::nullopt;
    }
}

void GenericPoster::postHeaderLine(const PosterEmployee& e, HeaderPosting h)
{
    if (!rules_.deptOn)
        h.department.clear();
    const GlHeaderRow* header = setup_.header(h.side, h.category, h.line);
    if (!header)
        header = setup_.header(h.side, QStringLiteral("NONE"), h.line);
    if (!header) {
        store_.log(QStringLiteral("Unable to locate Pay item : %1 DR/CR : %2 Category : %3").arg(h.line, h.side, h.category));
        return;
    }
    // A negative amount goes to the other side with its size, so the pair
    // of lines stays balanced.
    QString postSide = h.side;
    if (h.amount < Money()) {
        postSide = FlipSide(h.side);
        h.amount = -h.amount;
    }
    if (!IsProfitLossAccount(setup_, header->glCode, h.category, store_)) {
        h.costCentre.clear();
        h.department.clear();
    }
    if (rules_.variants.layout == PosterVariants::Layout::PaymentModeLines)
        h.department = e.sectionCode;
    JournalLine l;
    l.key = {postSide, h.costCentre, header->glCode, h.char1, h.char2, h.line, h.department};
    if (const GlLineRow* row = setup_.line(h.side, h.line))
        l.description = row->desc;
    l.empCode = h.empKey;
    const int at = h.merge ? store_.findMergeLine(MergeRules{false, h.separateFlag, h.accountControl}, l, h.empKey) : -1;
    store_.post(at, l, h.amount, h.empKey);
}

void GenericPoster::postPaymentModeLines(const PosterEmployee& e, const PosterPosting& p, const QString& char1,
                                         const QString& char2, const QString& separateFlag, const QString& accountControl)
{
    const QString centre = e.costCentreCode;
    auto credit = [&](const QString& line, const QString& costCentre, const QString& empKey, Money amount, bool merge) {
        postHeaderLine(e, {QStringLiteral("C"), p.category, line, costCentre, QString(), empKey, char1, char2, amount, merge,
                           separateFlag, accountControl});
    };
    // CashRoundingPart: what lies above the last five-cent step, on RND.
    auto rounded = [&](const QString& line, Money amount) {
        const Money rounding = module::FiveCentRemainder(amount);
        credit(line, QString(), e.empCode, amount - rounding, false);
        credit(QStringLiteral("RND"), centre, QString(), rounding, false);
    };
    for (const PosterPayRecord& r : e.payRecords) {
        // SumNettByPaymentMode: the record's bank amount over the
        // employee's accounts by their means of payment (without an
        // account, all by bank).
        const NettSplit modes = SplitNettWage(e.empCode, r.bank, r.bank, Money(), Money(), e.banks, false, store_);
        credit(QStringLiteral("BANK"), QString(), QString(), modes.bank, true);
        rounded(QStringLiteral("CASH"), modes.cash);
        rounded(QStringLiteral("CHEQ"), modes.cheque);
        rounded(QStringLiteral("CASH"), r.cash);
        rounded(QStringLiteral("CHEQ"), r.cheque);
    }
}

namespace generic_poster {

// The EMPMISC column of that name as the table declares it; empty for a
// name it has not (a name from the GL options is never put into SQL as given).
QString miscColumn(db::Database& db, const QString& name)
{
    if (name.isEmpty() || !db.columnExists(QStringLiteral("EMPMISC"), name))
        return {};
    if (const db::TableDef* def = db::Catalogue::instance().find(QStringLiteral("EMPMISC")))
        for (const db::ColumnDef& c : def->columns())
            if (c.name.compare(name, Qt::CaseInsensitive) == 0)
                return c.name;
    return {};
}

} // namespace generic_poster

QHash<QString, PosterEmployeeFields> ReadPosterEmployeeFields(db::Database& db, const QString& period, const QString& freeField,
                                                              const QString& ioField, const QString& foreignTextField,
                                                              const QStringList* paymentCycles)
{
    QHash<QString, PosterEmployeeFields> fields;
    const QString column = generic_poster::miscColumn(db, freeField);
    const QString ioColumn = generic_poster::miscColumn(db, ioField);
    const QString foreignText = generic_poster::miscColumn(db, foreignTextField);
    QString select = QStringLiteral("SELECT EMP_NO, CHAR1, CHAR2, CHAR15");
    for (const QString& c : {column, ioColumn})
        select += QStringLiteral(", ") + (c.isEmpty() ? QStringLiteral("NULL") : c);
    select += QStringLiteral(", CHAR11, BOOLEAN1, ") + (foreignText.isEmpty() ? QStringLiteral("NULL") : foreignText)
              + QStringLiteral(", NUMERIC1");
    db::Query m(db, select + QStringLiteral(" FROM EMPMISC"));
    for (m.open(); !m.eof(); m.next()) {
        PosterEmployeeFields& f = fields[m.value(0).asString()];
        f.hasMisc = true;
        f.char1 = m.value(1).asString();
        f.char2 = m.value(2).asString();
        f.char15 = m.value(3).asString();
        if (!column.isEmpty())
            f.freeFieldSet = column.startsWith(QLatin1String("BOOL"), Qt::CaseInsensitive) ? m.value(4).asBool()
                                                                                          : !m.value(4).asString().isEmpty();
        if (!ioColumn.isEmpty())
            f.ioValue = m.value(5).asString();
        f.char11 = m.value(6).asString();
        f.boolean1 = m.value(7).asBool();
        f.foreignText = m.value(8).asString();
        f.numeric1 = m.value(9).isNull() ? QString() : QString::number(m.value(9).asDouble(), 'g', 15);
    }
    db::Query c(db, QStringLiteral("SELECT EMPCODE, CHEQNO, CYCLE, BANKAMT, CASHAMT, CHEQAMT FROM P_HTRX WHERE PERIOD = :P "
                                   "ORDER BY EMPCODE, CYCLE"));
    c.bind(QStringLiteral("P"), period);
    for (c.open(); !c.eof(); c.next()) {
        const QString cycle = c.value(2).asString();
        if (paymentCycles && (paymentCycles->isEmpty() || paymentCycles->contains(cycle)))
            fields[c.value(0).asString()].payRecords.push_back(
                {cycle, c.value(3).asMoney(), c.value(4).asMoney(), c.value(5).asMoney()});
        // Kept as a number by the pay records.
        const Money number = c.value(1).asMoney();
        if (number.isZero())
            continue;
        const QString cheque = number.toString(0);
        PosterEmployeeFields& f = fields[c.value(0).asString()];
        if (f.chequeNumber.isEmpty())
            f.chequeNumber = cheque;
    }
    return fields;
}

} // namespace velto::journal
