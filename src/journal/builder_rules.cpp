/*
 * Bends one payroll journal line to the variants switched on in LineBuilderVariants: its account,
 * cost centre, codes, posting key and texts. The exported functions are stages for the same line
 * that change a BuilderLine in place, from the facts of the posting, employee, account and header;
 * NewLineColumns and CompleteLine then fill the columns and texts of the JournalLine. Several
 * flags may be on together, and within a stage a later rule writes over an earlier one, except in
 * EmployeeCodes, where the first rule that applies ends the search. BuilderRunState outlives the
 * single line: it gathers the employee codes that WriteEmployeeCodes stores, the company of the
 * export and a running entry number.
 */
#include "journal/builder_rules.h"

#include "journal/generic_poster.h"
#include "journal/gl_setup.h"
#include "journal/journal_run.h"
#include "journal/line_store.h"
#include "platform/db/query.h"

#include <QLocale>

namespace velto::journal {

namespace {

bool isCredit(const BuilderLine& l) { return l.side == QLatin1String("C"); }

// Callers ask hasCode first where an unknown code must leave the field as it is; others simply
// test the result for empty.
QString mapCodeOf(const GlSetup& setup, const char* category, const QString& code)
{
    return setup.codeField(QString::fromLatin1(category), code, QStringLiteral("MAPCODE"));
}

// A posting without a header and a header with a blank assignment both give an empty string, so
// callers need only one test.
QString assignmentOf(const BuilderFacts& f) { return f.header ? f.header->assignment : QString(); }

QString salaryFor(const QDate& payDate)
{
    // The C locale keeps the month name English whatever the machine's settings: a pay date in
    // April 2026 gives " - Salary for Apr 2026".
    return QStringLiteral(" - Salary for ") + QLocale::c().toString(payDate, QStringLiteral("MMM yyyy"));
}

// The cost centre's leading digit 1 to 3 names its CHAR2 group ("2000").
void centreDigitCodes(const BuilderFacts& f, BuilderLine& l)
{
    const QString& cc = f.posting.allocCostCentre;
    // front() may not be called on an empty string, so an empty cost centre becomes a null
    // character, which matches none of the digits and falls to the else branch.
    const QChar first = cc.isEmpty() ? QChar() : cc.front();
    if (first == QLatin1Char('1') || first == QLatin1Char('2') || first == QLatin1Char('3')) {
        // Cost centre "2150" gives CHAR1 "2" and CHAR2 "2000".
        l.char1 = QStringLiteral("2");
        l.char2 = QString(first) + QStringLiteral("000");
    } else {
        // CHAR2 is not touched here and keeps what an earlier stage put in it.
        l.char1 = QStringLiteral("1");
    }
}

void departmentC99Centre(const BuilderFacts& f, BuilderLine& l)
{
    l.char1.clear();
    if (f.profitLoss() && f.posting.allocDepartment == QLatin1String("C99")) {
        // The real cost centre must be saved before it is overwritten: centre "4100" in department
        // C99 becomes CHAR1 "4100" and cost centre "C99".
        l.char1 = l.costCentre;
        l.costCentre = QStringLiteral("C99");
    }
}

void companyMapCodes(const BuilderFacts& f, BuilderLine& l)
{
    l.char1.clear();
    l.char2.clear();
    if (f.setup.hasCode(QStringLiteral("COM"), f.employee.companyCode))
        l.char1 = mapCodeOf(f.setup, "COM", f.employee.companyCode);
    if (l.accountControl == QLatin1String("Y"))
        l.char2 = f.employee.empCode;
    // Only credits take the header's assignment as cost centre, and a blank assignment leaves the
    // centre alone.
    if (isCredit(l) && !assignmentOf(f).isEmpty())
        l.costCentre = assignmentOf(f);
}

void employeeOnControl(const BuilderFacts& f, BuilderLine& l)
{
    l.char1.clear();
    l.char2.clear();
    if (l.accountControl == QLatin1String("Y"))
        l.char1 = f.employee.empCode;
}

void departmentInAccount(const BuilderFacts& f, BuilderLine& l)
{
    // Only profit and loss lines look up the department's map code; on other lines the CHAR1 that
    // came in is what gets appended to the account.
    if (f.profitLoss())
        l.char1 = mapCodeOf(f.setup, "DEP", f.posting.allocDepartment);
    // Account "6000" with map code "12" becomes "600012". The codes are emptied afterwards because
    // the account now carries them.
    l.account += l.char1;
    l.char1.clear();
    l.char2.clear();
}

// GLDESC replaced, DESCR kept.
void setLedgerText(JournalLine& line, const QString& text)
{
    // The detail is filled only while it is empty, so when several rules call this for one line
    // the detail keeps the first text and the description takes the last.
    if (line.detail.isEmpty())
        line.detail = line.description;
    line.description = text;
}

// "APR'26": the period's month in capitals and its year's last two digits.
QString periodStamp(const QDate& payDate)
{
    return QLocale::c().toString(payDate, QStringLiteral("MMM")).toUpper() + QLatin1Char('\'')
           + QLocale::c().toString(payDate, QStringLiteral("yy"));
}

void centrePartCodes(const BuilderFacts& f, BuilderLine& l)
{
    l.char1 = f.account ? f.account->profitCentre : QString();
    if (f.profitLoss()) {
        // The centre is read by position: "1234-567" gives CHAR2 "1234" and department "567", the
        // character between them being dropped. A shorter centre gives a shorter or empty part.
        l.char2 = l.costCentre.left(4);
        l.department = l.costCentre.mid(5, 3);
    } else {
        l.char2.clear();
        l.department.clear();
    }
}

QString profitCentreOf(const BuilderFacts& f) { return f.header ? f.header->profitCentre : QString(); }

void headerProfitCentreCodes(const BuilderFacts& f, BuilderLine& l)
{
    l.char1.clear();
    l.char2.clear();
    l.accountControl = f.posting.lineControl;
    // Lines of type B start from the share's cost centre, not from the centre already on the line;
    // other lines change theirs only under account control "Y".
    if (f.type == QLatin1String("B")) {
        l.costCentre = l.char2 = f.posting.allocCostCentre;
        if (f.setup.costCentreCodes.contains(l.costCentre)) {
            const QString mapped = f.setup.costCentreCodes.value(l.costCentre);
            // A centre that is listed with a blank mapping keeps its own code, and CHAR2 follows
            // whichever code was chosen.
            if (!mapped.isEmpty())
                l.costCentre = mapped;
            l.char2 = l.costCentre;
        }
    } else if (l.accountControl == QLatin1String("Y")) {
        l.costCentre = f.employee.miscChar1;
    }
    // Comes last so that the header's profit centre wins over the mapped and the employee's
    // centre. CHAR2 is not changed with it and still shows the share's centre.
    if (!profitCentreOf(f).isEmpty())
        l.costCentre = profitCentreOf(f);
    l.postingKey = l.side == QLatin1String("D") ? QStringLiteral("40") : QStringLiteral("50");
}

void employeeCodeOr42(const BuilderFacts& f, BuilderLine& l)
{
    // CHAR1 is settled by rising priority: "42" only fills a blank, the header's assignment
    // replaces that, and on a debit the employee's own second code replaces both.
    if (l.char1.isEmpty())
        l.char1 = QStringLiteral("42");
    if (!assignmentOf(f).isEmpty())
        l.char1 = assignmentOf(f);
    if (l.side == QLatin1String("D") && !f.employee.miscChar2.isEmpty())
        l.char1 = f.employee.miscChar2;
    if (!profitCentreOf(f).isEmpty())
        l.costCentre = profitCentreOf(f);
}

QString centreDescOf(const GlSetup& setup, const QString& costCentre)
{
    return setup.codeField(QStringLiteral("CST"), costCentre, QStringLiteral("DESC"));
}

bool hasCentreCode(const GlSetup& setup, const QString& costCentre)
{
    return setup.hasCode(QStringLiteral("CST"), costCentre);
}

// The posting key by the side and the account's type: vendor, asset, other.
QString keyByAccountType(const QString& side, const QString& type)
{
    // A side other than "D" counts as credit, so a blank side gets the credit key too.
    const bool debit = side == QLatin1String("D");
    if (type == QLatin1String("V"))
        return debit ? QStringLiteral("25") : QStringLiteral("31");
    if (type == QLatin1String("F"))
        return debit ? QStringLiteral("70") : QStringLiteral("75");
    return debit ? QStringLiteral("40") : QStringLiteral("50");
}

void headerOrCentreSetupCodes(const BuilderFacts& f, const PostingTexts& t, BuilderLine& l)
{
    // A negative debit is a credit of its size: the side turned alone
    // would book it the wrong way once the journal is made positive.
    if (l.amount < Money() && l.side == QLatin1String("D")) {
        // A debit of -50.00 becomes a credit of 50.00. This has to happen before the posting key
        // is chosen below, since the key depends on the side.
        l.side = QStringLiteral("C");
        l.amount = -l.amount;
    }
    l.char2 = profitCentreOf(f);
    l.char1 = f.header ? f.header->ioCode : QString();
    l.postingKey = keyByAccountType(l.side, f.type);
    // Without the map-code option the header's profit centre and I/O code stay as the line's
    // codes.
    if (!t.mapCodes)
        return;
    // The header's codes are dropped even when the share's cost centre has no setup row, so such a
    // line ends with both codes empty instead of falling back on the header.
    l.char1.clear();
    l.char2.clear();
    const auto it = f.setup.costCentreSetups.constFind(f.posting.allocCostCentre);
    if (it != f.setup.costCentreSetups.cend()) {
        l.char2 = it->profitCentre;
        l.char1 = it->ioCode;
    }
    // These two accounts take the profit centre of the posting texts in place of the cost
    // centre's; where the texts have none, CHAR2 is empty.
    if (l.account == QLatin1String("240100") || l.account == QLatin1String("240130")) {
        l.char2 = t.profitCentre.value_or(QString());
        l.char1.clear();
    } else if (l.costCentre.isEmpty()) {
        // A line without a cost centre loses its I/O code but keeps the profit centre found
        // through the share's centre.
        l.char1.clear();
    }
}

void booleanCentreCodes(const BuilderFacts& f, BuilderLine& l)
{
    if (!f.profitLoss())
        return;
    if (f.employee.miscBoolean1) {
        // With the flag set, a map code for the cost centre replaces the centre and ends the rule;
        // only when there is none is the department's map code tried, and that goes into CHAR1 and
        // leaves the centre standing. With neither, the line is unchanged.
        const QString centre = mapCodeOf(f.setup, "CST", l.costCentre);
        if (!centre.isEmpty())
            l.costCentre = centre;
        else if (const QString dep = mapCodeOf(f.setup, "DEP", f.posting.allocDepartment); !dep.isEmpty())
            l.char1 = dep;
        return;
    }
    // Without the flag the department stands in place of the cost centre. It is the employee's own
    // department here, while the branch above uses the department of the share.
    l.costCentre.clear();
    l.char1.clear();
    if (const QString dep = mapCodeOf(f.setup, "DEP", f.employee.departmentCode); !dep.isEmpty())
        l.char1 = dep;
}

void taxCodeCentreCodes(const BuilderFacts& f, BuilderLine& l)
{
    if (f.profitLoss())
        l.costCentre.prepend(QLatin1Char('C'));
    l.char1.clear();
    l.char2.clear();
    // The lookups use the share's cost centre because the line's own may have just been given the
    // "C" prefix and would no longer match a CST code.
    const QString& alloc = f.posting.allocCostCentre;
    if (hasCentreCode(f.setup, alloc)) {
        if (f.profitLoss())
            l.char1 = mapCodeOf(f.setup, "CST", alloc);
        l.char2 = f.setup.codeField(QStringLiteral("CST"), alloc, QStringLiteral("N1CLAIM"));
    }
    l.taxCode = f.account ? f.account->taxCode : QString();
    l.profitCentre = f.account ? f.account->profitCentre : QString();
    // Tax code "21" carries neither code, so this has to come after the lookups that fill them and
    // after the tax code is read from the account.
    if (l.taxCode == QLatin1String("21")) {
        l.char1.clear();
        l.char2.clear();
    }
    // The posting key comes from the account itself, by side; without an account it is left empty.
    l.postingKey = !f.account ? QString() : l.side == QLatin1String("D") ? f.account->drKey : f.account->crKey;
}

// The cost centre's platform and geography, the employee's own codes over
// them; kept for his free fields.
void platformGeographyCodes(const BuilderFacts& f, BuilderLine& l, BuilderRunState& state)
{
    l.char1.clear();
    l.char2.clear();
    if (!f.profitLoss())
        return;
    // The profit centre is not put on the line; it is only remembered for the employee's free
    // fields.
    QString profitCentre;
    const auto it = f.setup.costCentreSetups.constFind(l.costCentre);
    if (it != f.setup.costCentreSetups.cend()) {
        l.char1 = it->platform;
        l.char2 = it->geography;
        profitCentre = it->profitCentre1;
    }
    // The employee's second code goes over the platform in CHAR1 and his first over the geography
    // in CHAR2; a blank code leaves the cost centre's value.
    if (!f.employee.miscChar2.isEmpty())
        l.char1 = f.employee.miscChar2;
    if (!f.employee.miscChar1.isEmpty())
        l.char2 = f.employee.miscChar1;
    // Inserting replaces an earlier entry, so the employee's last profit and loss line decides.
    // The order profit centre, CHAR1, CHAR2 is the one WriteEmployeeCodes relies on for CHAR8,
    // CHAR9 and CHAR10.
    state.employeeCodes.insert(f.employee.empCode, {profitCentre, l.char1, l.char2});
}

void departmentCentre(const BuilderFacts& f, BuilderLine& l)
{
    // Under line control "X" the codes move up one level: the employee's cost centre serves as the
    // account and his department as the cost centre, on balance sheet lines as well.
    if (f.posting.lineControl == QLatin1String("X")) {
        l.account = f.employee.costCentreCode;
        l.costCentre = f.employee.departmentCode;
    } else if (f.profitLoss()) {
        l.costCentre = f.employee.departmentCode;
    }
}

// "PY50(A) Pay Run CC1 Head office Salaries": the pay run (or the special
// run's accrued overtime), the cost centre's description, the GL line.
QString payRunText(const BuilderFacts& f, const QString& costCentre, const QString& payRun, bool specialRun)
{
    const QString& lineDesc = f.posting.description;
    // A special run's text leaves out the cost centre code but still gets its description where
    // the code is known, as in "Accrued OT Head office Salaries".
    QString text = specialRun ? QStringLiteral("Accrued OT") : payRun + costCentre;
    if (hasCentreCode(f.setup, costCentre))
        return text + QLatin1Char(' ') + centreDescOf(f.setup, costCentre) + QLatin1Char(' ') + lineDesc;
    return text + QLatin1Char(' ') + lineDesc;
}

void payrollMonthColumns(const BuilderFacts& f, const QDate& payDate, JournalLine& line)
{
    // Everything here goes by the employee's own cost centre, not by the centre the share was
    // allocated to.
    const QString& centre = f.employee.costCentreCode;
    line.key.department.clear();
    const bool bankAccount = line.key.account == QLatin1String("1005601702") || line.key.account == QLatin1String("1005601703");
    const auto setup = f.setup.costCentreCodes.constFind(centre);
    if (setup != f.setup.costCentreCodes.cend())
        line.key.department = centre;
    // The order of the tests is the priority: the bank accounts have no CHAR2, two accounts have a
    // fixed one, and only then does the centre's mapped code count. A centre that is not listed
    // leaves CHAR2 as it was.
    if (bankAccount)
        line.key.char2.clear();
    else if (line.key.account == QLatin1String("0000001915") || line.key.account == QLatin1String("0000002774"))
        line.key.char2 = QStringLiteral("000023");
    else if (setup != f.setup.costCentreCodes.cend())
        line.key.char2 = setup.value();
    line.location = QStringLiteral("SGD");
    line.journalLineNo = f.account ? f.account->seq : 0;
    // A pay date in April 2026 gives "PAYROLLAPR26".
    line.key.char1 = QStringLiteral("PAYROLL") + QLocale::c().toString(payDate, QStringLiteral("MMM")).toUpper()
                     + QLocale::c().toString(payDate, QStringLiteral("yy"));
    if (bankAccount) {
        line.header = line.key.account;
        // The code follows the sign of the line's amount, a zero amount counting with the positive
        // ones.
        line.payCode = line.amount < Money() ? QStringLiteral("92200") : QStringLiteral("92100");
    }
}

// The company's and the department's map codes as the cost centre, or
// the company's N2CLAIM as CHAR1 on a line without one.
void companyDepartmentCentre(const BuilderFacts& f, BuilderLine& l, LineStore& log)
{
    l.department.clear();
    l.char1.clear();
    const QString& company = f.employee.companyCode;
    const bool hasCompany = f.setup.hasCode(QStringLiteral("COM"), company);
    // A line without a cost centre ends in this branch, so its department stays empty and its
    // centre is not built. It gets only CHAR1, or a log line if the company or its N2CLAIM is
    // missing.
    if (l.costCentre.isEmpty()) {
        if (!hasCompany) {
            log.log(QStringLiteral("[COMPANY_CODE] Unable to locate CODE :") + company);
            return;
        }
        l.char1 = f.setup.codeField(QStringLiteral("COM"), company, QStringLiteral("N2CLAIM"));
        if (l.char1.isEmpty())
            log.log(QStringLiteral("N2CLAIM is blank!. :") + company);
        return;
    }
    // An unknown company is logged here but does not stop the line: the cost centre is still built
    // below and the department's part added.
    if (!hasCompany) {
        log.log(QStringLiteral("[COMPANY_CODE] Unable to locate MAPCODE :") + company);
        log.log(QStringLiteral("[COMPANY_CODE] Unable to locate MAPCODE2 :") + company);
    }
    const QString& department = f.employee.departmentCode;
    // The centre is joined from three parts without a separator: company map code "10", N1CLAIM
    // "2" and department map code "305" give "102305".
    l.costCentre = mapCodeOf(f.setup, "COM", company) + f.setup.codeField(QStringLiteral("COM"), company, QStringLiteral("N1CLAIM"));
    if (f.setup.hasCode(QStringLiteral("DEP"), department)) {
        l.costCentre += mapCodeOf(f.setup, "DEP", department);
        l.description += QLatin1Char(' ') + f.setup.codeField(QStringLiteral("DEP"), department, QStringLiteral("DESC"));
    } else {
        // An unknown department is written visibly into the cost centre instead of being logged.
        l.costCentre += QStringLiteral("- BLANK -");
    }
    l.department = department;
}

} // namespace

// Builds the category for the customer-specific layouts, for instance centre "4100" and section
// "S2" give "4100-S2". The standard layout gives no value, which is different from an empty
// category.
std::optional<QString> CustomerCategory(const LineBuilderVariants& v, const PosterEmployee& e, const QString& allocCostCentre)
{
    using C = LineBuilderVariants::Category;
    const QString dash = QStringLiteral("-");
    switch (v.category) {
    case C::CentreSection:
        return allocCostCentre + dash + e.sectionCode;
    case C::CompanyCentre:
        return e.companyCode + dash + allocCostCentre;
    case C::CompanyCentreCategory:
        return e.companyCode + dash + allocCostCentre + dash + e.categoryCode;
    case C::CentreCategoryGrade:
        return allocCostCentre + dash + e.categoryCode + dash + e.jobLevel;
    // The enumerators are listed without a default, so a compiler that checks switches can point
    // out a new one that is not handled.
    case C::Standard:
        break;
    }
    return std::nullopt;
}

// False means that the GL line is to be skipped, and its name is then left unchanged. The skip
// tests must come before the renaming, because a line already called "NONE" could no longer be
// recognised as levy or SDF.
bool ReplaceGlLine(const LineBuilderVariants& v, QString& glLine)
{
    const bool levyOrSdf = glLine == QLatin1String("FWL") || glLine == QLatin1String("SDF");
    if (v.skipsLevySdfAnd1008 && (levyOrSdf || glLine == QLatin1String("1008")))
        return false;
    if (v.skipsLevyAndSdf && levyOrSdf)
        return false;
    // With the variant that spares SDF, "FWL" becomes "NONE" while "SDF" keeps its name and so
    // stays a line of its own.
    if (v.lineAsNone || (v.lineAsNoneButSdf && glLine != QLatin1String("SDF")))
        glLine = QStringLiteral("NONE");
    return true;
}

void FixBalanceSheetCentre(const LineBuilderVariants& v, const BuilderFacts& f, BuilderLine& l)
{
    if (v.fixedBalanceSheetCentre && !f.profitLoss())
        l.costCentre = QStringLiteral("00");
}

// Tries the variants from top to bottom and returns true at the first one that settles the
// employee codes; false means that none did. The order is therefore part of the rule, and moving a
// block changes which variant wins when several are on.
bool EmployeeCodes(const LineBuilderVariants& v, const BuilderFacts& f, BuilderLine& l)
{
    if (v.lineControlCodes) {
        if (f.type == QLatin1String("B") && f.account && !f.account->profitCentre.isEmpty())
            l.costCentre = f.account->profitCentre;
        // The GL line's control replaces the account's, and a line without a control also loses
        // its GL line name.
        l.accountControl = f.posting.lineControl;
        if (l.accountControl.isEmpty())
            l.glLine.clear();
        return true;
    }
    if (v.headerCodes) {
        // Without a header all three fields are emptied, the cost centre included.
        l.char1 = assignmentOf(f);
        l.char2 = f.header ? f.header->char1 : QString();
        l.costCentre = f.header ? f.header->char2 : QString();
        return true;
    }
    if (v.nameOrLineCodes) {
        if (l.accountControl == QLatin1String("Y")) {
            l.char1 = f.employee.name;
            l.char2 = f.employee.miscChar1;
        } else {
            l.char1 = f.posting.description;
        }
        return true;
    }
    if (v.chequeLineName && l.glLine == QLatin1String("CHEQ")) {
        l.char1 = f.employee.name;
        l.accountControl = QStringLiteral("Y");
        return true;
    }
    // The GL line's own control comes before the rules below.
    if (f.posting.lineControl == QLatin1String("Y"))
        return false;
    if (v.noEmployeeCodes) {
        l.accountControl.clear();
        l.char1.clear();
        return true;
    }
    if (v.itemTextAndAssignment) {
        // Only credits carry the employee here. Control "Y" gives his code alone, control "D" adds
        // his division in CHAR2.
        if (l.side == QLatin1String("C") && l.accountControl == QLatin1String("Y")) {
            l.char1 = f.employee.empCode;
            l.char2.clear();
        } else if (l.side == QLatin1String("C") && l.accountControl == QLatin1String("D")) {
            l.char1 = f.employee.empCode;
            l.char2 = f.employee.divisionCode;
        }
        // Covers debits as well as credits: wherever CHAR2 is still empty the account number fills
        // it.
        if (l.char2.isEmpty())
            l.char2 = l.account;
        l.keepApart = true;
        return true;
    }
    if (v.char1Segments) {
        l.char1 = f.employee.miscChar1;
        l.char2.clear();
        l.costCentre.clear();
        return true;
    }
    // Other controls fall through to the rules after this one. The "42" set here for a blank code
    // may still be replaced in employeeCodeOr42 at a later stage.
    if (v.employeeCodeOr42 && (l.accountControl == QLatin1String("X") || l.accountControl == QLatin1String("Y"))) {
        l.char1 = f.employee.miscChar1.isEmpty() ? QStringLiteral("42") : f.employee.miscChar1;
        l.char2.clear();
        return true;
    }
    if (v.divisionAndMiscCodes && l.accountControl == QLatin1String("Y")) {
        // An employee without misc data keeps the CHAR1 already on the line, but the rule still
        // counts as applied and CHAR2 is cleared.
        if (f.employee.hasMisc)
            l.char1 = f.employee.miscChar11;
        l.char2.clear();
        return true;
    }
    return false;
}

void CodesAfterPostingKey(const LineBuilderVariants& v, const BuilderFacts& f, BuilderLine& l, BuilderRunState& state)
{
    // The order matters because the rules share the cost centre: the platform lookup sees the
    // header's profit centre if employeeCodeOr42 set it, but runs before the two rules below
    // replace the centre.
    if (v.employeeCodeOr42)
        employeeCodeOr42(f, l);
    if (v.platformGeographyCodes)
        platformGeographyCodes(f, l, state);
    if (v.headerProfitCentreCodes)
        headerProfitCentreCodes(f, l);
    if (v.departmentCentreAndOccupation)
        departmentCentre(f, l);
}

bool OwnPostingKeys(const LineBuilderVariants& v) { return v.accountTypePostingKeys; }

void AccountTypeCodes(const LineBuilderVariants& v, const BuilderFacts& f, const PostingTexts& t, BuilderLine& l)
{
    if (v.divisionAndMiscCodes && f.profitLoss())
        l.char2 = f.employee.divisionCode;
    if (v.departmentInAccount)
        departmentInAccount(f, l);
    if (v.allocationDepartmentCodes) {
        l.char1 = f.profitLoss() ? f.posting.allocDepartment : QString();
        l.char2.clear();
    }
    if (v.categoryMapChar1) {
        l.char1 = f.profitLoss() ? mapCodeOf(f.setup, "CAT", f.employee.categoryCode) : QString();
        l.char2.clear();
    }
    // Comes last because it sets both codes anew and may turn the side and the amount, so the
    // codes of the rules above would not survive it.
    if (v.accountTypePostingKeys)
        headerOrCentreSetupCodes(f, t, l);
}

void CodesAfterMappings(const LineBuilderVariants& v, const BuilderFacts& f, BuilderLine& l)
{
    // On lines of other types the department is emptied, not kept.
    if (v.employeeDepartmentOnBalanceSheet)
        l.department = f.type == QLatin1String("B") ? f.employee.departmentCode : QString();
    if (v.allocationDepartmentCodes)
        l.department = f.posting.allocDepartment;
    if (v.payRunCentre) {
        l.char1 = QStringLiteral("1000");
        l.costCentre = f.type == QLatin1String("B") ? QString() : f.employee.costCentreCode;
    }
    // The order of these three rules decides the result: the centre is mapped first, its first
    // four characters are then copied to CHAR1, and only after that does the tax code rule put its
    // "C" in front.
    if (v.boolean1CentreCodes)
        booleanCentreCodes(f, l);
    if (v.centrePrefixChar1 && f.profitLoss()) {
        l.char1 = l.costCentre.left(4);
        l.char2.clear();
    }
    if (v.taxCodeCentreCodes)
        taxCodeCentreCodes(f, l);
}

void CodesByAccountControl(const LineBuilderVariants& v, const BuilderFacts& f, BuilderLine& l)
{
    if (!v.controlDepartmentCodes)
        return;
    // The test is on the control of the account itself, not on the line's accountControl, which
    // earlier rules may have changed.
    l.char1 = f.account && f.account->control == QLatin1String("X") ? f.posting.allocDepartment : QString();
    l.char2 = assignmentOf(f);
    // A known company's map code replaces the header's assignment in CHAR2; an unknown company
    // leaves the assignment.
    if (v.companyMapAndNumbering && f.setup.hasCode(QStringLiteral("COM"), f.employee.companyCode))
        l.char2 = mapCodeOf(f.setup, "COM", f.employee.companyCode);
}

void CodesAfterTrialBalance(const LineBuilderVariants& v, const BuilderFacts& f, const std::optional<QString>& profitCentre,
                            BuilderLine& l)
{
    if (v.profitCentreDepartment)
        l.department = f.profitLoss() ? f.posting.allocDepartment : profitCentre.value_or(QString());
    if (v.glAccountCentreText) {
        l.char1 = QStringLiteral("GL Account");
        l.char2.clear();
        // An unknown or empty cost centre leaves CHAR2 empty; a known one gives for instance "4100
        // - Head office".
        if (!l.costCentre.isEmpty() && hasCentreCode(f.setup, l.costCentre))
            l.char2 = l.costCentre + QStringLiteral(" - ") + centreDescOf(f.setup, l.costCentre);
    }
}

void CodesBeforeDepartment(const LineBuilderVariants& v, const BuilderFacts& f, BuilderLine& l)
{
    if (v.lineControlCodes) {
        l.char1.clear();
        l.char2.clear();
    }
    if (v.companyAsCentre) {
        // The cost centre has to be copied to CHAR1 before the company code overwrites it.
        l.char1 = l.costCentre;
        l.costCentre = f.employee.companyCode;
    }
    if (v.employeeOnControl)
        employeeOnControl(f, l);
    if (v.companyMapCodes)
        companyMapCodes(f, l);
    if (v.assignmentCentre && !assignmentOf(f).isEmpty())
        l.costCentre = assignmentOf(f);
    if (v.employeeAndAssignment) {
        l.char1 = f.employee.empCode;
        l.char2 = assignmentOf(f);
    }
}

// Returns false when the variant is off, leaving the line and the offsets untouched. Otherwise the
// account is settled first, then the dated cost centre, then the staff kind, as each step reads
// what the one before it wrote.
bool DatedCentresAndOffsets(const LineBuilderVariants& v, const BuilderFacts& f, const QDate& payDate,
                            const QString& debitAccount, BuilderLine& l, std::vector<OffsetPosting>& offsets)
{
    if (!v.datedCentresAndOffsets)
        return false;
    const QLocale c = QLocale::c();
    // A pay date in April 2026 turns "Salaries" into "202604 - Salaries".
    l.description = c.toString(payDate, QStringLiteral("yyyyMM")) + QStringLiteral(" - ") + l.description;
    l.char2.clear();
    // A debit on the account "DEFAULT" books on the allocated share's own
    // account, under its own text where it has one.
    if (l.side == QLatin1String("D") && l.account == QLatin1String("DEFAULT")) {
        l.account = f.posting.allocGlCode;
        // The share's own text replaces the whole description, including the year and month put in
        // front above.
        if (!f.posting.allocDescr.trimmed().isEmpty())
            l.description = f.posting.allocDescr;
    }
    // The pay date's eight digits and the account's own three.
    const QString day = c.toString(payDate, QStringLiteral("yyyyMMdd"));
    const bool cpfLine = l.glLine == QLatin1String("CPFR") || l.glLine == QLatin1String("CPFE");
    // For a pay date of 30 April 2026, account 2152999 gets centre "20260430999" on a CPF line and
    // "20260430888" on another line. Account 1173991 gets a dated centre only if it has none yet.
    if (l.account == QLatin1String("2152999"))
        l.costCentre = day + (cpfLine ? QStringLiteral("999") : QStringLiteral("888"));
    else if (l.account == QLatin1String("2171305"))
        l.costCentre = day + QStringLiteral("888");
    else if (l.account == QLatin1String("1173991") && l.costCentre.isEmpty())
        l.costCentre = day + QStringLiteral("002");
    // The staff kind of the cost centre: expatriates by their NUMERIC1.
    const QString kind = f.setup.newCodeMaps.value(QStringLiteral("CST") + QChar(0x1f) + l.costCentre);
    if (f.setup.newCodeMaps.contains(QStringLiteral("CST") + QChar(0x1f) + l.costCentre) && kind == QLatin1String("E")) {
        // Centre "4100" and NUMERIC1 "17" give "4100-17", so each such number has a centre of its
        // own.
        l.costCentre += QLatin1Char('-') + f.employee.miscNumeric1;
        l.itemText = f.employee.miscNumeric1 == QLatin1String("632") ? QStringLiteral("WUJ STAFF") : QStringLiteral("EXPAT STAFF");
    } else if (kind == QLatin1String("J")) {
        l.itemText = QStringLiteral("WUJ STAFF");
        l.char2 = QStringLiteral("C3");
    }
    l.char1.clear();
    if (l.side == QLatin1String("D") && f.posting.allocDepartment == QLatin1String("H")) {
        // For department H the pair moves the debit away: the credit cancels it on the same
        // account and cost centre, and the second posting debits the same amount to the given
        // debit account without a centre. Credit and debit are equal, so the journal stays in
        // balance.
        offsets.push_back({QStringLiteral("C"), l.costCentre, l.account, QStringLiteral("9000"), l.description, l.amount});
        offsets.push_back({QStringLiteral("D"), QString(), debitAccount, QStringLiteral("9001"), l.description, l.amount});
    }
    return true;
}

void SectionInAccount(const LineBuilderVariants& v, const BuilderFacts& f, BuilderLine& l)
{
    if (!v.sectionInAccount || l.costCentre.isEmpty())
        return;
    // An unknown section leaves the cost centre itself to be put into the account.
    if (f.setup.hasCode(QStringLiteral("SEC"), f.employee.sectionCode))
        l.costCentre = mapCodeOf(f.setup, "SEC", f.employee.sectionCode);
    if (!l.costCentre.isEmpty())
        l.account.replace(QStringLiteral("XXXX"), l.costCentre);
    // The centre is now part of the account: "60XXXX" with map code "0210" has become "600210".
    l.costCentre.clear();
}

void DepartmentOfTheLine(const LineBuilderVariants& v, const BuilderFacts& f, BuilderLine& l)
{
    // Part of the key, so the lines of one code merge.
    if (v.headerCodes)
        l.department = l.char2;
    // Short company codes are padded to three places, "7" to "007"; longer ones are not cut.
    if (v.itemTextAndAssignment)
        l.department = f.profitLoss() ? f.employee.companyCode.rightJustified(3, QLatin1Char('0')) : QString();
    // Takes the two characters after the company's three in the segmented CHAR1; lines outside
    // profit and loss get zeros of the same width.
    if (v.char1Segments)
        l.department = f.profitLoss() ? l.char1.mid(3, 2) : QStringLiteral("00");
}

// The account's and the GL line's texts, then the item's project, country
// and business division; a salary debit without a pay-detail row is
// "SALARY -H2S".
void payItemAnalysisTexts(const BuilderFacts& f, BuilderLine& l)
{
    l.char1 = (f.account ? f.account->desc : QString()) + QLatin1Char('/') + f.posting.description;
    const std::optional<PayDetailTexts>& d = f.posting.payDetail;
    const bool salaryDebit = f.posting.lineCode == QLatin1String("1000") && l.side == QLatin1String("D");
    // A salary debit shows the pay detail whenever there is one, another line only when the detail
    // has a GL description. The result reads like "Wages/Basic/P1/SG/D2"; without a usable detail
    // another line keeps just the first two texts.
    if (d && (salaryDebit || !d->glDesc.isEmpty()))
        l.char1 += QLatin1Char('/') + d->project + QLatin1Char('/') + d->country + QLatin1Char('/') + d->division;
    else if (salaryDebit)
        l.char1 = QStringLiteral("SALARY -H2S");
}

void CodesAfterFreeField(const LineBuilderVariants& v, const BuilderFacts& f, BuilderLine& l, BuilderRunState& state,
                         LineStore& log)
{
    if (v.companyDepartmentCentre) {
        // The first employee with a cost centre names the company of the
        // export templates.
        if (!l.costCentre.isEmpty() && state.companyId.isEmpty())
            state.companyId = f.employee.companyCode;
        companyDepartmentCentre(f, l, log);
    }
    // Runs after the company and department centre is built, so it is the new centre that is cut
    // into parts.
    if (v.centrePartCodes)
        centrePartCodes(f, l);
    if (v.centreCode350 && l.account == QLatin1String("6042") && !l.costCentre.isEmpty())
        l.char1 = QStringLiteral("350");
    // Comes last and replaces CHAR1, including the "350" set just above.
    if (v.payItemAnalysisTexts)
        payItemAnalysisTexts(f, l);
}

void CodesBeforeAllowanceCentre(const LineBuilderVariants& v, const BuilderFacts& f, BuilderLine& l)
{
    if (v.centreDigitCodes)
        centreDigitCodes(f, l);
    if (v.departmentC99Centre)
        departmentC99Centre(f, l);
}

bool WritesDepartment(const LineBuilderVariants& v, bool deptOption)
{
    return deptOption || v.departmentWithoutOption || v.allocationDepartmentCodes;
}

QString NewLineDescription(const LineBuilderVariants& v, const QString& description, const QString& glLine,
                           const QDate& payDate)
{
    // GL line "BO" keeps its plain text under this variant.
    if (v.salaryMonthText && glLine != QLatin1String("BO"))
        return description + salaryFor(payDate);
    return description;
}

void NewLineColumns(const LineBuilderVariants& v, const BuilderFacts& f, const BuilderLine& l, const QDate& payDate,
                    JournalLine& line, LineStore& log)
{
    line.taxCode = l.taxCode;
    line.profitCentre = l.profitCentre;
    line.ownPostingKey = OwnPostingKeys(v) || v.taxCodeCentreCodes;
    if (v.accountTypePostingKeys) {
        // For this variant the posting key travels in the line's amount text.
        line.amountText = l.postingKey;
        if (l.postingKey.isEmpty())
            log.log(QStringLiteral("Employee# ") + f.employee.empCode + QStringLiteral(" Invalid blank posting key!"));
    }
    if (v.itemTextAndAssignment) {
        line.taxCode = f.account ? f.account->taxCode : QString();
        const QDate& month = payDate;
        // Header text "Payroll" and a pay date in April 2026 give "Payroll - APR 26"; employee
        // lines add the name after another dash. Without a header the text starts with the dash.
        line.itemText = (f.header ? f.header->itemText : QString()) + QStringLiteral(" - ")
                        + QLocale::c().toString(month, QStringLiteral("MMM")).toUpper() + QLatin1Char(' ')
                        + QLocale::c().toString(month, QStringLiteral("yy"));
        const bool employeeLine = l.accountControl == QLatin1String("Y") || l.accountControl == QLatin1String("D");
        if (employeeLine)
            line.itemText += QStringLiteral(" - ") + f.employee.name;
        // Only control "D" assigns the line to the employee; control "Y" adds his name to the text
        // but still takes the header's assignment.
        line.assignment = l.accountControl == QLatin1String("D") ? f.employee.empCode
                          : f.header                            ? f.header->assignment
                                                                : QString();
        if (line.key.char1.isEmpty())
            line.key.char1 = QStringLiteral("00000000");
    }
    if (v.char1Segments) {
        const QString& codes = l.char1;
        // CHAR1 is read by fixed positions: characters 1 to 3 company, 6 to 8 division, 9 to 11
        // location, 12 to 15 issue. Characters 4 and 5 are the department, taken in
        // DepartmentOfTheLine. Outside profit and loss only the company is real and the rest are
        // zeros of the same width.
        line.company = codes.left(3);
        line.division = f.profitLoss() ? codes.mid(5, 3) : QStringLiteral("000");
        line.location = f.profitLoss() ? codes.mid(8, 3) : QStringLiteral("000");
        line.issue = f.profitLoss() ? codes.mid(11, 4) : QStringLiteral("0000");
    }
}

// Writes the texts and extra columns in a fixed order, each block working on what the earlier ones
// left. Blocks that assign the description replace it, while those that use setLedgerText also
// save the first text in an empty detail.
void CompleteLine(const LineBuilderVariants& v, const BuilderFacts& f, const BuilderLine& l, const PostingTexts& t,
                  const QDate& payDate, BuilderRunState& state, JournalLine& line)
{
    const QString& lineDesc = f.posting.description;
    const QString& centre = line.key.costCentre;
    if (v.controlDepartmentCodes) {
        line.description = f.account ? f.account->desc : QString();
        line.detail = l.description;
    }
    if (v.headerCodes) {
        // The description has to be set before the text below, which appends it on profit and loss
        // lines, as in "Salaries - Head office".
        if (f.profitLoss() && hasCentreCode(f.setup, f.posting.allocCostCentre))
            line.costCentreDesc = centreDescOf(f.setup, f.posting.allocCostCentre);
        line.detail = line.description =
            f.profitLoss() ? l.description + QStringLiteral(" - ") + line.costCentreDesc : l.description;
    }
    if (v.char1LineText && l.accountControl == QLatin1String("Y"))
        line.detail = line.description = l.char1 + QStringLiteral(" - ") + lineDesc;
    if (v.accountTypePostingKeys && t.lineTextOption)
        setLedgerText(line, lineDesc);
    if (v.departmentCentreAndOccupation) {
        setLedgerText(line, lineDesc);
        // Must follow setLedgerText, because the occupation's description is put in front of the
        // text just written.
        if (f.profitLoss())
            line.description = f.setup.codeField(QStringLiteral("OCU"), f.employee.occupationCode, QStringLiteral("DESC"))
                               + QStringLiteral(" - ") + line.description;
        line.costCentreDescription = f.posting.allocCostCentre;
    }
    if (v.employeeDepartmentOnBalanceSheet) {
        // With line control "C" the month comes first, as in "Apr 26 Salaries".
        setLedgerText(line, f.posting.lineControl == QLatin1String("C")
                                ? QLocale::c().toString(payDate, QStringLiteral("MMM yy")) + QLatin1Char(' ') + lineDesc
                                : lineDesc);
        line.costCentreDescription = f.posting.allocCostCentre;
    }
    if (v.lineControlCodes) {
        if (hasCentreCode(f.setup, centre))
            line.costCentreDescription = centreDescOf(f.setup, centre);
        if (l.accountControl == QLatin1String("Y"))
            setLedgerText(line, lineDesc + QStringLiteral(" - ") + f.employee.name);
    }
    if (v.boolean1CentreCodes) {
        line.detail = lineDesc;
        // Account, CHAR1 and cost centre are joined without separators: "6000", "12" and "4100"
        // give "6000124100".
        line.description = line.key.account + line.key.char1 + line.key.costCentre;
    }
    using T = LineBuilderVariants::PayRunText;
    if (v.payRunText == T::PayRunOrAccruedOt) {
        line.detail = lineDesc;
        line.description = payRunText(f, centre, QStringLiteral("PY50(A) Pay Run "), t.specialRun);
    } else if (v.payRunText == T::PayRunByLine) {
        // This changes the line's key and not only its text: the GL line becomes the posting's
        // line code.
        line.key.glLine = f.posting.lineCode;
        line.description = payRunText(f, centre, QStringLiteral("PY50 - Pay Run "), t.specialRun);
        // Line code 1000, text "Salaries" and centre CC1 give "1000 Salaries CC1 Head office Pay
        // Run"; an unknown centre simply lacks the description.
        line.detail = f.posting.lineCode + QLatin1Char(' ') + lineDesc + QLatin1Char(' ') + centre
                      + (hasCentreCode(f.setup, centre) ? QLatin1Char(' ') + centreDescOf(f.setup, centre) : QString())
                      + QStringLiteral(" Pay Run");
    }
    // Uses the line's own description, since the rules of these two variants have already worked
    // the department or the year and month into it.
    if (v.companyDepartmentCentre || v.datedCentresAndOffsets)
        line.detail = line.description = l.description;
    if (v.datedCentresAndOffsets && l.side == QLatin1String("D"))
        line.itemText = l.itemText;
    if (v.char1Segments)
        setLedgerText(line, lineDesc + QStringLiteral(" FOR ") + QLocale::c().toString(payDate, QStringLiteral("MM/yy")));
    if (v.lineAndCentreText) {
        line.blankDetail = true;
        // With a known centre the line text stands on both sides of the centre's description, as
        // in "Salaries - Head office Salaries".
        line.description = hasCentreCode(f.setup, centre)
                               ? lineDesc + QStringLiteral(" - ") + centreDescOf(f.setup, centre) + QLatin1Char(' ') + lineDesc
                               : lineDesc;
    }
    if (v.lineTextAndCentre) {
        setLedgerText(line, lineDesc);
        line.costCentreDescription = f.posting.allocCostCentre;
    }
    if (v.allocationDepartmentCodes)
        setLedgerText(line, periodStamp(payDate) + QStringLiteral(" - ") + line.description);
    if (v.lineTextOnly)
        line.detail = line.description = lineDesc;
    if (v.employeeCodeOr42)
        setLedgerText(line, lineDesc + QLatin1Char(' ') + QLocale::c().toString(payDate, QStringLiteral("MMM yyyy")));
    if (v.accountDescription && f.account) {
        line.detail = line.description = f.account->desc;
        if (t.payDescription)
            line.description += QLatin1Char(' ') + *t.payDescription;
    }
    if (v.monthLineAndCentreText) {
        line.detail = line.description = lineDesc;
        // Hides the outer name on purpose of this block: the share's cost centre counts here, not
        // the one in the line's key. A known centre gives "Apr-26 -Salaries-Head office".
        const QString& centre = f.posting.allocCostCentre;
        if (!centre.isEmpty() && f.setup.hasCode(QStringLiteral("CST"), centre))
            line.description = QLocale::c().toString(payDate, QStringLiteral("MMM-yy ")) + QLatin1Char('-') + lineDesc
                               + QLatin1Char('-') + f.setup.codeField(QStringLiteral("CST"), centre, QStringLiteral("DESC"));
    }
    if (v.chequeLineName && l.glLine == QLatin1String("CHEQ"))
        line.detail = line.description = line.key.char1 + QStringLiteral(" - ") + l.description;
    if (v.employeeAndAssignment) {
        line.detail = line.description = lineDesc;
        if (f.setup.hasCode(QStringLiteral("CST"), l.costCentre))
            line.costCentreDescription = f.setup.codeField(QStringLiteral("CST"), l.costCentre, QStringLiteral("DESC"));
    }
    if (v.occupationEmployeeColumns) {
        if (f.setup.hasCode(QStringLiteral("OCU"), f.employee.occupationCode))
            line.costCentreDesc = f.setup.codeField(QStringLiteral("OCU"), f.employee.occupationCode, QStringLiteral("DESC"));
        line.location = f.employee.locationCode;
        line.division = f.employee.companyCode;
        line.project = f.account ? f.account->profitCentre : QString();
        // A line with a project has no real location, so this has to come after the employee's
        // location is set.
        if (!line.project.isEmpty())
            line.location = QStringLiteral("00000");
        line.empName = f.employee.name;
        line.empCode = f.employee.empCode;
    }
    if (v.controlDepartmentCodes && !centre.isEmpty() && hasCentreCode(f.setup, f.posting.allocCostCentre))
        line.costCentreDesc = centreDescOf(f.setup, f.posting.allocCostCentre);
    if (v.companyMapAndNumbering) {
        line.journalNo = 1;
        // The number comes from the run state, so it keeps counting from line to line and from
        // employee to employee, starting one above the state's initial value.
        line.journalLineNo = ++state.entryNumber;
    }
    if (v.payrollMonthColumns)
        payrollMonthColumns(f, payDate, line);
    if (v.centreDigitCodes) {
        ++line.journalLineNo;
        // CHAR1 "1" is what centreDigitCodes gives a cost centre that does not begin with 1, 2 or
        // 3; only those lines get the fixed analysis codes.
        if (l.char1 == QLatin1String("1")) {
            line.char3 = QStringLiteral("063000");
            line.char4 = QStringLiteral("1004");
            line.char5 = QStringLiteral("401");
        }
    }
}

// Stores the codes gathered by platformGeographyCodes, so it belongs after the lines of the run
// are built. An employee without an EMPMISC row gets nothing, as an UPDATE adds no row.
void WriteEmployeeCodes(db::Database& db, const BuilderRunState& state)
{
    if (state.employeeCodes.isEmpty())
        return;
    db::Query q(db, QStringLiteral("UPDATE EMPMISC SET CHAR8 = :C8, CHAR9 = :C9, CHAR10 = :C10 WHERE EMP_NO = :EMP"));
    for (auto it = state.employeeCodes.cbegin(); it != state.employeeCodes.cend(); ++it) {
        // One statement is reused for each employee with all four values bound again; the list
        // positions 0, 1 and 2 are profit centre, CHAR1 and CHAR2.
        q.bind(QStringLiteral("C8"), it.value().value(0))
            .bind(QStringLiteral("C9"), it.value().value(1))
            .bind(QStringLiteral("C10"), it.value().value(2))
            .bind(QStringLiteral("EMP"), it.key());
        q.exec();
    }
}

} // namespace velto::journal
