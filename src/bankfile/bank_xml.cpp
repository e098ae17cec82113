#include "bankfile/bank_xml.h"

#include "bankfile/bank_export_form.h"
#include "bankfile/bank_template.h"
#include "bankfile/bank_text.h"
#include "bankfile/export_log.h"
#include "bankfile/field_codes.h"
#include "bankfile/payment_source.h"
#include "platform/db/query.h"
#include "platform/error.h"
#include "platform/safe_file.h"
#include "platform/ui/progress.h"
#include "platform/ui/prompt.h"

#include <QRegularExpression>
#include <QXmlStreamWriter>
#include <memory>
#include <vector>

namespace velto::bankfile {

namespace {

// The document is built in memory first: transactions are filled as their
// rows come, and nothing reaches the disk until the whole tree stands.
struct BxNode {
    QString name;
    QList<std::pair<QString, QString>> attributes;
    QString text;
    bool hasText = false;
    std::vector<std::unique_ptr<BxNode>> children;

    BxNode* add(const QString& n)
    {
        children.push_back(std::make_unique<BxNode>());
        children.back()->name = n;
        return children.back().get();
    }
    BxNode* add(const QString& n, const QString& value)
    {
        BxNode* c = add(n);
        c->text = value;
        c->hasText = true;
        return c;
    }
    // The path below this node, each step found or appended; the last
    // step's text set.
    BxNode* path(const QStringList& steps, const QString& value)
    {
        BxNode* at = this;
        for (int i = 0; i + 1 < steps.size(); ++i)
            at = at->child(steps.at(i));
        return at->add(steps.last(), value);
    }
    BxNode* child(const QString& n)
    {
        for (auto& c : children)
            if (c->name == n)
                return c.get();
        return add(n);
    }
};

// Writes the tree; a numbered transaction element (repeated name followed by
// its number) is written under the plain repeated name.
void bxWrite(QXmlStreamWriter& w, const BxNode& n, const QString& repeated)
{
    QString name = n.name;
    if (!repeated.isEmpty() && name.size() > repeated.size() && name.startsWith(repeated, Qt::CaseInsensitive)) {
        bool digits = true;
        for (int i = repeated.size(); i < name.size() && digits; ++i)
            digits = name.at(i).isDigit();
        if (digits)
            name = repeated;
    }
    w.writeStartElement(name);
    for (const auto& a : n.attributes)
        w.writeAttribute(a.first, a.second);
    if (n.hasText)
        w.writeCharacters(n.text);
    for (const auto& c : n.children)
        bxWrite(w, *c, repeated);
    w.writeEndElement();
}

// Saves the document under a temporary name and puts it in place at once.
// prolog: the declaration line to write (empty: none).
void bxSave(const QString& fileName, const BxNode& root, const QString& prolog, const QString& repeated)
{
    QByteArray body;
    {
        QXmlStreamWriter w(&body);
        w.setAutoFormatting(true);
        w.setAutoFormattingIndent(2);
        bxWrite(w, root, repeated);
        w.writeEndDocument();
    }
    // The writer starts a document without its own declaration on a new line.
    if (body.startsWith('\n'))
        body.remove(0, 1);
    SafeFile f(fileName);
    if (!prolog.isEmpty()) {
        f.write(prolog.toUtf8());
        f.write("\n", 1);
    }
    f.write(body);
    f.commit();
}

const QString kBxUtf8Prolog = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>");

bool bxBranchBank(const QString& bankId)
{
    return bankId == QLatin1String("7339") || bankId == QLatin1String("7232") || bankId == QLatin1String("9548")
        || bankId == QLatin1String("7791");
}

QString bxIsoDate(const QDate& d)
{
    return FormatDate(QStringLiteral("YYYY-MM-DD"), d);
}

// The terminated-employee warning of the XML writers.
void bxWarnTerminated(db::Database& db, const BankExportParams& p, const PaymentRow& row, ui::Prompt& prompt)
{
    if (row.payGroup.isEmpty() || !row.lastPaymentDate.isValid() || row.nettWage.isZero())
        return;
    db::Query q(db, QStringLiteral("SELECT START_DATE FROM PGRP_TRX WHERE PAY_GROUP = :G AND PERIOD = :P"));
    q.bind(QStringLiteral("G"), row.payGroup).bind(QStringLiteral("P"), p.period);
    q.open();
    if (!q.eof() && q.date(QStringLiteral("START_DATE")) > row.lastPaymentDate)
        prompt.warning(QStringLiteral("Warning !, System found Employee: ") + row.empCode + QStringLiteral(" Terminated ")
                       + row.lastPaymentDate.toString(QStringLiteral("dd/MM/yyyy"))
                       + QStringLiteral("\n\rPlease check this employee to avoid mistake !"));
}

QString bxFirstBankName(db::Database& db, const QString& bankId)
{
    db::Query q(db, QStringLiteral("SELECT BANK_NAME FROM PAY_BANK WHERE BANK_ID = :B ORDER BY BANK_BRANCH"));
    q.bind(QStringLiteral("B"), bankId);
    q.open();
    return q.eof() ? QString() : q.text(QStringLiteral("BANK_NAME")).trimmed();
}

// The BIC and first bank name of each bank, read once per file: every
// payment asks, and a file has few banks.
class BxBankCache {
public:
    explicit BxBankCache(db::Database& db) : db_(db) {}
    const QString& bic(const QString& bankId)
    {
        auto it = bics_.find(bankId);
        if (it == bics_.end())
            it = bics_.insert(bankId, BankBicCode(db_, bankId));
        return *it;
    }
    const QString& firstName(const QString& bankId)
    {
        auto it = names_.find(bankId);
        if (it == names_.end())
            it = names_.insert(bankId, bxFirstBankName(db_, bankId));
        return *it;
    }

private:
    db::Database& db_;
    QHash<QString, QString> bics_, names_;
};

} // namespace

qint64 NextBankMessageNumber(db::Database& db, const QString& code)
{
    db::Transaction tx(db);
    db::Query q(db, QStringLiteral("SELECT LASTNO FROM BANKMSGNO WHERE CODE = :C") + db.dialect().forUpdate());
    q.bind(QStringLiteral("C"), code);
    q.open();
    qint64 n = 1;
    if (q.eof()) {
        q.close();
        db::Query::run(db, QStringLiteral("INSERT INTO BANKMSGNO (CODE, LASTNO) VALUES (:C, 1)"), {{"C", code}});
    } else {
        n = q.integer(QStringLiteral("LASTNO")) + 1;
        q.close();
        db::Query::run(db, QStringLiteral("UPDATE BANKMSGNO SET LASTNO = :N WHERE CODE = :C"), {{"N", n}, {"C", code}});
    }
    tx.commit();
    return n;
}

QString UniqueMessageId(const QString& base, qint64 number)
{
    // ISO 20022 identifiers hold at most 35 characters: the base gives way.
    const QString n = padLeft(QString::number(number), 6, QLatin1Char('0'));
    return base.trimmed().left(qMax(0, 35 - int(n.size()))) + n;
}

bool IsBicCode(const QString& text)
{
    // The BICIdentifier pattern of the pain.001.001.03 schema.
    static const QRegularExpression bic(QStringLiteral("^[A-Z]{6}[A-Z2-9][A-NP-Z0-9]([A-Z0-9]{3})?$"));
    return bic.match(text).hasMatch();
}

QString BankBicCode(db::Database& db, const QString& bankId)
{
    return db::Query::scalar(db, QStringLiteral("SELECT APY_MSG FROM CODE WHERE CATEGORY = 'BIC' AND CODE = :C"),
                             {{"C", bankId}})
        .asString()
        .trimmed();
}

QString CreditorAccountText(const QString& bankId, const QString& branch, const QString& account, bool trimmed)
{
    const QString b = trimmed ? branch.trimmed() : branch;
    const QString a = trimmed ? account.trimmed() : account;
    return bxBranchBank(bankId) ? b + a : a;
}

qint64 AccountHashTotal(PaymentSource& source)
{
    qint64 total = 0;
    for (const PaymentRow& r : source.rows()) {
        if (source.isSkipped(r))
            continue;
        QString acc = CreditorAccountText(r.bankId, r.bankBranch, r.bankAcNo, true).trimmed();
        acc = acc.size() > 11 ? acc.left(11) : acc.leftJustified(11, QLatin1Char('0'));
        auto number = [](const QString& part) {
            bool ok = false;
            const qint64 v = part.trimmed().toLongLong(&ok);
            return ok ? v : 0;
        };
        const qint64 a = number(acc.mid(0, 6));
        const qint64 b = number(acc.mid(6, 5));
        const qint64 c = source.accountPaymentAmount(r).rounded(2).raw() / 100;
        total += qAbs(a + b - c);
    }
    QString text = QString::number(total);
    if (text.size() > 13)
        text = text.right(13);
    return text.toLongLong();
}

Money SourcePaymentTotal(PaymentSource& source)
{
    Money total;
    for (const PaymentRow& r : source.rows())
        total += source.accountPaymentAmount(r).rounded(4);
    return total;
}

BankXmlWriter::BankXmlWriter(db::Database& db, const BankExportParams& params, ui::Prompt& prompt,
                             ui::Progress& progress)
    : db_(db), p_(params), prompt_(prompt), progress_(progress)
{
}

QString BankXmlWriter::write(const QString& kind)
{
    if (kind == QLatin1String("PACS008"))
        return writePacs008File();
    if (kind == QLatin1String("PAIN001"))
        return writePain001File();
    return writeTemplateXmlFile();
}

QString BankXmlWriter::writePacs008File()
{
    PaymentSource src(db_, p_);
    src.openSalarySource();
    const CompanyParams co = LoadRunCompanyParams(db_, p_);
    const QDate d = p_.valueDate;
    const QString ymd = FormatDate(QStringLiteral("YYYYMMDD"), d);
    QString n = p_.companyId.trimmed();
    n = n.size() > 7 ? n.left(7) : n.rightJustified(7, QLatin1Char('0'));
    const QString e = p_.particulars.isEmpty() ? QStringLiteral("HALVIN") : p_.particulars;

    BxNode root;
    root.name = QStringLiteral("Message");
    root.attributes = {{QStringLiteral("xmlns"), QStringLiteral("urn:bcsis")},
                       {QStringLiteral("xmlns:head"), QStringLiteral("urn:iso:std:iso:20022:tech:xsd:head.001.001.01")},
                       {QStringLiteral("xmlns:ct"), QStringLiteral("urn:iso:std:iso:20022:tech:xsd:pacs.008.001.02")},
                       {QStringLiteral("xmlns:dd"), QStringLiteral("urn:iso:std:iso:20022:tech:xsd:pacs.003.001.02")}};
    const QString own = QStringLiteral("HANDSGSGXXX");
    BxNode* hdr = root.add(QStringLiteral("AppHdr"));
    hdr->path({QStringLiteral("head:Fr"), QStringLiteral("head:FIId"), QStringLiteral("head:FinInstnId"),
               QStringLiteral("head:ClrSysMmbId"), QStringLiteral("head:MmbId")},
              own);
    hdr->path({QStringLiteral("head:To"), QStringLiteral("head:FIId"), QStringLiteral("head:FinInstnId"),
               QStringLiteral("head:ClrSysMmbId"), QStringLiteral("head:MmbId")},
              QStringLiteral("SACHSGS1XXX"));
    hdr->add(QStringLiteral("head:BizMsgIdr"), QStringLiteral("B") + ymd + QStringLiteral("HANDSGSGBBP") + n);
    hdr->add(QStringLiteral("head:MsgDefIdr"), QStringLiteral("pacs.008.001.02"));
    hdr->add(QStringLiteral("head:CreDt"), bxIsoDate(d) + QStringLiteral("T12:00:00.000Z"));

    BxNode* tr = root.add(QStringLiteral("CreditTransfer"))->add(QStringLiteral("ct:FIToFICstmrCdtTrf"));
    BxNode* grp = tr->add(QStringLiteral("ct:GrpHdr"));
    grp->add(QStringLiteral("ct:MsgId"), QStringLiteral("SGDOWD") + ymd + QStringLiteral("HANDSGSGB") + n);
    grp->add(QStringLiteral("ct:CreDtTm"), bxIsoDate(d) + QStringLiteral("T12:00:00.000"));
    grp->add(QStringLiteral("ct:NbOfTxs"), QString::number(src.countPaymentRecords(1)));
    grp->add(QStringLiteral("ct:CtrlSum"), QString::number(AccountHashTotal(src)));
    grp->add(QStringLiteral("ct:TtlIntrBkSttlmAmt"), FormatNumber(QStringLiteral("0.00"), SourcePaymentTotal(src)))
        ->attributes = {{QStringLiteral("Ccy"), QStringLiteral("SGD")}};
    BxNode* sttl = grp->add(QStringLiteral("ct:SttlmInf"));
    sttl->add(QStringLiteral("ct:SttlmMtd"), QStringLiteral("CLRG"));
    sttl->add(QStringLiteral("ct:ClrSys"))->add(QStringLiteral("ct:Cd"), QStringLiteral("MEP"));

    BxBankCache banks(db_);
    qint64 sequence = 0;
    bool sequenceRead = false;
    progress_.start(src.size(), QStringLiteral("Exporting Bank format in progress!"));
    for (const PaymentRow& r : src.rows()) {
        if (!progress_.step()) {
            progress_.end();
            return {};
        }
        if (src.isSkipped(r))
            continue;
        if (!sequenceRead) {
            sequence = StrictInt(p_.companyId.trimmed());
            sequenceRead = true;
        }
        QString seq = QString::number(sequence);
        seq = seq.size() > 7 ? seq.left(7) : seq.rightJustified(7, QLatin1Char('0'));
        const QString instr = ymd + QStringLiteral("HANDSGSGBBP") + seq;
        const QString bic = banks.bic(r.bankId).toUpper();
        BxNode* tx = tr->add(QStringLiteral("ct:CdtTrfTxInf"));
        BxNode* id = tx->add(QStringLiteral("ct:PmtId"));
        id->add(QStringLiteral("ct:InstrId"), instr);
        id->add(QStringLiteral("ct:EndToEndId"), e);
        id->add(QStringLiteral("ct:TxId"), instr);
        tx->path({QStringLiteral("ct:PmtTpInf"), QStringLiteral("ct:SvcLvl"), QStringLiteral("ct:Cd")}, QStringLiteral("NURG"));
        tx->add(QStringLiteral("ct:IntrBkSttlmAmt"), FormatNumber(QStringLiteral("0.00"), src.accountPaymentAmount(r)))
            ->attributes = {{QStringLiteral("Ccy"), QStringLiteral("SGD")}};
        tx->add(QStringLiteral("ct:IntrBkSttlmDt"), bxIsoDate(d));
        tx->add(QStringLiteral("ct:ChrgBr"), QStringLiteral("SLEV"));
        auto agent = [&](const char* name, const QString& value) {
            tx->path({QLatin1String(name), QStringLiteral("ct:FinInstnId"), QStringLiteral("ct:ClrSysMmbId"),
                      QStringLiteral("ct:MmbId")},
                     value);
        };
        agent("ct:InstgAgt", own);
        agent("ct:InstdAgt", bic);
        tx->add(QStringLiteral("ct:Dbtr"))->add(QStringLiteral("ct:Nm"), co.get("COMPANY"));
        tx->path({QStringLiteral("ct:DbtrAcct"), QStringLiteral("ct:Id"), QStringLiteral("ct:Othr"), QStringLiteral("ct:Id")},
                 co.get("CBANK_ACCOUNT_NO"));
        agent("ct:DbtrAgt", own);
        agent("ct:CdtrAgt", bic);
        tx->add(QStringLiteral("ct:Cdtr"))->add(QStringLiteral("ct:Nm"), r.empName);
        tx->path({QStringLiteral("ct:CdtrAcct"), QStringLiteral("ct:Id"), QStringLiteral("ct:Othr"), QStringLiteral("ct:Id")},
                 CreditorAccountText(r.bankId, r.bankBranch, r.bankAcNo, true));
        tx->add(QStringLiteral("ct:Purp"))->add(QStringLiteral("ct:Cd"), QStringLiteral("SALA"));
        tx->add(QStringLiteral("ct:RmtInf"))->add(QStringLiteral("ct:Ustrd"), p_.batchId);
        ++sequence;
        bxWarnTerminated(db_, p_, r, prompt_);
    }
    progress_.end();
    bxSave(p_.fileName, root, kBxUtf8Prolog, QString());
    return p_.fileName;
}

QString BankXmlWriter::writePain001File()
{
    PaymentSource src(db_, p_);
    src.openSalarySource();
    const CompanyParams co = LoadRunCompanyParams(db_, p_);
    // The message id and creation time are the run's own moment, the id
    // with the format's next number: two files of one payment date must not
    // share an id, or the bank refuses the second as a duplicate.
    const QDate d = p_.valueDate;
    const QDateTime created = p_.now;
    const QString m = UniqueMessageId(FormatDate(QStringLiteral("YYMMDDHHNNSS"), created), NextBankMessageNumber(db_, p_.formatCode));
    const QString company = co.get("COMPANY");

    const QString companyBic = BankBicCode(db_, co.get("CBANK_CODE"));
    if (companyBic.isEmpty())
        throw Error(QStringLiteral("Field [CBANK_CODE] : ") + co.get("CBANK_CODE")
                    + QStringLiteral(" Originating BIC code was not matched to Bank ID, kindly check the Bank ID with "
                                     "the BIC code."));

    BxNode root;
    root.name = QStringLiteral("Document");
    root.attributes = {{QStringLiteral("xmlns"), QStringLiteral("urn:iso:std:iso:20022:tech:xsd:pain.001.001.03")}};
    BxNode* init = root.add(QStringLiteral("CstmrCdtTrfInitn"));
    BxNode* grp = init->add(QStringLiteral("GrpHdr"));
    grp->add(QStringLiteral("MsgId"), m);
    grp->add(QStringLiteral("CreDtTm"),
             bxIsoDate(created.date()) + QLatin1Char('T') + created.time().toString(QStringLiteral("HH:mm:ss.zzz")));
    grp->add(QStringLiteral("NbOfTxs"), QString::number(src.countPaymentRecords(1)));
    grp->add(QStringLiteral("CtrlSum"), FormatNumber(QStringLiteral("0.00"), SourcePaymentTotal(src)));
    grp->add(QStringLiteral("InitgPty"))->add(QStringLiteral("Nm"), company);

    BxNode* pmt = init->add(QStringLiteral("PmtInf"));
    pmt->add(QStringLiteral("PmtInfId"), m);
    pmt->add(QStringLiteral("PmtMtd"), QStringLiteral("TRF"));
    pmt->add(QStringLiteral("BtchBookg"), QStringLiteral("true"));
    pmt->path({QStringLiteral("PmtTpInf"), QStringLiteral("CtgyPurp"), QStringLiteral("Cd")}, QStringLiteral("SALA"));
    pmt->add(QStringLiteral("ReqdExctnDt"), bxIsoDate(d));
    pmt->add(QStringLiteral("Dbtr"))->add(QStringLiteral("Nm"), company);
    pmt->path({QStringLiteral("DbtrAcct"), QStringLiteral("Id"), QStringLiteral("Othr"), QStringLiteral("Id")},
              co.get("CBANK_ACCOUNT_NO"));
    pmt->path({QStringLiteral("DbtrAgt"), QStringLiteral("FinInstnId"), QStringLiteral("BIC")}, companyBic);

    const QString remittance = p_.batchId.trimmed();
    BxBankCache banks(db_);
    progress_.start(src.size(), QStringLiteral("Exporting Bank format in progress!"));
    for (const PaymentRow& r : src.rows()) {
        if (!progress_.step()) {
            progress_.end();
            return {};
        }
        if (src.isSkipped(r))
            continue;
        const QString bic = banks.bic(r.bankId);
        if (bic.isEmpty()) {
            progress_.end();
            throw Error(QStringLiteral("Field [BANK_ID] : ") + r.bankId
                        + QStringLiteral(" Receiving BIC code was not matched to Bank ID : ") + r.bankId
                        + QStringLiteral(", kindly check the Bank ID with the BIC code. Employee# ") + r.empCode);
        }
        if (bxBranchBank(r.bankId) && (r.bankBranch.trimmed().isEmpty() || r.bankAcNo.trimmed().isEmpty())) {
            progress_.end();
            throw Error(r.bankAcNo + QStringLiteral(" or ") + r.bankBranch + QStringLiteral(" was blank."));
        }
        BxNode* tx = pmt->add(QStringLiteral("CdtTrfTxInf"));
        tx->add(QStringLiteral("PmtId"))->add(QStringLiteral("EndToEndId"), QStringLiteral("NOTPROVIDED"));
        tx->path({QStringLiteral("PmtTpInf"), QStringLiteral("LclInstrm"), QStringLiteral("Prtry")},
                 QStringLiteral("Electronic Transfer"));
        const QString amount = src.countEmployeeAccounts(r) == 1
            ? FormatNumber(QStringLiteral("#.00"), r.nettWage)
            : FormatNumber(QStringLiteral("#0.00"), src.accountPaymentAmount(r).rounded(2));
        tx->add(QStringLiteral("Amt"))->add(QStringLiteral("InstdAmt"), amount)->attributes = {
            {QStringLiteral("Ccy"), QStringLiteral("SGD")}};
        tx->add(QStringLiteral("ChrgBr"), QStringLiteral("SHAR"));
        BxNode* fin = tx->add(QStringLiteral("CdtrAgt"))->add(QStringLiteral("FinInstnId"));
        fin->add(QStringLiteral("BIC"), bic);
        const QString& bankName = banks.firstName(r.bankId);
        if (!bankName.isEmpty())
            fin->add(QStringLiteral("Nm"), bankName);
        fin->add(QStringLiteral("PstlAdr"))->add(QStringLiteral("Ctry"), QStringLiteral("SG"));
        BxNode* cdtr = tx->add(QStringLiteral("Cdtr"));
        cdtr->add(QStringLiteral("Nm"), r.empName);
        cdtr->add(QStringLiteral("PstlAdr"))->add(QStringLiteral("Ctry"), QStringLiteral("SG"));
        tx->path({QStringLiteral("CdtrAcct"), QStringLiteral("Id"), QStringLiteral("Othr"), QStringLiteral("Id")},
                 CreditorAccountText(r.bankId, r.bankBranch, r.bankAcNo, false));
        tx->add(QStringLiteral("Purp"))->add(QStringLiteral("Cd"), QStringLiteral("SALA"));
        if (!remittance.isEmpty())
            tx->add(QStringLiteral("RmtInf"))->add(QStringLiteral("Ustrd"), remittance);
    }
    progress_.end();
    bxSave(p_.fileName, root, kBxUtf8Prolog, QString());
    return p_.fileName;
}

QString BankXmlWriter::writeTemplateXmlFile()
{
    PaymentSource src(db_, p_);
    src.openSalarySource();
    const BankTemplate tmpl = LoadBankTemplate(db_, p_.formatCode);
    const TemplateHeader& h = tmpl.header;
    const CompanyParams co = LoadRunCompanyParams(db_, p_);
    ExportErrorLog log(db_, p_.userId);
    BankRunState st;
    st.companyName = co.get("COMPANY");
    BankFieldEvaluator fields(db_, p_, h, src, st, co, log);

    BxNode root;
    root.name = QStringLiteral("Document");
    if (!h.documentXsi.isEmpty())
        root.attributes.append({QStringLiteral("xmlns:xsi"), h.documentXsi});
    if (!h.documentXmlns.isEmpty())
        root.attributes.append({QStringLiteral("xmlns"), h.documentXmlns});
    // Without a base element name the paths start at the document itself.
    BxNode* base = h.msg1.isEmpty() ? &root : root.add(h.msg1);
    const QString repeated = h.msg2;
    // The group header's message id takes the format's next number, so that
    // no two files carry the same id whatever the entry says.
    const qint64 messageNumber = NextBankMessageNumber(db_, p_.formatCode);

    static const QRegularExpression tagRx(QStringLiteral("<([^<>]*)>"));
    auto place = [&](const TemplateField& f, const QString& xmlTag, const PaymentRow* row) {
        QStringList steps;
        for (auto it = tagRx.globalMatch(xmlTag); it.hasNext();)
            steps << it.next().captured(1);
        // Fixed texts and blanks are the template's own, not field codes.
        const QString value = f.formulaCode == QLatin1String("FIX") ? f.value.trimmed()
            : f.formulaCode == QLatin1String("SPC")                 ? QString()
                                                                    : fields.value(f, row).trimmed();
        const bool messageId = steps == QStringList{QStringLiteral("GrpHdr"), QStringLiteral("MsgId")};
        // An empty value writes no element, a fixed one included: an empty
        // text element (an empty Ustrd) breaks the schema of the bank.
        if (value.isEmpty() && !messageId)
            return;
        if (steps.isEmpty() || steps.size() > 7)
            return;
        BxNode* el = base->path(steps, messageId ? UniqueMessageId(value, messageNumber) : value);
        if (f.formulaCode == QLatin1String("PAY"))
            el->attributes = {{QStringLiteral("Ccy"), QStringLiteral("SGD")}};
    };
    auto group = [&](const QString& from, const QString& to) {
        QVector<const TemplateField*> rows;
        for (const TemplateField& f : tmpl.fields)
            if (f.fieldType >= from && f.fieldType <= to)
                rows << &f;
        return rows;
    };
    const QVector<const TemplateField*> head = group(QStringLiteral("H10"), QStringLiteral("H99"));
    const QVector<const TemplateField*> info = group(QStringLiteral("PI10"), QStringLiteral("PI99"));
    const QVector<const TemplateField*> trans = group(QStringLiteral("TI10"), QStringLiteral("TI99"));
    const PaymentRow* first = src.size() > 0 ? &src.row(0) : nullptr;
    for (const TemplateField* f : head)
        place(*f, f->xmlTag, first);
    for (const TemplateField* f : info)
        place(*f, f->xmlTag, first);

    qint64 count = 0;
    progress_.start(src.size(), QStringLiteral("Exporting Bank format in progress!"));
    for (const PaymentRow& r : src.rows()) {
        if (!progress_.step()) {
            progress_.end();
            return {};
        }
        if (src.isSkipped(r))
            continue;
        ++count;
        st.xmlRecordNumber = count;
        st.detailCount = count;
        for (const TemplateField* f : trans) {
            QString tag = f->xmlTag;
            if (!repeated.isEmpty() && tag.contains(repeated, Qt::CaseInsensitive))
                tag.replace(repeated, repeated + QString::number(count), Qt::CaseInsensitive);
            place(*f, tag, &r);
        }
    }
    progress_.end();
    bxSave(p_.fileName, root, h.xmlProlog, repeated);
    return p_.fileName;
}

} // namespace velto::bankfile
