#pragma once
// Driving the GL forms' grids as a user does: a button pressed, a cell
// typed into and left, a row added through the navigator and saved.

#include "journal/forms/gl_setup_form.h"
#include "platform/ui/data/record_navigator.h"
#include "platform/ui/scripted_prompt.h"

#include <QAbstractButton>
#include <QAbstractItemDelegate>
#include <QCoreApplication>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

#include <utility>

namespace velto::test {

inline void press(QAbstractButton* b)
{
    ASSERT_NE(b, nullptr);
    ASSERT_TRUE(b->isVisible() && b->isEnabled()) << b->objectName().toStdString();
    b->click();
}

inline int columnTitled(QTableView* grid, const char* title)
{
    for (int c = 0; c < grid->model()->columnCount(); ++c)
        if (grid->model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString() == QString::fromUtf8(title))
            return c;
    ADD_FAILURE() << "no column " << title;
    return 0;
}

// Types into the cell of the grid's current row under the title: the
// editor opens on the cell, the text is typed, and leaving the cell hands
// it to the grid.
inline void typeCell(QTableView* grid, const char* title, const QString& text)
{
    ASSERT_NE(grid, nullptr);
    const int row = grid->currentIndex().isValid() ? grid->currentIndex().row() : 0;
    const QModelIndex index = grid->model()->index(row, columnTitled(grid, title));
    grid->setCurrentIndex(index);
    grid->edit(index);
    // The editor open on that cell (one closed before may still wait for
    // its deletion).
    QLineEdit* editor = nullptr;
    const QPoint centre = grid->visualRect(index).center();
    for (QLineEdit* e : grid->viewport()->findChildren<QLineEdit*>())
        if (e->isVisible() && e->geometry().contains(centre))
            editor = e;
    ASSERT_NE(editor, nullptr) << "no editor under " << title;
    editor->selectAll();
    QTest::keyClicks(editor, text);
    emit grid->itemDelegateForIndex(index)->commitData(editor);
    emit grid->itemDelegateForIndex(index)->closeEditor(editor);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A new row of one of the form's grids, typed cell by cell and saved.
inline void addRow(journal::GlSetupForm& f, int grid, const QList<std::pair<const char*, QString>>& cells,
                   ui::ScriptedPrompt& prompt)
{
    press(f.navigator(grid)->newButton());
    for (const auto& [title, text] : cells)
        typeCell(f.grid(grid), title, text);
    press(f.navigator(grid)->saveButton());
    ASSERT_FALSE(f.rows(grid).isEditing()) << prompt.last().toStdString();
}

} // namespace velto::test
