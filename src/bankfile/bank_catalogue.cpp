#include "bankfile/bank_catalogue.h"

namespace velto::bankfile {

namespace {
#include "bankfile/bank_catalogue.inc"
} // namespace

std::span<const BankCatalogueTemplate> BankCatalogueTemplates()
{
    return kBankCatalogueTemplates;
}

std::span<const BankCatalogueField> BankCatalogueFields(const BankCatalogueTemplate& t)
{
    return std::span<const BankCatalogueField>(kBankCatalogueFields).subspan(t.firstField, t.fieldCount);
}

const BankCatalogueTemplate* FindBankCatalogueTemplate(const QString& code)
{
    for (const BankCatalogueTemplate& t : kBankCatalogueTemplates)
        if (code == QLatin1String(t.code)) return &t;
    return nullptr;
}

} // namespace velto::bankfile
