#include "employee/identity_check.h"

#include "common/values/nric.h"
#include "platform/db/query.h"
#include "platform/ui/prompt.h"

namespace velto::employee {

namespace {

// The validators speak through a prompt; their texts become the refusal.
class CollectingPrompt : public ui::Prompt {
public:
    void info(const QString& text, const QString&) override { texts << text; }
    void warning(const QString& text, const QString&) override { texts << text; }
    void error(const QString& text, const QString&) override { texts << text; }
    bool confirm(const QString&, const QString&) override { return false; }
    ui::Button ask(const QString&, const QList<ui::Button>&, ui::Button, ui::Icon, const QString&) override
    {
        return ui::Button::None;
    }
    std::optional<QString> askText(const QString&, const QString&, const QString&, bool) override { return std::nullopt; }
    QStringList texts;
};

// The number with its check letter: `digits` is the prefix and the seven
// digits, `letter` their check letter; whatever the user typed after the
// digits must be nothing or that letter.
IdentityNumberCheck withCheckLetter(const QString& typed, const QString& digits, QChar letter, const char* refusal)
{
    IdentityNumberCheck r;
    const QString after = typed.mid(digits.size());
    if (!after.isEmpty() && after.compare(QString(letter), Qt::CaseInsensitive) != 0) {
        r.number = typed;
        r.messages << QLatin1String(refusal);
        return r;
    }
    r.number = digits + letter;
    return r;
}

bool looksLikeFin(const QString& n)
{
    if (n.size() < 2 || !n[1].isDigit())
        return false;
    const QChar p = n[0].toUpper();
    return p == QLatin1Char('F') || p == QLatin1Char('G') || p == QLatin1Char('M');
}

QList<IdentityMatch> matchesOf(db::Database& db, const char* column, const QString& value)
{
    // A blank value would match every employee without one; such rows are
    // never duplicates.
    QList<IdentityMatch> out;
    if (value.trimmed().isEmpty())
        return out;
    db::Query q(db, QStringLiteral("SELECT EMP_NO, EMP_NAME, %1 FROM EMPLOYEE WHERE %1 = :V ORDER BY EMP_NO")
                        .arg(QLatin1String(column)));
    q.bind("V", value);
    q.open();
    for (; !q.eof(); q.next()) {
        const QString found = q.value(QLatin1String(column)).asString();
        if (found.trimmed().isEmpty())
            continue;
        out.append({q.value("EMP_NO").asString(), q.value("EMP_NAME").asString(), found});
    }
    return out;
}

} // namespace

bool IsForeignIdentity(const QString& number, const QString& nationality, const QString& fundClass)
{
    const QString n = number.trimmed().toUpper();
    return !nationality.trimmed().startsWith(QLatin1String("SING")) && fundClass.trimmed() != QLatin1String("PR")
           && !n.startsWith(QLatin1Char('S')) && !n.startsWith(QLatin1Char('T'));
}

IdentityNumberCheck CheckIdentityNumber(const QString& typed, bool foreign)
{
    const QString n = typed.trimmed();
    IdentityNumberCheck r;
    r.number = n;
    if (n.isEmpty())
        return r;
    CollectingPrompt said;
    if (foreign) {
        if (!looksLikeFin(n))
            return r;
        QString fin;
        if (!common::ValidateFin(n, fin, said)) {
            r.messages = said.texts;
            return r;
        }
        return withCheckLetter(n, fin.left(8), fin.at(8), "Invalid Fin check digits");
    }
    QString digitCode, checkLetter, normalised;
    if (!common::ValidateNric(n, digitCode, checkLetter, normalised, said)) {
        r.messages = said.texts;
        return r;
    }
    // The validator gives the letter after a point.
    return withCheckLetter(n, normalised, checkLetter.at(1), "Invalid IC check digits");
}

IdentityDuplicates FindIdentityDuplicates(db::Database& db, const QString& nric, const QString& account)
{
    IdentityDuplicates d;
    d.rows = matchesOf(db, "NEW_IC", nric);
    if (!d.rows.isEmpty()) {
        d.column = QStringLiteral("NEW_IC");
        return d;
    }
    d.rows = matchesOf(db, "BANK_AC_NO", account);
    if (!d.rows.isEmpty())
        d.column = QStringLiteral("BANK_AC_NO");
    return d;
}

QList<IdentityMatch> EmployeesSharingIdentity(db::Database& db, const QString& kind, const QString& number,
                                              const QString& exceptEmpNo)
{
    QList<IdentityMatch> rows =
        matchesOf(db, kind == QLatin1String("NRIC") ? "NEW_IC" : "INCOME_TAX_AC_NO", number.trimmed());
    const QString self = exceptEmpNo.trimmed();
    rows.removeIf([&self](const IdentityMatch& m) { return !self.isEmpty() && m.empNo.trimmed() == self; });
    return rows;
}

bool CheckBankAndNric(db::Database& db, const BankIdentityEntry& entry, ui::Prompt& prompt, const ShowDuplicates& show)
{
    const IdentityDuplicates d = FindIdentityDuplicates(db, entry.nric, entry.account);
    if (!d.found())
        return true;
    if (show)
        show(d);
    return prompt.confirm(QStringLiteral("Do you wish to proceed to populate the value onto the record?"));
}

} // namespace velto::employee
