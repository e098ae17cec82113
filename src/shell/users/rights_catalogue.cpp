#include "shell/users/rights_catalogue.h"

#include "platform/db/database.h"
#include "platform/db/query.h"
#include "shell/main/main_menu.h"

#include <QHash>
#include <QSet>

#include <functional>

namespace velto::shell {

namespace {

// Where the rights of commands that no menu item runs are listed.
constexpr const char* OtherCategory = "199";
constexpr int DescriptionWidth = 45;
constexpr int MenuKeyWidth = 30;

QString described(const QString& caption, bool heading)
{
    const QString text = heading ? PlainCaption(caption) : QStringLiteral("- ") + PlainCaption(caption);
    return text.left(DescriptionWidth);
}

} // namespace

std::vector<RightsCatalogueRow> CommandRightsCatalogue(const std::vector<CommandRights>& commands, const MenuModel& menus)
{
    std::vector<RightsCatalogueRow> rows;
    QSet<QString> seen;
    const auto& order = MainButtonMenus();
    for (int i = 0; i < int(order.size()); ++i) {
        const QString category = QStringLiteral("1%1").arg(i + 1, 2, 10, QLatin1Char('0'));
        const QString buttonName = QLatin1String(order[i].button);
        int item = 0;
        if (const MenuEntry* button = menus.find(buttonName); button && !seen.contains(buttonName)) {
            seen.insert(buttonName);
            rows.push_back({category, item++, described(button->caption, true), buttonName, false, false});
        }
        // An item's submenu follows the item, at any depth.
        std::function<void(const QString&)> walk = [&](const QString& menu) {
            for (const MenuEntry* e : menus.menuItems(menu)) {
                // A key longer than the rights table's column can never be
                // stored as a right: the command's own checks are its guard.
                if (seen.contains(e->name) || e->name.size() > MenuKeyWidth)
                    continue;
                seen.insert(e->name);
                rows.push_back({category, item++, described(e->caption, false), e->name, true, true});
                if (!e->submenu.isEmpty())
                    walk(e->submenu);
            }
        };
        if (order[i].menu[0] != '\0')
            walk(QLatin1String(order[i].menu));
    }
    // Commands that no item of the menus runs (another form's buttons, the
    // module library's forms opened from a form) check rights of their own.
    QStringList others;
    QHash<QString, QString> captions;
    for (const CommandRights& command : commands) {
        const common::MenuRight& right = command.right;
        if (command.rightOfItem || right.level == common::RightLevel::None || right.key.isEmpty())
            continue;
        if (right.key.size() > MenuKeyWidth)
            continue;
        if (!seen.contains(right.key) && !others.contains(right.key))
            others << right.key;
        if (!command.caption.isEmpty())
            captions.insert(right.key, command.caption);
    }
    others.sort();
    if (!others.isEmpty()) {
        int item = 0;
        rows.push_back({QLatin1String(OtherCategory), item++, QStringLiteral("Other Commands"), QString(), false, false});
        for (const QString& key : others) {
            const QString caption = captions.value(key, key);
            rows.push_back({QLatin1String(OtherCategory), item++, described(caption, false), key, true, true});
        }
    }
    return rows;
}

int AddMissingCatalogueRows(db::Database& db, const std::vector<RightsCatalogueRow>& rows)
{
    QSet<QString> keys;
    QHash<QString, int> nextItem;   // by category: past its last item
    QSet<QString> headings;         // categories that hold a heading
    {
        db::Query q(db, QStringLiteral("SELECT CATEGORY, ITEMNO, MENU, DESCRIPTION FROM PASSDEF"));
        for (q.open(); !q.eof(); q.next()) {
            keys.insert(q.text(QStringLiteral("MENU")).trimmed());
            const QString category = q.text(QStringLiteral("CATEGORY")).trimmed();
            const int item = int(q.integer(QStringLiteral("ITEMNO")));
            nextItem[category] = std::max(nextItem.value(category, 0), item + 1);
            if (!q.text(QStringLiteral("DESCRIPTION")).startsWith(QLatin1Char('-')))
                headings.insert(category);
        }
    }
    db::Transaction t(db);
    db::Query ins(db, QStringLiteral("INSERT INTO PASSDEF (CATEGORY, ITEMNO, MENU, DESCRIPTION, [WRITE], [DELETE]) "
                                     "VALUES (:C, :I, :M, :D, :W, :X)"));
    auto flag = [](bool yes) { return yes ? QStringLiteral("Y") : QStringLiteral("F"); };
    int added = 0;
    for (const RightsCatalogueRow& r : rows) {
        const bool heading = !r.description.startsWith(QLatin1Char('-'));
        // A heading row with no key of its own heads its category once.
        if (r.menu.isEmpty() ? headings.contains(r.category) : keys.contains(r.menu))
            continue;
        const int item = nextItem.contains(r.category) ? std::max(nextItem.value(r.category), r.itemNo) : r.itemNo;
        ins.bind("C", r.category).bind("I", item).bind("M", r.menu).bind("D", r.description)
            .bind("W", flag(r.write)).bind("X", flag(r.del));
        ins.exec();
        nextItem[r.category] = item + 1;
        if (heading)
            headings.insert(r.category);
        if (!r.menu.isEmpty())
            keys.insert(r.menu);
        ++added;
    }
    t.commit();
    return added;
}

} // namespace velto::shell
