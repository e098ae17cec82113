#include "employee/forms/pay_page_widgets.h"

#include "platform/db/database.h"
#include "platform/db/query.h"

namespace velto::employee {

void fillCodeCombo(QComboBox* combo, db::Database& db, const QString& category)
{
    combo->clear();
    combo->addItem(QStringLiteral("NONE"), QStringLiteral("NONE"));
    if (!db.tableExists(QStringLiteral("CODE")))
        return;
    db::Query q(db, QStringLiteral("SELECT CODE, [DESC] FROM CODE WHERE CATEGORY = :CAT ORDER BY CODE"));
    q.bind(QStringLiteral("CAT"), category);
    for (q.open(); !q.eof(); q.next()) {
        const QString code = q.text(QStringLiteral("CODE")).trimmed();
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
