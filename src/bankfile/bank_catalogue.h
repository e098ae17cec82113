#pragma once
// The built-in bank format catalogue: every template that a company database
// receives at logon, with its header values and field rows, compiled in from
// bank_catalogue.inc (generated from the tables in catalogue/).

#include <QString>
#include <span>

namespace velto::bankfile {

// How the refresh writes a template that is missing or at another version.
enum class BankTemplateSeeding {
    // The header and every field row of the code are replaced.
    Plain,
    // Only the header is replaced; the code's field rows are left alone.
    HeaderOnly,
    // A header is inserted only when the code has none (a stored one keeps
    // its values and version); the catalogue's rows are updated or inserted,
    // their descriptions cut to 40 characters, and other rows kept.
    KeepHeaderUpdateRows,
};

// One OUTDSK_D row, its texts as UTF-8.
struct BankCatalogueField {
    const char* fieldType;
    const char* formulaCode;
    int colFrom;
    int colTo;
    const char* desc;
    const char* value;
    const char* format;
    const char* trimFunction;
    const char* delimiter;
    const char* xmlTag;
};

// One template: its OUTDSK_H values and where its rows lie.
struct BankCatalogueTemplate {
    int step;              // 1 and 2 are written before 3
    const char* code;
    const char* desc;      // as passed; the header keeps its first 40 characters
    const char* msg1;
    const char* msg2;
    const char* msg3;
    const char* bankFormat;
    const char* version;   // "1.5"; stored and compared as a number
    const char* xmlProlog;
    const char* documentXmlns;
    const char* documentXsi;
    BankTemplateSeeding seeding;
    int firstField;
    int fieldCount;
};

// The templates in seeding order.
std::span<const BankCatalogueTemplate> BankCatalogueTemplates();
// The field rows of one template, in insertion order.
std::span<const BankCatalogueField> BankCatalogueFields(const BankCatalogueTemplate& t);
// The template of that code (exact letters), or nullptr.
const BankCatalogueTemplate* FindBankCatalogueTemplate(const QString& code);

} // namespace velto::bankfile
