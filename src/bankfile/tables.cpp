#include "bankfile/tables.h"

#include "platform/db/schema.h"

namespace velto::bankfile {

void registerCompanyCodeTables()
{
    auto& cat = db::Catalogue::instance();
    if (cat.find(QStringLiteral("PAYPARA2")))
        return;
    // Registration, CPF, tax and bank particulars per code of one kind
    // (TYPE "COM" companies, "CPF" CPF accounts, "SEC" sections, "BRH"
    // branches). The row of the company code chosen at logon stands in for
    // the year's company parameters in the bank files, listings and letters;
    // the payslips and CPF files read it too, and the module library's
    // account-code form keeps it. PAY_MESSAGE1 and 2 are the company's
    // pay-advice lines; EMAIL, RDO and ENTITYTYPE the Philippine set-up's.
    cat.add(db::TableDef(QStringLiteral("PAYPARA2"),
        {{"TYPE", 'C', 3},
         {"CODE", 'C', 20},
         {"CO_REG", 'C', 25},
         {"COMPANY", 'C', 60},
         {"CFUND_NO", 'C', 18},
         {"CINCOME_TAX_NO", 'C', 20},
         {"CBANK_CODE", 'C', 8},
         {"CBANK_BRANCH", 'C', 11},
         {"CBANK_ACCOUNT_NO", 'C', 21},
         {"CSOCSO_NO", 'C', 18},
         {"OTH_ACCT_NO2", 'C', 18},
         {"SWIFT_CODE", 'C', 23},
         {"CADDR1", 'C', 40},
         {"CADDR2", 'C', 40},
         {"CADDR3", 'C', 40},
         {"CPOSTAL_CODE", 'C', 10},
         {"CTEL_NO", 'C', 20},
         {"PAY_MESSAGE1", 'C', 100},
         {"PAY_MESSAGE2", 'C', 100},
         {"EMAIL", 'C', 60},
         {"RDO", 'C', 3},
         {"ENTITYTYPE", 'C', 10}},
        {db::IndexDef("PRIMARY", "TYPE;CODE", true)}));
}

void registerTables()
{
    registerCompanyCodeTables();
    auto& cat = db::Catalogue::instance();
    if (cat.find(QStringLiteral("OUTDSK_H")))
        return;

    // One row per bank file template. VERSION is compared as a number, so
    // a stored 1.50 is the same template as "1.5". DOCUMENTXSI is absent in
    // older databases; the template refresh writes it only where it exists.
    cat.add(db::TableDef(QStringLiteral("OUTDSK_H"),
        {{"CODE", 'C', 8},
         {"DESC", 'C', 40},
         {"INTERNAL", 'C', 1},
         {"MSG1", 'C', 20},
         {"MSG2", 'C', 20},
         {"MSG3", 'C', 20},
         {"BANKFORMAT", 'C', 20},
         {"VERSION", '$'},
         {"XMLPROLOG", 'C', 60},
         {"DOCUMENTXMLNS", 'C', 60},
         {"DOCUMENTXSI", 'C', 60}},
        {db::IndexDef("PRIMARY", "CODE", true)}));

    // The field rows of a template. The letters of FIELDTYPE name the record
    // of the file ("H", "D", "F", "PI", "TI" ...) and the export reads one
    // record's fields in FIELDTYPE order; COL_TO - COL_FROM + 1 is the width.
    cat.add(db::TableDef(QStringLiteral("OUTDSK_D"),
        {{"CODE", 'C', 8},
         {"FIELDTYPE", 'C', 4},
         {"FORMULA_CODE", 'C', 5},
         {"COL_FROM", 'I'},
         {"COL_TO", 'I'},
         {"DESC", 'C', 80},
         {"VALUE", 'C', 80},
         {"FORMAT", 'C', 20},
         {"TRIMFUNCTION", 'C', 3},
         {"DELIMITER", 'C', 4},
         {"XMLTAG", 'C', 200}},
        {db::IndexDef("PRIMARY", "CODE;FIELDTYPE", true)}));
}

} // namespace velto::bankfile
