// Formats the catalogue does not seed: templates a company keeps under
// these codes of its own.
#include "bankfile/bank_format.h"

#include "bankfile/bank_format_setup.h"
#include "bankfile/bank_params.h"
#include "bankfile/bank_text.h"
#include "bankfile/field_codes.h"
#include "platform/db/query.h"

#include <QFileInfo>

namespace velto::bankfile {

void AddCompanyTemplateFormats(BankFormats& formats)
{
    for (const char* c : {"BND", "BOL", "BSUISGSG"})
        formats.add(BankFormat::detailsOnly(c));
    BankFormat pelko = BankFormat::named("PELKO");
    pelko.writesFooter = false;
    formats.add(std::move(pelko));

    // The running number starts from the entry and is kept for the next file.
    for (const char* c : {"PELKO2", "PELKO4"}) {
        BankFormat f = BankFormat::named(c);
        f.beforeRecords = [](const BankExportParams& p, BankFieldEvaluator&, BankRunState& st) {
            st.runningNumber = StrictInt(p.senderReference);
        };
        f.afterWritten = [](db::Database& db, const BankRunState& st) {
            db::Query::run(db, QStringLiteral("UPDATE TRNNO SET AUTO6 = :N"), {{QStringLiteral("N"), st.runningNumber}});
        };
        formats.add(std::move(f));
    }

    // The file is named after the account.
    BankFormat poz = BankFormat::named("POZ");
    poz.checkBeforeDrive = [](BankFormatRun& r) {
        if (r.params.companyId.trimmed().isEmpty())
            r.stop(QStringLiteral("Account# cannot be empty !"));
    };
    poz.placeFile = [](BankFormatRun& r) {
        BankExportParams& p = r.params;
        p.fileName = QFileInfo(p.fileName).path() + QLatin1Char('/') + p.companyId.left(8) + QStringLiteral(".gir");
    };
    formats.add(std::move(poz));

    BankFormat sak = BankFormat::named("SAK");
    sak.sequenceBase = 10000;
    formats.add(std::move(sak));

    BankFormat skn = BankFormat::named("SKN");
    skn.writesOpeningRecord = true;
    formats.add(std::move(skn));

    BankFormat abw = BankFormat::named("ABW");
    abw.writer = BankWriterKind::Mt100;
    abw.needsDrive = false;
    formats.add(std::move(abw));

    // Given by code: the field rules (bank_field_rules.h), the listings and letters, the set-up.
    formats.edit("HEX").listing = BankListing::HsbcControl;
    formats.edit("POZ").listing = BankListing::Sanwa;
    formats.edit("KPP").listing = BankListing::Kpp;
    formats.edit("CHS").listing = BankListing::ChaseCover;
    formats.edit("ABW").listing = BankListing::None;
    formats.edit("DBS1").dbsAuthorisationLetter = true;
    formats.edit("ALL").paysEveryAmount = true;
    formats.give(BankFieldRule::TrimsEveryValue, {"BND", "PELKO", "PELKO2", "PELKO4"});
    formats.give(BankFieldRule::DelimitsTrimmedValue, {"BND", "SCB", "JPMORGAN", "BSUISGSG", "DBSPN"});
    formats.give(BankFieldRule::SeparatesTrimmedValues, {"AMEWR", "PELKO", "PELKO2", "PELKO4"});
    formats.give(BankFieldRule::DelimitsTrimmedBoth, {"STD3", "STD6", "STD4", "STD5"});
    formats.give(BankFieldRule::FieldFormatColumns, {"BOAXML"});
    formats.give(BankFieldRule::QuotesValues, {"PELKO", "PELKO2", "PELKO4", "AMEWR"});
    formats.give(BankFieldRule::FileNameFieldIsName, {"PELKO2", "PELKO4"});
    formats.give(BankFieldRule::FileNameFieldIsFittedName, {"SACH"});
    formats.give(BankFieldRule::CompanyAccountWithBranch, {"HEX"});
    formats.give(BankFieldRule::DetailCountUnpadded, {"STD4"});
    formats.give(BankFieldRule::ReferenceNumberTimed, {"STD4"});
    formats.give(BankFieldRule::BankCodeWithBranch, {"BOL"});
    formats.give(BankFieldRule::RunIdTimed, {"BOAXML"});
    formats.give(BankFieldRule::IdIsEmployeeCode, {"SHB"});
    formats.give(BankFieldRule::CreditTotalUnscaled, {"DBSI"});
    formats.give(BankFieldRule::SequenceCountsUp, {"SAK", "BTMN"});
    formats.give(BankFieldRule::DateDayFirst, {"PELKO"});
    formats.give(BankFieldRule::TransferDateByRowPicture, {"STD6", "PELKO", "STD4", "STD5"});
    formats.give(BankFieldRule::TransferDateShortYear, {"SHB"});
    formats.give(BankFieldRule::ValueDateByRowPicture,
                 {"DBSI", "STD6", "BND", "BSUISGSG", "STD5", "STD4", "SCB", "STD3", "PELKO", "PELKO2"});
    formats.give(BankFieldRule::EmployeeCodeByTransactionChoice, {"HHKB"});
    formats.give(BankFieldRule::EmployeeCodeByAccountHolder, {"HEX"});
    formats.give(BankFieldRule::EmployeeCodeRightAligned, {"HEX", "HHKB"});
    formats.give(BankFieldRule::NameCommasAsBlanks, {"SKN", "PELKO2", "PELKO4"});
    formats.give(BankFieldRule::BankToBankSalaryText, {"TELEPAY"});
    formats.give(BankFieldRule::CostCentreNamedAndPlainAddress, {"NORDEA"});
    formats.give(BankFieldRule::CostCentreByVariantAndRouteChecked, {"CITIWL"});
    formats.give(BankFieldRule::AmountInCents, {"DBSI"});
    formats.give(BankFieldRule::AmountByRowFormat, {"JPMORGAN", "PELKO", "PELKO2", "BSUISGSG", "DBSPN"});
    formats.give(BankFieldRule::AmountByRowFormatForOneAccount, {"PELKO4"});
    formats.give(BankFieldRule::AmountGrouped, {"AMEWR"});
    formats.give(BankFieldRule::AmountTwoDecimals, {"SHB", "BND", "STD3", "SCB", "STD5", "STD4"});
    formats.give(BankFieldRule::AmountTwoDecimalsForSplitAccounts, {"STD6"});
    formats.give(BankFieldRule::AmountDecimals, {"HEX", "BOL", "POZ"});
    formats.give(BankFieldRule::AmountDecimalsUnrounded, {"SKN", "BOAXML"});
    formats.give(BankFieldRule::AmountTrimmed, {"BSUISGSG"});
    formats.give(BankFieldRule::TotalTenDigits, {"JPMORGAN", "SHB", "SKN", "DBSPN"});
    formats.give(BankFieldRule::TotalTwoDecimals, {"STD6", "STD3", "STD4", "STD5"});
    formats.give(BankFieldRule::TotalSevenDigits, {"POZ", "HEX"});
    formats.give(BankFieldRule::TotalRightAligned, {"SHB"});
    formats.give(BankFieldRule::AccountHashDbs, {"DBS1"});
    formats.give(BankFieldRule::AccountHashGiro, {"KPP", "OUB", "IBS", "OU2", "JPM_GIRO", "CHS"});
    formats.give(BankFieldRule::HeaderConstantsTrimmed, {"DBSPN"});
    formats.give(BankFieldRule::DetailShortConstantsTrimmed, {"EFDBP", "DBSPN"});
    formats.give(BankFieldRule::DetailLongConstantsTrimmed, {"DBSPN"});
    formats.give(BankFieldRule::DetailConstantsTrimLine, {"NORDEA"});
    formats.give(BankFieldRule::FooterConstantsDelimited, {"DBSPN"});

    // The export form: the presets of its entries and proposed names, the
    // templates its list leaves out, and where a proposed name goes.
    formats.setUp({"SHB", "BOL"}, [](FormatSetupRun& r) {
        const bool shb = r.ctx.code == QLatin1String("SHB");
        r.fileName = shb ? QStringLiteral("A:\\STANDARD.TXT") : QStringLiteral("A:\\BOSTON.TXT");
        if (shb)
            r.show("DateEditTrf", "Transfer Date");
        r.hideRow("DateEdit1");
        r.show("Edit4", "Reference ").max("Edit4", 12).text("Edit4", "SALARY");
        r.batchRowHidden();
    });
    formats.setUp({"ABW"}, [](FormatSetupRun& r) {
        r.show("Label1").show("ComboBoxDrive").hide("EditFileName");
    });
    formats.setUp({"BND", "CHS", "DBSL"}, [](FormatSetupRun& r) {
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
    formats.setUp({"IBS", "OU2", "OUB", "MIT"}, [](FormatSetupRun& r) {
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
    formats.setUp({"KPP"}, [](FormatSetupRun& r) {
        r.fileName = QStringLiteral("A:\\IBG.TXT");
        r.show("DateEdit1", "Value Date ");
        r.show("DateEditTrf", "Extract Date ");
        r.show("Edit2", "Particular").max("Edit2", 12).text("Edit2", "SALARY");
        r.show("Edit4", "Reference").max("Edit4", 12).text("Edit4", "SALARY");
    });
    formats.setUp({"POZ"}, [](FormatSetupRun& r) {
        r.fileName = QStringLiteral("A:\\AC******.GIR");
        r.show("DateEdit1");
        r.show("EditCoCode", "Account No(8 Char)");
        r.hide("DateEditTrf").hideRow("Edit4").batchRowHidden();
    });
    formats.setUp({"HKA", "HKB", "HHKB"}, [](FormatSetupRun& r) {
        r.fileName = r.ctx.code == QLatin1String("HKA") ? QStringLiteral("A:\\AUTOPAY.APC") : QStringLiteral("A:\\HONGKONG.APC");
        r.caption("GroupBox2", "Plan Code").show("GroupBox2")
            .items("ComboBoxUOB", SetupItems({"E - AutoPlan 2 ", "F - AutoPlan 1 "}));
        r.show("DateEdit1", "Due Date");
        r.show("EditCoCode", "Payee ID").max("EditCoCode", 12).text("EditCoCode", r.ctx.companyName);
        r.show("Edit2", "Payment Code");
        r.show("wwDBComboBox1", "Sender's Convoy ID");
    });
    formats.setUp({"HEX"}, [](FormatSetupRun& r) {
        r.fileName = QStringLiteral("A:\\Hexagon.txt");
        r.show("DateEdit1", "Payment Date");
        r.show("EditCoCode", "Payment Set No (00-99)").text("EditCoCode", "01");
        r.hideRow("Edit4").batchRowHidden();
        if (r.fieldFormula("H19") == QLatin1String("ED2"))
            r.show("Edit2", "PAYMENT DESCRIPTION").width("Edit2", 295);
    });
    formats.setUp({"SAK"}, [](FormatSetupRun& r) {
        r.fileName = QStringLiteral("A:\\FGR000.TXT");
        r.show("DateEdit1");
        r.show("DateEditTrf", "Transfer Date");
        r.show("EditCoCode", "Account Name(35 chars)").width("EditCoCode", 295);
        r.show("Edit2", "Particular(9 chars)");
        r.show("Edit4", "Reference(12 chars)");
    });
    formats.setUp({"SCB", "ABNNEW", "ABN"}, [](FormatSetupRun& r) {
        const QString& c = r.ctx.code;
        r.fileName = c == QLatin1String("SCB") ? QStringLiteral("A:\\SCB.CSV")
                     : c == QLatin1String("ABNNEW") ? QStringLiteral("A:\\SALARY.TXT") : QStringLiteral("A:\\AUTOTX");
        r.show("DateEdit1");
        r.hideRow("EditCoCode").hideRow("Edit4").batchRowHidden();
    });
    formats.setUp({"TKM"}, [](FormatSetupRun& r) {
        r.fileName = QStringLiteral("A:\\SOAPPL.TXT");
        r.show("DateEdit1", "Commence Date");
        r.show("DateEditTrf", "Effective Date");
        r.show("EditCoCode", "Standing order No").max("EditCoCode", 6);
        r.show("Edit2", "Account # with BTM").max("Edit2", 6);
        r.hideRow("Edit4");
    });
    formats.setUp({"SKN"}, [](FormatSetupRun& r) {
        r.show("DateEdit1", "Value Date");
        r.hideRow("EditCoCode");
        r.show("Edit2", "Payment (Debit) A/C short Name").max("Edit2", 15).width("Edit2", 120);
    });
    formats.setUp({"AMEWR"}, [](FormatSetupRun& r) {
        r.fileName = QStringLiteral("C:\\FXWIRE.txt");
        r.max("EditPar", 12).hide("Label3");
        r.hide("wwDBComboBox1").hide("DateEditTrf");
        r.today("DateEdit1").show("DateEdit1", "Value date : ");
        r.show("Edit2", "Location ID").max("Edit2", 12);
        r.show("Edit4", "Reference#").max("Edit4", 16).text("Edit4", "");
        r.show("EditCoCode", "Sequence No").text("EditCoCode", "0001");
    });
    formats.setUp({"PELKO"}, [](FormatSetupRun& r) {
        r.fileName = QStringLiteral("C:\\SALARY.txt");
        r.hide("wwDBComboBox1");
        r.show("DateEdit1", "Release date");
        r.show("DateEditTrf", "Value Date");
        r.show("Edit4", "Import file ID").max("Edit4", 12).text("Edit4", r.exportMonth() + QLatin1Char('/') + r.exportYear())
            .enable("Edit4", false);
        r.batchRowHidden().max("Edit2", 12);
        r.hideRow("EditCoCode");
    });
    formats.setUp({"PELKO2", "PELKO4"}, [](FormatSetupRun& r) {
        r.fileName = QStringLiteral("C:\\") + r.exportMonth() + QStringLiteral("PAY.TXT");
        r.show("Edit4", "START #").max("Edit4", 16).text("Edit4", QString::number(r.dbsSequenceValue()));
        r.hide("wwDBComboBox1");
        r.show("DateEditTrf", "VALUE DATE");
        r.show("Edit2", "COMPANY EFT KEY").max("Edit2", 4);
        r.show("EditCoCode", "COMPANY ID").max("EditCoCode", 10).width("EditCoCode", 87);
        r.today("DateEdit1");
        if (r.ctx.code == QLatin1String("PELKO4"))
            r.show("wwDBComboBoxProduct", "PAYMENT TYPE")
                .items("wwDBComboBoxProduct", SetupItems({"ACH\tACH", "PAYROL\tPAYROL", "PAYROLL\tPAYROLL"}));
    });
    formats.setUp({"JPMORGAN"}, [](FormatSetupRun& r) {
        r.fileName = QStringLiteral("C:\\JPMORGAN.txt");
        r.hide("wwDBComboBox1").hideRow("DateEditTrf");
        r.show("DateEdit1", "Value Date");
        r.show("Edit4", "Batch No").max("Edit4", 4).text("Edit4", "0001");
        r.batchRowHidden().max("Edit2", 12);
        r.show("EditCoCode", "Currency Code").text("EditCoCode", "SGD").max("EditCoCode", 0).width("EditCoCode", 60);
    });
    formats.setUp({"BTMN"}, [](FormatSetupRun& r) {
        r.fileName = QStringLiteral("A:\\SOAPPL.TXT");
        r.set("pnlBTM", FormChange::Kind::Left, 4);
        r.show("pnlBTM");
        r.set("cboGLCode", FormChange::Kind::Chosen, 0);
        r.today("dtCommenceDate").today("dtExpireDate");
    });
    // The reports folder's company and logon period, else drive A.
    formats.edit("JPM_GIRO").placeProposedName = [](FormatSetupRun& r) {
        r.fileName = ReportsFolderFileName(r.ctx.reportsFolder, r.folderCompany(), r.ctx.logonPeriod, r.fileName);
    };
    formats.setUp({"JPM_GIRO"}, [](FormatSetupRun& r) {
        r.show("DateEdit1", "Date");
        r.show("EditPar", "Particular");
        r.show("wwDBComboBox1", "Transaction Code")
            .items("wwDBComboBox1", SetupItems({"Sundry Cr\t20", "S.I.Cr\t21", "Salary CR\t22", "Dividend CR\t23",
                                                "Inward Remittance CR\t24", "Bill Processing CR\t25", "Direct DR\t30"}));
        r.show("EditCoCode", "Owner Identification").text("EditCoCode", "").width("EditCoCode", 100);
        r.show("wwDBComboBoxProduct", "Originating Branch")
            .items("wwDBComboBoxProduct", SetupItems({"Main Branch\t001", "Jurong Branch\t003"}));
        r.show("Edit2", "Debtor's Reference").width("Edit2", 100);
    });
    formats.setUp({"SACH", "SUM", "MIZ"}, [](FormatSetupRun& r) {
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
    formats.setUp({"CALYON", "BSUISGSG"}, [](FormatSetupRun& r) {
        const bool calyon = r.ctx.code == QLatin1String("CALYON");
        r.fileName = calyon ? QStringLiteral("A:\\PAYROLL.TXT") : QStringLiteral("A:\\Net-Payroll.TXT");
        r.show("DateEdit1");
        r.hideRow("DateEditTrf").hideRow("EditCoCode").batchRowHidden();
        if (calyon)
            r.show("Edit4", "Reference");
    });
    for (const char* c : {"NORDEA", "YORB", "TELEPAY"})
        formats.edit(c).listed = false;
}

} // namespace velto::bankfile
