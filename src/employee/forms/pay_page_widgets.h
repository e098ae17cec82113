#pragma once
// Small widget helpers the pay set-up pages share.

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QString>
#include <QWidget>

namespace velto::db {
class Database;
}

namespace velto::employee {

// The codes of a CODE category in a combo (the code as item data, "NONE"
// first); the current value stays selectable.
void fillCodeCombo(QComboBox* combo, db::Database& db, const QString& category);

template <typename W>
W* named(QWidget* parent, const char* name)
{
    auto* w = new W(parent);
    w->setObjectName(QLatin1String(name));
    return w;
}

QDateEdit* dateEdit(QWidget* parent, const char* name);

} // namespace velto::employee
