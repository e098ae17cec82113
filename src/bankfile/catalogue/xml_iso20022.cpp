// The formats of xml_iso20022.md: their files come from the XML writer.
#include "bankfile/bank_format.h"

#include "bankfile/bank_params.h"
#include "bankfile/bank_text.h"
#include "bankfile/bank_xml.h"

#include <QFileInfo>

namespace velto::bankfile {

void AddIso20022Formats(BankFormats& formats)
{
    BankFormat socigene = BankFormat::named("SOCIGENE");
    socigene.checkEntries = [](BankFormatRun& r) {
        r.mandatory(r.params.companyId, "Label5");
        r.mandatory(r.params.senderReference, "Label4");
    };
    formats.add(std::move(socigene));

    BankFormat hsbcXml = BankFormat::named("HSBCXML");
    hsbcXml.byPrefix = true;
    hsbcXml.beforePayrollCheck = [](BankFormatRun& r) {
        r.keep("PARA1", r.params.particulars);
        r.keep("PARA2", r.params.companyId);
    };
    hsbcXml.checkEntries = [](BankFormatRun& r) {
        r.mandatory(r.params.particulars, "Label3");
        r.mandatory(r.params.batchId, "Label11");
    };
    hsbcXml.prepare = [](BankFormatRun& r) {
        r.keep("PARA2", r.params.particulars);
        r.keep("PARA3", r.params.companyId);
        r.keep("PARA4", r.params.batchId);
    };
    formats.add(std::move(hsbcXml));

    // The file's message identification: a file without one is refused.
    BankFormat deutsche = BankFormat::named("DEUTSCHE");
    deutsche.checkEntries = [](BankFormatRun& r) { r.mandatory(r.params.particulars.trimmed(), "Label3"); };
    formats.add(std::move(deutsche));

    // The HSBCnet ID goes into the initiating party's BIC element, which a
    // bank reads as a BIC and nothing else.
    BankFormat hsbcSap = BankFormat::named("HSBCSAP");
    hsbcSap.checkEntries = [](BankFormatRun& r) {
        const QString id = r.params.companyId.trimmed();
        if (!IsBicCode(id))
            r.stop(QStringLiteral("HSBCnet ID \"") + id
                   + QStringLiteral("\" is not a BIC: enter the bank identifier code of 8 or 11 characters (such as HSBCSGSGXXX)!"));
    };
    formats.add(std::move(hsbcSap));

    BankFormat dbsXml = DbsFormat("DBSXML");
    dbsXml.prepare = [](BankFormatRun& r) {
        BankExportParams& p = r.params;
        p.fileName = QFileInfo(p.fileName).path() + QStringLiteral("/ISO1Pain001.STP.") + p.companyId
            + QStringLiteral(".PAYMENT_") + FormatDate(QStringLiteral("YYYYMMDDHHNNSS"), p.now) + QStringLiteral(".XML");
    };
    formats.add(std::move(dbsXml));

    // Given by code: the field rules (bank_field_rules.h), the listings and letters, the set-up.
    formats.give(BankFieldRule::TrimsEveryValue, {"DEUTSCHE"});
    formats.give(BankFieldRule::FieldFormatColumns, {"HSBCSAP", "HSBC", "DBSXML"});
    formats.giveByPrefix(BankFieldRule::PeriodDescription, "HSBCXML");
    formats.giveByPrefix(BankFieldRule::InstructionIdCounter, "HSBCXML");
    formats.give(BankFieldRule::CountAfterParticulars, {"BNPPCX"});
    formats.give(BankFieldRule::RunIdAfterValue, {"DBSXML"});
    formats.give(BankFieldRule::CompanyAccountWithCurrency, {"BNPPCX"});
    formats.give(BankFieldRule::AmountDecimals, {"SOCIGENE", "BNPPCX", "DEUTSCHE"});
    formats.giveByPrefix(BankFieldRule::AmountDecimals, "HSBCXML");
    formats.give(BankFieldRule::AmountDecimalsUnrounded, {"HSBC"});
}

} // namespace velto::bankfile
