#pragma once
// Lookups of codes: a source that answers "which description has this
// code" and "which codes start so", a box that shows a code with its
// description and completes as the user types, and a dialog for lists too
// long for a drop-down.

#include "platform/db/value.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <QWidget>
#include <optional>
#include <utility>

class QComboBox;
class QCompleter;
class QLabel;
class QLineEdit;
class QStringListModel;
class QTableWidget;

namespace velto::db {
class Database;
}

namespace velto::ui {

class Prompt;

struct LookupDef {
    QString table;
    QString codeColumn;
    QString descColumn;
    // Fixed conditions (column = value), e.g. the category of CODE rows.
    QList<std::pair<QString, db::Value>> fixed;

    // The CODE rows of one category.
    static LookupDef codeCategory(const QString& category);
    // Banks by BANK_ID with their names.
    static LookupDef banks();
    // Allowance and deduction codes of a year.
    static LookupDef allowances(const QString& year);
    // Employees by number with their names.
    static LookupDef employees();
};

struct LookupItem {
    QString code;
    QString description;
};

class LookupSource {
public:
    // Names of the definition are checked; a name that could change the SQL
    // raises velto::Error.
    LookupSource(db::Database& db, LookupDef spec);
    const LookupDef& definition() const { return def_; }
    db::Database& database() const { return db_; }

    std::optional<QString> description(const QString& code) const;
    bool contains(const QString& code) const { return description(code).has_value(); }
    // Codes (or, byDescription, descriptions) beginning with the prefix,
    // in that order, at most limit.
    QList<LookupItem> matching(const QString& prefix, int limit, bool byDescription = false) const;

private:
    QString baseWhere(QList<std::pair<QString, db::Value>>& params) const;
    db::Database& db_;
    LookupDef def_;
};

// A code box: an editable drop-down of codes with the description beside
// it. Typing completes from the codes that start with the typed text. With
// a required source, an unknown code is refused (check()).
class LookupBox : public QWidget {
    Q_OBJECT
public:
    explicit LookupBox(QWidget* parent = nullptr);
    // The box's code editor takes objectName + "Code", the label + "Desc".
    void setSource(LookupSource* source);   // not owned
    void setUpperCase(bool on) { upper_ = on; }
    // Refuse codes the source does not have; message "%1" = the code.
    void setRequired(bool required, const QString& message = QString());
    void setMaxLength(int n);

    QString code() const;
    void setCode(const QString& code);   // no codeEdited signal
    QString description() const;          // of the current code ("" when unknown)
    bool isKnown() const;
    // Raises InputError with the refusal message when the box is required,
    // not empty and the code is unknown.
    void check() const;

    QComboBox* comboBox() const { return combo_; }
    QLabel* descriptionLabel() const { return desc_; }

signals:
    void codeEdited(const QString& code);

private:
    void typed(const QString& text);
    void showDescription();

    QComboBox* combo_;
    QLabel* desc_;
    QCompleter* completer_;
    QStringListModel* completions_;
    LookupSource* source_ = nullptr;
    bool upper_ = true;
    bool required_ = false;
    QString message_;
    bool setting_ = false;
};

// A dialog over a long list: a search line and the rows matching it.
class LookupDialog : public QDialog {
    Q_OBJECT
public:
    LookupDialog(LookupSource& source, QWidget* parent = nullptr, const QString& caption = QString());
    void setSearchByDescription(bool on);
    void setMaxRows(int n) { maxRows_ = n; }
    QLineEdit* searchEdit() const { return search_; }
    QTableWidget* list() const { return list_; }
    // The chosen row's code (after accept).
    QString chosenCode() const;
    QString chosenDescription() const;

    // Shows the dialog; the chosen code, or nullopt when cancelled.
    static std::optional<LookupItem> pick(LookupSource& source, QWidget* parent, const QString& caption = QString(),
                                          bool byDescription = false);

public slots:
    void reload();

private:
    LookupSource& source_;
    QLineEdit* search_;
    QTableWidget* list_;
    bool byDesc_ = false;
    int maxRows_ = 200;
};

} // namespace velto::ui
