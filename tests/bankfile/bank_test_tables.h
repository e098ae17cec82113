#pragma once
// TEMPORARY: the bank template tables declared for these tests until the
// catalogue's own declaration is merged; then this file goes and the
// fixture registers the catalogue's tables instead.

namespace velto::test {
void registerBankTemplateTablesForTests();
}
