#include "bankfile/bank_mt100.h"

#include "bankfile/bank_export_form.h"
#include "bankfile/bank_text.h"
#include "bankfile/field_codes.h"
#include "bankfile/payment_source.h"
#include "common/report/report_paths.h"
#include "platform/db/query.h"
#include "platform/error.h"
#include "platform/safe_file.h"
#include "platform/ui/prompt.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

namespace velto::bankfile {

namespace {

QString mtYymmdd(const QDate& d)
{
    return FormatDate(QStringLiteral("YYMMDD"), d);
}

struct MtEmployee {
    QString name, addr1, addr2, addr3;
};

} // namespace

QString PelkoCleanText(const QString& text)
{
    QString t = text;
    t.replace(QLatin1Char('#'), QLatin1Char(' '));
    return t.left(35);
}

Mt100Writer::Mt100Writer(db::Database& db, const BankExportParams& params, ui::Prompt& prompt)
    : db_(db), p_(params), prompt_(prompt)
{
}

QString Mt100Writer::WritePelkoTransferFile(PelkoEntryScreen& screen, const QDate& today)
{
    PelkoEntries entries;
    entries.folder = p_.outputFolder;
    entries.releaseDate = today;
    entries.valueDate = p_.valueDate.isValid() ? p_.valueDate : today;
    screen.ask(entries);
    PaymentSource src(db_, p_);
    src.openSalarySource();
    return write(entries, src, today);
}

QString Mt100Writer::write(const PelkoEntries& e, PaymentSource& source, const QDate& today)
{
    if (e.folder.isEmpty() || !QFileInfo(e.folder).isDir()) {
        prompt_.info(QStringLiteral("Drive Not Ready"));
        return {};
    }
    // The name typed on the entry screen stays inside the drive chosen.
    const QString path = common::ConfinedReportFile(e.folder, e.fileName);
    const CompanyParams co = LoadRunCompanyParams(db_, p_);

    QString out;
    auto line = [&out](const QString& text) {
        out += text;
        out += QStringLiteral("\r\n");
    };
    line(e.fileName.rightJustified(12, QLatin1Char('F')) + QLatin1Char(' ') + FormatDate(QStringLiteral("MMDDYY"), today)
         + QLatin1Char(' ') + e.batchNo + QLatin1Char(' ') + e.fileDesc + QLatin1Char(' '));
    line(QStringLiteral("*ENDMSG*"));

    db::Query bank(db_, QStringLiteral("SELECT BANK_NAME FROM PAY_BANK WHERE BANK_ID = :B AND BANK_BRANCH = :R"));
    // The payees' banks are few: each branch's name is read once a file.
    QHash<QString, QString> bankNames;
    const QString benef = e.benefInfo.size() <= 12 ? e.benefInfo.rightJustified(12, QLatin1Char(' ')) : e.benefInfo.left(12);
    const QString releaseDate = mtYymmdd(e.releaseDate), valueDate = mtYymmdd(e.valueDate);
    qint64 count = 0;
    Money total;
    for (const PaymentRow& r : source.rows()) {
        // The salary rows carry the payee's name and address from the
        // employee's row.
        const MtEmployee who{r.empName, r.addr1, r.addr2, r.addr3};
        const QString bankKey = r.bankId + QLatin1Char('\x1f') + r.bankBranch;
        auto known = bankNames.constFind(bankKey);
        if (known == bankNames.constEnd()) {
            bank.bind(QStringLiteral("B"), r.bankId).bind(QStringLiteral("R"), r.bankBranch);
            bank.open();
            known = bankNames.insert(bankKey, bank.eof() ? QStringLiteral("NO SUCH BANK SETUP") : bank.text(QStringLiteral("BANK_NAME")));
            bank.close();
        }
        const QString& bankName = known.value();
        // A line break in a value would start a field of the bank's message;
        // a character the code page lacks would reach the bank as "?".
        using Value = std::pair<const char*, const QString*>;
        for (const auto& [field, value] : {Value{"EMP_NAME", &who.name}, Value{"ADDR1", &who.addr1}, Value{"ADDR2", &who.addr2},
                                            Value{"ADDR3", &who.addr3}, Value{"BANK_AC_NO", &r.bankAcNo},
                                            Value{"BANK_NAME", &bankName}}) {
            const QString fault = TextValueFault(*value);
            if (!fault.isEmpty())
                throw BankValueError(QStringLiteral("Employee# %1 field %2: ").arg(r.empNo, QLatin1String(field)) + fault);
        }

        line(QStringLiteral("FROM:/DD-") + co.get("CBANK_ACCOUNT_NO"));
        line(QLatin1Char(' ') + PelkoCleanText(co.get("CADDR1")));
        line(QLatin1Char(' ') + PelkoCleanText(co.get("CADDR2")));
        line(QLatin1Char(' ') + PelkoCleanText(co.get("CADDR3")));
        line(QStringLiteral("TO: /NA-") + co.get("CBANK_BRANCH"));
        line(QStringLiteral(" BANK OF AMERICA"));
        line(QStringLiteral(" SINGAPORE"));
        line(QStringLiteral("DATE:") + releaseDate);
        line(QStringLiteral("::100 CUSTOMER TRANSFER"));
        line(QStringLiteral("PLEASE PAY"));
        line(QStringLiteral(":15 TEST KEY:"));
        line(QStringLiteral(":20 SENDERS REF:") + e.sendersRef.left(16));
        line(QStringLiteral(":30 VALUE DATE:") + valueDate);
        line(QStringLiteral(":32 AMOUNT:"));
        line(QStringLiteral("SGD ") + FormatNumber(QStringLiteral("#,##0.00"), r.nettWage));
        total += r.nettWage;
        line(QStringLiteral(":50 ORIGINATOR:"));
        line(co.get("COMPANY"));
        line(PelkoCleanText(co.get("CADDR1")));
        line(QStringLiteral(":57D PAY THRU:/SC-") + r.bankId + r.bankBranch);
        line(bankName.left(35));
        line(QStringLiteral("SINGAPORE"));
        line(QStringLiteral(":59 BENEFICIARY:/DD-") + r.bankAcNo);
        line(who.name);
        line(PelkoCleanText(who.addr1));
        line(PelkoCleanText(who.addr2));
        line(PelkoCleanText(who.addr3));
        line(QStringLiteral(":70 BENEF INFO:"));
        line(benef);
        line(QStringLiteral(":71 CHARGES TO:") + e.chargesTo);
        line(QStringLiteral(":72 RECEIVER INFO:"));
        line(QStringLiteral("/PAYROL/"));
        line(QStringLiteral("*ENDMSG*"));
        ++count;
    }
    const qint64 cents = total.raw() * 100 / Money::Scale;
    line(QStringLiteral("*ENDFILE* ") + QString::number(count).rightJustified(6, QLatin1Char('0')) + QLatin1Char(' ')
         + QString::number(cents).rightJustified(16, QLatin1Char('0')) + QLatin1Char(' '));

    WriteFileSafely(path, toWindows1252(out), p_.diskRoom);
    return path;
}

} // namespace velto::bankfile
