// Beneficiary, account and bank codes.
#include "bankfile/bank_text.h"
#include "bankfile/bank_format.h"
#include "bankfile/export_log.h"
#include "bankfile/field_codes.h"
#include "bankfile/payment_source.h"
#include "platform/db/query.h"
#include "platform/db/schema.h"
#include "platform/error.h"

namespace velto::bankfile {

namespace {
bool fpBranchAccountBank(const QString& id)
{
    return CodeIn(id, {"7232", "9548", "7339", "7791"});
}
} // namespace

QString BankFieldEvaluator::employeeCode(const QString& fieldCode, const TemplateField& f, const PaymentRow& r, int w)
{
    QString v;
    if (has(BankFieldRule::EmployeeCodeByTransactionChoice)) {
        const int item = p_.transactionItem;
        if (has(BankFieldRule::EmployeeCodeOrLineNumber)) {
            if (item == 1) {
                v = r.empCode;
            } else if (item == 2) {
                if (!f.value.isEmpty())
                    st_.lineCounter -= StrictInt(f.value);
                const QString n = QString::number(st_.lineCounter);
                v = n.size() >= w ? cutText(n, w) : padLeft(n, w, QLatin1Char('0'));
            }
        } else {
            v = item == 4 ? p_.companyId : item == 3 ? r.referenceNo : item == 1 ? r.empCode : r.newIc;
        }
        if (fieldCode == QLatin1String("EMP2"))
            v = item == 1 ? MidText(r.empCode, 13, 6) : MidText(r.newIc, 13, 6);
        if (has(BankFieldRule::ReferenceForOthersAccounts) && r.bankCode != r.empCode)
            v = r.referenceNo.isEmpty() ? r.empCode + QLatin1Char('Z') : r.referenceNo;
    } else if (has(BankFieldRule::EmployeeCodeByAccountHolder)) {
        v = r.bankCode == r.empCode ? r.empCode : (r.referenceNo.isEmpty() ? r.empCode + QLatin1Char('Z') : r.referenceNo);
        if (r.empCode.size() == 12)
            v = QString::number(st_.lineCounter);
        else if (!r.cycle.isEmpty())
            v = r.empCode + r.cycle;
    } else {
        v = r.empCode;
    }
    v = cutText(v, w);
    return has(BankFieldRule::EmployeeCodeRightAligned) ? padLeft(v, w) : padRight(v, w);
}

QString BankFieldEvaluator::nameValue(const QString& fieldCode, const TemplateField& f, const PaymentRow& r, int w)
{
    QString v;
    if (fieldCode == QLatin1String("NAM"))
        v = cutText(r.empName, w);
    else
        v = r.empName.size() > w ? r.empName.mid(w, w).trimmed() : QString();
    if (has(BankFieldRule::NameShortForFast) && p_.productText == QLatin1String("FAST"))
        v = v.left(35);
    else if (has(BankFieldRule::NameWithoutCharSetN))
        v = withoutChars(v, charSetN());
    else if (has(BankFieldRule::NameWithoutCharSetNUpper))
        v = withoutChars(v, charSetN()).toUpper();
    else if (has(BankFieldRule::NameWithoutCharSetO))
        v = withoutChars(v, charSetO());
    if (has(BankFieldRule::NameCommasAsBlanks))
        v.replace(QLatin1Char(','), QLatin1Char(' '));
    if (has(BankFieldRule::NameWithoutCommas))
        v.remove(QLatin1Char(','));
    if (!has(BankFieldRule::NameKeepsAtSign))
        v.replace(QLatin1Char('@'), QLatin1Char(' '));
    if (has(BankFieldRule::NameQuotedWithComma) && v.contains(QLatin1Char(','))) {
        if (v.size() > w - 2)
            v = LeftText(v, w - 2);
        v = QLatin1Char('"') + v + QLatin1Char('"');
    }
    if (CodeIn(header_.code, {"SMBC", "SMBCG3"})) {
        QString kept;
        KeepBankCharacters(v, kept);
        v = kept;
    }
    return f.value == QLatin1String("X") ? trimRight(v) : padRight(v, w);
}

QString BankFieldEvaluator::fieldColumn(const TemplateField& f, const PaymentRow& r, int w)
{
    const QString col = f.value.toUpper();
    auto rowColumn = [&]() {
        const std::optional<QString> v = r.column(col);
        if (!v)
            throw Error(QStringLiteral("Field '%1' not found").arg(f.value));
        return *v;
    };
    QString v;
    db::Query q(db_, QStringLiteral("SELECT * FROM EMP_BNK WHERE EMP_CODE = :EMP AND BANK_ID = :ID AND BANK_AC_NO = :AC"));
    q.bind(QStringLiteral("EMP"), r.empNo).bind(QStringLiteral("ID"), r.bankId).bind(QStringLiteral("AC"), r.bankAcNo);
    q.open();
    const bool found = !q.eof();
    if (found)
        v = q.hasColumn(col) ? q.text(col) : QString();
    else
        v = rowColumn().trimmed();
    const bool dbsMep = has(BankFieldRule::IdealProducts) && p_.productText == QLatin1String("MEP");
    bool skipToQuote = false;
    if (has(BankFieldRule::AddressColumnsCleaned) && col.contains(QLatin1String("_ADDR"))) {
        v = withoutChars(rowColumn().trimmed(), charSetA());
        skipToQuote = true;
    }
    if (!skipToQuote && CodeIn(col, {"POSTAL_CODE", "ADDR1", "ADDR2", "ADDR3"})) {
        v = withoutChars(rowColumn().trimmed(), charSetA());
        if (has(BankFieldRule::IdealProducts)) {
            if (!dbsMep)
                v.clear();
            else if (!v.isEmpty())
                v = LeftText(v, w - 2);
        }
    }
    if (dbsMep && !v.isEmpty())
        v = QLatin1Char('"') + v + QLatin1Char('"');
    if (has(BankFieldRule::BankToBankSalaryText) && col == QLatin1String("BANK_TO_BANK1") && v.isEmpty())
        v = (QStringLiteral("SALARY FOR ") + FormatDate(QStringLiteral("MMM YYYY"), p_.valueDate)).toUpper();
    if (has(BankFieldRule::CostCentreNamedAndPlainAddress)) {
        if (col == QLatin1String("COST_CENTRE_CODE")) {
            bool ok = false;
            v = codeDesc(QStringLiteral("CST"), r.costCentreCode, &ok);
        } else if (CodeIn(col, {"ADDR1", "ADDR2", "ADDR3"})) {
            v = withoutChars(rowColumn(), charSetN());
        }
    }
    if (has(BankFieldRule::CostCentreByVariantAndRouteChecked)) {
        if (col == QLatin1String("COST_CENTRE_CODE")) {
            v.clear();
            if (v_.costCentreInFile) {
                bool ok = false;
                const QString d = codeDesc(QStringLiteral("CST"), r.costCentreCode, &ok);
                if (ok)
                    v = d;
            }
        } else if (col == QLatin1String("INTER_BANK_ROUTE_MTD") && found && q.text(QStringLiteral("BANK_TO_BANK1")).isEmpty()
                   && q.text(QStringLiteral("INTER_BANK_SWIFTCODE")).isEmpty()) {
            v.clear();
        }
    }
    return fitText(v, w);
}

QString BankFieldEvaluator::employeeAddress(const TemplateField& f, const PaymentRow& r, int w)
{
    db::Query q(db_, QStringLiteral("SELECT * FROM EMPLOYEE WHERE EMP_NO = :EMP"));
    q.bind(QStringLiteral("EMP"), r.empNo);
    q.open();
    if (q.eof())
        return QString();
    const QString a1 = q.text(QStringLiteral("ADDR1")), a2 = q.text(QStringLiteral("ADDR2")),
                  a3 = q.text(QStringLiteral("ADDR3")), postal = q.text(QStringLiteral("POSTAL_CODE"));
    if (f.value == QLatin1String("X") || f.value == QLatin1String("Y")) {
        QString v = a1.toUpper();
        if (!a2.isEmpty())
            v += QLatin1Char(' ') + a2.toUpper();
        if (!a3.isEmpty())
            v += QLatin1Char(' ') + a3.toUpper();
        if (f.value == QLatin1String("X") && !postal.isEmpty())
            v += QLatin1Char(' ') + postal;
        return fitText(withoutChars(v, charSetE()), w);
    }
    if (f.value == QLatin1String("1"))
        return fitText(withoutChars(a1.toUpper(), charSetE()), w);
    if (f.value == QLatin1String("2"))
        return fitText(withoutChars(a2.toUpper(), charSetE()), w);
    if (f.value.isEmpty())
        return QString();
    if (!q.hasColumn(f.value))
        throw Error(QStringLiteral("Field '%1' not found").arg(f.value));
    return q.text(f.value).trimmed();
}

// Accounts that cannot go into the file as the bank needs them are logged
// for every employee and then stop the file (see BankRunState).
QString BankFieldEvaluator::accountValue(const TemplateField& f, const PaymentRow& r, int w)
{
    QString a = r.bankAcNo;
    if (has(BankFieldRule::AccountWithBranch)) {
        a = r.bankBranch.trimmed() + r.bankAcNo;
        if (fpBranchAccountBank(r.bankId) && a.size() > 12 && r.bankAcNo.left(3) == r.bankBranch.trimmed())
            a = r.bankAcNo;
    }
    if (has(BankFieldRule::PosbAccounts)) {
        if (r.bankId != QLatin1String("POSB"))
            return padRight(a, w);
        if (a.size() == 9)
            return padRight(a, w);
        if (a.size() == 6)
            return padRight(r.bankBranch + r.bankAcNo, w);
        accountError(r, QStringLiteral("Employee# %1 - Invalid Account Number!. Please update the correct account number").arg(r.empNo));
        return padRight(QStringLiteral("Err A/C"), w, QLatin1Char('~'));
    }
    if (LeftText(r.bankAcNo, w).trimmed().isEmpty()) {
        accountError(r, QStringLiteral("Employee# %1 - Invalid blank account Number!").arg(r.empNo));
        return padRight(QStringLiteral("Err A/C"), w, QLatin1Char('~'));
    }
    if (has(BankFieldRule::AccountWithoutCharSetH))
        a = withoutChars(a, charSetH());
    if (trimRight(a).size() > w)
        accountError(r, QStringLiteral("Employee# %1 Account# exceeds the max length allowed").arg(r.empNo));
    if (f.value == QLatin1String("X"))
        return trimRight(a);
    return fitText(a, w);
}

QString BankFieldEvaluator::branchAccountValue(const TemplateField& f, const PaymentRow& r, int w)
{
    if (fpBranchAccountBank(r.bankId)) {
        if (r.bankBranch.isEmpty() || r.bankAcNo.isEmpty())
            throw Error(r.bankAcNo + QStringLiteral(" or ") + r.bankBranch + QStringLiteral(" was blank."));
        if (r.bankBranch == r.bankAcNo.left(3))
            log_.append(r.empNo + QStringLiteral(" - ") + r.bankAcNo
                        + QStringLiteral(" : Please remove the branch code from account number. Please ignore if this is the account number."));
        const QString joined = r.bankBranch + r.bankAcNo;
        if (joined.size() > w)
            accountError(r, QStringLiteral("Employee# %1 Account# exceeds the max length allowed").arg(r.empNo));
        const QString v = padRight(joined, w);
        return f.value == QLatin1String("Y") ? v.trimmed() : v;
    }
    const QString& a = r.bankAcNo;
    if (LeftText(a, w).trimmed().isEmpty()) {
        accountError(r, QStringLiteral("Employee# %1 - Invalid blank account Number!").arg(r.empNo));
        return padRight(QStringLiteral("Err A/C"), w, QLatin1Char('~'));
    }
    if (trimRight(a).size() > w)
        accountError(r, QStringLiteral("Employee# %1 Account# exceeds the max length allowed").arg(r.empNo));
    if (f.value == QLatin1String("X"))
        return trimRight(a);
    if (f.value == QLatin1String("Y"))
        return a.trimmed();
    return fitText(a, w);
}

QString BankFieldEvaluator::companyAccount(const TemplateField& f, int w)
{
    QString a = co_.get("CBANK_ACCOUNT_NO");
    if (has(BankFieldRule::CompanyAccountWithCurrency))
        a += QStringLiteral("SGD");
    const QString branch = co_.get("CBANK_BRANCH");
    const QString account = co_.get("CBANK_ACCOUNT_NO");
    QString v;
    if (fpBranchAccountBank(co_.get("CBANK_CODE"))) {
        if (branch.isEmpty() || account.isEmpty())
            throw Error(account + QStringLiteral(" or ") + branch + QStringLiteral(" was blank."));
        v = padRight(branch + account, w);
    } else if (LeftText(account, w).trimmed().isEmpty()) {
        v.clear();
    } else if (f.value == QLatin1String("X")) {
        v = trimRight(a);
    } else {
        v = fitText(a, w);
    }
    if (has(BankFieldRule::CompanyAccountFromEntry) && !p_.batchId.trimmed().isEmpty())
        v = padRight(p_.batchId.trimmed(), w);
    return v;
}

} // namespace velto::bankfile
