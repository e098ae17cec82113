#include "module/forms/library_form_tools.h"

#include "common/records/code_setup_opener.h"
#include "module/module_context.h"
#include "platform/ui/boundary.h"
#include "platform/report/output.h"
#include "setup/TFormCode.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QPushButton>
#include <QTableWidget>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPageSize>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRadioButton>
#include <QTextEdit>

namespace velto::module {

void SetFormReadOnly(QWidget& form, bool enabled)
{
    for (QWidget* w : form.findChildren<QWidget*>()) {
        if (auto* view = qobject_cast<QAbstractItemView*>(w)) {
            view->setEditTriggers(enabled ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                                  | QAbstractItemView::AnyKeyPressed
                                          : QAbstractItemView::NoEditTriggers);
            continue;
        }
        if (qobject_cast<QRadioButton*>(w) || qobject_cast<QLineEdit*>(w) || qobject_cast<QAbstractSpinBox*>(w)
            || qobject_cast<QComboBox*>(w) || qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QTextEdit*>(w)) {
            // A line edit inside a combo box or spin box follows its owner.
            if (qobject_cast<QLineEdit*>(w) && (qobject_cast<QComboBox*>(w->parentWidget())
                                                || qobject_cast<QAbstractSpinBox*>(w->parentWidget())))
                continue;
            w->setEnabled(enabled);
        }
    }
}

void MoveToNextCell(QTableWidget& grid, int lastColumn)
{
    const int last = lastColumn < 0 ? grid.columnCount() - 1 : lastColumn;
    const int r = grid.currentRow(), c = grid.currentColumn();
    if (c < last)
        grid.setCurrentCell(r, c + 1);
    else if (r + 1 < grid.rowCount())
        grid.setCurrentCell(r + 1, 0);
}

void DeleteGridRow(QTableWidget& grid, ui::Prompt& prompt, const GridRowDelete& d)
{
    const int r = grid.currentRow();
    if (r < 0 || !grid.item(r, 0))
        return;
    if (!ui::runAction(prompt, [&] { d.requireWrite(); }))
        return;
    if (prompt.ask(d.question, {ui::Button::Yes, ui::Button::No}, d.defaultButton, d.icon) != ui::Button::Yes)
        return;
    const qint64 rid = grid.item(r, 0)->data(d.ridRole).toLongLong();
    if (rid == 0) {
        grid.removeRow(r);
        return;
    }
    if (ui::runAction(prompt, [&] { d.remove(rid); }))
        d.reload();
}

QPushButton* AddCloseButton(QDialog& form, QBoxLayout& layout)
{
    auto* row = new QHBoxLayout;
    auto* close = new QPushButton(QStringLiteral("Close"), &form);
    close->setObjectName(QStringLiteral("btnClose"));
    close->setAutoDefault(false);
    row->addStretch();
    row->addWidget(close);
    layout.addLayout(row);
    QObject::connect(close, &QPushButton::clicked, &form, &QDialog::accept);
    return close;
}

void ShowReport(const report::Document& doc, const std::function<void(const report::Document&)>& viewer,
                QWidget* parent)
{
    report::show(doc, viewer, parent);
}

QString PrinterNameByIndex(int index)
{
    if (index < 0)
        return QStringLiteral("Default");
    const QStringList printers = QPrinterInfo::availablePrinterNames();
    return index < printers.size() ? printers.at(index) : QString();
}

QString DefaultPaperName(int printerIndex)
{
    const QStringList printers = QPrinterInfo::availablePrinterNames();
    const QPrinterInfo info = printerIndex >= 0 && printerIndex < printers.size()
                                  ? QPrinterInfo::printerInfo(printers.at(printerIndex))
                                  : QPrinterInfo::defaultPrinter();
    if (info.isNull())
        return QStringLiteral("Letter");
    return info.defaultPageSize().id() == QPageSize::A4 ? QStringLiteral("A4") : QStringLiteral("Letter");
}

void ShowModal(QDialog& form)
{
    form.exec();
}

bool ShowCodeMaintenance(ModuleContext& ctx, const QString& category, const QString& captionPrefix,
                         const QString& code, QWidget* parent, const ShowForm& show)
{
    ui::RecordRights rights;
    rights.write = rights.remove = ctx.mayWrite(QStringLiteral("OthersCodeTable1"));
    {
        // The form adds " Code Maintenance" to the title it is given.
        setup::TFormCode form(ctx.db, nullptr, ctx.prompt, category, captionPrefix, rights, code.toUpper(), nullptr,
                              parent);
        if (show)
            show(form);
        else
            form.exec();
    }
    return common::CodeExists(ctx.db, category, code.toUpper());
}

} // namespace velto::module
