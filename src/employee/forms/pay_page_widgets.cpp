#include "employee/forms/pay_page_widgets.h"

#include "employee/employee_page_data.h"
#include "platform/db/database.h"
#include "platform/db/query.h"

namespace velto::employee {

void fillCodeCombo(QComboBox* combo, db::Database& db, const QString& category)
{
    combo->clear();
    combo->addItem(QStringLiteral("NONE"), QStringLiteral("NONE"));
    for (const QString& c : CodesOfCategory(db, category)) {
        const QString code = c.trimmed();
        if (code != QLatin1String("NONE"))
            combo->addItem(code, code);
    }
}

QDateEdit* dateEdit(QWidget* parent, const char* name)
{
    auto* e = named<QDateEdit>(parent, name);
    e->setCalendarPopup(true);
    e->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    return e;
}

} // namespace velto::employee
