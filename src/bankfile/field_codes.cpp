/*
 * Turns one template field and, where there is one, a payment row into the text written to the
 * bank file. The public path is value: own looks up the formula code and produces the raw text,
 * then finish aligns it, cuts it and adds the delimiter. What a code yields depends on the
 * format's BankFieldRule flags, the entries of the export form and the company's parameter row.
 * Some codes also change the shared run state or stored counters, so fields must be evaluated once
 * each and in file order.
 */
#include "bankfile/field_codes.h"
#include "bankfile/bank_format.h"

#include "bankfile/bank_settings.h"
#include "bankfile/bank_text.h"
#include "bankfile/export_log.h"
#include "bankfile/payment_source.h"
#include "common/values/rounding.h"
#include "platform/db/query.h"
#include "platform/error.h"

#include <QFileInfo>
#include <type_traits>

namespace velto::bankfile {

namespace {

// Returns only the month of a YYYYMM period: 202403 gives month 3, as the full name in capitals or
// as the abbreviation. Callers add the year themselves.
QString fcMonthYear(const QString& period, bool longName)
{
    const int m = period.mid(4, 2).toInt();
    return (longName ? MonthName(m).toUpper() : MonthAbbreviation(m));
}

} // namespace

// A name the table does not have throws, so a wrong column name in a template stops the run
// instead of writing an empty field. The lookup ignores case because LoadCompanyParams stores the
// names in capitals.
QString CompanyParams::column(const QString& name) const
{
    const QString u = name.toUpper();
    auto it = columns.find(u);
    if (it == columns.end())
        throw Error(QStringLiteral("Field '%1' not found").arg(name));
    return *it;
}

// Reads the parameter row of one year into a map of column name to text, so that later lookups
// need no query.
CompanyParams LoadCompanyParams(db::Database& db, const QString& year)
{
    CompanyParams c;
    db::Query q(db, QStringLiteral("SELECT * FROM PAYPARA1 WHERE [YEAR] = :YEAR"));
    q.bind(QStringLiteral("YEAR"), year);
    q.open();
    const QStringList cols = q.columnNames();
    if (!q.eof()) {
        c.found = true;
        for (int i = 0; i < cols.size(); ++i)
            c.columns.insert(cols.at(i).toUpper(), q.value(i).asString());
    } else {
        // Without a row for the year the column names are still entered, with empty texts. The
        // method column then returns nothing for a real column and throws only for an unknown one;
        // c.found tells the two situations apart.
        for (const QString& n : cols)
            c.columns.insert(n.toUpper(), QString());
    }
    // Brought to trimmed capitals because the date fields compare it with MM/DD/YYYY and
    // DD/MM/YYYY literally.
    c.dateFormat = c.columns.value(QStringLiteral("G_DATEFORMAT")).trimmed().toUpper();
    return c;
}

BankFieldEvaluator::BankFieldEvaluator(db::Database& db, const BankExportParams& params, const TemplateHeader& header,
                                       PaymentSource& source, BankRunState& state, const CompanyParams& company,
                                       ExportErrorLog& log)
    : db_(db), p_(params), v_(params.variants), header_(header), src_(source), st_(state), co_(company), log_(log), fmt_(params.formatCode), format_(FormatOf(params))
{
    // The format's flags are folded once into two numbers that finish reads for every field. The
    // first flag that holds wins in both chains, so their order matters when a format sets
    // several.
    if (has(BankFieldRule::TrimsEveryValue))
        trimAlign_ = 1;
    else if (has(BankFieldRule::TrimsValuesMarkedAll))
        trimAlign_ = 2;
    else if (has(BankFieldRule::TrimsWithTrailingComma))
        trimAlign_ = 3;
    // When no flag holds, finish takes its default case and returns the aligned value without a
    // delimiter, as a file of fixed columns needs.
    if (has(BankFieldRule::AlignsByTrimFunction))
        delimRule_ = 1;
    else if (has(BankFieldRule::DelimitsTrimmedValue))
        delimRule_ = 3;
    else if (has(BankFieldRule::SeparatesTrimmedValues))
        delimRule_ = 4;
    else if (has(BankFieldRule::DelimitsTrimmedBoth))
        delimRule_ = 5;
    else if (has(BankFieldRule::WritesNoDelimiter))
        delimRule_ = 6;
}

// In a collection run JEQ writes 30, PTYPE C and PCODE COLL, and the totals move from the credit
// fields (CRD, CTR) to the debit fields (DBT, DTR).
bool BankFieldEvaluator::jeq30() const
{
    return v_.collectionPayments;
}

// Records the problem without stopping: the message goes to the log and the employee number is
// kept in st_.accountErrors for the rest of the run.
void BankFieldEvaluator::accountError(const PaymentRow& r, const QString& message)
{
    log_.append(message);
    st_.accountErrors.insert(r.empNo);
}

// The width is passed to own by reference, since codes such as ED4, COM and SUBID replace the
// template's width, and finish must cut and pad to the new one. HMIZ and H_DBS return before
// finish, so they get neither alignment nor delimiter.
QString BankFieldEvaluator::value(const TemplateField& f, const PaymentRow* row)
{
    int w = f.width();
    const QString& fieldCode = f.formulaCode;
    QString v = own(fieldCode, f, row, w);
    if (fieldCode == QLatin1String("HMIZ") || fieldCode == QLatin1String("H_DBS"))
        return v;
    return finish(v, f, row, w);
}

// Works in two steps, alignment and then delimiter, each steered by the number the constructor
// chose. The delimiter step may trim again, which undoes padding with blanks but not padding with
// another character.
QString BankFieldEvaluator::finish(QString v, const TemplateField& f, const PaymentRow* r, int w)
{
    // Alignment.
    const QString& value = f.value;
    // The second character of VALUE is the fill: in a field of five, R0 turns 12 into 12000 and L0
    // turns it into 00012. L therefore adds its fill on the left. A VALUE of one character fills
    // with blanks.
    const QChar fill = value.size() >= 2 ? value.at(1) : QLatin1Char(' ');
    if (trimAlign_ == 1) {
        v = v.trimmed();
    } else if (trimAlign_ == 2 && value == QLatin1String("ALL")) {
        v = v.trimmed();
    } else if (trimAlign_ == 3) {
        v = v.trimmed();
        // These three field types get no comma after the value; every other field in this mode
        // does.
        if (!CodeIn(f.fieldType, {"H20", "P31", "B36"}))
            v += QLatin1Char(',');
    } else if (value.startsWith(QLatin1Char('R'))) {
        v = cutText(padRight(v, w, fill), w);
    } else if (value.startsWith(QLatin1Char('L'))) {
        v = cutText(padLeft(v, w, fill), w);
    } else {
        v = cutText(v, w);
    }

    // Delimiter. A value that would break the file's own structure stops
    // the run instead of shifting the bank's columns.
    const QString& d = f.delimiter;
    auto who = [&]() {
        return QStringLiteral("Employee# %1 field %2 (%3)")
            .arg(r ? r->empNo : QStringLiteral("-"), f.fieldType, f.formulaCode);
    };
    // The constant of a template row ("BA," of STD7) is the layout's own
    // text: only values from data can break the structure.
    const bool constant = f.formulaCode == QLatin1String("FX1");
    // A delimiter of blanks alone is not looked for, since ordinary text such as a name may hold
    // blanks. The check uses the trimmed delimiter, but the delimiter is appended as it was
    // passed.
    auto delimited = [&](const QString& text, const QString& delim) {
        const QString td = delim.trimmed();
        if (!constant && !td.isEmpty() && text.contains(td))
            throw BankValueError(who() + QStringLiteral(": the value holds its delimiter \"%1\"").arg(td));
        return text + delim;
    };
    // Quotes inside a value are not doubled, so a value holding one would end the quoted text
    // early; it is refused instead.
    auto quoted = [&](const QString& text, const QString& delim) {
        if (!constant && text.contains(QLatin1Char('"')))
            throw BankValueError(who() + QStringLiteral(": the quoted value holds a double quote"));
        return QLatin1Char('"') + text + QLatin1Char('"') + delim;
    };
    // The trim function receives the value and the width but not the delimiter, so none is added
    // on this path.
    if (delimRule_ == 1)
        return ApplyTrimFunction(v, f.trimFunction, w);
    // Stands before the switch so that a field with a trim function of its own goes this way
    // whatever delimiter rule the format has.
    if (!f.trimFunction.isEmpty() && has(BankFieldRule::FieldFormatColumns))
        return delimited(v.trimmed(), d);
    switch (delimRule_) {
    case 3:
        return delimited(v.trimmed(), d);
    case 4:
        // Tested before the empty value, so a format that quotes everything writes an empty field
        // as two quotes and the delimiter, while the other formats of this case write the
        // delimiter alone.
        if (has(BankFieldRule::QuotesValues))
            return quoted(v.trimmed(), d.trimmed());
        if (v.trimmed().isEmpty())
            return d.trimmed();
        if (has(BankFieldRule::QuotesValuesWhenNeeded)) {
            // A comma makes the value quoted. A double quote leads there too, but for anything
            // except a constant it ends in the error that quoted throws.
            if (v.contains(QLatin1Char(',')) || v.contains(QLatin1Char('"')))
                return quoted(v.trimmed(), d.trimmed());
            return delimited(v.trimmed(), d.trimmed());
        }
        if (has(BankFieldRule::KeepsValueSpaces))
            return delimited(v, d.trimmed());
        return delimited(v.trimmed(), d.trimmed());
    case 5:
        return delimited(v.trimmed(), d.trimmed());
    case 6:
        return v.trimmed();
    default:
        return v;
    }
}

// Gives the value date as the form shows it, day first unless the company uses MM/DD/YYYY. The SY
// codes cut parts out of this text by position, so both pictures must keep two-digit days and
// months and a four-digit year.
QString BankFieldEvaluator::dateEditText() const
{
    if (co_.dateFormat == QLatin1String("MM/DD/YYYY"))
        return p_.valueDate.toString(QStringLiteral("MM/dd/yyyy"));
    return p_.valueDate.toString(QStringLiteral("dd/MM/yyyy"));
}

// Here found must not be null. It separates a code that is absent from one whose description is
// empty.
QString BankFieldEvaluator::codeDesc(const QString& category, const QString& code, bool* found)
{
    db::Query q(db_, QStringLiteral("SELECT [DESC] FROM CODE WHERE CATEGORY = :CAT AND CODE = :CODE"));
    q.bind(QStringLiteral("CAT"), category).bind(QStringLiteral("CODE"), code);
    q.open();
    *found = !q.eof();
    return *found ? q.text(QStringLiteral("DESC")) : QString();
}

// Looks a bank up once and keeps the answer for the life of the evaluator, misses included,
// because it is asked for every row. Changes made to the CODE table meanwhile are not seen. The
// stored pair is the found flag, then BIC and description.
QString BankFieldEvaluator::bicOf(const QString& bankId, bool* found, QString* desc)
{
    auto it = bics_.find(bankId);
    if (it == bics_.end()) {
        db::Query q(db_, QStringLiteral("SELECT APY_MSG, [DESC] FROM CODE WHERE CATEGORY = 'BIC' AND CODE = :CODE"));
        q.bind(QStringLiteral("CODE"), bankId);
        q.open();
        const bool ok = !q.eof();
        it = bics_.insert(bankId, {ok, {ok ? q.text(QStringLiteral("APY_MSG")) : QString(),
                                        ok ? q.text(QStringLiteral("DESC")) : QString()}});
    }
    *found = it->first;
    if (desc)
        *desc = it->second.second;
    return it->second.first;
}

// Tries the codes from top to bottom and returns at the first match, so a code tested twice, like
// BKC, depends on the order. It returns the bare value; alignment and delimiter are left to
// finish. Fields without a payment row read from an empty one, so row codes give blanks instead of
// failing on a null pointer.
QString BankFieldEvaluator::own(const QString& c, const TemplateField& f, const PaymentRow* rp, int& w)
{
    static const PaymentRow kEmptyRow;
    const PaymentRow& r = rp ? *rp : kEmptyRow;
    const QDateTime& now = p_.now;
    // The code's number, from the template row when it was read for this
    // code; the comparisons below are of numbers folded at compile time.
    const quint64 key = f.codeKey != 0 && &c == &f.formulaCode ? f.codeKey : FieldCodeKeyOf(c);
// Compares the number first because that is cheap, then the text, which makes certain of the match
// should two codes share a number. The integral_constant forces the code's number to be worked out
// at compile time. The macro uses the local names key and c and is undefined after this method.
#define VELTO_FIELD_CODE_IS(x) \
    (key == std::integral_constant<quint64, FieldCodeKey(x)>::value && c == QLatin1String(x))

    if (VELTO_FIELD_CODE_IS("REFC"))
        return NextReferenceNumber(db_, w);
    if (VELTO_FIELD_CODE_IS("DEPNM") || VELTO_FIELD_CODE_IS("SBEN"))
        return r.empName;
    if (VELTO_FIELD_CODE_IS("MMMYY"))
        return QStringLiteral("SALARY ") + fcMonthYear(p_.period, false) + QLatin1Char('/') + p_.period.left(4);
    if (VELTO_FIELD_CODE_IS("CURR"))
        return QStringLiteral("SGD");
    if (VELTO_FIELD_CODE_IS("SETM"))
        return co_.get("CBANK_ACCOUNT_NO");
    if (VELTO_FIELD_CODE_IS("FDATE"))
        return FormatDate(f.format, now);
    // Later rules override earlier ones: the default 22 gives way to the mail instruction, that to
    // the transaction choice, and the products MEP and GPP clear the field altogether. The
    // customer's fixed 20 comes before all of them.
    if (VELTO_FIELD_CODE_IS("PROID")) {
        if (v_.fixedProductId20)
            return QStringLiteral("20");
        QString v = QStringLiteral("22");
        if (p_.mailInstructionVisible && has(BankFieldRule::ProductIdFromMailInstruction))
            v = p_.mailInstruction.trimmed();
        if (has(BankFieldRule::ProductIdFromTransactionChoice))
            v = p_.transactionText == QLatin1String("YES") ? p_.mailInstruction : QString();
        if (has(BankFieldRule::IdealProducts) && CodeIn(p_.productText, {"MEP", "GPP"}))
            v.clear();
        return v;
    }
    // DESC names the part of the account to cut out. From a row's account 123456789012345 BRHCODE
    // takes 12345, MODCODE 67, ACCOUNT 890123 and CHECKDIGIT 45; CBRCH and CACC split the
    // company's own account after the fifth character. Any other DESC leaves the field blank.
    if (VELTO_FIELD_CODE_IS("SACC")) {
        const QString ca = co_.get("CBANK_ACCOUNT_NO");
        QString v;
        if (f.desc == QLatin1String("CBRCH"))
            v = LeftText(ca, 5);
        else if (f.desc == QLatin1String("CACC"))
            v = MidText(ca, 6, 15);
        else if (f.desc == QLatin1String("BRHCODE"))
            v = LeftText(r.bankAcNo, 5);
        else if (f.desc == QLatin1String("MODCODE"))
            v = MidText(r.bankAcNo, 6, 2);
        else if (f.desc == QLatin1String("ACCOUNT"))
            v = MidText(r.bankAcNo, 8, 6);
        else if (f.desc == QLatin1String("CHECKDIGIT"))
            v = MidText(r.bankAcNo, 14, 2);
        return padRight(v, w);
    }
    // A field with an XML tag gets the ISO form with a T between date and time, such as
    // 2024-03-05T14:07:09; others get the digits alone.
    if (VELTO_FIELD_CODE_IS("NOWH")) {
        if (!f.xmlTag.isEmpty())
            return FormatDate(QStringLiteral("YYYY-MM-DD"), now) + QLatin1Char('T') + FormatDate(QStringLiteral("hh:mm:ss"), now);
        return FormatDate(QStringLiteral("YYYYMMDDHHMMSS"), now);
    }
    if (VELTO_FIELD_CODE_IS("PRD"))
        return has(BankFieldRule::PeriodDescription) ? QStringLiteral("PAYOUT FOR ") + p_.period : QString();
    if (VELTO_FIELD_CODE_IS("PDESC")) {
        if (has(BankFieldRule::PaymentDescriptionNamesPayee))
            return (QStringLiteral("SALARY TO ") + withoutChars(r.empName, charSetN())).toUpper().trimmed();
        return MonthAbbreviation(p_.period.mid(4, 2).toInt()) + QStringLiteral(" SALARY");
    }
    if (VELTO_FIELD_CODE_IS("DUPLI"))
        return QString(qMax(w, 0), QLatin1Char(','));
    if (VELTO_FIELD_CODE_IS("FSC"))
        return SchemeCodeValue(format_, p_.productValue, f.value);
    if (VELTO_FIELD_CODE_IS("FX1"))
        return f.value;
    if (VELTO_FIELD_CODE_IS("BBAN"))
        return p_.productValue == QLatin1String("OPL") ? QStringLiteral("BBAN") : QString();
    // For a file pay.v1.txt the base name is pay.v1, because only the last suffix is dropped.
    // Without any of the three rules the file name is written as it was entered, including its
    // path.
    if (VELTO_FIELD_CODE_IS("HFILE")) {
        const QFileInfo fi(p_.fileName);
        if (has(BankFieldRule::FileNameFieldIsBaseName))
            return fitText(fi.completeBaseName(), w);
        if (has(BankFieldRule::FileNameFieldIsName))
            return fi.fileName();
        if (has(BankFieldRule::FileNameFieldIsFittedName))
            return fitText(fi.fileName(), w);
        return p_.fileName;
    }
    if (VELTO_FIELD_CODE_IS("PRX"))
        return fitText(p_.productValue, w);
    if (VELTO_FIELD_CODE_IS("PRO"))
        return fitText(p_.productText, w);
    // The trailing blanks belong to the value: they fill the literals to ten characters, which a
    // file of fixed columns depends on.
    if (VELTO_FIELD_CODE_IS("UOB"))
        return p_.comboUob == QLatin1String("Express") ? QStringLiteral("IBGGROUP  ") : QStringLiteral("IBGINTAP  ");
    if (VELTO_FIELD_CODE_IS("UOBG3"))
        return p_.comboUob == QLatin1String("Express") ? QStringLiteral("EXPRESS   ") : QStringLiteral("NORMAL    ");
    if (VELTO_FIELD_CODE_IS("UOB2K"))
        return p_.comboUob == QLatin1String("Express") ? QStringLiteral("IBGIEXP   ") : QStringLiteral("IBGINORM  ");
    if (VELTO_FIELD_CODE_IS("PYCD"))
        return p_.comboUob == QLatin1String("/PAYROL/") ? QStringLiteral("/PAYROL/") : QStringLiteral("/PAYACH/  ");
    // A collection run overrides the template. Otherwise the first two characters of VALUE are
    // used, one character gets a blank before it (5 becomes " 5"), and an empty VALUE means 22.
    if (VELTO_FIELD_CODE_IS("JEQ")) {
        if (jeq30())
            return QStringLiteral("30");
        if (f.value.size() >= 2)
            return f.value.left(2);
        if (f.value.size() == 1)
            return QLatin1Char(' ') + f.value;
        return QStringLiteral("22");
    }
    if (VELTO_FIELD_CODE_IS("PTYPE"))
        return jeq30() ? QStringLiteral("C") : p_.levelValue;
    if (VELTO_FIELD_CODE_IS("PCODE")) {
        if (jeq30())
            return QStringLiteral("COLL");
        if (has(BankFieldRule::IdealProducts) && p_.productText == QLatin1String("MEP"))
            return QString();
        return f.value;
    }
    if (VELTO_FIELD_CODE_IS("PCHAR"))
        return has(BankFieldRule::IdealProducts) && p_.productText != QLatin1String("MEP") ? QString() : f.value;
    if (VELTO_FIELD_CODE_IS("BCO") || VELTO_FIELD_CODE_IS("BST") || VELTO_FIELD_CODE_IS("BRAD1") || VELTO_FIELD_CODE_IS("BRAD2") || VELTO_FIELD_CODE_IS("BRAD3"))
        return QString();
    if (VELTO_FIELD_CODE_IS("BTH"))
        return p_.period.mid(4, 2) + QStringLiteral("0000");
    // For own-bank formats the row decides: bank 7302 gives IT, and for other banks a chosen IE
    // becomes IG. Formats with category letters translate the entry's full text; a text missing
    // from the map is written as entered, trimmed.
    if (VELTO_FIELD_CODE_IS("CAT")) {
        QString v = p_.category.trimmed();
        if (has(BankFieldRule::OwnBankPayments)) {
            if (r.bankId == QLatin1String("7302"))
                v = QStringLiteral("IT");
            else if (v == QLatin1String("IE"))
                v = QStringLiteral("IG");
        } else if (has(BankFieldRule::CategoryLetters)) {
            static const QHash<QString, QString> map{{QStringLiteral("Book Transfer"), QStringLiteral("A")},
                                                     {QStringLiteral("Bank Transfer"), QStringLiteral("B")},
                                                     {QStringLiteral("Journal Entry"), QStringLiteral("J")},
                                                     {QStringLiteral("NTR (banks only)"), QStringLiteral("K")},
                                                     {QStringLiteral("Cust Transfer"), QStringLiteral("N")},
                                                     {QStringLiteral("Account Transfer"), QStringLiteral("O")},
                                                     {QStringLiteral("Foreign CCY Trsfer"), QStringLiteral("Q")},
                                                     {QStringLiteral("SEPA Credit Trsfer"), QStringLiteral("S")}};
            v = map.value(p_.category, v);
        }
        return fitText(v, w);
    }
    if (VELTO_FIELD_CODE_IS("M_INS")) {
        const QString v = p_.mailInstruction.trimmed();
        return v == QLatin1String("N/A") ? QString() : v;
    }
    if (VELTO_FIELD_CODE_IS("HMS"))
        return FormatDate(QStringLiteral("HHMMSS"), now);
    if (VELTO_FIELD_CODE_IS("YMD"))
        return FormatDate(QStringLiteral("YYYYMMDD"), now);
    if (VELTO_FIELD_CODE_IS("ED1")) {
        QString v = fitText(p_.companyId, w);
        if (has(BankFieldRule::ReferenceWithoutCharSetO))
            v = withoutChars(v, charSetO());
        return v;
    }
    if (VELTO_FIELD_CODE_IS("ED2")) {
        if (f.value.isEmpty())
            return fitText(p_.batchId, w);
        if (f.value == QLatin1String("X"))
            return trimRight(p_.batchId);
        return QString();
    }
    if (VELTO_FIELD_CODE_IS("CREF"))
        return p_.customerReference.trimmed();
    if (VELTO_FIELD_CODE_IS("ED3")) {
        if (has(BankFieldRule::HongKongFields))
            return fitText(p_.levelValue == QLatin1String("V") ? QString() : p_.paymentCode, w);
        // With VALUE X the stored id is repeated, otherwise each evaluation uses up a new one. If
        // the form's reference is 41, the first transaction gets BGSGA0000042 and the next
        // BGSGA0000043.
        if (has(BankFieldRule::InstructionIdCounter)) {
            if (f.value == QLatin1String("X"))
                return QStringLiteral("BGSGA") + padLeft(GetBankFormatSetting(db_, fmt_, QStringLiteral("PARA1")), 7, QLatin1Char('0'));
            // Each transaction takes the next id, counting on from the entry.
            const qint64 last = st_.instructionNumber >= 0 ? st_.instructionNumber : StrictInt(p_.senderReference);
            // The id has seven digits, so 9999999 is followed by 1.
            const qint64 n = (last == 9999999 ? 0 : last) + 1;
            st_.instructionNumber = n;
            // Saved at every step, so that an X field evaluated later reads the id just given and
            // the number survives the end of the run.
            SetBankFormatSetting(db_, fmt_, QStringLiteral("PARA1"), QString::number(n));
            return QStringLiteral("BGSGA") + padLeft(QString::number(n), 7, QLatin1Char('0'));
        }
        return fitText(p_.senderReference, w);
    }
    if (VELTO_FIELD_CODE_IS("ED7"))
        return fitText(p_.additionalInfo, w);
    if (VELTO_FIELD_CODE_IS("EOTH"))
        return fitText(p_.otherEntry, w);
    if (VELTO_FIELD_CODE_IS("ED4")) {
        // The new width also holds in finish, since w refers to the caller's variable.
        if (has(BankFieldRule::IdealProducts) && p_.productText == QLatin1String("MEP"))
            w = 16;
        return fitText(p_.senderReference, w);
    }
    if (VELTO_FIELD_CODE_IS("CUR") || VELTO_FIELD_CODE_IS("MSN") || VELTO_FIELD_CODE_IS("PRT"))
        return fitText(p_.batchId, w);
    if (VELTO_FIELD_CODE_IS("CO1") || VELTO_FIELD_CODE_IS("SID"))
        return fitText(p_.senderReference, w);
    if (VELTO_FIELD_CODE_IS("CO2") || VELTO_FIELD_CODE_IS("ACN"))
        return fitText(p_.companyId, w);
    if (VELTO_FIELD_CODE_IS("CO3"))
        return fitText(co_.get("COMPANY"), w);
    // Empty address lines after the first are left out together with their blank, so no double
    // blanks arise. The unwanted characters are removed from the joined text before it is fitted,
    // so they take up no room in the field.
    if (VELTO_FIELD_CODE_IS("CADDR")) {
        QString v = co_.get("CADDR1").toUpper();
        if (!co_.get("CADDR2").isEmpty())
            v += QLatin1Char(' ') + co_.get("CADDR2").toUpper();
        if (!co_.get("CADDR3").isEmpty())
            v += QLatin1Char(' ') + co_.get("CADDR3").toUpper();
        if (!co_.get("CPOSTAL_CODE").isEmpty())
            v += QLatin1Char(' ') + co_.get("CPOSTAL_CODE");
        return fitText(withoutChars(v, charSetA()), w);
    }
    if (VELTO_FIELD_CODE_IS("CADR1"))
        return fitText(withoutChars(co_.get("CADDR1").toUpper(), charSetA()), w);
    if (VELTO_FIELD_CODE_IS("CADR2"))
        return fitText(withoutChars(co_.get("CADDR2").toUpper(), charSetA()), w);
    if (VELTO_FIELD_CODE_IS("CADD1")) {
        QString v = co_.get("CADDR1").toUpper();
        if (!co_.get("CADDR2").isEmpty())
            v += QLatin1Char(' ') + co_.get("CADDR2").toUpper();
        return fitText(v, w);
    }
    if (VELTO_FIELD_CODE_IS("CADD3"))
        return fitText(co_.get("CADDR3").toUpper(), w);
    if (VELTO_FIELD_CODE_IS("CPOST"))
        return fitText(co_.get("CPOSTAL_CODE").toUpper(), w);
    // The three rules exclude each other in this order. The last of them shortens the account only
    // in fields whose type begins with D, so the same code can write the full account elsewhere in
    // the file.
    if (VELTO_FIELD_CODE_IS("COA")) {
        QString v = co_.get("CBANK_ACCOUNT_NO");
        if (has(BankFieldRule::CompanyAccountWithBranch))
            v = co_.get("CBANK_BRANCH") + co_.get("CBANK_ACCOUNT_NO");
        else if (has(BankFieldRule::CompanyAccountLastSix)
                 || (has(BankFieldRule::CompanyAccountLastSixInDetails) && f.fieldType.startsWith(QLatin1Char('D'))))
            v = v.trimmed().right(6);
        return fitText(v, w);
    }
    if (VELTO_FIELD_CODE_IS("BR_CO"))
        return companyAccount(f, w);
    if (VELTO_FIELD_CODE_IS("CAC"))
        return fitText(co_.get("CBANK_ACCOUNT_NO"), w);
    if (VELTO_FIELD_CODE_IS("CBK"))
        return fitText(co_.get("CBANK_CODE"), w);
    if (VELTO_FIELD_CODE_IS("CBH"))
        return fitText(co_.get("CBANK_BRANCH"), w);
    if (VELTO_FIELD_CODE_IS("SWIFT"))
        return fitText(co_.get("SWIFT_CODE"), w);
    if (VELTO_FIELD_CODE_IS("NAM") || VELTO_FIELD_CODE_IS("NM2"))
        return nameValue(c, f, r, w);
    if (VELTO_FIELD_CODE_IS("BKAC"))
        return p_.particulars.size() >= w ? cutText(p_.particulars, w) : trimRight(p_.particulars);
    // The number comes from st_.xmlRecordNumber and is not advanced here. For record 3 and
    // particulars PAY, a VALUE of T gives T3; under CountAfterParticulars an empty VALUE gives PAY
    // 3 and a gives PAY 3a, while other values keep the first form.
    if (VELTO_FIELD_CODE_IS("COUNT")) {
        QString v;
        if (!f.value.isEmpty())
            v = f.value + QString::number(st_.xmlRecordNumber);
        if (has(BankFieldRule::CountAfterParticulars)) {
            if (f.value.isEmpty())
                v = p_.particulars + QLatin1Char(' ') + QString::number(st_.xmlRecordNumber);
            else if (f.value == QLatin1String("a"))
                v = p_.particulars + QLatin1Char(' ') + QString::number(st_.xmlRecordNumber) + QLatin1Char('a');
        }
        return v.size() >= w ? cutText(v, w) : trimRight(v);
    }
    if (VELTO_FIELD_CODE_IS("COM")) {
        if (has(BankFieldRule::IdealProducts) && CodeIn(p_.productText, {"MEP", "GPP"}))
            w = 35;
        return padRight(st_.companyName, w);
    }
    // A missing BIC of the company's bank stops the run, because every payment would go out under
    // a blank originator.
    if (VELTO_FIELD_CODE_IS("CBIC")) {
        bool found = false;
        const QString bic = bicOf(co_.get("CBANK_CODE"), &found);
        if (!found)
            throw Error(QStringLiteral("The Originating BIC code was not matched to Bank ID, kindly check the Bank ID "
                                       "with the BIC code.  [CBANK_CODE] : ")
                        + co_.get("CBANK_CODE"));
        return padRight(bic.trimmed(), w);
    }
    if (VELTO_FIELD_CODE_IS("CADD"))
        return co_.column(f.value);
    // Both codes refresh st_.detailCount from the source, and NRN and FMT read it afterwards, so
    // the order of these fields in the template matters. NRN3 writes two more than the payable
    // rows: 10 give 12.
    if (VELTO_FIELD_CODE_IS("NRN2") || VELTO_FIELD_CODE_IS("NRN3")) {
        st_.detailCount = src_.payableCount();
        if (VELTO_FIELD_CODE_IS("NRN2")) {
            const QString v = QString::number(st_.detailCount);
            if (has(BankFieldRule::DetailCountUnpadded) || f.format == QLatin1String("FALSE"))
                return v;
            return v.size() > w ? cutText(v, w) : padLeft(v, w, QLatin1Char('0'));
        }
        const QString v = QString::number(st_.detailCount + 2);
        if (v.size() > w)
            return cutText(v, w);
        return f.value == QLatin1String("LZERO") ? padLeft(v, w, QLatin1Char('0')) : v;
    }
    // Writes the count already in the state instead of asking the source again.
    if (VELTO_FIELD_CODE_IS("NRN")) {
        QString v = QString::number(st_.detailCount);
        if (v.size() > w)
            v = cutText(v, w);
        else if (f.value == QLatin1String("LZERO"))
            v = padLeft(v, w, QLatin1Char('0'));
        // The prefix replaces the first three characters, so 000012 becomes Ref012 and the width
        // is kept. This happens before the next two rules, which work on the changed text.
        if (has(BankFieldRule::ReferenceNumberPrefixed))
            v = QStringLiteral("Ref") + v.mid(3);
        if (has(BankFieldRule::ReferenceNumberTimed))
            return FormatDate(QStringLiteral("MMDDHHNNSS"), now) + padLeft(v, 6, QLatin1Char('0'));
        if (has(BankFieldRule::ReferenceNumberZeroPadded))
            return padLeft(v, w, QLatin1Char('0'));
        return v;
    }
    // A department code without a description is written itself, so the field stays blank only if
    // the customer's flag is off or the row has no code.
    if (VELTO_FIELD_CODE_IS("DEPT")) {
        if (!v_.departmentInFile)
            return fitText(QString(), w);
        bool found = false;
        const QString d = codeDesc(QStringLiteral("DEP"), r.departmentCode, &found);
        return fitText(found ? d : r.departmentCode, w);
    }
    if (VELTO_FIELD_CODE_IS("REFX")) {
        if (has(BankFieldRule::BankReferenceRightAligned))
            return padLeft(cutText(r.referenceNo, w), w);
        // The mandate belongs to collections, so other runs leave blanks. A missing mandate is
        // only logged: the line is still written, with an empty reference.
        if (has(BankFieldRule::BankReferenceIsMandate)) {
            if (!jeq30())
                return blanks(w);
            if (r.referenceNo.trimmed().isEmpty())
                log_.append(r.empNo + QStringLiteral(" : Please maintain the Mandate ID in Employee - Bank's Reference field."));
            return fitText(r.referenceNo, w);
        }
        return cutText(r.referenceNo, w).trimmed();
    }
    if (VELTO_FIELD_CODE_IS("EMP") || VELTO_FIELD_CODE_IS("EMP2"))
        return employeeCode(c, f, r, w);
    // Must stay above the plain BKC below, which would otherwise return first and leave out the
    // branch.
    if (VELTO_FIELD_CODE_IS("BKC") && has(BankFieldRule::BankCodeWithBranch))
        return padRight(r.bankId.trimmed() + r.bankBranch.trimmed(), w);
    if (VELTO_FIELD_CODE_IS("BKB"))
        return padRight(r.bankBranch.trimmed(), w);
    if (VELTO_FIELD_CODE_IS("BKD"))
        return padRight(r.bankId.trimmed() + r.bankBranch.trimmed(), w);
    // A payment within bank 7302 carries no bank code under the own-bank rule. The id POSB is no
    // numeric code, so formats with this rule write 9812 for it.
    if (VELTO_FIELD_CODE_IS("BKC")) {
        if (has(BankFieldRule::OwnBankPayments))
            return r.bankId == QLatin1String("7302") ? QString() : padRight(r.bankId, w);
        if (r.bankId == QLatin1String("POSB") && has(BankFieldRule::PosbBankCodes))
            return padRight(QStringLiteral("9812"), w);
        return padRight(r.bankId, w);
    }
    if (VELTO_FIELD_CODE_IS("PAYDE"))
        return QStringLiteral("STAFF PAYROLL ") + fcMonthYear(p_.period, true) + QLatin1Char(' ') + p_.period.left(4);
    // Unlike the hash, which takes blanks, the field refuses a bank without a BIC and names the
    // employee. Own-bank payments return before the lookup, so bank 7302 needs no BIC there.
    if (VELTO_FIELD_CODE_IS("BIC")) {
        if (has(BankFieldRule::OwnBankPayments) && r.bankId == QLatin1String("7302"))
            return QString();
        bool found = false;
        const QString bic = bicOf(r.bankId, &found);
        if (!found)
            throw Error(QStringLiteral("Field [CBANK_CODE] : %1 Receiving BIC code was not matched to Bank ID : %1, kindly "
                                       "check the Bank ID with the BIC code. Employee# %2")
                            .arg(r.bankId, r.empCode));
        const QString v = padRight(bic.trimmed(), w);
        return f.value == QLatin1String("X") ? v.trimmed() : v;
    }
    if (VELTO_FIELD_CODE_IS("BHC")) {
        QString v = padRight(r.bankBranch, w);
        if (has(BankFieldRule::OwnBankPayments)) {
            if (r.bankId == QLatin1String("7302"))
                v.clear();
        } else if (v.trimmed().isEmpty() && has(BankFieldRule::PosbBankCodes)) {
            // With no branch kept, it is taken from the account: 123456789 gives 123. This works
            // only for accounts of nine characters, so any other length stops the run with the
            // employee's number.
            if (r.bankAcNo.size() == 9)
                v = r.bankAcNo.left(3);
            else
                throw Error(QStringLiteral("Invalid Account EmpNo# ") + r.empNo);
        }
        // Starts again from the row's branch and drops up to two leading zeros: 012 becomes 12,
        // 001 becomes 1, and 000 becomes 0. The padding made above is lost with it.
        if (has(BankFieldRule::BranchWithoutLeadingZeros) && r.bankBranch.startsWith(QLatin1Char('0'))) {
            v = MidText(r.bankBranch, 2, 3);
            if (v.startsWith(QLatin1Char('0')))
                v = MidText(v, 2, 3);
        }
        return v;
    }
    if (VELTO_FIELD_CODE_IS("BBR")) {
        if (r.bankId.trimmed() + r.bankBranch.trimmed() == QLatin1String("7472806"))
            return QStringLiteral("SMBC SIN");
        // Bank code and branch are evaluated as fields of their own, so that the rules for BKC and
        // BHC, such as 9812 for POSB, apply here as well. A copy is changed because the template's
        // field is constant.
        TemplateField inner = f;
        inner.setFormulaCode(QStringLiteral("BKC"));
        const QString a = value(inner, rp).trimmed();
        inner.setFormulaCode(QStringLiteral("BHC"));
        return a + value(inner, rp).trimmed();
    }
    // Every evaluation uses up a number: it raises AUTO6 in the first TRNNO row and writes it back
    // at once, or starts with 1 if the table is empty. A template that holds this code twice
    // therefore gets two different numbers.
    if (VELTO_FIELD_CODE_IS("RUNID")) {
        db::Query q(db_, QStringLiteral("SELECT RID, AUTO6 FROM TRNNO ORDER BY RID"));
        q.open();
        qint64 n = 1;
        if (q.eof()) {
            db::Query::run(db_, QStringLiteral("INSERT INTO TRNNO (AUTO6) VALUES (1)"));
        } else {
            n = q.integer(QStringLiteral("AUTO6")) + 1;
            db::Query::run(db_, QStringLiteral("UPDATE TRNNO SET AUTO6 = :N WHERE RID = :RID"),
                           {{QStringLiteral("N"), n}, {QStringLiteral("RID"), q.integer(QStringLiteral("RID"))}});
        }
        if (has(BankFieldRule::RunIdAfterValue))
            return f.value + QString::number(n);
        if (has(BankFieldRule::RunIdAfterCompanyCode))
            return p_.companyId + QString::number(n);
        // Twelve digits of date and time and the number filled to four make 16 characters; number
        // 7 ends the text with 0007.
        if (has(BankFieldRule::RunIdTimed))
            return FormatDate(QStringLiteral("yymmdd"), now) + FormatDate(QStringLiteral("hhmmss"), now)
                + padLeft(QString::number(n), 4, QLatin1Char('0'));
        return QString::number(n);
    }
    if (VELTO_FIELD_CODE_IS("AUTH") || VELTO_FIELD_CODE_IS("PURP"))
        return p_.levelValue;
    if (VELTO_FIELD_CODE_IS("BH1"))
        return QStringLiteral("NS/") + padRight(r.bankId.trimmed() + r.bankBranch.trimmed(), w);
    // Writes two blocks of 35 characters, name and first address line, so the address starts at
    // column 36 even after a short name. A branch that is not in PAY_BANK leaves the field empty.
    if (VELTO_FIELD_CODE_IS("BNAM")) {
        db::Query q(db_, QStringLiteral("SELECT BANK_NAME, BK_ADDR1 FROM PAY_BANK WHERE BANK_ID = :ID AND BANK_BRANCH = :BR"));
        q.bind(QStringLiteral("ID"), r.bankId).bind(QStringLiteral("BR"), r.bankBranch);
        q.open();
        if (q.eof())
            return QString();
        return padRight(q.text(QStringLiteral("BANK_NAME")).left(35), 35) + padRight(q.text(QStringLiteral("BK_ADDR1")).left(35), 35);
    }
    if (VELTO_FIELD_CODE_IS("BNAM1")) {
        bool found = false;
        QString desc;
        bicOf(co_.get("CBANK_CODE"), &found, &desc);
        return found ? padRight(desc.trimmed(), w) : QString();
    }
    // VALUE names the PAY_BANK column. It is checked only once a row was found, so a wrong name
    // shows up with the first known branch. An empty BK_ADDR1 is written as SINGAPORE.
    if (VELTO_FIELD_CODE_IS("BNKF")) {
        db::Query q(db_, QStringLiteral("SELECT * FROM PAY_BANK WHERE BANK_ID = :ID AND BANK_BRANCH = :BR"));
        q.bind(QStringLiteral("ID"), r.bankId).bind(QStringLiteral("BR"), r.bankBranch);
        q.open();
        if (q.eof())
            return QString();
        if (!q.hasColumn(f.value))
            throw Error(QStringLiteral("Field '%1' not found").arg(f.value));
        const QString v = q.text(f.value);
        if (f.value.toUpper() == QLatin1String("BK_ADDR1") && v.isEmpty())
            return QStringLiteral("SINGAPORE");
        return v;
    }
    if (VELTO_FIELD_CODE_IS("PAY") || VELTO_FIELD_CODE_IS("SALA")) {
        // Without a row amountText would work on the empty one, and under some rules add it to the
        // account hash.
        if (!rp)
            return QString();
        return amountText(f, r);
    }
    if (VELTO_FIELD_CODE_IS("BNK")) {
        // The order makes the choice repeatable: when branches of one bank carry different names,
        // the lowest branch decides. Bank 7375 gets a fixed name, but must still be present in
        // PAY_BANK.
        db::Query q(db_, QStringLiteral("SELECT BANK_NAME FROM PAY_BANK WHERE BANK_ID = :ID ORDER BY BANK_BRANCH"));
        q.bind(QStringLiteral("ID"), r.bankId);
        q.open();
        if (q.eof())
            throw Error(r.bankId + QStringLiteral(" Unable to locate Bank Name !"));
        const QString v = r.bankId == QLatin1String("7375") ? QStringLiteral("UOB BANK") : q.text(QStringLiteral("BANK_NAME")).trimmed();
        return fitText(v, w);
    }
    if (VELTO_FIELD_CODE_IS("FIELD"))
        return fieldColumn(f, r, w);
    if (VELTO_FIELD_CODE_IS("AC2"))
        return (r.bankId + r.bankBranch + r.bankAcNo).trimmed();
    if (VELTO_FIELD_CODE_IS("AC3"))
        return (r.bankId + r.bankBranch).trimmed();
    if (VELTO_FIELD_CODE_IS("AC#"))
        return accountValue(f, r, w);
    if (VELTO_FIELD_CODE_IS("BR_AC"))
        return branchAccountValue(f, r, w);
    if (VELTO_FIELD_CODE_IS("EMAIL")) {
        QString v;
        if (!LeftText(r.emailAcNo, w).trimmed().isEmpty())
            v = f.value == QLatin1String("X") ? trimRight(r.emailAcNo) : fitText(r.emailAcNo, w);
        // These rules clear the address whatever the employee record holds, so the form's choice
        // wins over the data.
        if (has(BankFieldRule::NoEmailForLevelNa) && p_.levelText == QLatin1String("NA"))
            v.clear();
        if (has(BankFieldRule::NoEmailForFaxInstruction) && p_.mailInstruction.startsWith(QLatin1Char('F')))
            v.clear();
        return v;
    }
    if (VELTO_FIELD_CODE_IS("IC1")) {
        QString v = LeftText(r.newIc, w);
        if (has(BankFieldRule::IdIsEmployeeCode))
            v = LeftText(r.empCode, w);
        else if (has(BankFieldRule::IdOrTaxNumber)) {
            // The tax number stands in for a missing identity number. A value holding an S loses
            // its first character, so S12345 is written as 12345.
            v = r.newIc.isEmpty() ? r.incomeTaxAcNo : r.newIc;
            if (v.contains(QLatin1Char('S')))
                v = MidText(v, 2, w);
        }
        // A missing id is marked with ERR in the file and does not stop the run.
        if (v.isEmpty())
            return QStringLiteral("ERR") + blanks(w - 3);
        return padRight(v, w);
    }
    if (VELTO_FIELD_CODE_IS("CRD")) {
        Money t;
        for (const PaymentRow& row : src_.rows()) {
            const Money a = src_.accountPaymentAmount(row);
            t += has(BankFieldRule::CreditTotalUnscaled) ? a : Money::fromRaw(a.mul(qint64(100)).rounded(0).raw());
        }
        // Kept before the early returns, so the control total is known even where the field itself
        // shows only zeros, as in a collection run.
        st_.controlTotal = t;
        if (has(BankFieldRule::HongKongFields))
            return FormatNumber(QStringLiteral("#########0.00"), t.div(qint64(100), 2));
        if (jeq30() && !has(BankFieldRule::CollectionTotalsWritten))
            return QString(qMax(w, 0), QLatin1Char('0'));
        return fileTotalText(f);
    }
    // In a collection run the zeros go out and st_.recordCount is left alone; DTR below then
    // writes the count and sets it. In other runs the two change roles.
    if (VELTO_FIELD_CODE_IS("CTR")) {
        if (jeq30() && !has(BankFieldRule::CollectionTotalsWritten))
            return QString(qMax(w, 0), QLatin1Char('0'));
        const QString t = recordCountText(f);
        // The text is already padded, so it is trimmed and parsed back; a text that is not a
        // number counts as 0.
        bool ok = false;
        const qint64 n = t.trimmed().toLongLong(&ok);
        st_.recordCount = ok ? n : 0;
        return t;
    }
    if (VELTO_FIELD_CODE_IS("HMIZ"))
        return hashMiz();
    if (VELTO_FIELD_CODE_IS("H_DBS"))
        return hashDbs(w);
    if (VELTO_FIELD_CODE_IS("H_MG3"))
        return st_.mizuhoHash;
    if (VELTO_FIELD_CODE_IS("H_UOB"))
        return hashUob(w);
    if (VELTO_FIELD_CODE_IS("H_MB"))
        return hashMb();
    if (VELTO_FIELD_CODE_IS("ACL") || VELTO_FIELD_CODE_IS("HUOB") || VELTO_FIELD_CODE_IS("HASH") || VELTO_FIELD_CODE_IS("ACL3") || VELTO_FIELD_CODE_IS("ACL2"))
        return accumulatorHash(c, f, w);
    if (VELTO_FIELD_CODE_IS("DTR")) {
        if (!jeq30())
            return QString(qMax(w, 0), QLatin1Char('0'));
        const QString t = recordCountText(f);
        bool ok = false;
        const qint64 n = t.trimmed().toLongLong(&ok);
        st_.recordCount = ok ? n : 0;
        return t;
    }
    // Only a collection run has a debit total. Calling fileTotalText also sets st_.controlTotal,
    // which a plain 0 leaves as it was.
    if (VELTO_FIELD_CODE_IS("DBT")) {
        const QString t = jeq30() ? fileTotalText(f) : QStringLiteral("0");
        return padLeft(t, w, QLatin1Char('0'));
    }
    if (VELTO_FIELD_CODE_IS("REPLI"))
        return f.value == QLatin1String(",") ? QString(qMax(w, 0), QLatin1Char(',')) : QString();
    if (VELTO_FIELD_CODE_IS("TCD"))
        return fitText(p_.transactionText, w);
    if (VELTO_FIELD_CODE_IS("PAR"))
        return fitText(p_.particulars, w);
    // Both replacements work on the whole text, one after the other: BPG3 becomes GRG3, and with
    // the rule GRRP.
    if (VELTO_FIELD_CODE_IS("CDT")) {
        QString v = p_.particulars;
        v.replace(QLatin1String("BP"), QLatin1String("GR"));
        if (has(BankFieldRule::CreditTypeG3AsRp))
            v.replace(QLatin1String("G3"), QLatin1String("RP"));
        return fitText(v, w);
    }
    if (VELTO_FIELD_CODE_IS("REF"))
        return f.value == QLatin1String("X") ? trimRight(p_.senderReference) : fitText(p_.senderReference, w);
    // A carriage return counts as white space, so it reaches the file only in formats where finish
    // does not trim the value.
    if (VELTO_FIELD_CODE_IS("RET"))
        return QString(QChar(13));
    if (VELTO_FIELD_CODE_IS("EPC"))
        return fitText(r.empCode, w);
    if (VELTO_FIELD_CODE_IS("NAT") || VELTO_FIELD_CODE_IS("GRP"))
        return fitText(f.value, w);
    // A company id beginning with E or A brings its own prefix: E12345 gives E12. Otherwise VALUE
    // supplies it, so P and the id 12345 give P12.
    if (VELTO_FIELD_CODE_IS("PMS")) {
        const QString cc = p_.companyId;
        if (cc.startsWith(QLatin1Char('E')) || cc.startsWith(QLatin1Char('A')))
            return fitText(cc.left(3), w);
        return fitText(f.value + cc.left(2), w);
    }
    // Under the rule each evaluation raises the counter before writing it, so a base of 0 gives 1
    // first. Without the rule all lines repeat the same number.
    if (VELTO_FIELD_CODE_IS("SNO")) {
        if (has(BankFieldRule::SequenceCountsUp))
            ++st_.sequenceBase;
        const QString v = QString::number(st_.sequenceBase);
        return v.size() >= w ? cutText(v, w) : padLeft(v, w, QLatin1Char('0'));
    }
    if (VELTO_FIELD_CODE_IS("DATE")) {
        if (has(BankFieldRule::DateByRowPicture))
            return FormatDate(f.format, now);
        if (has(BankFieldRule::DateDayFirst))
            return FormatDate(QStringLiteral("DD/MM/YYYY"), now);
        return FormatDate(QStringLiteral("MMDDYYYY"), now);
    }
    if (VELTO_FIELD_CODE_IS("MDY"))
        return FormatDate(QStringLiteral("MMDDYYYY"), p_.valueDate);
    // The four rules write the transfer date, but the default writes the value date, so setting
    // one of them changes the date as well as its picture.
    if (VELTO_FIELD_CODE_IS("DMY")) {
        if (has(BankFieldRule::TransferDateByRowPicture))
            return FormatDate(f.format, p_.transferDate);
        if (has(BankFieldRule::TransferDateDayFirst))
            return FormatDate(QStringLiteral("DD/MM/YYYY"), p_.transferDate);
        if (has(BankFieldRule::TransferDateYearFirst))
            return FormatDate(QStringLiteral("YYYYMMDD"), p_.transferDate);
        if (has(BankFieldRule::TransferDateShortYear))
            return FormatDate(QStringLiteral("DD/MM/YY"), p_.transferDate);
        return FormatDate(QStringLiteral("DDMMYYYY"), p_.valueDate);
    }
    if (VELTO_FIELD_CODE_IS("YMD1")) {
        if (has(BankFieldRule::ValueDateByRowPicture))
            return FormatDate(f.format, p_.valueDate);
        if (has(BankFieldRule::ValueDateByChoice))
            return FormatDate(p_.dateFormatChoice, p_.valueDate);
        if (has(BankFieldRule::ValueDateDotted))
            return FormatDate(QStringLiteral("DD.MM.YYYY"), p_.valueDate);
        if (has(BankFieldRule::ValueDateIso))
            return FormatDate(QStringLiteral("YYYY-MM-DD"), p_.valueDate);
        return FormatDate(QStringLiteral("YYYYMMDD"), p_.valueDate);
    }
    if (VELTO_FIELD_CODE_IS("TIM-2"))
        return FormatDate(f.value.isEmpty() ? QStringLiteral("HH:MM:SS") : f.value, now);
    if (VELTO_FIELD_CODE_IS("YMD2")) {
        if (has(BankFieldRule::HongKongFields))
            return FormatDate(f.format, p_.transferDate);
        return FormatDate(QStringLiteral("YYYYMMDD"), p_.transferDate);
    }
    if (VELTO_FIELD_CODE_IS("YMD3"))
        return FormatDate(f.format, p_.transferDate);
    if (VELTO_FIELD_CODE_IS("YMD4")) {
        // Some built-in templates (HLBANK, AUTO) give the bank's picture in
        // VALUE and leave FORMAT empty; an empty picture would leave the
        // value date out of the file, which the bank rejects. A VALUE that
        // begins with R or L is the field's alignment, never a picture.
        const bool alignment = f.value.startsWith(QLatin1Char('R')) || f.value.startsWith(QLatin1Char('L'));
        const QString& picture = f.format.isEmpty() && !alignment ? f.value : f.format;
        return FormatDate(picture, p_.valueDate);
    }
    if (VELTO_FIELD_CODE_IS("VLD") || VELTO_FIELD_CODE_IS("SY2") || VELTO_FIELD_CODE_IS("SY1") || VELTO_FIELD_CODE_IS("SY3")
        || VELTO_FIELD_CODE_IS("SY0") || VELTO_FIELD_CODE_IS("SY4") || VELTO_FIELD_CODE_IS("SY5") || VELTO_FIELD_CODE_IS("SY6")
        || VELTO_FIELD_CODE_IS("SY7")) {
        // SY0 and SY1 are cut from this text, the other codes format a date directly.
        const QString t = dateEditText();
        const bool mdy = co_.dateFormat == QLatin1String("MM/DD/YYYY");
        const bool dmy = co_.dateFormat == QLatin1String("DD/MM/YYYY");
        QString v;
        // The year stands at position 7 in both pictures, so SY1 works with any setting, while the
        // other codes stay empty unless the company's format is one of the two known. SY0 joins
        // year and month: 5 March 2024 gives 2403 from 05/03/2024 and from 03/05/2024. Under
        // DatesBlankByPaymentChoice SY4 is blank for the first payment choice and SY7 for the
        // second.
        if (VELTO_FIELD_CODE_IS("SY1"))
            v = MidText(t, 7, 4);
        else if (!mdy && !dmy)
            v.clear();
        else if (VELTO_FIELD_CODE_IS("SY0"))
            v = MidText(t, 9, 2) + (mdy ? MidText(t, 1, 2) : MidText(t, 4, 2));
        else if (VELTO_FIELD_CODE_IS("VLD"))
            v = FormatDate(QStringLiteral("yyyymmdd"), p_.valueDate);
        else if (VELTO_FIELD_CODE_IS("SY2") || VELTO_FIELD_CODE_IS("SY6"))
            v = FormatDate(QStringLiteral("yymmdd"), p_.valueDate);
        else if (VELTO_FIELD_CODE_IS("SY3"))
            v = FormatDate(QStringLiteral("yymmdd"), p_.transferDate);
        else if (VELTO_FIELD_CODE_IS("SY4"))
            v = has(BankFieldRule::DatesBlankByPaymentChoice) && p_.comboUobIndex == 0
                    ? blanks(6)
                    : FormatDate(mdy ? QStringLiteral("yymmdd") : QStringLiteral("ddmmyy"), p_.valueDate);
        else if (VELTO_FIELD_CODE_IS("SY5"))
            v = FormatDate(QStringLiteral("mmddyy"), p_.valueDate);
        else if (VELTO_FIELD_CODE_IS("SY7"))
            v = has(BankFieldRule::DatesBlankByPaymentChoice) && p_.comboUobIndex == 1 ? blanks(4)
                                                                                        : FormatDate(QStringLiteral("ddmm"), p_.valueDate);
        return fitText(v, w);
    }
    // VALUE is taken off the counter for good, not just for this field: at 12 with VALUE 2 it
    // writes 10, and later fields go on from 10.
    if (VELTO_FIELD_CODE_IS("TRX")) {
        if (!f.value.isEmpty())
            st_.lineCounter -= StrictInt(f.value);
        const QString v = QString::number(st_.lineCounter);
        return v.size() >= w ? cutText(v, w) : padLeft(v, w, QLatin1Char('0'));
    }
    // Sums first and rounds once, whereas fileTotalText rounds each row, so the two can differ
    // when amounts have more than two decimals. Without a picture the total is written in cents:
    // 30.75 gives 3075.
    if (VELTO_FIELD_CODE_IS("TOT")) {
        Money t;
        for (const PaymentRow& row : src_.rows())
            t += src_.accountPaymentAmount(row);
        QString v;
        if (!has(BankFieldRule::TotalAlwaysFormatted) && f.format.isEmpty())
            v = FormatWhole(QStringLiteral("0"), t.rounded(2).raw() / 100);
        else
            v = FormatNumber(f.format, t.rounded(2));
        return f.value == QLatin1String("X") ? trimRight(v) : padLeft(v, w, QLatin1Char('0'));
    }
    if (VELTO_FIELD_CODE_IS("PLC"))
        return p_.comboUobIndex == 0 ? QStringLiteral("E") : p_.comboUobIndex == 1 ? QStringLiteral("F") : QString();
    // Joins day and month from SY7 with the time, so 5 March at 14:07:09 gives 0503140709. The
    // cuts to four and six characters drop any delimiter that the inner evaluations appended.
    if (VELTO_FIELD_CODE_IS("TIM-1")) {
        TemplateField inner = f;
        inner.setFormulaCode(QStringLiteral("SY7"));
        const QString a = value(inner, rp).left(4);
        inner.setFormulaCode(QStringLiteral("TIM"));
        return a + value(inner, rp).left(6);
    }
    if (VELTO_FIELD_CODE_IS("TIM"))
        return FormatDate(QStringLiteral("HHNNSS"), now);
    if (VELTO_FIELD_CODE_IS("REM"))
        return QStringLiteral("SALARY PAYMENT ") + fcMonthYear(p_.period, true) + QLatin1Char(' ') + p_.period.left(4);
    if (VELTO_FIELD_CODE_IS("SUBID")) {
        w = 8;
        return p_.subsidiary;
    }
    // The number is raised after use, so a counter at 5 writes S5 and the next field S6.
    if (VELTO_FIELD_CODE_IS("TRX1"))
        return QLatin1Char('S') + QString::number(st_.runningNumber++);
    if (VELTO_FIELD_CODE_IS("DEPC"))
        return fitText(p_.deptCode.left(2), w);
    if (VELTO_FIELD_CODE_IS("SON"))
        return fitText(p_.standingOrderNo, w);
    if (VELTO_FIELD_CODE_IS("BAT"))
        return fitText(p_.batchNo, w);
    if (VELTO_FIELD_CODE_IS("SPC"))
        return blanks(w);
    if (VELTO_FIELD_CODE_IS("TRN"))
        return fitText(p_.transCode.left(3), w);
    if (VELTO_FIELD_CODE_IS("CHG"))
        return fitText(p_.chargeCode, w);
    // Cycle S is written as blanks; the other cycles show their first letter.
    if (VELTO_FIELD_CODE_IS("CYC")) {
        const QString v = p_.cycleCode.left(1);
        return fitText(v == QLatin1String("S") ? QString() : v, w);
    }
    if (VELTO_FIELD_CODE_IS("GLC"))
        return fitText(p_.glCode.left(3), w);
    if (VELTO_FIELD_CODE_IS("COD"))
        return fitText(FormatDate(QStringLiteral("YYMMDD"), p_.commenceDate), w);
    if (VELTO_FIELD_CODE_IS("EXD"))
        return fitText(FormatDate(QStringLiteral("YYMMDD"), p_.expireDate), w);
    if (VELTO_FIELD_CODE_IS("PYM"))
        return fitText(p_.paymentNo, w);
    if (VELTO_FIELD_CODE_IS("RFR"))
        return fitText(p_.reference, w);
    if (VELTO_FIELD_CODE_IS("CRY"))
        return fitText(p_.currency, w);
    if (VELTO_FIELD_CODE_IS("CRG"))
        return fitText(p_.mailInstruction.trimmed().left(1), w);
    if (VELTO_FIELD_CODE_IS("DMD"))
        return fitText(p_.cbo1.trimmed().left(2), w);
    // VALUE names a company column, and an unknown one throws. PPARA is fitted to the width, while
    // COMF passes the trimmed text on to finish.
    if (VELTO_FIELD_CODE_IS("PPARA") || VELTO_FIELD_CODE_IS("COMF")) {
        const QString v = co_.column(f.value).trimmed();
        return VELTO_FIELD_CODE_IS("PPARA") ? fitText(v, w) : v;
    }
    if (VELTO_FIELD_CODE_IS("FFLD")) {
        db::Query q(db_, QStringLiteral("SELECT * FROM EMPMISC WHERE EMP_NO = :EMP"));
        q.bind(QStringLiteral("EMP"), r.empNo);
        q.open();
        // The column is checked before the row, so a wrong name stops the run even for an employee
        // without an EMPMISC row; a right name then just gives an empty text.
        if (!q.hasColumn(f.value))
            throw Error(QStringLiteral("Field '%1' not found").arg(f.value));
        return q.eof() ? QString() : q.text(f.value).trimmed();
    }
    if (VELTO_FIELD_CODE_IS("EMPF"))
        return employeeAddress(f, r, w);
    // The reference is filled only if the choice is visible and set to its second entry. It uses
    // st_.detailCount, so that count must be current when this field is reached.
    if (VELTO_FIELD_CODE_IS("FMT")) {
        if (p_.cbo1Visible && p_.cbo1Index == 1)
            return FillReferenceTemplate(f.value, p_.period, int(st_.detailCount));
        return QString();
    }
    // An unknown code shows itself.
    return padRight(c, w, QLatin1Char('~'));
}
#undef VELTO_FIELD_CODE_IS

} // namespace velto::bankfile
