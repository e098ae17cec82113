#pragma once
// The GL set-up forms as a user fills them: their grids typed into cell by
// cell and saved with the navigator.
#include "acceptance.h"

#include <QAbstractItemDelegate>
#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QTableView>

#include <functional>

namespace velto::acceptance {

// Types into the cell under the title of the grid's current row and leaves
// the cell.
inline void typeGridCell(QTableView* grid, const char* title, const QString& text)
{
    ASSERT_NE(grid, nullptr);
    int column = -1;
    for (int c = 0; c < grid->model()->columnCount(); ++c)
        if (grid->model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString() == QLatin1String(title))
            column = c;
    ASSERT_GE(column, 0) << "no column " << title;
    const int row = grid->currentIndex().isValid() ? grid->currentIndex().row() : 0;
    const QModelIndex index = grid->model()->index(row, column);
    grid->setCurrentIndex(index);
    grid->edit(index);
    QLineEdit* editor = nullptr;
    const QPoint centre = grid->visualRect(index).center();
    for (QLineEdit* e : grid->viewport()->findChildren<QLineEdit*>())
        if (e->isVisible() && e->geometry().contains(centre))
            editor = e;
    ASSERT_NE(editor, nullptr) << title;
    editor->selectAll();
    QTest::keyClicks(editor, text);
    emit grid->itemDelegateForIndex(index)->commitData(editor);
    emit grid->itemDelegateForIndex(index)->closeEditor(editor);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

template <class Base> class WithGlSetupForms : public Base {
protected:
    static void typeCell(QTableView* grid, const char* title, const QString& text) { typeGridCell(grid, title, text); }

    // A new row of the form's grid (wwDBGrid1, or the grid of that number),
    // typed and saved with its navigator.
    void addRow(QDialog& form, const QList<std::pair<const char*, QString>>& cells, int gridNo = 1)
    {
        auto* grid = Base::template widget<QTableView>(form, QStringLiteral("wwDBGrid%1").arg(gridNo));
        auto* nav = Base::template widget<QWidget>(form, QStringLiteral("wwDBNavigator%1").arg(gridNo));
        ASSERT_TRUE(grid && nav);
        Base::press(Base::template widget<QPushButton>(*nav, QStringLiteral("btnNew")));
        for (const auto& [title, text] : cells)
            typeCell(grid, title, text);
        Base::press(Base::template widget<QPushButton>(*nav, QStringLiteral("btnSave")));
        EXPECT_FALSE(Base::template widget<QPushButton>(*nav, QStringLiteral("btnNew"))->isHidden());
    }

    struct GlAccount {
        const char* code;
        const char* description;
        const char* type;
    };
    // "GL Table" from the menu: the accounts added, the journal format "STD"
    // kept as the ID option under "GL Parameters" (of glId, or of the GL ID
    // the form proposes), then more done on the table before it is closed.
    // False when the table did not open.
    bool keepGlTable(shell::TFormMain& main, const QList<GlAccount>& accounts, const QString& glId = {},
                     const std::function<void(QDialog&)>& more = {})
    {
        bool shown = false;
        Base::template whenShown<QDialog>(
            [&](QDialog& table) {
                shown = true;
                for (const GlAccount& a : accounts)
                    addRow(table, {{"GL Code", QLatin1String(a.code)}, {"Description", QLatin1String(a.description)},
                                   {"Type", QLatin1String(a.type)}});
                Base::template whenShown<QDialog>(
                    [&](QDialog& options) {
                        QList<std::pair<const char*, QString>> id{{"Key", QStringLiteral("ID")}, {"Parameter", QStringLiteral("STD")}};
                        if (!glId.isEmpty())
                            id.prepend({"GL ID", glId});
                        addRow(options, id);
                        options.accept();
                    },
                    QStringLiteral("TFormGLPARA"));
                Base::press(Base::template widget<QPushButton>(table, QStringLiteral("btnGLPARA")));
                if (more)
                    more(table);
                table.accept();
            },
            QStringLiteral("TFormGLTABLE"));
        Base::click(main, QStringLiteral("GLTable1"));
        return shown;
    }

    // A line of the GL set-up: its side, code and text, the account it
    // books (category NONE) and the pay items it takes.
    struct GlLine {
        const char* side;
        const char* line;
        const char* desc;
        const char* account;
        QStringList items;
    };
    // "Line Setup" with the lines and their pay items, then the accounts of
    // the debit and the credit lines in the two GL set-up forms; seen holds
    // what the library said.
    void keepGlLines(shell::TFormMain& main, const QList<GlLine>& lines, const QStringList& seen)
    {
        bool lineSetup = false;
        Base::template whenShown<QDialog>(
            [&](QDialog& form) {
                lineSetup = true;
                for (const GlLine& l : lines) {
                    addRow(form, {{"Dr/Cr", QLatin1String(l.side)}, {"Line", QLatin1String(l.line)},
                                  {"Description", QLatin1String(l.desc)}});
                    for (const QString& item : l.items)
                        addRow(form, {{"Pay Item", item}}, 2);
                }
                form.accept();
            },
            QStringLiteral("TformGLine"));
        Base::click(main, QStringLiteral("LineSetup1"));
        EXPECT_TRUE(lineSetup) << seen.join(QLatin1String(" | ")).toStdString();
        for (const auto& [item, side] : {std::pair{"DetailedGenaralLedgerDrSetup1", "D"}, std::pair{"SummaryGeneralLedgerCrSetup1", "C"}}) {
            bool shown = false;
            Base::template whenShown<QDialog>(
                [&](QDialog& form) {
                    shown = true;
                    for (const GlLine& l : lines)
                        if (QLatin1String(l.side) == QLatin1String(side))
                            addRow(form, {{"Category", QStringLiteral("NONE")}, {"Line", QLatin1String(l.line)},
                                          {"GL Code", QLatin1String(l.account)}});
                    form.accept();
                },
                QStringLiteral("TFormGL"));
            Base::click(main, QLatin1String(item));
            EXPECT_TRUE(shown) << item << ": " << seen.join(QLatin1String(" | ")).toStdString();
        }
    }
};

// While it lives: the library's message boxes are accepted, their texts
// noted in seen, and the preview windows a journal opens are closed, each
// looked at by onPreview (by default noted in seen as "preview: " and its
// title).
class MessageAndPreviewCloser {
public:
    explicit MessageAndPreviewCloser(QStringList& seen, std::function<void(QPrintPreviewDialog&)> onPreview = {})
        : closer_([&seen, onPreview = std::move(onPreview)] {
              for (QWidget* w : QApplication::topLevelWidgets()) {
                  if (!w->isVisible())
                      continue;
                  if (auto* b = qobject_cast<QMessageBox*>(w)) {
                      seen << b->text();
                      b->accept();
                  } else if (auto* p = qobject_cast<QPrintPreviewDialog*>(w)) {
                      if (onPreview)
                          onPreview(*p);
                      else
                          seen << QStringLiteral("preview: ") + p->windowTitle();
                      p->reject();
                  }
              }
          })
    {
    }

private:
    test::Repeating closer_;
};

using GlSetupAcceptanceTest = WithGlSetupForms<AcceptanceTest>;

} // namespace velto::acceptance
