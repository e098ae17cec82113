#include "platform/ui/data/lookup.h"

#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/error.h"

#include <QComboBox>
#include <QCompleter>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QStringListModel>
#include <QTableWidget>
#include <QVBoxLayout>

namespace velto::ui {

LookupDef LookupDef::codeCategory(const QString& category)
{
    return {QStringLiteral("CODE"), QStringLiteral("CODE"), QStringLiteral("DESC"),
            {{QStringLiteral("CATEGORY"), db::Value(category)}}};
}

LookupDef LookupDef::banks()
{
    return {QStringLiteral("PAY_BANK"), QStringLiteral("BANK_ID"), QStringLiteral("BANK_NAME"), {}};
}

LookupDef LookupDef::allowances(const QString& year)
{
    return {QStringLiteral("ALLOWNCE"), QStringLiteral("ALLOW_CODE"), QStringLiteral("DESC"),
            {{QStringLiteral("YEAR"), db::Value(year)}}};
}

LookupDef LookupDef::employees()
{
    return {QStringLiteral("EMPLOYEE"), QStringLiteral("EMP_NO"), QStringLiteral("EMP_NAME"), {}};
}

LookupSource::LookupSource(db::Database& db, LookupDef spec) : db_(db), def_(std::move(spec))
{
    bool ok = db::isSafeIdentifier(def_.table) && db::isSafeIdentifier(def_.codeColumn) &&
              db::isSafeIdentifier(def_.descColumn);
    for (const auto& f : def_.fixed) ok = ok && db::isSafeIdentifier(f.first);
    if (!ok) throw velto::Error(QStringLiteral("Invalid lookup on table %1").arg(def_.table));
}

QString LookupSource::baseWhere(QList<std::pair<QString, db::Value>>& params) const
{
    QStringList parts;
    int i = 0;
    for (const auto& [col, v] : def_.fixed) {
        const QString pn = QStringLiteral("X") + QString::number(i++);
        parts << db_.dialect().quote(col.toUpper()) + QStringLiteral(" = :") + pn;
        params.append({pn, v});
    }
    return parts.join(QStringLiteral(" AND "));
}

std::optional<QString> LookupSource::description(const QString& code) const
{
    if (code.trimmed().isEmpty()) return std::nullopt;
    QList<std::pair<QString, db::Value>> p;
    QString w = baseWhere(p);
    const auto& d = db_.dialect();
    w = (w.isEmpty() ? QString() : w + QStringLiteral(" AND ")) + d.quote(def_.codeColumn.toUpper()) + QStringLiteral(" = :C");
    p.append({QStringLiteral("C"), db::Value(code.trimmed())});
    db::Query q(db_, QStringLiteral("SELECT %1 FROM %2 WHERE %3 ORDER BY RID")
                         .arg(d.quote(def_.descColumn.toUpper()), d.quote(def_.table.toUpper()), w) + d.limit(1));
    for (const auto& [k, v] : p) q.bind(k, v);
    q.open();
    if (q.eof()) return std::nullopt;
    return q.value(0).asString();
}

QList<LookupItem> LookupSource::matching(const QString& prefix, int limit, bool byDescription) const
{
    QList<std::pair<QString, db::Value>> p;
    const auto& d = db_.dialect();
    const QString code = d.quote(def_.codeColumn.toUpper());
    const QString desc = d.quote(def_.descColumn.toUpper());
    const QString key = byDescription ? desc : code;
    QStringList parts;
    const QString base = baseWhere(p);
    if (!base.isEmpty()) parts << base;
    if (!prefix.isEmpty()) {
        // Upper-case match, so that typing "ta" finds "TAN".
        parts << QStringLiteral("UPPER(SUBSTR(%1, 1, %2)) = :P").arg(key).arg(prefix.size());
        p.append({QStringLiteral("P"), db::Value(prefix.toUpper())});
    }
    QString sql = QStringLiteral("SELECT %1, %2 FROM %3").arg(code, desc, d.quote(def_.table.toUpper()));
    if (!parts.isEmpty()) sql += QStringLiteral(" WHERE ") + parts.join(QStringLiteral(" AND "));
    sql += QStringLiteral(" ORDER BY %1, %2").arg(key, byDescription ? code : desc) + d.limit(limit);
    db::Query q(db_, sql);
    for (const auto& [k, v] : p) q.bind(k, v);
    QList<LookupItem> r;
    for (q.open(); !q.eof(); q.next()) r.append({q.value(0).asString(), q.value(1).asString()});
    return r;
}

// ---- LookupBox ---------------------------------------------------------------

LookupBox::LookupBox(QWidget* parent) : QWidget(parent)
{
    combo_ = new QComboBox(this);
    combo_->setEditable(true);
    combo_->setInsertPolicy(QComboBox::NoInsert);
    desc_ = new QLabel(this);
    completions_ = new QStringListModel(this);
    completer_ = new QCompleter(completions_, this);
    completer_->setCaseSensitivity(Qt::CaseInsensitive);
    completer_->setCompletionMode(QCompleter::PopupCompletion);
    combo_->setCompleter(completer_);
    auto* lay = new QHBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(combo_);
    lay->addWidget(desc_, 1);
    connect(combo_->lineEdit(), &QLineEdit::textEdited, this, &LookupBox::typed);
    connect(combo_, &QComboBox::activated, this, [this](int) {
        if (setting_) return;
        showDescription();
        emit codeEdited(code());
    });
}

void LookupBox::setSource(LookupSource* source)
{
    source_ = source;
    if (!objectName().isEmpty()) {
        combo_->setObjectName(objectName() + QStringLiteral("Code"));
        desc_->setObjectName(objectName() + QStringLiteral("Desc"));
    }
    const QSignalBlocker block(combo_);
    const QString keep = combo_->currentText();
    combo_->clear();
    if (source_)
        for (const LookupItem& it : source_->matching(QString(), 100)) combo_->addItem(it.code);
    combo_->setEditText(keep);
    showDescription();
}

void LookupBox::setRequired(bool required, const QString& message)
{
    required_ = required;
    message_ = message;
}

void LookupBox::setMaxLength(int n)
{
    if (combo_->lineEdit()) combo_->lineEdit()->setMaxLength(n);
}

QString LookupBox::code() const { return combo_->currentText().trimmed(); }

void LookupBox::setCode(const QString& code)
{
    setting_ = true;
    {
        const QSignalBlocker block(combo_);
        combo_->setEditText(code);
    }
    setting_ = false;
    showDescription();
}

QString LookupBox::description() const { return desc_->text(); }

bool LookupBox::isKnown() const { return source_ && source_->contains(code()); }

void LookupBox::check() const
{
    if (!required_ || code().isEmpty() || isKnown()) return;
    const QString msg = message_.isEmpty() ? QStringLiteral("Invalid code : %1") : message_;
    throw InputError(msg.contains(QLatin1String("%1")) ? msg.arg(code()) : msg);
}

void LookupBox::showDescription()
{
    desc_->setText(source_ ? source_->description(code()).value_or(QString()) : QString());
}

void LookupBox::typed(const QString& text)
{
    if (upper_ && text != text.toUpper()) {
        QLineEdit* le = combo_->lineEdit();
        const int pos = le->cursorPosition();
        le->setText(text.toUpper());
        le->setCursorPosition(pos);
    }
    if (source_) {
        QStringList codes;
        for (const LookupItem& it : source_->matching(code(), 50)) codes << it.code;
        completions_->setStringList(codes);
    }
    showDescription();
    emit codeEdited(code());
}

// ---- LookupDialog --------------------------------------------------------------

LookupDialog::LookupDialog(LookupSource& source, QWidget* parent, const QString& caption)
    : QDialog(parent), source_(source)
{
    setWindowTitle(caption);
    search_ = new QLineEdit(this);
    search_->setObjectName(QStringLiteral("editSearch"));
    list_ = new QTableWidget(0, 2, this);
    list_->setObjectName(QStringLiteral("listLookup"));
    list_->setHorizontalHeaderLabels({QStringLiteral("Code"), QStringLiteral("Description")});
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->horizontalHeader()->setStretchLastSection(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(search_);
    lay->addWidget(list_);
    lay->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        if (list_->currentRow() >= 0) accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(list_, &QTableWidget::cellDoubleClicked, this, [this](int, int) { accept(); });
    connect(search_, &QLineEdit::textEdited, this, &LookupDialog::reload);
    reload();
}

void LookupDialog::setSearchByDescription(bool on)
{
    byDesc_ = on;
    reload();
}

void LookupDialog::reload()
{
    const QList<LookupItem> items = source_.matching(search_->text().trimmed(), maxRows_, byDesc_);
    list_->setRowCount(int(items.size()));
    for (int i = 0; i < items.size(); ++i) {
        list_->setItem(i, 0, new QTableWidgetItem(items[i].code));
        list_->setItem(i, 1, new QTableWidgetItem(items[i].description));
    }
    if (!items.isEmpty()) list_->setCurrentCell(0, 0);
}

QString LookupDialog::chosenCode() const
{
    const int r = list_->currentRow();
    return r >= 0 && list_->item(r, 0) ? list_->item(r, 0)->text() : QString();
}

QString LookupDialog::chosenDescription() const
{
    const int r = list_->currentRow();
    return r >= 0 && list_->item(r, 1) ? list_->item(r, 1)->text() : QString();
}

std::optional<LookupItem> LookupDialog::pick(LookupSource& source, QWidget* parent, const QString& caption,
                                             bool byDescription)
{
    LookupDialog dlg(source, parent, caption);
    dlg.setSearchByDescription(byDescription);
    if (dlg.exec() != QDialog::Accepted || dlg.chosenCode().isEmpty()) return std::nullopt;
    return LookupItem{dlg.chosenCode(), dlg.chosenDescription()};
}

} // namespace velto::ui
