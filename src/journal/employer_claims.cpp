#include "journal/employer_claims.h"

#include "journal/gl_setup.h"
#include "journal/line_store.h"

namespace velto::journal {

namespace {

QString ClaimEmpText(const QString& emp)
{
    return QStringLiteral("Employee# ") + emp;
}

// The line of the store with the key, or -1.
int ClaimLineWithKey(const LineStore& store, const JournalLineKey& key, bool withoutTexts = false)
{
    const auto& lines = store.lines();
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i].key == key && (!withoutTexts || lines[i].char3.isEmpty()))
            return int(i);
    return -1;
}

} // namespace

QString TextPart(const QString& text, int part)
{
    return text.mid(part * 30, 30);
}

QString ClaimLineTaxCode(const QString& code)
{
    if (code == QLatin1String("5%"))
        return QStringLiteral("P5");
    if (code == QLatin1String("7%"))
        return QStringLiteral("P7");
    if (code == QLatin1String("NO"))
        return QStringLiteral("PX");
    if (code == QLatin1String("ZERO"))
        return QStringLiteral("P0");
    return QStringLiteral("B0");
}

QString EmployerClaimPoster::claimTaxCode(const QString& claimCode, Money gst) const
{
    if (!setup_.hasCode(QStringLiteral("GST"), claimCode))
        return QStringLiteral("ZZ");
    return setup_.codeField(QStringLiteral("GST"), claimCode, gst.isZero() ? QStringLiteral("N2CLAIM") : QStringLiteral("N1CLAIM"));
}

QString EmployerClaimPoster::claimDescription(const EmployerClaim& c) const
{
    if (!c.note.isEmpty())
        return c.note;
    if (!c.subCode.isEmpty() && setup_.hasCode(QStringLiteral("SUB"), c.subCode))
        return setup_.codeField(QStringLiteral("SUB"), c.subCode, QStringLiteral("DESC"));
    if (setup_.hasCode(QStringLiteral("MED"), c.medicalCode))
        return setup_.codeField(QStringLiteral("MED"), c.medicalCode, QStringLiteral("DESC"));
    return c.subCode;
}

void EmployerClaimPoster::post(const ClaimEmployee& e, const QString& item, Money paid,
                               const std::vector<const EmployerClaim*>& claims)
{
    if (!e.costCentre)
        store_.log(QStringLiteral("Unable to locate COSTCTR Employee#") + e.empCode);
    const ClaimVariants::Format format = rules_.variants.format;
    Money total;
    for (const EmployerClaim* claim : claims) {
        const EmployerClaim& c = *claim;
        total += c.employer;
        QString cc = c.costCentre.isEmpty() && e.costCentre ? e.costCentre->costCentre : c.costCentre;
        const QString side = c.employer < Money() ? QStringLiteral("C") : QStringLiteral("D");
        // The claim's line: by its sub-code (or code) under IS_SUBCLAIM, else
        // by the pay item.
        const GlLineRow* line = nullptr;
        if (rules_.subClaim) {
            const QString code = c.subCode.isEmpty() ? c.medicalCode : c.subCode;
            const QString* bodyLine = setup_.bodyLine(code, side);
            if (!bodyLine) {
                store_.log(ClaimEmpText(e.empCode) + QStringLiteral(" Unable to locate GLBODY. SUBCLIAM code : ") + code);
            } else if (!(line = setup_.line(side, *bodyLine))) {
                store_.log(ClaimEmpText(e.empCode) + QStringLiteral(" Unable to locate GLLINE. SUBCLIAM code : ") + code);
            }
        } else {
            const QString* bodyLine = setup_.bodyLine(item, side);
            if (!bodyLine)
                store_.log(ClaimEmpText(e.empCode) + QStringLiteral(" Unable to locate Claim GLBODY code : ") + item);
            else if (!(line = setup_.line(side, *bodyLine)))
                store_.log(ClaimEmpText(e.empCode) + QStringLiteral(" Unable to locate Claim LINE1 code : ") + *bodyLine);
        }
        // Posted as far as the set-up allows: without a line, with no
        // account and the claim code as its line.
        GlLineRow none;
        none.side = side;
        none.line = item;
        const GlLineRow& glLine = line ? *line : none;
        LookupContext look{e.empCode, e.category, item};
        const GlHeaderRow* header = line ? LocateGlHeaderLine(setup_, glLine, look, store_) : nullptr;
        const QString account = header ? header->glCode : QString();
        if (!IsProfitLossAccount(setup_, account, e.category, store_))
            cc.clear();
        const Money signedEmployer = side == QLatin1String("C") ? -c.employer : c.employer;
        const Money signedGst = side == QLatin1String("C") ? -c.gst : c.gst;
        switch (format) {
        case ClaimVariants::Format::PosterLine:
            journalLine_({side, cc, account, item, claimDescription(c), c.gst.isZero() ? QStringLiteral("P0") : QStringLiteral("P1"),
                          signedEmployer, header});
            continue;
        case ClaimVariants::Format::Detailed:
            postDetailed(e, c, cc, glLine, account);
            continue;
        case ClaimVariants::Format::Whole:
            buildLine_({side, cc, account, glLine.line, glLine.desc, QString(), signedEmployer, header});
            continue;
        default:
            break;
        }
        if (rules_.gstOn) {
            // The GST option books the whole share as the GST line; its
            // account is left open, which the line's making reports.
            buildLine_({side, cc, QString(), QStringLiteral("GST"), QStringLiteral("GST Input Tax"), QString(), signedEmployer, nullptr});
            continue;
        }
        const Money net = c.employer - c.gst;
        if (!net.isZero()) {
            const Money signedNet = side == QLatin1String("C") ? -net : net;
            if (format == ClaimVariants::Format::SapReference)
                postSapReference(c, side, cc, glLine, account, signedNet);
            else
                buildLine_({side, cc, account, glLine.line, glLine.desc, QString(), signedNet, header});
        }
        if (!c.gst.isZero()) {
            buildLine_({side, cc, rules_.gstAccount, QStringLiteral("GST"), QStringLiteral("GST Input Tax"), QString(), signedGst,
                        nullptr});
        }
    }
    if (total != paid)
        store_.log(QStringLiteral("Field# ") + item + QLatin1Char(' ') + ClaimEmpText(e.empCode)
                   + QStringLiteral(" claim amount not tally with the payroll amount!"));
}

// An SAP claim's line carries its reference: each reference a line of its
// own, the others merged by their GL line's text.
void EmployerClaimPoster::postSapReference(const EmployerClaim& c, const QString& side, const QString& costCentre,
                                           const GlLineRow& line, const QString& account, Money net)
{
    JournalLine l;
    l.key = {side, costCentre, account, QString(), QString(), line.line, QString()};
    if (c.string11 == QLatin1String("SAP")) {
        QString reference = c.string1;
        reference.remove(QLatin1Char('-'));
        l.costCentreDesc = QStringLiteral("CONCUR_") + reference;
        l.description = l.costCentreDesc;
    } else {
        l.description = line.desc;
    }
    l.key.char1 = l.description;
    store_.post(ClaimLineWithKey(store_, l.key), l, net);
}

void EmployerClaimPoster::postDetailed(const ClaimEmployee& e, const EmployerClaim& c, QString costCentre,
                                       const GlLineRow& line, const QString& account)
{
    const Money net = c.employer - c.gst;
    if (net.isZero())
        return;
    if (net < Money())
        store_.log(QStringLiteral("Field# ") + c.item + QLatin1Char(' ') + ClaimEmpText(e.empCode)
                   + QStringLiteral(" Negative claim amount!"));
    JournalLine l;
    l.taxCode = claimTaxCode(c.medicalCode, c.gst);
    l.description = setup_.codeField(QStringLiteral("MED"), c.medicalCode, QStringLiteral("DESC"));
    l.key.char1 = setup_.codeField(QStringLiteral("CST"), costCentre, QStringLiteral("DESC"));
    if (c.medicalCode.startsWith(QLatin1String("OVERSEAS"))) {
        l.char4 = TextPart(c.remark, 0);
        l.char5 = TextPart(c.remark, 1);
        l.char3 = e.name;
    } else if (c.medicalCode == QLatin1String("ENT")) {
        l.char3 = e.name;
        l.char4 = TextPart(c.note, 0);
        l.char5 = TextPart(c.note, 1);
        l.char6 = TextPart(c.note, 2);
        l.char7 = TextPart(c.remark, 0);
        l.char8 = TextPart(c.remark, 1);
    } else if (c.subCode == QLatin1String("CAR") || c.subCode == QLatin1String("MOTOR")) {
        l.char3 = e.name;
        l.char6 = TextPart(c.note, 0);
        l.char7 = TextPart(c.note, 1);
        l.char8 = TextPart(c.note, 2);
        l.char4 = QStringLiteral("Mileage : %1  ERP : %2").arg(c.currency3.toString(2), c.currency4.toString(2));
        l.char5 = QStringLiteral("Parking : %1").arg(c.currency5.toString(2));
    }
    l.key.department = costCentre == QLatin1String("1055") ? e.sectionCode : QStringLiteral("ZZ");
    if (costCentre.isEmpty())
        costCentre = QStringLiteral("ZZ");
    l.key.side = QStringLiteral("D");
    l.key.costCentre = costCentre;
    l.key.account = account;
    l.key.glLine = line.line;
    // PostKeyedGlCostLine: a GL line of control "T" keeps each claim's
    // texts on a line of its own; the others merge by the key alone.
    auto postKeyed = [&](JournalLine posting, const QString& control, Money amount) {
        if (control == QLatin1String("T")) {
            store_.post(-1, posting, amount);
            return;
        }
        posting.char3.clear();
        posting.char4.clear();
        posting.char5.clear();
        posting.char6.clear();
        posting.char7.clear();
        posting.char8.clear();
        store_.post(ClaimLineWithKey(store_, posting.key, true), posting, amount);
    };
    postKeyed(l, line.control, net);
    if (c.gst.isZero())
        return;
    const GlLineRow* gstLine = setup_.line(QStringLiteral("D"), QStringLiteral("GST"));
    if (!gstLine) {
        store_.log(ClaimEmpText(e.empCode) + QStringLiteral(" Unable to locate GLLINE. GST code : GST"));
        return;
    }
    LookupContext look{e.empCode, e.category, c.item};
    const GlHeaderRow* header = LocateGlHeaderLine(setup_, *gstLine, look, store_);
    JournalLine tax = l;
    tax.taxCode = QStringLiteral("I7");
    tax.description = gstLine->desc;
    tax.key.account = header ? header->glCode : QString();
    tax.key.glLine = gstLine->line;
    postKeyed(tax, gstLine->control, c.gst);
}

void EmployerClaimPoster::postTaxCoded(const ClaimEmployee& e, const GlLineRow& line, const QString& item, Money paid,
                                       const std::vector<const EmployerClaim*>& claims)
{
    Money total;
    for (const EmployerClaim* c : claims)
        total += c->employer;
    if (total != paid)
        store_.log(ClaimEmpText(e.empCode) + QStringLiteral(" Claim#") + item + QStringLiteral(" amount is not tally with payment amount!"));
    LookupContext look{e.empCode, e.category, item};
    const GlHeaderRow* header = LocateGlHeaderLine(setup_, line, look, store_);
    for (const EmployerClaim* c : claims) {
        const QString cc = c->costCentre.isEmpty() ? e.costCentreCode : c->costCentre;
        postTaxCodedLine(e, line, c->string2, cc, header ? header->glCode : QString(), c->employer);
    }
}

void EmployerClaimPoster::postTaxCodedLine(const ClaimEmployee& e, const GlLineRow& line, const QString& claimTaxCode,
                                           const QString& costCentre, const QString& account, Money amount)
{
    const GlAccount* acct = setup_.account(account);
    if (!acct)
        store_.log(QStringLiteral("Unable to locate GLcode :") + account);
    QString side = line.side;
    // A negative debit is a credit of its size; a negative amount on a
    // credit line stays a credit of its size, never a debit.
    if (amount < Money()) {
        side = QStringLiteral("C");
        amount = -amount;
    }
    LookupContext look{e.empCode, e.category, QString()};
    const GlHeaderRow* header = LocateGlHeaderLine(setup_, line, look, store_);
    QString char2 = header ? header->profitCentre : QString();
    QString char1 = header ? header->ioCode : QString();
    const QString type = acct ? acct->glType : QString();
    const bool debit = side == QLatin1String("D");
    const QString key = type == QLatin1String("V")   ? (debit ? QStringLiteral("25") : QStringLiteral("31"))
                        : type == QLatin1String("F") ? (debit ? QStringLiteral("70") : QStringLiteral("75"))
                                                     : (debit ? QStringLiteral("40") : QStringLiteral("50"));
    const QString taxCode = ClaimLineTaxCode(claimTaxCode);
    if (rules_.mapCodes) {
        // The cost centre's codes of the claims journal run before on the
        // same data: none in a pay-period run.
        char1.clear();
        char2.clear();
        if (account == QLatin1String("240100") || account == QLatin1String("240130"))
            char2 = rules_.profitCentre;
    } else if (costCentre.isEmpty()) {
        char1.clear();
    }
    JournalLine l;
    l.key = {side, costCentre, account, char1, char2, taxCode, QString()};
    l.location = taxCode;
    l.postingKey = key;
    l.ownPostingKey = true;
    l.amountText = key;
    l.description = rules_.lineTextOption ? line.desc : (acct ? acct->desc : QString());
    l.detail = line.desc;
    store_.post(ClaimLineWithKey(store_, l.key), l, amount);
}

} // namespace velto::journal
