#pragma once
// The commands of the main window as data: the sixteen buttons and the
// items of their popup menus with their names, captions and the visible,
// enabled and tag states that the menu rules and rights decide. The window
// builds its widgets from this model and shows its states; the rules work
// on the model alone.

#include <QString>
#include <QStringList>
#include <vector>

namespace velto::shell {

struct MenuEntry {
    QString name;          // object name, the rights key
    QString caption;
    QString menu;          // popup menu (items) or "" (buttons)
    QString submenu;       // the popup menu this item opens as its submenu ("" none)
    bool button = false;
    bool visible = true;
    bool enabled = true;
    int tag = 0;
};

class MenuModel {
public:
    MenuEntry& add(MenuEntry e);
    const std::vector<MenuEntry>& entries() const { return entries_; }
    std::vector<MenuEntry>& entries() { return entries_; }

    // By object name; throws std::out_of_range for an unknown name.
    MenuEntry& operator[](const QString& name);
    const MenuEntry& operator[](const QString& name) const;
    MenuEntry* find(const QString& name);
    const MenuEntry* find(const QString& name) const;
    // Menu items (not buttons) of the caption, in model order.
    std::vector<MenuEntry*> itemsCaptioned(const QString& caption);
    // Button of the caption (nullptr when none).
    MenuEntry* buttonCaptioned(const QString& caption);

    // Sets visible/enabled of every item of the caption.
    void showItem(const QString& caption, bool visible);
    void enableItem(const QString& caption, bool enabled);
    bool itemVisible(const QString& caption) const;   // the first item of the caption
    bool itemEnabled(const QString& caption) const;
    // Items of one popup menu, in order.
    std::vector<const MenuEntry*> menuItems(const QString& menu) const;

private:
    std::vector<MenuEntry> entries_;
};

// A caption as text: without its accelerator marks ("&Custom Report" gives
// "Custom Report", "Thrift&&Loan Record" "Thrift&Loan Record") and outer
// blanks.
QString PlainCaption(const QString& caption);

// The window's buttons and menus in their designed initial states.
MenuModel BuildMainMenuModel();

// Names of the popup menus in button order, and the button that opens each.
struct ButtonMenu {
    const char* button;
    const char* menu;   // "" when the button runs a command at once
};
const std::vector<ButtonMenu>& MainButtonMenus();

} // namespace velto::shell
