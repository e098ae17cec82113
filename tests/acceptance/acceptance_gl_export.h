#pragma once
// A created company's paid month exported through the journal export form:
// the GL set-up kept in its windows, "Journal Report" previewed and
// exported, the written file found again and the preview's lines read.
#include "acceptance_gl.h"
#include "acceptance_payroll.h"
#include "acceptance_settings.h"

#include <QDirIterator>
#include <QRegularExpression>

#include <algorithm>
#include <functional>

namespace velto::acceptance {

class GlExportLayouts : public WithGlSetupForms<WithCustomSettings<PayrollAcceptanceTest>> {
protected:
    // What the user keeps for one export layout and how he exports it.
    struct LayoutExport {
        QString layoutId;
        QList<QStringList> cells;     // the export layout's cells (keepExportLayout)
        QList<QStringList> options;   // rows of "GL Parameters": GL ID (blank: the company's), key, parameter
        QString fileName;             // typed into the export form's file or folder box; blank: the proposed one
        std::function<void(QDialog&)> onDialog;          // the journal dialog's boxes before Preview
        std::function<void(shell::TFormMain&)> after;    // more done in the same logon after the export
        QList<Hire> staff;                               // hired and paid instead of the three staff
        const char* glId = nullptr;                      // the company's GL ID (custom setting GLID)
        std::function<void(QDialog&)> onExportForm;      // done in the export form instead of "Generate File"
        std::function<void(QDialog&)> onGlTable;         // more kept in "GL Table" before it closes
        bool agree = false;                              // the library's questions answered "Yes"
        QList<GlAccount> accounts;                       // kept instead of the month's accounts
        QList<GlLine> lines;                             // kept instead of the month's lines
        bool previewOnly = false;                        // previewed, not exported; what Preview said returned
        std::function<void(shell::TFormMain&)> before;   // more kept in the same logon before "Journal Report"
        QList<CustomSettingRow> settings;                // kept with the GL set-up's
        std::function<void(shell::TFormMain&)> beforeStaff;   // kept after the settings, before the staff are hired
    };

    // The company's paid month with its GL set-up, the journal layout, its
    // cells and options kept; then "Journal Report" previewed and exported,
    // the export form's messages returned and the preview's lines in preview.
    QStringList exportPaidMonth(const QString& code, const LayoutExport& e, QStringList& preview)
    {
        createCompany(code, code + QStringLiteral(" PTE LTD"));
        const QString period = QStringLiteral("202612");
        EXPECT_TRUE(logOnAsMaster(code, period, [&](shell::TFormMain& main) {
            QList<CustomSettingRow> settings = glSetupSettings();
            if (e.glId)
                settings << CustomSettingRow{"", "GL ID", "", "GLID", e.glId};
            keepCustomSettings(main, settings + e.settings);
            if (e.beforeStaff)
                e.beforeStaff(main);
            if (e.staff.isEmpty()) {
                paidCompany(main);
            } else {
                makePayGroup(main, period.left(4).toInt());
                hire(main, e.staff);
                payMonth(main, int(e.staff.size()));
            }
        })) << texts().toStdString();
        QStringList said;
        EXPECT_TRUE(logOnAsMaster(code, period, [&](shell::TFormMain& main) {
            QStringList seen;
            MessageAndPreviewCloser closer(seen, [&](QPrintPreviewDialog& p) { preview << previewLines(p); },
                                           e.agree ? QMessageBox::Yes : QMessageBox::NoButton);
            keepGlTable(
                main, e.accounts.isEmpty() ? monthAccounts() : e.accounts, {},
                [&](QDialog& table) {
                    if (!e.cells.isEmpty())
                        keepExportLayout(table, e.cells);
                    if (!e.options.isEmpty())
                        keepGlRows(table, e.options);
                    if (e.onGlTable)
                        e.onGlTable(table);
                },
                e.layoutId);
            keepGlLines(main, e.lines.isEmpty() ? monthLines() : e.lines, seen);
            EXPECT_TRUE(seen.isEmpty()) << seen.join(QLatin1String(" | ")).toStdString();
            if (e.before)
                e.before(main);
            said = e.previewOnly ? previewJournal(main, seen)
                                 : previewAndExportJournal(main, seen, period, e.fileName, e.onDialog, e.onExportForm);
            if (e.after)
                e.after(main);
        })) << texts().toStdString();
        return said;
    }
    QStringList exportPaidMonth(const QString& code, const QString& layoutId, const QList<QStringList>& cells,
                                QStringList& preview)
    {
        return exportPaidMonth(code, LayoutExport{layoutId, cells, {}, {}, {}, {}}, preview);
    }

    // "Column Mapping" of the open GL table: rows of table, column, caption
    // and order typed in and saved; every row kept shows in its grid.
    void keepColumnMapping(QDialog& table, const QList<QStringList>& rows)
    {
        bool shown = false;
        whenShown<QDialog>(
            [&](QDialog& form) {
                shown = true;
                for (const QStringList& r : rows)
                    addRow(form, {{"Table", r.value(0)}, {"Column", r.value(1)}, {"Caption", r.value(2)}, {"Order", r.value(3)}});
                EXPECT_EQ(gridRows(*widget<QTableView>(form, QStringLiteral("wwDBGrid1"))).size(), rows.size());
                form.accept();
            },
            QStringLiteral("TFormColumnMapSetup"));
        press(widget<QPushButton>(table, QStringLiteral("btnColumnMap")));
        EXPECT_TRUE(shown);
    }

    // The one file of that name the export wrote for the company under the
    // installation's data folder.
    QString written(const QString& name, const QString& company = {})
    {
        QStringList found;
        QDirIterator it(dataFolder(), {name}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            if (company.isEmpty() || path.contains(QLatin1Char('/') + company + QStringLiteral(" PTE LTD/")))
                found << path;
        }
        EXPECT_EQ(found.size(), 1) << name.toStdString() << ": " << found.join(QLatin1String(" | ")).toStdString();
        return found.value(0);
    }

    struct PreviewLine {
        QString side, account, costCentre, line, description;
        qint64 debit = 0, credit = 0;
        qint64 amount() const { return debit + credit; }
    };
    // The journal preview's lines by account: side, account, the cost centre
    // of a debit line, line, description, debit and credit ("D | 6000 | NONE
    // | SAL | Salaries | 14,030.00 | 0.00"; a credit line has no cost centre).
    static QList<PreviewLine> journalLines(const QStringList& preview)
    {
        QList<PreviewLine> out;
        for (const QString& line : preview.filter(QRegularExpression(QStringLiteral("^[DC] \\| ")))) {
            const QStringList f = line.split(QStringLiteral(" | "));
            out.append({f.first(), f.value(1), f.size() == 7 ? f.value(2) : QString(), f.value(f.size() - 4),
                        f.value(f.size() - 3), printedCents(f.value(f.size() - 2)), printedCents(f.last())});
        }
        std::sort(out.begin(), out.end(), [](const PreviewLine& a, const PreviewLine& b) { return a.account < b.account; });
        return out;
    }
    // Cells as "A1=text" joined, for a readable failure.
    static std::string shown(const QMap<QString, QString>& m)
    {
        QStringList out;
        for (auto it = m.cbegin(); it != m.cend(); ++it)
            out << it.key() + QLatin1Char('=') + it.value();
        return out.join(QLatin1String(" | ")).toStdString();
    }
    // The rows of single-letter columns as texts ("A=6000 B=Salaries"), in
    // text order: rows whose order is the work table's, compared as a set.
    static std::string rowsAsSet(const QMap<QString, QString>& m)
    {
        QMap<int, QStringList> byRow;
        for (auto it = m.cbegin(); it != m.cend(); ++it)
            byRow[it.key().mid(1).toInt()] << it.key().left(1) + QLatin1Char('=') + it.value();
        QStringList out;
        for (const QStringList& r : byRow)
            out << r.join(QLatin1Char(' '));
        std::sort(out.begin(), out.end());
        return out.join(QLatin1String(" / ")).toStdString();
    }
    // Cells of rows from firstRow, column A onwards; empty texts are no cell.
    static QMap<QString, QString> rowsFrom(int firstRow, const QList<QStringList>& rows)
    {
        QMap<QString, QString> out;
        for (int r = 0; r < rows.size(); ++r)
            for (int c = 0; c < rows[r].size(); ++c)
                if (!rows[r][c].isEmpty())
                    out.insert(QString(QChar(u'A' + c)) + QString::number(firstRow + r), rows[r][c]);
        return out;
    }
    // Cents with two decimals, no separators, "-" before a negative amount.
    static QString plain(qint64 c)
    {
        const qint64 a = c < 0 ? -c : c;
        return (c < 0 ? QStringLiteral("-") : QString()) + QString::number(a / 100) + QLatin1Char('.')
               + QStringLiteral("%1").arg(a % 100, 2, 10, QLatin1Char('0'));
    }
    static qint64 debits(const QList<PreviewLine>& lines)
    {
        qint64 d = 0;
        for (const PreviewLine& l : lines)
            d += l.debit;
        return d;
    }
};

} // namespace velto::acceptance
