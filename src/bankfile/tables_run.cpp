#include "bankfile/tables_run.h"
#include "common/records/owned_tables.h"

#include "platform/db/schema.h"

namespace velto::bankfile {

void registerBankRunTables()
{
    auto& cat = db::Catalogue::instance();
    if (cat.find(QStringLiteral("PAYPARA6")))
        return;

    // Entry values remembered per bank format.
    cat.add(db::TableDef(QStringLiteral("PAYPARA6"),
        {{"CODE", 'C', 8},
         {"PARA1", 'C', 100},
         {"PARA2", 'C', 100},
         {"PARA3", 'C', 100},
         {"PARA4", 'C', 100}},
        {db::IndexDef("PRIMARY", "CODE", true)}));

    // The last message number given per XML bank format: a bank refuses a
    // file whose message id it has seen, so each file takes the next one.
    cat.add(db::TableDef(QStringLiteral("BANKMSGNO"),
        {{"CODE", 'C', 8},
         {"LASTNO", 'I'}},
        {db::IndexDef("PRIMARY", "CODE", true)}));

    // The DBS limit option's groups of the user's last run: each account's
    // own amount and its group, kept per user so that two users' runs
    // never rewrite each other's (or the employees' own) account rows.
    cat.add(db::TableDef(QStringLiteral("BANKDBSGRP"),
        {{"USERID", 'C', 8},
         {"EMP_CODE", 'C', 12},
         {"BANK_ID", 'C', 4},
         {"BANK_AC_NO", 'C', 18},
         {"CYCLE", 'C', 1},
         {"NETT_WAGE", '$'},
         {"BANKPROCESS", 'C', 5}},
        {db::IndexDef("USERID", "USERID;BANKPROCESS;EMP_CODE;BANK_ID;BANK_AC_NO")}).withRole(common::kUserWorkTableKind, QStringLiteral("USERID")));

    // The rows of one user's bank listing: REC groups them (page number,
    // staff group or file line), ID keeps the order they were written in.
    cat.add(db::TableDef(QStringLiteral("BANKLIST"),
        {{"USERID", 'C', 8},
         {"ID", 'I'},
         {"REC", 'C', 10},
         {"BANK_ID", 'C', 4},
         {"BANK_BRANCH", 'C', 10},
         {"BANK_AC_NO", 'C', 30},
         {"EMP_NAME", 'C', 60},
         {"EMPCODE", 'C', 12},
         {"NEW_IC", 'C', 20},
         {"ACTUALNETTWAGE", '$'},
         {"FIELD1", 'C', 250}},
        {db::IndexDef("USERID", "USERID;REC;ID")}).withRole(common::kUserWorkTableKind, QStringLiteral("USERID")));

    // A cycle's bank file claimed by an export that has not put its file in
    // place yet. The exporting connection holds a lock named by CLAIM_KEY
    // while it runs; a row whose lock nobody holds is an export that died
    // (killed, a power cut), which the next export of the period settles:
    // the claim is given back unless FILE_NAME was written since CLAIMED_AT.
    // OLD_LOCKED keeps the cycles' CYCLE_LOCKED before the claim ("M=N;S=Y").
    cat.add(db::TableDef(QStringLiteral("BANKCLAIM"),
        {{"CLAIM_KEY", 'C', 40},
         {"PERIOD", 'C', 6},
         {"LETTERS", 'C', 20},
         {"RUN_COUNT", 'I'},
         {"OLD_LOCKED", 'C', 60},
         {"FILE_NAME", 'M'},
         {"USERID", 'C', 8},
         {"CLAIMED_AT", 'Y'}},
        {db::IndexDef("PRIMARY", "CLAIM_KEY", true), db::IndexDef("PERIOD", "PERIOD;CLAIM_KEY")}));
}

} // namespace velto::bankfile
