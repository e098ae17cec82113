#pragma once
// The GL category a posting's account is looked up under, by the GL ID:
// the parts of the pay record (or the allocation's department) that come
// before the library's grouping field, and those that stand in when no
// grouping applies.

#include "journal/customer_variants.h"
#include "journal/gl_setup.h"

#include <QString>

#include <optional>

namespace velto::journal {

// The category of the GL ID's own parts (joined by "-"), nullopt for a GL
// ID without them. codes: the pay record's fields by name.
std::optional<QString> GlIdCategory(PostingVariants::Category rule, const PayRow& codes, const QString& allocDepartment);

// The category when neither GROUPBY nor the grouping field gave one;
// nullopt: the category stays as it is.
std::optional<QString> FallbackCategory(PostingVariants::Fallback rule, const QString& groupingField, const PayRow& codes);

} // namespace velto::journal
