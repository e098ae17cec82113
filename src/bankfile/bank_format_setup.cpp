#include "bankfile/bank_format_setup.h"
#include "common/report/report_paths.h"
#include "bankfile/customer_variants.h"

#include "bankfile/bank_settings.h"
#include "bankfile/bank_text.h"
#include "common/session/stored_settings.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/error.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <functional>

namespace velto::bankfile {

using K = FormChange::Kind;

QString RowLabelOf(const QString& control)
{
    static const QHash<QString, QString> labels = {
        {QStringLiteral("DateEdit1"), QStringLiteral("Label2")},
        {QStringLiteral("DateEditTrf"), QStringLiteral("Label3")},
        {QStringLiteral("EditPar"), QStringLiteral("Label3")},
        {QStringLiteral("EditCoCode"), QStringLiteral("Label5")},
        {QStringLiteral("Edit2"), QStringLiteral("Label11")},
        {QStringLiteral("Edit4"), QStringLiteral("Label4")},
        {QStringLiteral("ComboBoxCategory"), QStringLiteral("Label4")},
        {QStringLiteral("wwDBComboBox1"), QStringLiteral("Label4")},
        {QStringLiteral("ComboBoxMailInstruction"), QStringLiteral("Label7")},
        {QStringLiteral("wwDBComboBoxProduct"), QStringLiteral("Label7")},
        {QStringLiteral("cbo1"), QStringLiteral("Label8")},
        {QStringLiteral("Edit7"), QStringLiteral("Label8")},
        {QStringLiteral("Edit5"), QStringLiteral("Label8")},
        {QStringLiteral("wwDBComboBoxDecimal"), QStringLiteral("Label8")},
        {QStringLiteral("wwDBComboBoxDateFormat"), QStringLiteral("Label9")},
        {QStringLiteral("Edit3"), QStringLiteral("Label9")},
        {QStringLiteral("wwDBComboBoxSort"), QStringLiteral("Label10")},
        {QStringLiteral("cbbLevel"), QStringLiteral("lblcbbLevel")},
        {QStringLiteral("EditOther"), QStringLiteral("LabelOther")},
        {QStringLiteral("EditFileName"), QStringLiteral("Label1")},
        {QStringLiteral("ComboBoxDrive"), QStringLiteral("Label1")},
    };
    return labels.value(control);
}

namespace {

const QStringList kSetupMailItems = {QStringLiteral("N/A"), QStringLiteral("HLD"), QStringLiteral("MAP"),
                                     QStringLiteral("MPE"), QStringLiteral("RMP"), QStringLiteral("MPR"),
                                     QStringLiteral("SALA")};
const QStringList kSetupCategoryItems = {QStringLiteral("20"), QStringLiteral("21"), QStringLiteral("22"),
                                         QStringLiteral("23"), QStringLiteral("24"), QStringLiteral("25"),
                                         QStringLiteral("30")};

QStringList setupList(std::initializer_list<const char*> items)
{
    QStringList out;
    for (const char* i : items)
        out << QString::fromUtf8(i);
    return out;
}

// The set-up of one template click: the changes so far, the proposed name
// and the helpers the preset table is written in.
struct SetupRun {
    db::Database& db;
    const FormatSetupContext& ctx;
    FormatSetup out;
    QString fileName;

    void set(const QString& control, K kind, QVariant value) { out.changes.append({control, kind, std::move(value)}); }
    void set(const char* control, K kind, QVariant value) { set(QString::fromLatin1(control), kind, std::move(value)); }

    // Shows the control and its row label, captioning the label.
    SetupRun& show(const char* control, const QString& caption = QString())
    {
        const QString label = RowLabelOf(QString::fromLatin1(control));
        if (!label.isEmpty()) {
            if (!caption.isNull())
                set(label, K::Caption, caption);
            set(label, K::Visible, true);
        }
        set(control, K::Visible, true);
        return *this;
    }
    SetupRun& show(const char* control, const char* caption) { return show(control, QString::fromUtf8(caption)); }
    SetupRun& hide(const char* control) { set(control, K::Visible, false); return *this; }
    SetupRun& hideRow(const char* control)
    {
        hide(control);
        const QString label = RowLabelOf(QString::fromLatin1(control));
        if (!label.isEmpty())
            set(label, K::Visible, false);
        return *this;
    }
    SetupRun& caption(const char* control, const char* text) { set(control, K::Caption, QString::fromUtf8(text)); return *this; }
    SetupRun& text(const char* control, const QString& t) { set(control, K::Text, t); return *this; }
    SetupRun& text(const char* control, const char* t) { return text(control, QString::fromUtf8(t)); }
    SetupRun& max(const char* control, int n) { set(control, K::MaxLength, n); return *this; }
    SetupRun& width(const char* control, int w) { set(control, K::Width, w); return *this; }
    SetupRun& enable(const char* control, bool on = true) { set(control, K::Enabled, on); return *this; }
    SetupRun& normalCase(const char* control) { set(control, K::NormalCase, true); return *this; }
    SetupRun& today(const char* control) { set(control, K::Date, ctx.now.date()); return *this; }
    SetupRun& items(const char* control, const QStringList& list, int chosen = 0)
    {
        set(control, K::Items, list);
        set(control, K::Chosen, chosen);
        return *this;
    }
    SetupRun& bind(const char* control, const char* column) { set(control, K::Bind, QString::fromLatin1(column)); return *this; }
    SetupRun& sortRowHidden() { return hideRow("wwDBComboBoxSort"); }
    SetupRun& batchRowHidden() { return hideRow("Edit2"); }

    QString remembered(const char* column)
    {
        return GetBankFormatSetting(db, ctx.code, QString::fromLatin1(column));
    }
    QString rememberedOr(const char* column, const char* fallback)
    {
        const QString v = remembered(column);
        return v.isEmpty() ? QString::fromUtf8(fallback) : v;
    }
    QString exportMonth() const { return MonthAbbreviation(ctx.exportPeriod.mid(4, 2).toInt()); }
    QString exportYear() const { return ctx.exportPeriod.left(4); }
    QString logonMonth() const { return MonthAbbreviation(ctx.logonPeriod.mid(4, 2).toInt()); }
    QString logonYear() const { return ctx.logonPeriod.left(4); }
    QString folderCompany() const { return ctx.reportsCompany.isEmpty() ? ctx.companyName : ctx.reportsCompany; }
    QString codeSetting(const char* module, const char* parameter) const
    {
        return common::GetCustomSetting(db, QString::fromLatin1(module), QString::fromLatin1(parameter));
    }
    // A field row of the chosen template.
    QString fieldFormula(const char* fieldType) const
    {
        const db::Value v = db::Query::scalar(
            db, QStringLiteral("SELECT FORMULA_CODE FROM OUTDSK_D WHERE CODE = :C AND FIELDTYPE = :T"),
            {{QStringLiteral("C"), ctx.code}, {QStringLiteral("T"), QString::fromLatin1(fieldType)}});
        return v.isNull() ? QString() : v.asString();
    }
    bool hasField(const char* fieldType) const
    {
        return !db::Query::scalar(db, QStringLiteral("SELECT RID FROM OUTDSK_D WHERE CODE = :C AND FIELDTYPE = :T"),
                                  {{QStringLiteral("C"), ctx.code}, {QStringLiteral("T"), QString::fromLatin1(fieldType)}})
                    .isNull();
    }

    void purposeCodes()
    {
        const QString& c = ctx.code;
        QStringList list;
        if (c == QLatin1String("BOAXML"))
            list = setupList({"NURG", "URGP"});
        else if (c == QLatin1String("S2B-IP"))
            list = setupList({"SALA", "OTHR"});
        else if (c.left(7) == QLatin1String("HSBCXML"))
            list = setupList({"SALA", "PAYR"});
        else if (c == QLatin1String("CITIGDG3")) {
            show("cbo1", "Reference format").items("cbo1", setupList({"Blank", "SYYMMNNNNNN"}));
            return;
        } else
            return;
        show("ComboBoxMailInstruction", "Purpose Codes").items("ComboBoxMailInstruction", list);
    }

    // The DBS message sequence, raised once per opening of the form.
    void dbsSequence()
    {
        if (ctx.dbsSequenceRaised && *ctx.dbsSequenceRaised)
            return;
        db::Query q(db, QStringLiteral("SELECT RID, AUTO6 FROM TRNNO ORDER BY RID"));
        q.open();
        if (q.eof())
            throw Error(QStringLiteral("The counter row of TRNNO is missing."));
        const qint64 n = q.integer(QStringLiteral("AUTO6")) + 1;
        db::Query::run(db, QStringLiteral("UPDATE TRNNO SET AUTO6 = :N WHERE RID = :RID"),
                       {{QStringLiteral("N"), n}, {QStringLiteral("RID"), q.integer(QStringLiteral("RID"))}});
        if (ctx.dbsSequenceRaised)
            *ctx.dbsSequenceRaised = true;
        text("EditCoCode", padLeft(QString::number(n), 5, QLatin1Char('0')));
    }
    qint64 dbsSequenceValue() const
    {
        return db::Query::scalar(db, QStringLiteral("SELECT AUTO6 FROM TRNNO ORDER BY RID")).asInt();
    }
};

using SetupEntry = std::function<void(SetupRun&)>;

QString setupNow(const SetupRun& r, const char* pattern)
{
    return FormatDate(QString::fromLatin1(pattern), r.ctx.now);
}

// The remembered entries of the three HSBC/DBS ISO formats.
void setupIsoRemembered(SetupRun& r, const char* coCaption, int coMax)
{
    r.today("DateEdit1").show("DateEdit1", "Requested Execution Date");
    r.show("EditPar", "Message Identification").max("EditPar", 35).text("EditPar", r.rememberedOr("PARA2", "PAYMENT"));
    r.show("EditCoCode", coCaption).max("EditCoCode", coMax).text("EditCoCode", r.remembered("PARA3"));
    r.show("Edit2", "Payment Info Identification").max("Edit2", 16).text("Edit2", r.rememberedOr("PARA4", "00001"));
    r.caption("Label4", "Instruction Identification\n(auto-generated)");
    r.max("Edit4", 12).text("Edit4", r.remembered("PARA1"));
}

void setupHsbcTt(SetupRun& r, bool boa)
{
    r.sortRowHidden();
    r.today("DateEdit1").show("DateEdit1", "Requested Execution Date");
    r.show("EditPar", "Message Identification").max("EditPar", 35).text("EditPar", r.rememberedOr("PARA1", "PAYMENT"));
    r.show("EditCoCode", boa ? "Initiating Identification" : "HSBCnet ID").max("EditCoCode", 35)
        .text("EditCoCode", r.rememberedOr("PARA2", boa ? "ZUNTXML" : "XML"));
    r.show("Edit2", "Payment Info Identification").max("Edit2", boa ? 16 : 35).text("Edit2", "00001");
    if (!boa)
        r.show("ComboBoxMailInstruction", "Authorisation").items("ComboBoxMailInstruction", setupList({"FSUM", "ILEV", "AUTH"}));
    r.show("Edit4", "Instruction Identification\n(auto-generated)").max("Edit4", boa ? 12 : 35).text("Edit4", "");
    r.show("cbbLevel", "Batch Booking").items("cbbLevel", setupList({"false\tfalse", "true\ttrue"}));
    r.purposeCodes();
}

void setupHsbcFile(SetupRun& r, bool g3)
{
    const QString& c = r.ctx.code;
    r.fileName = g3 ? QStringLiteral("C:\\HSBCIFILE.TXT")
                    : c == QLatin1String("HKSHB-PP") ? QStringLiteral("C:\\HKSHB-PP.TXT") : QStringLiteral("C:\\HKSHB-FL.TXT");
    r.hide("GroupBox2");
    r.show("EditFileName");
    r.text("EditPar", r.remembered("PARA1")).text("EditCoCode", r.remembered("PARA2")).text("Edit2", r.remembered("PARA3"))
        .text("Edit5", r.remembered("PARA4"));
    r.show("cbbLevel", g3 ? "Authorization Type:" : "Instruction Type")
        .items("cbbLevel", setupList({"P- Instruction Level Authorisation\tP", "V- File level authorization (Detail)\tV",
                                      "F-File level authorization (Summary)\tF"}));
    r.show("Edit3", "Payment Code").text("Edit3", c == QLatin1String("HKSHB-PP") ? "" : "E01");
    if (c != QLatin1String("HKSHB-PP"))
        r.width("Edit3", 45);
    r.hide("Label7");
    r.show("EditPar", "First Party Account:").normalCase("EditPar").max("EditPar", 12);
    r.today("DateEdit1").show("DateEdit1", g3 ? "Value Date:" : "Date Next Payment:");
    r.show("EditCoCode", g3 ? "HSBC Connect Customer ID:" : "Hexagon ABC Customer ID:").normalCase("EditCoCode").max("EditCoCode", 11);
    r.show("Edit2", "HSBCnet ID:").normalCase("Edit2").max("Edit2", 18);
    r.show("Edit4", "File Reference:").normalCase("Edit4").max("Edit4", 35).text("Edit4", setupNow(r, "YYYYMMDDHHNNSS"));
    r.show("Edit5", "REFERENCE LINE 1:").normalCase("Edit5");
    r.today("DateEditTrf").hide("DateEditTrf");
    if (c != QLatin1String("HKSHB-PP")) {
        r.show("wwDBComboBoxProduct", "Email Advice").enable("wwDBComboBoxProduct")
            .items("wwDBComboBoxProduct", setupList({"YES", "NO"}), g3 ? 1 : 0);
    }
    if (g3)
        r.show("EditOther", "Second Party Reference").max("EditOther", 35).text("EditOther", "");
    if (c == QLatin1String("HKSHB-FL"))
        r.out.paymentLineCount = r.hasField("P10") ? 2 : 1;
}

void setupUobG3(SetupRun& r)
{
    const QString& c = r.ctx.code;
    const bool withChoice = c == QLatin1String("UOBBIBG3") || c == QLatin1String("UOBEBSG3");
    r.fileName = c == QLatin1String("UOB_MG3") ? QStringLiteral("A:\\G3INTAP") : QStringLiteral("A:\\G3INTAP.txt");
    r.items("wwDBComboBoxFile", setupList({"Standard\tStandard", "UGBIDDMMNN\tUGBIDDMMNN"}));
    if (withChoice)
        r.show("GroupBoxFile");
    r.text("Edit7", "").hide("Edit7");
    r.today("DateEdit1").show("DateEdit1", "Value Date");
    r.today("DateEditTrf").show("DateEditTrf", "Creation Date");
    r.show("GroupBox2").items("ComboBoxUOB", setupList({"Normal", "Express"}));
    if (withChoice) {
        r.show("wwDBComboBoxProduct", "Processing Mode").enable("wwDBComboBoxProduct")
            .items("wwDBComboBoxProduct", setupList({"Immediate for FAST\tI", "Batch for GIRO\tB",
                                                     "Immediate for PayNow\tF", "Batch for PayNow\tG"}));
        r.show("EditCoCode", "Company ID").text("EditCoCode", "");
    }
    r.show("Edit4", "Bulk Customer Reference").text("Edit4", "");
    r.show("Edit2", "End to End ID").text("Edit2", "");
    r.hide("wwDBComboBox1");
    const bool collection = Variants::of(r.ctx.customer).collectionPayments;
    r.show("cbbLevel", "Payment Type").items("cbbLevel", setupList({"Payment\tP", "Payroll\tR", "Collection\tC"}),
                                             collection ? 2 : 1);
}

void setupStd(SetupRun& r)
{
    const QString& c = r.ctx.code;
    if (c == QLatin1String("STD")) {
        r.hide("EditFileName").show("ComboBoxDrive");
        r.set("ComboBoxDrive", K::Text, QStringLiteral("A"));   // the first drive entry holding "A"
    } else {
        r.hide("ComboBoxDrive");
        r.fileName = QStringLiteral("C:\\STD.TXT");
    }
    r.caption("Label1", "Drive");
    r.show("DateEdit1", "System Date");
    r.show("DateEditTrf", "Payment Date");
    r.hideRow("EditCoCode").hideRow("Edit4").batchRowHidden();
    const bool later = c != QLatin1String("STD") && c != QLatin1String("STD2");
    if (later) {
        r.show("DateEdit1", "Value Date");
        r.hideRow("DateEditTrf");
        r.show("Edit4", "Reference");
    }
    r.items("ComboBoxMailInstruction", setupList({"ON", "BA"}), 1);
    if (c == QLatin1String("STD4") || c == QLatin1String("STD7"))
        r.show("ComboBoxMailInstruction", "Processing Mode");
    else if (later)
        r.caption("Label7", "Processing Mode");
}

void setupDbsFamily(SetupRun& r)
{
    const QString& c = r.ctx.code;
    r.fileName = QStringLiteral("A:\\DBS.TXT");
    const Variants v = Variants::of(r.ctx.customer);
    if (v.fileNameFromTransferTable && r.db.columnExists(QStringLiteral("TRNNO"), QStringLiteral("BANK_PATH"))) {
        const db::Value v = db::Query::scalar(r.db, QStringLiteral("SELECT BANK_PATH FROM TRNNO ORDER BY RID"));
        r.fileName = v.isNull() ? QString() : v.asString();
    }
    if (v.dbsSplitPayments)
        r.show("grpDBS");
    r.show("DateEdit1", "Value Date");
    r.show("EditCoCode", "Message Sequence No.").max("EditCoCode", 5).text("EditCoCode", "00001");
    r.dbsSequence();
    r.show("Edit4", "Sender's Convoy ID").max("Edit4", 8);
    r.show("Edit2", "Payment Description").text("Edit2", "SALARY");
    r.show("EditPar", "Reference (Max 12 chars)").text("EditPar", "");
    if (c == QLatin1String("DBS")) {
        const bool twenty = v.dbsProductId20;
        r.show("ComboBoxMailInstruction", "Product ID").items("ComboBoxMailInstruction", setupList({"22", "20"}), twenty ? 1 : 0);
    }
}

QString setupFullMonth(const QString& period)
{
    return MonthName(period.mid(4, 2).toInt()).toUpper();
}

// The preset table: one entry per format code (or code list).
const QList<std::pair<QStringList, SetupEntry>>& setupTable()
{
    static const QList<std::pair<QStringList, SetupEntry>> table = [] {
        QList<std::pair<QStringList, SetupEntry>> t;
        auto add = [&t](std::initializer_list<const char*> codes, SetupEntry e) { t.append({setupList(codes), std::move(e)}); };

        // XML and ISO 20022 style formats.
        add({"SVENSKA"}, [](SetupRun& r) {
            r.sortRowHidden();
            r.fileName = SvenskaFileName(r.ctx.now.date(), r.ctx.companyId);
            r.today("DateEdit1").show("DateEdit1", "Payment Date");
            r.show("EditPar", "End To End Id").text("EditPar", "");
            r.show("EditCoCode", "Customer BP Number");
            r.show("Edit2", "Payment Detail");
        });
        add({"COMMERZ"}, [](SetupRun& r) {
            r.sortRowHidden();
            r.fileName = QStringLiteral("C:\\COMMERZ.xml");
            r.today("DateEdit1").show("DateEdit1", "Payment Date");
            r.show("Edit2", "Remittance Information");
        });
        add({"SOCIGENE"}, [](SetupRun& r) {
            r.sortRowHidden();
            r.fileName = QStringLiteral("C:\\SOCIETEGENERALE.xml");
            r.today("DateEdit1").show("DateEdit1", "Requested Execution Date");
            r.show("EditCoCode", "Message Identification").text("EditCoCode", "PAYMENT");
            r.show("Edit4", "Payment Info Identification").text("Edit4", "00001");
            r.show("ComboBoxMailInstruction", "Charge Bearer").items("ComboBoxMailInstruction", setupList({"DEBT", "CRED", "SHAR"}), 2);
            r.show("Edit7", "Bank Advice").text("Edit7", "PAYROLL");
            r.batchRowHidden();
        });
        add({"DEUTSCHE"}, [](SetupRun& r) {
            r.sortRowHidden();
            r.fileName = QStringLiteral("C:\\DEUTSCHE.xml");
            r.today("DateEdit1").show("DateEdit1", "Requested Execution Date");
            // The file's message id is the "PAR" entry: that is the one shown.
            r.show("EditPar", "Message Identification").text("EditPar", "PAYMENT");
            r.show("Edit4", "Payment Info Identification").text("Edit4", "00001");
            r.show("Edit2", "EndToEnd Id");
            r.show("Edit7", "Order Party").text("Edit7", "");
            r.items("ComboBoxMailInstruction", setupList({"DEBT", "CRED", "SHAR"}), 2);
        });
        add({"OPTIMNET", "AUTO", "UC"}, [](SetupRun& r) {
            const QString& c = r.ctx.code;
            r.sortRowHidden();
            r.fileName = QStringLiteral("C:\\PAYROLL.txt");
            r.today("DateEdit1").show("DateEdit1", "Execution Date");
            if (c == QLatin1String("OPTIMNET"))
                r.show("EditCoCode", "Msg to Beneficiary").text("EditCoCode", "");
            else if (c == QLatin1String("AUTO"))
                r.show("EditCoCode", "Reference ").text("EditCoCode", "SALARY CREDIT");
            else
                r.show("EditCoCode", "Remittance Info").text("EditCoCode", "");
            r.batchRowHidden();
        });
        add({"DBSXML"}, [](SetupRun& r) {
            r.sortRowHidden();
            r.fileName = QStringLiteral("ISO1Pain001.STP.ClientID?.PAYMENT_") + setupNow(r, "YYYYMMDDHHNNSS") + QStringLiteral(".XML");
            r.text("EditPar", r.remembered("PARA1")).text("EditCoCode", r.remembered("PARA2"));
            setupIsoRemembered(r, "Company Id", 12);
            r.hideRow("Edit4");
            r.purposeCodes();
        });
        add({"HSBCXML", "HSBCXML2"}, [](SetupRun& r) {
            r.sortRowHidden();
            r.fileName = r.ctx.code == QLatin1String("HSBCXML") ? QStringLiteral("D:\\HSBCSAPPHIRE.xml")
                                                                  : QStringLiteral("D:\\HSBC_Customization.xml");
            r.text("EditPar", r.remembered("PARA1")).text("EditCoCode", r.remembered("PARA2"));
            setupIsoRemembered(r, "Identification", 35);
            r.show("Edit4");
            r.purposeCodes();
        });
        add({"HSBC", "HSBCSAP"}, [](SetupRun& r) {
            r.fileName = QStringLiteral("C:\\HSBCTT.xml");
            setupHsbcTt(r, false);
        });
        add({"BOAXML"}, [](SetupRun& r) {
            r.fileName = QStringLiteral("C:\\BOAXML.xml");
            setupHsbcTt(r, true);
        });
        add({"UBS_GIRO"}, [](SetupRun& r) {
            r.sortRowHidden();
            r.fileName = QStringLiteral("C:\\SALARY.TXT");
            r.today("DateEdit1").show("DateEdit1", "Value Date");
            r.show("Edit2", "Payment Detail Text 1").text("Edit2", QStringLiteral("SALA/") + r.logonMonth() + r.logonYear());
            r.show("ComboBoxCategory", "Payment Type")
                .items("ComboBoxCategory", setupList({"Book Transfer", "Bank Transfer", "Journal Entry", "NTR (banks only)",
                                                      "Cust Transfer", "Account Transfer", "Foreign CCY Trsfer",
                                                      "SEPA Credit Trsfer"}), 4);
        });

        // Text, spreadsheet and older formats.
        add({"RBS"}, [](SetupRun& r) {
            r.fileName = QStringLiteral("C:\\RBS.TXT");
            r.show("DateEdit1", "Value Date");
        });
        add({"DEU6"}, [](SetupRun& r) {
            r.fileName = QStringLiteral("C:\\SALARY.CSV");
            r.show("DateEditTrf", "Transaction Date");
            r.show("Edit2", "Orderer Reference");
            r.text("EditCoCode", r.ctx.cbankAccountNo);
        });
        add({"S2B-IP", "S2B-PR"}, [](SetupRun& r) {
            r.fileName = QStringLiteral("C:\\SALARY.CSV");
            r.purposeCodes();
            r.show("DateEdit1", "Value Date");
            r.batchRowHidden();
            r.max("EditCoCode", 30).text("EditCoCode", QStringLiteral("SALARY FOR ") + setupFullMonth(r.ctx.exportPeriod));
            if (r.ctx.code == QLatin1String("S2B-PR"))
                r.show("EditCoCode", "Reference");
            else
                r.caption("Label5", "Reference");
        });
        add({"SHB", "BOL"}, [](SetupRun& r) {
            const bool shb = r.ctx.code == QLatin1String("SHB");
            r.fileName = shb ? QStringLiteral("A:\\STANDARD.TXT") : QStringLiteral("A:\\BOSTON.TXT");
            if (shb)
                r.show("DateEditTrf", "Transfer Date");
            r.hideRow("DateEdit1");
            r.show("Edit4", "Reference ").max("Edit4", 12).text("Edit4", "SALARY");
            r.batchRowHidden();
        });
        add({"ABW"}, [](SetupRun& r) {
            r.show("Label1").show("ComboBoxDrive").hide("EditFileName");
        });
        add({"BND", "CHS", "DBSL"}, [](SetupRun& r) {
            const QString& c = r.ctx.code;
            if (c == QLatin1String("BND"))
                r.fileName = QStringLiteral("A:\\VDR_GIRO.CSV");
            else if (c == QLatin1String("CHS"))
                r.fileName = QStringLiteral("A:\\IBGINTAP");
            r.show("DateEdit1");
            r.batchRowHidden().hideRow("Edit4");
            if (c == QLatin1String("BND"))
                r.text("EditCoCode", "SALARY");
        });
        add({"DBS", "DBS1", "DBSACT", "DBSI"}, setupDbsFamily);
        add({"DBSG3"}, [](SetupRun& r) {
            r.fileName = QStringLiteral("A:\\DBS.TXT");
            r.today("DateEdit1").show("DateEdit1", "Value Date");
            r.today("DateEditTrf").show("DateEditTrf", "Creation Date");
            r.show("EditCoCode", "Message Sequence No.").max("EditCoCode", 5).text("EditCoCode", "00001");
            r.show("Edit4", "Sender's Company ID").text("Edit4", "");
            r.show("Edit2", "Customer Reference").text("Edit2", "");
        });
        add({"DBS_I3"}, [](SetupRun& r) {
            r.fileName = QStringLiteral("A:\\DBS.TXT");
            r.today("DateEdit1").show("DateEdit1", "Payment Date");
            r.show("EditCoCode", "Organization ID").text("EditCoCode", "");
            r.show("Edit2", "Batch ID").max("Edit2", 5).text("Edit2", "00001");
            r.show("Edit4", "Customer Ref. / Batch Ref.").text("Edit4", "");
            r.show("wwDBComboBoxProduct", "Product Type").enable("wwDBComboBoxProduct")
                .items("wwDBComboBoxProduct", setupList({"SAL", "SPE", "SL2", "SE2", "MP", "MPE", "MP2", "ME2", "MEP", "GPP"}));
        });
        add({"DNBG3"}, [](SetupRun& r) {
            r.fileName = QStringLiteral("A:\\DNBG3.TXT");
            r.today("DateEdit1").show("DateEdit1", "Date");
            r.show("Edit2", "End-To-End Reference").text("Edit2", "");
            r.show("Edit4", "Own Reference").text("Edit4", "");
        });
        add({"POSB2", "POSB3"}, [](SetupRun& r) {
            r.fileName = r.ctx.cbankCode == QLatin1String("9999") ? QStringLiteral("A:\\DPAY1.") : QStringLiteral("A:\\DPAY2.TXT");
            r.show("DateEdit1", "Value Date");
            r.show("EditCoCode", "Batch No (5 digits)").max("EditCoCode", 5);
            r.show("Edit4", "Company Code ").max("Edit4", 5);
            r.batchRowHidden();
        });
        add({"POSB"}, [](SetupRun& r) {
            r.fileName = QStringLiteral("A:\\SALFLE50");
            r.show("DateEdit1");
            r.show("DateEditTrf", "Transfer Date");
            r.show("EditCoCode", "Company Code");
            r.hideRow("Edit4").batchRowHidden();
        });
        add({"IBS", "OU2", "OUB", "MIT"}, [](SetupRun& r) {
            const QString& c = r.ctx.code;
            r.fileName = QStringLiteral("A:\\IBG.TXT");
            r.show("DateEdit1");
            if (c == QLatin1String("OU2")) {
                r.hide("DateEditTrf");
                r.show("EditPar", "Particular ").max("EditPar", 12);
                r.show("EditCoCode", "Reference ").max("EditCoCode", 12).width("EditCoCode", 87);
                r.show("Edit2", "Batch ID(10 char)").max("Edit2", 10);
                r.show("Edit4", "Sub-Batch ID(10 Char)").max("Edit4", 10);
                return;
            }
            r.show("DateEditTrf", "Transfer Date");
            if (c != QLatin1String("IBS"))
                r.show("EditCoCode", "Company Code");
            r.hideRow("Edit4").batchRowHidden().max("Edit2", 12).max("Edit4", 12);
        });
        add({"KPP"}, [](SetupRun& r) {
            r.fileName = QStringLiteral("A:\\IBG.TXT");
            r.show("DateEdit1", "Value Date ");
            r.show("DateEditTrf", "Extract Date ");
            r.show("Edit2", "Particular").max("Edit2", 12).text("Edit2", "SALARY");
            r.show("Edit4", "Reference").max("Edit4", 12).text("Edit4", "SALARY");
        });
        add({"UOB"}, [](SetupRun& r) {
            r.fileName = QStringLiteral("A:\\IBGINTAP");
            r.show("DateEdit1");
            r.show("GroupBox2");
            r.hideRow("Edit4").batchRowHidden();
        });
        add({"UOBYR2K", "UOBYR2KN"}, [](SetupRun& r) {
            r.fileName = QStringLiteral("A:\\IBGINTAP");
            r.today("DateEdit1").show("DateEdit1", "Value Date");
            r.today("DateEditTrf").show("DateEditTrf", "Creation Date");
            r.show("GroupBox2");
            r.text("Edit4", "").hideRow("Edit4").text("Edit2", "").hideRow("Edit2");
            r.items("wwDBComboBoxFile", setupList({"Standard\tStandard", "UITIddmmNN\tUITIddmmNN"}));
            if (r.ctx.code == QLatin1String("UOBYR2KN"))
                r.show("GroupBoxFile");
        });
        add({"UOB_MG3", "UOBBIBG3", "UOBEBSG3"}, setupUobG3);
        add({"UDF_G3"}, [](SetupRun& r) {
            r.fileName = QStringLiteral("C:\\Connexis.txt");
            r.today("DateEdit1").show("DateEdit1", "Execution Date");
            r.batchRowHidden();
        });
        add({"CITI_G3", "HLBANK"}, [](SetupRun& r) {
            const bool hl = r.ctx.code == QLatin1String("HLBANK");
            r.fileName = hl ? QStringLiteral("C:\\HLBANK.xlsx") : QStringLiteral("C:\\CITI.xls");
            r.show("EditPar", "Reference").text("EditPar", "");
            if (hl)
                r.max("EditPar", 0);
            r.batchRowHidden();
        });
        add({"UOBTT"}, [](SetupRun& r) {
            r.fileName = QStringLiteral("A:\\UDPIYYMM01.TXT");
            r.text("EditCoCode", r.remembered("PARA1"));
            r.hide("GroupBoxFile").hide("GroupBox2");
            r.today("DateEdit1").show("DateEdit1", "Value Date");
            r.show("Edit2", "Batch #").text("Edit2", "1");
            r.today("DateEditTrf").hide("DateEditTrf");
            r.show("EditCoCode", "Company ID");
            r.text("Edit4", "").hide("Edit4");
        });
        add({"POZ"}, [](SetupRun& r) {
            r.fileName = QStringLiteral("A:\\AC******.GIR");
            r.show("DateEdit1");
            r.show("EditCoCode", "Account No(8 Char)");
            r.hide("DateEditTrf").hideRow("Edit4").batchRowHidden();
        });
        add({"HKA", "HKB", "HHKB"}, [](SetupRun& r) {
            r.fileName = r.ctx.code == QLatin1String("HKA") ? QStringLiteral("A:\\AUTOPAY.APC") : QStringLiteral("A:\\HONGKONG.APC");
            r.caption("GroupBox2", "Plan Code").show("GroupBox2")
                .items("ComboBoxUOB", setupList({"E - AutoPlan 2 ", "F - AutoPlan 1 "}));
            r.show("DateEdit1", "Due Date");
            r.show("EditCoCode", "Payee ID").max("EditCoCode", 12).text("EditCoCode", r.ctx.companyName);
            r.show("Edit2", "Payment Code");
            r.show("wwDBComboBox1", "Sender's Convoy ID");
        });
        add({"HEX"}, [](SetupRun& r) {
            r.fileName = QStringLiteral("A:\\Hexagon.txt");
            r.show("DateEdit1", "Payment Date");
            r.show("EditCoCode", "Payment Set No (00-99)").text("EditCoCode", "01");
            r.hideRow("Edit4").batchRowHidden();
            if (r.fieldFormula("H19") == QLatin1String("ED2"))
                r.show("Edit2", "PAYMENT DESCRIPTION").width("Edit2", 295);
        });
        add({"HEX_G3"}, [](SetupRun& r) {
            r.fileName = QStringLiteral("A:\\HUBMRI2.txt");
            r.show("DateEdit1", "Value Date");
            r.show("EditCoCode", "Payment Set No (00-99)").text("EditCoCode", "01");
            r.show("Edit2", "Payment Description").width("Edit2", 295);
            r.show("Edit4", "Second Party Reference");
        });
        add({"STD", "STD2", "STD3", "STD4", "STD5", "STD6", "STD7"}, setupStd);
        add({"SAK"}, [](SetupRun& r) {
            r.fileName = QStringLiteral("A:\\FGR000.TXT");
            r.show("DateEdit1");
            r.show("DateEditTrf", "Transfer Date");
            r.show("EditCoCode", "Account Name(35 chars)").width("EditCoCode", 295);
            r.show("Edit2", "Particular(9 chars)");
            r.show("Edit4", "Reference(12 chars)");
        });
        add({"OCBC", "OCBC3"}, [](SetupRun& r) {
            const bool three = r.ctx.code == QLatin1String("OCBC3");
            r.fileName = three ? QStringLiteral("A:\\OBGDATA") : QStringLiteral("A:\\EASI-PAY.txt");
            r.show("chkOCBC");
            if (!three)
                r.show("wwDBComboBox1", "Reference");
            r.show("EditCoCode", "Particular ");
            r.show("DateEdit1", "Value Date");
            r.today("DateEditTrf").show("DateEditTrf", "Submission Date");
            r.show("Edit2", "Batch no(3 digits)");
            r.hide("Edit4");
            if (three)
                r.hide("GroupBox2").hide("wwDBComboBox1").hide("Label4");
        });
        add({"CITI", "CITI1"}, [](SetupRun& r) {
            r.fileName = QStringLiteral("A:\\CITIGIRO.TXT");
            r.show("wwDBComboBoxProduct", "Product Code").enable("wwDBComboBoxProduct").bind("wwDBComboBoxProduct", "MSG1");
            r.show("wwDBComboBoxDecimal", "Payment Amount Format").enable("wwDBComboBoxDecimal").bind("wwDBComboBoxDecimal", "MSG2");
            r.show("wwDBComboBoxDateFormat", "Value Date Format").enable("wwDBComboBoxDateFormat")
                .bind("wwDBComboBoxDateFormat", "MSG3");
            r.show("DateEdit1", "Value Date");
            r.hideRow("DateEditTrf").hideRow("EditCoCode").hideRow("Edit4").batchRowHidden();
        });
        add({"CITIFS", "CITINEW"}, [](SetupRun& r) {
            r.fileName = QStringLiteral("A:\\CITIGIRO.TXT");
            r.show("wwDBComboBoxProduct", "Product Code").bind("wwDBComboBoxProduct", "MSG1");
            r.hide("wwDBComboBoxDecimal").hide("wwDBComboBoxDateFormat");
            r.show("DateEdit1", "Value Date");
            r.show("GroupBox1");
            r.show("EditCoCode", "Confidential Indicator").text("EditCoCode", "");
            r.show("Edit2", "Payment Details(35 char)").width("Edit2", 200);
            r.show("wwDBComboBox1", "Reference(15 char)")
                .items("wwDBComboBox1", setupList({"By Employee#\tBy Empcode", "By Transaction No\tBy Trnasaction"}), -1);
            r.hide("Edit4");
        });
        add({"SCB", "ABNNEW", "ABN"}, [](SetupRun& r) {
            const QString& c = r.ctx.code;
            r.fileName = c == QLatin1String("SCB") ? QStringLiteral("A:\\SCB.CSV")
                         : c == QLatin1String("ABNNEW") ? QStringLiteral("A:\\SALARY.TXT") : QStringLiteral("A:\\AUTOTX");
            r.show("DateEdit1");
            r.hideRow("EditCoCode").hideRow("Edit4").batchRowHidden();
        });
        add({"ABN_BTL"}, [](SetupRun& r) {
            r.fileName = QStringLiteral("A:\\ABNBTL.TXT");
            r.show("DateEdit1", "Desired Processing Date");
            r.show("EditCoCode", "Version Number (00-99)").text("EditCoCode", "01");
            r.show("Edit2", "Batch Number (000 - 999").text("Edit2", "001");
            r.show("Edit4", "Reason for Payment");
        });
        add({"AME", "AME1"}, [](SetupRun& r) {
            r.fileName = QStringLiteral("A:\\BOATRANS");
            r.hide("wwDBComboBox1").hide("DateEdit1").hide("DateEditTrf").hideRow("Edit4").hideRow("EditCoCode").batchRowHidden();
        });
        add({"TKM"}, [](SetupRun& r) {
            r.fileName = QStringLiteral("A:\\SOAPPL.TXT");
            r.show("DateEdit1", "Commence Date");
            r.show("DateEditTrf", "Effective Date");
            r.show("EditCoCode", "Standing order No").max("EditCoCode", 6);
            r.show("Edit2", "Account # with BTM").max("Edit2", 6);
            r.hideRow("Edit4");
        });
        add({"SKN"}, [](SetupRun& r) {
            r.show("DateEdit1", "Value Date");
            r.hideRow("EditCoCode");
            r.show("Edit2", "Payment (Debit) A/C short Name").max("Edit2", 15).width("Edit2", 120);
        });
        add({"DEU", "DEU1", "DEU2", "DEU3", "DEU4"}, [](SetupRun& r) {
            const QString& c = r.ctx.code;
            r.fileName = QStringLiteral("A:\\DEUTSCHE.TXT");
            r.show("DateEdit1");
            r.hideRow("EditCoCode");
            if (c != QLatin1String("DEU3") && c != QLatin1String("DEU4"))
                return;
            // The field rows are the chosen template's: DEU4 never finds DEU3's row.
            if (c == QLatin1String("DEU3") && r.fieldFormula("D23") == QLatin1String("CUR"))
                r.show("Edit2", "Currency").text("Edit2", "SGD");
            r.show("EditCoCode", "Reference").max("EditCoCode", 12).width("EditCoCode", 119);
            r.show("wwDBComboBox1", "Order Party Reference").width("wwDBComboBox1", 215)
                .items("wwDBComboBox1", setupList({"By Empcode\tBy Empcode", "By Nric\tBy Nric",
                                                   "By Reference\tBy Reference", "By User Input\tUser Input"}));
        });
        add({"BNP"}, [](SetupRun& r) {
            r.fileName = QStringLiteral("A:\\SALPAYT.TXT");
            r.show("DateEdit1", "Payment Date");
            r.show("EditCoCode", "Company Ref No (9 chars)").max("EditCoCode", 9).text("EditCoCode", LeftText(r.ctx.companyName, 9));
            r.batchRowHidden();
        });
        add({"BNPG3"}, [](SetupRun& r) {
            r.fileName = QStringLiteral("A:\\SALPAYT_G3.TXT");
            r.show("DateEdit1", "Payment Date");
            r.show("EditCoCode", "Payment Message").text("EditCoCode", "").max("EditCoCode", 0);
            r.show("Edit2", "Charges");
            r.show("Edit4", "End to End ID");
            r.show("Edit7", "Customer Ref").text("Edit7", "");
        });
        add({"BNPX", "BNPZ", "BNPN"}, [](SetupRun& r) {
            r.fileName = QStringLiteral("A:\\SALPAYT.TXT");
            r.show("DateEditTrf", "Payment Date");
            r.batchRowHidden();
            r.max("EditCoCode", 9).text("EditCoCode", LeftText(r.ctx.companyName, 9));
        });
        add({"SACH", "SUM", "MIZ"}, [](SetupRun& r) {
            const QString& c = r.ctx.code;
            if (c == QLatin1String("SACH")) {
                r.fileName = r.ctx.cbankCode.isEmpty() ? QStringLiteral("A:\\SVENSKA.OWD")
                                                       : QStringLiteral("A:\\") + r.ctx.cbankCode + r.ctx.cbankBranch + QStringLiteral(".OWD");
                r.hide("ComboBoxDrive").hide("wwDBComboBox1");
                r.show("DateEdit1", "Value Date");
                r.hide("DateEditTrf");
            } else if (c == QLatin1String("SUM")) {
                r.fileName = QStringLiteral("A:\\sumitomo.txt");
                r.hide("wwDBComboBox1").hide("DateEdit1").hide("DateEditTrf");
            } else {
                r.fileName = QStringLiteral("C:\\MIZUHO.txt");
                r.hide("wwDBComboBox1");
                r.show("DateEdit1");
                r.hideRow("DateEditTrf");
            }
            const bool sum = c == QLatin1String("SUM");
            r.show("Edit2", "Particulars").max("Edit2", sum ? 6 : 12);
            r.show("Edit4", "Reference").max("Edit4", sum ? 18 : 12).text("Edit4", "");
            r.hideRow("EditCoCode");
        });
        add({"MIZUHO", "MIZN"}, [](SetupRun& r) {
            const bool mizn = r.ctx.code == QLatin1String("MIZN");
            r.fileName = QStringLiteral("C:\\MIZUHO.txt");
            r.hide("wwDBComboBox1");
            r.show("DateEdit1");
            r.hideRow("DateEditTrf");
            r.show("Edit2", mizn ? "Operator" : "Approver").max("Edit2", 12).text("Edit2", "");
            r.show("Edit4", mizn ? "Approver" : "Operator").max("Edit4", 12).text("Edit4", "");
            r.show("EditCoCode", "Sequence No").text("EditCoCode", "01");
        });
        add({"AMEWR"}, [](SetupRun& r) {
            r.fileName = QStringLiteral("C:\\FXWIRE.txt");
            r.max("EditPar", 12).hide("Label3");
            r.hide("wwDBComboBox1").hide("DateEditTrf");
            r.today("DateEdit1").show("DateEdit1", "Value date : ");
            r.show("Edit2", "Location ID").max("Edit2", 12);
            r.show("Edit4", "Reference#").max("Edit4", 16).text("Edit4", "");
            r.show("EditCoCode", "Sequence No").text("EditCoCode", "0001");
        });
        add({"SMBC"}, [](SetupRun& r) {
            r.fileName = QStringLiteral("C:\\SMBC.txt");
            r.show("EditPar", "Batch Payment").max("EditPar", 12).text("EditPar", "PR");
            r.show("wwDBComboBox1", "Transaction CD").items("wwDBComboBox1", setupList({"22\t22", "20\t20"}));
            r.hide("DateEditTrf");
            r.today("DateEdit1").show("DateEdit1", "Value date : ");
            r.hideRow("EditCoCode");
            r.max("Edit4", 16).text("Edit4", "").hide("Edit4");
            r.batchRowHidden();
        });
        add({"MAYBANK", "MAYBANK2"}, [](SetupRun& r) {
            r.fileName = QStringLiteral("C:\\apsdata.txt");
            for (const char* c : {"wwDBComboBox1", "DateEdit1", "DateEditTrf", "Label2", "Label3", "Label4", "Edit4",
                                  "EditCoCode", "Label5"})
                r.hide(c);
            r.batchRowHidden();
        });
        add({"HKSHB-PP", "HKSHB-FL"}, [](SetupRun& r) { setupHsbcFile(r, false); });
        add({"HSBCG3"}, [](SetupRun& r) { setupHsbcFile(r, true); });
        add({"PELKO"}, [](SetupRun& r) {
            r.fileName = QStringLiteral("C:\\SALARY.txt");
            r.hide("wwDBComboBox1");
            r.show("DateEdit1", "Release date");
            r.show("DateEditTrf", "Value Date");
            r.show("Edit4", "Import file ID").max("Edit4", 12).text("Edit4", r.exportMonth() + QLatin1Char('/') + r.exportYear())
                .enable("Edit4", false);
            r.batchRowHidden().max("Edit2", 12);
            r.hideRow("EditCoCode");
        });
        add({"PELKO2", "PELKO4"}, [](SetupRun& r) {
            r.fileName = QStringLiteral("C:\\") + r.exportMonth() + QStringLiteral("PAY.TXT");
            r.show("Edit4", "START #").max("Edit4", 16).text("Edit4", QString::number(r.dbsSequenceValue()));
            r.hide("wwDBComboBox1");
            r.show("DateEditTrf", "VALUE DATE");
            r.show("Edit2", "COMPANY EFT KEY").max("Edit2", 4);
            r.show("EditCoCode", "COMPANY ID").max("EditCoCode", 10).width("EditCoCode", 87);
            r.today("DateEdit1");
            if (r.ctx.code == QLatin1String("PELKO4"))
                r.show("wwDBComboBoxProduct", "PAYMENT TYPE")
                    .items("wwDBComboBoxProduct", setupList({"ACH\tACH", "PAYROL\tPAYROL", "PAYROLL\tPAYROLL"}));
        });
        add({"BBL_G3", "BTMU"}, [](SetupRun& r) {
            r.fileName = QStringLiteral("C:\\") + r.exportMonth() + QStringLiteral(".txt");
            if (r.ctx.code == QLatin1String("BBL_G3")) {
                r.today("DateEdit1").show("DateEdit1", "Date");
                r.show("Edit2", "Reference :");
                return;
            }
            r.today("DateEdit1").show("DateEdit1", "Value Date");
            r.show("Edit2", "Account # with BTM");
            r.show("wwDBComboBoxProduct", "Product Code").items("wwDBComboBoxProduct", setupList({"SALA\tSALA", "OTHR\tOTHR"}));
            r.show("cbbLevel", "Contact").items("cbbLevel", setupList({"EMAIL\tEMAIL", "NA\tNA"}), 1);
            r.show("EditCoCode", "Message").text("EditCoCode", "").width("EditCoCode", 200);
        });
        add({"ANZ_G3"}, [](SetupRun& r) {
            r.fileName = QStringLiteral("A:\\ANZ_G3.TXT");
            r.today("DateEdit1").show("DateEdit1", "Payment Date");
            r.show("EditPar", "Client Code").text("EditPar", "");
            r.show("Edit2", "Batch Reference").text("Edit2", "");
            r.show("EditCoCode", "Product Code").text("EditCoCode", "");
            r.show("wwDBComboBox1", "Test Indicator").items("wwDBComboBox1", setupList({"Y\tY", "N\tN", "\t"}), 2);
            r.show("ComboBoxMailInstruction", "Email Optional")
                .items("ComboBoxMailInstruction", setupList({"T - Show email", "F - Do not show email"}));
        });
        add({"DEUG3"}, [](SetupRun& r) {
            r.fileName = QStringLiteral("A:\\DEUG3.csv");
            r.today("DateEdit1").show("DateEdit1", "Transaction Date");
            r.show("Edit2", "Bulk Reference").text("Edit2", "");
            r.show("wwDBComboBox1", "Transaction Flag")
                .items("wwDBComboBox1", setupList({"N - Normal AP payment", "Y - Salary payroll payment"}), 1);
            r.show("wwDBComboBoxProduct", "Instruction For Charges")
                .items("wwDBComboBoxProduct", setupList({"Ben A/C\t13", "Shared\t14", "My A/C\t15", "Borne other charges\t16"}));
            r.show("cbbLevel", "Transaction Type")
                .items("cbbLevel", setupList({"Salary\tSALA", "Sundry Credit\t20", "Standing Instruction Credit\t21",
                                              "Inward Remittance Credit\t24"}));
        });
        add({"DNB_G3"}, [](SetupRun& r) {
            r.fileName = QStringLiteral("A:\\DNB_G3.TXT");
            r.today("DateEdit1").show("DateEdit1", "Date");
            r.show("EditPar", "End to End Reference").text("EditPar", "");
            r.batchRowHidden();
        });
        add({"MIZUHOG3"}, [](SetupRun& r) {
            r.fileName = QStringLiteral("A:\\MIZUHOG3.csv");
            r.today("DateEdit1").show("DateEdit1", "Date");
            r.show("wwDBComboBox1", "Invoice  Indicator").items("wwDBComboBox1", setupList({"N - No", "Y - Yes"}));
            r.show("EditCoCode", "Message to Beneficiary").text("EditCoCode", "");
            r.batchRowHidden();
            r.text("EditPar", "").hide("EditPar");
            r.show("wwDBComboBoxProduct", "Produt Type").items("wwDBComboBoxProduct", setupList({"B01 - Giro", "D01 - FAST"}));
        });
        add({"AMEGP_TC", "AMEGP"}, [](SetupRun& r) {
            r.fileName = QStringLiteral("A:\\GLOBALPAYMENTS.csv");
            r.today("DateEdit1").show("DateEdit1", "Value Date");
            r.batchRowHidden();
            if (r.ctx.code == QLatin1String("AMEGP")) {
                r.show("wwDBComboBox1", "CashPro User").items("wwDBComboBox1", setupList({"YES", "NO"}), 1);
                r.show("ComboBoxMailInstruction", "Purpose Codes").items("ComboBoxMailInstruction", setupList({"SALA", "PENS", "BONU"}));
            }
        });
        add({"BBL"}, [](SetupRun& r) {
            r.fileName = QStringLiteral("A:\\BBL.csv");
            r.today("DateEdit1").show("DateEdit1", "File Date");
            r.show("EditCoCode", "Batch Reference").text("EditCoCode", "");
            r.show("Edit2", "Company ID").text("Edit2", "");
            r.show("Edit4", "Company Tax ID").text("Edit4", "");
            r.show("EditPar", "Internal Reference").text("EditPar", "");
            r.show("Edit7", "Product Code").text("Edit7", "");
        });

        // G3, FAST, PayNow and host-to-host formats.
        add({"STDG3"}, [](SetupRun& r) {
            r.fileName = QStringLiteral("A:\\STDG3.csv");
            r.today("DateEdit1").show("DateEdit1", "Date");
            r.show("EditCoCode", "Customer Reference").text("EditCoCode", "");
            r.batchRowHidden();
            r.show("wwDBComboBox1", "Purpose of Payment").items("wwDBComboBox1", setupList({"SALA", "BONU"}));
        });
        add({"SMBCG3"}, [](SetupRun& r) {
            r.fileName = QStringLiteral("A:\\SMBCG3.csv");
            r.today("DateEdit1").show("DateEdit1", "Date");
            r.show("EditPar", "Transfer Type(G3/BP/PR)").text("EditPar", "");
            r.show("Edit2", "Message to payee").width("Edit2", 200);
        });
        add({"ABN_G3", "MBG3", "CIMBG3", "OCBCG3", "OCBCAG3", "CITIGDG3"}, [](SetupRun& r) {
            const QString& c = r.ctx.code;
            const bool upper = c == QLatin1String("ABN_G3") || c == QLatin1String("MBG3");
            r.fileName = QStringLiteral("C:\\") + c + (upper ? QStringLiteral(".TXT") : QStringLiteral(".txt"));
            if (c == QLatin1String("ABN_G3")) {
                r.today("DateEdit1").show("DateEdit1", "Value Date");
                r.batchRowHidden();
            } else if (c == QLatin1String("MBG3")) {
                r.today("DateEdit1").show("DateEdit1", "Value Date");
                r.show("EditCoCode", "Corporate ID").text("EditCoCode", "");
                r.show("Edit2", "Client Batch ID").text("Edit2", "");
                r.show("wwDBComboBoxProduct", "In debit Account Currency")
                    .items("wwDBComboBoxProduct", setupList({"Y - Amount in Debit Account Currency",
                                                             "N - Amount in Transaction Currency"}));
            } else if (c == QLatin1String("CIMBG3")) {
                r.today("DateEdit1").show("DateEdit1", "Transaction Date");
                r.show("EditPar", "End to End Reference").text("EditPar", "");
            } else if (c == QLatin1String("OCBCG3")) {
                r.show("ComboBoxCategory", "Payment Details").items("ComboBoxCategory", setupList({"30", "40"}));
                r.show("Edit7", "On Behalf of Max (20) Chars").max("Edit7", 20).text("Edit7", "");
                r.show("Edit2", "Batch Number").text("Edit2", "");
                r.today("DateEdit1").show("DateEdit1", "Submission Date");
                r.show("wwDBComboBoxProduct", "Clearing").items("wwDBComboBoxProduct", setupList({"GIRO", "FAST"}));
                r.show("EditCoCode", "Reference Number").text("EditCoCode", "");
                r.today("DateEditTrf").show("DateEditTrf", "Value Date");
            } else if (c == QLatin1String("OCBCAG3")) {
                r.show("EditCoCode", "Batch Number").text("EditCoCode", "");
                r.today("DateEdit1").show("DateEdit1", "Value Date");
                r.show("Edit2", "Reference Number").text("Edit2", "");
                r.show("Edit4", "Payment Details").text("Edit4", "");
            } else {
                r.today("DateEdit1").show("DateEdit1", "Value Date");
                r.show("Edit2", "Payment Details").text("Edit2", "");
                r.show("wwDBComboBoxProduct", "Product Code").width("wwDBComboBoxProduct", 220).bind("wwDBComboBoxProduct", "MSG1")
                    .items("wwDBComboBoxProduct", setupList({"PLC\tPLC", "PLG\tPLG", "PLP\tPLP", "OPL\tOPL"}), 2);
                r.purposeCodes();
            }
        });
        add({"JPMORGAN"}, [](SetupRun& r) {
            r.fileName = QStringLiteral("C:\\JPMORGAN.txt");
            r.hide("wwDBComboBox1").hideRow("DateEditTrf");
            r.show("DateEdit1", "Value Date");
            r.show("Edit4", "Batch No").max("Edit4", 4).text("Edit4", "0001");
            r.batchRowHidden().max("Edit2", 12);
            r.show("EditCoCode", "Currency Code").text("EditCoCode", "SGD").max("EditCoCode", 0).width("EditCoCode", 60);
        });
        add({"CIMB", "CIMBNEW"}, [](SetupRun& r) {
            const bool neu = r.ctx.code == QLatin1String("CIMBNEW");
            r.fileName = QStringLiteral("C:\\CIMB.txt");
            r.hide("wwDBComboBox1").hideRow("DateEditTrf").hide("Label4");
            r.show("DateEdit1", "Value Date");
            r.batchRowHidden().max("Edit2", 12);
            r.show("EditCoCode", "company Name").max("EditCoCode", 0)
                .text("EditCoCode", neu ? r.ctx.companyName : QStringLiteral("SGD")).width("EditCoCode", neu ? 200 : 60);
            r.max("Edit4", 4).text("Edit4", "0001");
        });
        add({"GDFF", "JPMG"}, [](SetupRun& r) {
            const bool gdff = r.ctx.code == QLatin1String("GDFF");
            r.fileName = QStringLiteral("C:\\") + r.ctx.code + QStringLiteral(".txt");
            r.hide("wwDBComboBox1").hideRow("DateEditTrf").hide("Edit4");
            r.show("DateEdit1", "Value Date");
            r.show("Edit2", "By Order Of");
            r.show("EditCoCode", "Client Identifier");
            if (gdff)
                r.text("EditCoCode", "SGD").max("EditCoCode", 0).width("EditCoCode", 60);
            else
                r.text("EditCoCode", "").max("EditCoCode", 10).width("EditCoCode", 70);
            r.show("ComboBoxMailInstruction", "Mailing Instructions").items("ComboBoxMailInstruction", kSetupMailItems);
            if (gdff)
                r.show("cbbLevel", "Purpose of Payment").items("cbbLevel", setupList({"SALA\tSALA", "NONE\t"}));
            r.items("ComboBoxCategory", kSetupCategoryItems, 2);
        });
        add({"RBS-AD"}, [](SetupRun& r) {
            r.fileName = QStringLiteral("C:\\RBS_Access_Direct.txt");
            r.hide("wwDBComboBox1").hide("Edit4");
            r.show("DateEdit1", "Order date");
            r.show("DateEditTrf", "Requested Execution Date");
            r.show("ComboBoxCategory", "Geographic Environment").items("ComboBoxCategory", setupList({"DO", "DR", "IN", "IR"}));
            r.show("EditCoCode", "Customer Batch Reference");
            r.show("Edit2", "Customer Order Reference").text("Edit2", "01");
        });
        add({"AMEWT"}, [](SetupRun& r) {
            r.fileName = QStringLiteral("C:\\FXWD.TXT");
            const int chosen = r.ctx.msg1 == QLatin1String("/PAYACH/") ? 1 : r.ctx.msg1 == QLatin1String("/PAYROL/") ? 2 : 0;
            r.caption("GroupBox2", "Receiver Information Field").show("GroupBox2")
                .items("ComboBoxUOB", setupList({"NA", "/PAYACH/", "/PAYROL/"}), chosen);
            r.show("EditCoCode", "File Type").text("EditCoCode", "FXW");
            r.show("DateEditTrf", "Value Date");
            r.show("DateEdit1", "Creation Date");
            r.show("Edit2", "Location ID");
            r.show("Edit4", "Sequence Number").text("Edit4", "0001");
        });
        add({"CALYON", "BSUISGSG"}, [](SetupRun& r) {
            const bool calyon = r.ctx.code == QLatin1String("CALYON");
            r.fileName = calyon ? QStringLiteral("A:\\PAYROLL.TXT") : QStringLiteral("A:\\Net-Payroll.TXT");
            r.show("DateEdit1");
            r.hideRow("DateEditTrf").hideRow("EditCoCode").batchRowHidden();
            if (calyon)
                r.show("Edit4", "Reference");
        });
        add({"BTMN"}, [](SetupRun& r) {
            r.fileName = QStringLiteral("A:\\SOAPPL.TXT");
            r.set("pnlBTM", K::Left, 4);
            r.show("pnlBTM");
            r.set("cboGLCode", K::Chosen, 0);
            r.today("dtCommenceDate").today("dtExpireDate");
        });
        add({"ANZ"}, [](SetupRun& r) {
            r.fileName = QStringLiteral("A:\\ANZ.TXT");
            r.show("DateEdit1", "Execution Date");
            r.show("EditPar", "Customer Reference");
            r.show("ComboBoxCategory", "Payment Method")
                .items("ComboBoxCategory", setupList({"ACH", "GIRO", "BKT", "RTGS", "CCHK", "BCHK", "CBFT"}), 1);
            r.show("EditCoCode", "Details of Payment");
            r.show("ComboBoxMailInstruction", "Charges")
                .items("ComboBoxMailInstruction", setupList({"O - Ours", "B - Beneficiary", "S - Other"}), 1);
            r.show("cbo1", "Delivery Method & Deliver To")
                .items("cbo1", setupList({"CB - (Courier to Beneficiary)", "MC - (Mail to Customer)", "MB - (Mail to Beneficiary)",
                                          "PC - (Pick up by Customer)", "PB - (Pick up by Beneficiary)"}), 1);
            r.batchRowHidden();
        });
        add({"AME3"}, [](SetupRun& r) {
            r.fileName = QStringLiteral("C:\\SALARY.txt");
            r.show("DateEdit1", "Execution Date");
            r.show("Edit2", "Company EFT Key");
            r.show("EditCoCode", "Company ID");
            r.show("Edit4", "Remittance - remark").text("Edit4", r.logonMonth() + QLatin1Char(' ') + r.logonYear() + QStringLiteral(" SALARY"));
        });
        add({"JPM_GIRO"}, [](SetupRun& r) {
            r.show("DateEdit1", "Date");
            r.show("EditPar", "Particular");
            r.show("wwDBComboBox1", "Transaction Code")
                .items("wwDBComboBox1", setupList({"Sundry Cr\t20", "S.I.Cr\t21", "Salary CR\t22", "Dividend CR\t23",
                                                   "Inward Remittance CR\t24", "Bill Processing CR\t25", "Direct DR\t30"}));
            r.show("EditCoCode", "Owner Identification").text("EditCoCode", "").width("EditCoCode", 100);
            r.show("wwDBComboBoxProduct", "Originating Branch")
                .items("wwDBComboBoxProduct", setupList({"Main Branch\t001", "Jurong Branch\t003"}));
            r.show("Edit2", "Debtor's Reference").width("Edit2", 100);
        });
        add({"DBSPN"}, [](SetupRun& r) {
            r.fileName = QStringLiteral("A:\\DBSPN.TXT");
            r.today("DateEdit1").show("DateEdit1", "Payment Date");
            r.show("EditCoCode", "Organization ID").text("EditCoCode", "");
            r.show("Edit2", "Batch ID").max("Edit2", 5).text("Edit2", "");
            r.show("EditPar", "Customer Ref. / Batch Ref.").text("EditPar", "");
            r.show("ComboBoxCategory", "Beneficiary Category").items("ComboBoxCategory", setupList({"N - NRIC", "U - UEN", "M - Mobile"}));
            r.show("wwDBComboBoxProduct", "Product Type").enable("wwDBComboBoxProduct").width("wwDBComboBoxProduct", 150)
                .items("wwDBComboBoxProduct", setupList({"PVT - PayNow GIRO", "PSL - PayNow Payroll",
                                                         "PMP - PayNow Management Payroll", "PPP - PayNow FAST"}));
        });
        add({"OCBCPN"}, [](SetupRun& r) {
            r.fileName = QStringLiteral("A:\\OCBCPN.TXT");
            r.show("Edit7", "Proxy Value").max("Edit7", 140).text("Edit7", "");
            r.show("Edit2", "Batch Number").text("Edit2", "");
            r.today("DateEdit1").show("DateEdit1", "Submission Date");
            r.show("wwDBComboBoxProduct", "Clearing").items("wwDBComboBoxProduct", setupList({"GIRO", "FAST"}));
            r.show("EditCoCode", "Reference Number").text("EditCoCode", "");
            r.today("DateEditTrf").show("DateEditTrf", "Value Date");
            r.show("ComboBoxCategory", "Proxy Type").items("ComboBoxCategory", setupList({"MSISDN", "UEN", "NRIC"}));
        });
        add({"UOBPN"}, [](SetupRun& r) {
            r.fileName = QStringLiteral("A:\\UGBIDDMM01.txt");
            r.today("DateEdit1").show("DateEdit1", "Value Date");
            r.today("DateEditTrf").show("DateEditTrf", "Creation Date");
            r.show("GroupBox2").items("ComboBoxUOB", setupList({"Normal", "Express"}));
            r.show("wwDBComboBoxProduct", "Processing Mode").enable("wwDBComboBoxProduct").width("wwDBComboBoxProduct", 150)
                .items("wwDBComboBoxProduct", setupList({"Immediate PayNow via FAST\tF", "Batch PayNow via GIRO\tG"}));
            r.show("EditCoCode", "Company ID").text("EditCoCode", "");
            r.show("ComboBoxCategory", "Proxy Type").items("ComboBoxCategory", setupList({"MSISDN", "UEN", "NRIC"}));
            r.show("Edit7", "Proxy Value").max("Edit7", 140).text("Edit7", "");
            r.show("Edit3", "Bulk Customer Reference").text("Edit3", "");
            r.show("Edit2", "End to End ID").text("Edit2", "");
            r.hide("wwDBComboBox1");
        });
        add({"BNPPCX"}, [](SetupRun& r) {
            r.fileName = QStringLiteral("A:\\BNPPCX.xml");
            r.batchRowHidden();
            r.today("DateEdit1").show("DateEdit1", "Requested Execution Date");
            r.show("EditPar", "Message Identification").max("EditPar", 35).width("EditPar", 200)
                .text("EditPar", r.rememberedOr("PARA1", "SG Payroll"));
        });
        add({"HSBC_TIS"}, [](SetupRun& r) {
            r.fileName = QStringLiteral("A:\\AAAA_BBBB_PAYROLL_YYYYMMDD.CSV");
            r.batchRowHidden();
            r.today("DateEdit1").show("DateEdit1", "Requested Execution Date");
            r.show("EditPar", "Customer Code").max("EditPar", 35).width("EditPar", 200);
            r.show("EditCoCode", "Remittance Info").max("EditCoCode", 35).width("EditCoCode", 200)
                .text("EditCoCode", r.exportMonth() + QLatin1Char(' ') + r.exportYear() + QStringLiteral(" SALARY"));
        });
        return t;
    }();
    return table;
}

// The click handler's general reset and the set-up's common reset.
void setupReset(SetupRun& r)
{
    r.items("ComboBoxUOB", setupList({"Normal", "Express"}));
    for (const char* c : {"grpDBS", "ComboBoxCategory", "ComboBoxMailInstruction", "cbbLevel", "lblcbbLevel", "Edit3", "Edit5",
                          "Edit7", "GroupBoxFile", "wwDBComboBoxProduct", "wwDBComboBoxDecimal", "wwDBComboBoxDateFormat",
                          "Label7", "Label8", "Label9", "Label4", "Edit4", "EditPar", "Label2", "Label3", "DateEdit1",
                          "DateEditTrf", "ComboBoxDrive", "GroupBox2", "wwDBComboBox1"})
        r.hide(c);
    r.max("EditCoCode", 0).max("Edit2", 0).max("Edit4", 0).width("EditCoCode", 87).width("Edit2", 87);
    r.show("EditFileName", " File Name ").enable("EditFileName");
    r.show("EditCoCode", "Company Code");
    r.show("wwDBComboBoxSort");
    r.caption("Label11", "Batch #").caption("Label4", "Reference").caption("Label2", "Transaction Date")
        .caption("Label3", "Transfer Date");

    // Step 1 of the format set-up.
    r.hide("chkOCBC").max("EditCoCode", 0).text("Edit2", "").hide("GroupBox1").hide("pnlBTM");
    r.set("pnlBTM", K::Left, 644);
    r.caption("Label2", "Transaction Date").hideRow("DateEdit1");
    r.caption("Label3", "Transfer Date").hideRow("EditPar");
    r.caption("Label4", "Sender's Convoy ID").hideRow("ComboBoxCategory");
    r.caption("Label5", "Company Code").hideRow("EditCoCode");
    r.caption("Label7", "Product Code").hideRow("ComboBoxMailInstruction");
    r.caption("Label8", "Payment Amount Format").hideRow("cbo1");
    r.caption("LabelOther", "Other").text("EditOther", "").hideRow("EditOther");
    r.items("ComboBoxCategory", kSetupCategoryItems, 2);
    r.items("ComboBoxMailInstruction", kSetupMailItems);
    r.caption("lblcbbLevel", "Instruction Type").caption("GroupBox2", "Normal /Express Service").caption("Label9", "Value Date Format");
    r.items("wwDBComboBox1", setupList({"By Empcode\tBy Empcode", "By Nric\tBy Nric"}));
    r.items("wwDBComboBoxProduct", setupList({"PLP\tPLP", "PLG\tPLG", "OCT\tOCT", "OPL\tOPL"}));
    r.enable("Edit4");
    for (const char* c : {"wwDBComboBoxProduct", "wwDBComboBoxDecimal", "wwDBComboBoxDateFormat"})
        r.set(c, K::Bind, QString());
}

void setupFinishFileName(SetupRun& r)
{
    const QString& c = r.ctx.code;
    if (c == QLatin1String("JPM_GIRO")) {
        r.fileName = ReportsFolderFileName(r.ctx.reportsFolder, r.folderCompany(), r.ctx.logonPeriod, r.fileName);
        return;
    }
    const QString outbound = r.codeSetting("BANK", "OUTBOUND");
    const QString hash = r.codeSetting("BANK", "HASH");
    if (!outbound.isEmpty() && c.left(4) == QLatin1String("OCBC")) {
        r.fileName = outbound;
        return;
    }
    if ((c == QLatin1String("OCBCPN") || c == QLatin1String("OCBCG3")) && !hash.isEmpty()) {
        r.fileName = hash + QStringLiteral("\\hash\\IN\\") + c + QStringLiteral(".TXT");
        return;
    }
    if (c == QLatin1String("S2B-IP")) {
        const QString inbox = r.codeSetting("ENCRYPTION", "INBOX");
        if (!inbox.isEmpty()) {
            r.fileName = inbox;
            return;
        }
    }
    r.fileName = ReportFolderName(r.fileName, r.ctx.reportsFolder, r.folderCompany(), r.ctx.logonPeriod);
}

QString setupCompanyFolder(const QString& company, const QString& removed)
{
    QString out = company;
    for (QChar ch : removed)
        out.remove(ch);
    return out;
}

} // namespace

FormatSetup SetupBankFormat(db::Database& db, const FormatSetupContext& ctx)
{
    SetupRun r{db, ctx, {}, ctx.currentFileName};
    setupReset(r);
    for (const auto& [codes, entry] : setupTable())
        if (codes.contains(ctx.code)) {
            entry(r);
            break;
        }
    if (ctx.code.startsWith(QLatin1String("RCMS"))) {
        r.fileName = QStringLiteral("C:\\RCMS_Domestic.txt");
        r.batchRowHidden();
        r.show("ComboBoxCategory", "Payment Mode").items("ComboBoxCategory", setupList({"IG", "IE"})).width("ComboBoxCategory", 100);
        r.show("wwDBComboBoxProduct", "Product").width("wwDBComboBoxProduct", 220)
            .items("wwDBComboBoxProduct", setupList({"Management Payroll (SG)", "Staff Payroll (SG)", "Domestic Payment (SG)"}), 1);
        r.show("DateEdit1", "Value Date");
        r.show("EditCoCode", "Corporate ID");
        r.show("EditPar", "Client Batch ID").max("EditPar", 30).text("EditPar", "").width("EditPar", 200);
        r.show("cbbLevel", "Purpose Code ").items("cbbLevel", setupList({"SALA\tSALA", "OTHR\tOTHR"}));
    }
    setupFinishFileName(r);
    r.out.fileName = r.fileName;
    return r.out;
}

bool IsListedBankTemplate(const QString& code, const QString& internal)
{
    static const QStringList hidden = setupList({"JPACCESS", "BNP1", "BNP2", "BNP3", "CITIWL", "DBSI", "DEU5", "DNB",
                                                 "HKSHB-PP", "NORDEA", "YORB", "TELEPAY", "UOBTT", "STD5", "DBSL"});
    return !hidden.contains(code) && code.left(7) != QLatin1String("CITIGDF") && internal != QLatin1String("T");
}

QString ReportFolderName(const QString& name, const QString& reportsFolder, const QString& company, const QString& period)
{
    // No name yet: nothing to place (the run refuses to write without one).
    if (name.trimmed().isEmpty())
        return name;
    return common::ReportOutputPathChosen(reportsFolder, company, period, name);
}

QString ReportsFolderFileName(const QString& reportsFolder, const QString& company, const QString& periodFolder,
                              const QString& file)
{
    if (reportsFolder.isEmpty())
        return QStringLiteral("A:\\") + file;
    return common::ReportOutputPathChosen(reportsFolder, setupCompanyFolder(company, QStringLiteral("\\/")), periodFolder, file);
}

QString SvenskaDefaultFileName(const QString& reportsFolder, const QString& company, const QString& period, const QDate& date,
                               const QString& customerNumber)
{
    return ReportFolderName(SvenskaFileName(date, customerNumber), reportsFolder, company, period);
}

QString SvenskaFileName(const QDate& date, const QString& customerNumber)
{
    const QString n = customerNumber.trimmed();
    return QStringLiteral("C:\\BANK\\SGDOWD") + FormatDate(QStringLiteral("YYYYMMDD"), date) + QStringLiteral("HANDSGSGB")
        + (n.size() >= 7 ? n.left(7) : padLeft(n, 7, QLatin1Char('0'))) + QStringLiteral(".dat");
}

QString UobServiceFileName(const QString& code, const QString& service, const QString& current)
{
    const bool express = service == QLatin1String("Express");
    if (code == QLatin1String("UOB"))
        return express ? QStringLiteral("A:\\IBGGROUP") : QStringLiteral("A:\\IBGINTAP");
    if (code == QLatin1String("UOBBIBG3") || code == QLatin1String("UOBEBSG3") || code == QLatin1String("UOB_MG3"))
        return express ? QStringLiteral("A:\\IBGGROUP.txt") : QStringLiteral("A:\\G3INTAP");
    if (code == QLatin1String("UOBPN"))
        return current;
    if (service == QLatin1String("Normal") || express)
        return QStringLiteral("A:\\IBGINTAP");
    return current;
}

QString FileChoiceFileName(const QString& code, int chosen)
{
    const bool uob = code == QLatin1String("UOBBIBG3") || code == QLatin1String("UOBEBSG3") || code == QLatin1String("UOB_MG3")
                     || code == QLatin1String("UOBPN");
    if (uob)
        return chosen == 1 ? QStringLiteral("A:\\UGBIDDMM01.txt") : QStringLiteral("A:\\G3INTAP");
    return chosen == 1 ? QStringLiteral("A:\\UITIDDMM01.TXT") : QStringLiteral("A:\\IBGINTAP");
}

QString KeepOldExtension(const QString& oldName, const QString& chosen)
{
    const QString oldExt = QFileInfo(oldName).suffix();
    const QString newExt = QFileInfo(chosen).suffix();
    if (oldExt.isEmpty() || newExt.isEmpty())
        return chosen;
    QString out = chosen;
    out.replace(newExt, oldExt, Qt::CaseInsensitive);
    return out;
}

namespace {
QString setupHeaderColumn(const QString& column)
{
    const QString c = column.toUpper();
    if (c != QLatin1String("MSG1") && c != QLatin1String("MSG2") && c != QLatin1String("MSG3"))
        throw Error(QStringLiteral("Field '%1' not found").arg(column));
    return c;
}
} // namespace

void SetTemplateHeaderColumn(db::Database& db, const QString& code, const QString& column, const QString& value)
{
    db::Query::run(db, QStringLiteral("UPDATE OUTDSK_H SET %1 = :V WHERE CODE = :C").arg(setupHeaderColumn(column)),
                   {{QStringLiteral("V"), value}, {QStringLiteral("C"), code}});
}

QString TemplateHeaderColumn(db::Database& db, const QString& code, const QString& column)
{
    const db::Value v = db::Query::scalar(db, QStringLiteral("SELECT %1 FROM OUTDSK_H WHERE CODE = :C").arg(setupHeaderColumn(column)),
                                          {{QStringLiteral("C"), code}});
    return v.isNull() ? QString() : v.asString();
}

} // namespace velto::bankfile
