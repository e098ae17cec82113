#pragma once
// The lines the posting dispatch writes itself for the GL IDs with a line
// of their own: the project journal's (by project and business type), the
// mapped centres' and the department lines (with the GL line of the
// converted journal), each merged on its own key.

#include "journal/customer_variants.h"
#include "platform/money.h"

#include <QHash>
#include <QString>

#include <optional>

namespace velto::db {
class Database;
}

namespace velto::journal {

class GlSetup;
class LineStore;
struct GlAccount;
struct GlLineRow;
struct JournalLine;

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

// The GST of a project journal's claims: a debit on the GST account, with
// the business type (or its INVOICE_TYPE_NEW GL_CODE) as department and
// the project, merged by them.
void PostProjectGstLine(const GlSetup& setup, const QHash<QString, QString>& invoiceTypes, const QString& gstAccount,
                        const QString& businessType, const QString& project, Money gst, LineStore& store);

// What the standard line's customer columns read of the posting that
// opens the line.
struct StandardLineFacts {
    const GlLineRow* line = nullptr;
    QString lineItemCode;       // the pay item under DETAIL "PAYITEM", else empty
    QString category;           // the posting's category
    QString accountType;        // GLTYPE of the account
    QString accountControl;     // CONTROL of the account
    // The pay record's codes.
    QString division, payCategory, location, section;
    // EMPMISC CHAR1 and CHAR8, when the employee has the row.
    std::optional<QString> miscChar1, miscChar8;
};

// The cost centre the standard line is found by and written with.
QString StandardLineCentre(const PostingVariants& rules, const GlSetup& setup, const QString& costCentre,
                           const QString& accountType);

// The GLDESC the GL ID gives a standard line in place of the account's, if any.
std::optional<QString> StandardLineText(const PostingVariants& rules, const GlSetup& setup, const StandardLineFacts& f);

// Sets the customer columns of the standard line the posting opened; the
// values it was found by (side, cost centre, account, EMPCODE) stay.
void SetStandardLineColumns(const PostingVariants& rules, const GlSetup& setup, const StandardLineFacts& f, JournalLine& l);

} // namespace velto::journal
