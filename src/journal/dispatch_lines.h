#pragma once
// The lines the posting dispatch writes itself for the GL IDs with a line
// of their own: the project journal's (by project and business type), the
// mapped centres' and the department lines (with the GL line of the
// converted journal), each merged on its own key.

#include "journal/customer_variants.h"
#include "platform/money.h"

#include <QHash>
#include <QString>

namespace velto::db {
class Database;
}

namespace velto::journal {

class GlSetup;
class LineStore;
struct GlAccount;

// One posting as the dispatch made it.
struct OwnLinePosting {
    QString side, costCentre, department, account;
    const GlAccount* acct = nullptr;
    QString glLine;              // the GL line's LINE
    QString empCode;
    QString projectCentre;       // the pay record's COSTCENTE
    QString allocCostCentre;     // the allocation row's cost centre
    QString headerAssignment;    // the header's ASSIGNMENT
    Money amount;
};

struct OwnLineRules {
    bool detailed = false;   // DETAIL "DETAILED": no line merged
    bool detailOn = false;   // DETAIL "YES": the project and mapped lines each posting's own
};

// Posts the posting on the GL ID's own line. invoiceTypes: INVOICE_TYPE_NEW
// (business type -> GL_CODE).
void PostOwnLine(PostingVariants::OwnLine kind, const GlSetup& setup, const QHash<QString, QString>& invoiceTypes,
                 const OwnLineRules& rules, OwnLinePosting p, LineStore& store);

QHash<QString, QString> ReadInvoiceTypes(db::Database& db);

} // namespace velto::journal
