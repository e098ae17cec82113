#include "platform/ui/data/field_binder.h"

#include "platform/db/database.h"
#include "platform/db/table.h"
#include "platform/error.h"
#include "platform/ui/data/date_typing.h"
#include "platform/ui/data/lookup.h"
#include "platform/ui/prompt.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QSpinBox>

namespace velto::ui {

namespace {
const QDate kEmptyDate(1899, 12, 30);
}

QDate emptyDateOf(const QDateEdit* edit) { return edit ? edit->minimumDate() : kEmptyDate; }

FieldBinder::FieldBinder(db::Database& db, db::Table& cursor, QObject* parent)
    : QObject(parent), cursor_(cursor), db_(db)
{
}

void FieldBinder::bind(QWidget* widget, const QString& column, const Options& options)
{
    Binding b;
    b.widget = widget;
    b.column = column.toUpper();
    b.opt = options;
    bool found = false;
    for (const db::ColumnInfo& c : db_.columnInfo(cursor_.tableName())) {
        if (c.name != b.column) continue;
        b.type = c.type;
        b.width = c.width;
        found = true;
    }
    if (!found)
        throw db::DbError(QStringLiteral("Field %1 not found in table %2").arg(column, cursor_.tableName()), QString());
    if (b.opt.kind == CellKind::Auto) b.opt.kind = cellKindOfType(b.type);
    const size_t i = bindings_.size();
    if (auto* le = qobject_cast<QLineEdit*>(widget)) {
        if (b.type == 'C' && b.width > 0) le->setMaxLength(b.width);
        if (options.integerDigits > 0) {
            const QString rx = QStringLiteral("%1\\d{0,%2}(\\.\\d{0,%3})?")
                                   .arg(options.allowNegative ? QStringLiteral("-?") : QString())
                                   .arg(options.integerDigits)
                                   .arg(options.decimals);
            le->setValidator(new QRegularExpressionValidator(QRegularExpression(rx), le));
        }
        connect(le, &QLineEdit::textEdited, this, [this, i] { userChanged(i); });
    } else if (auto* cb = qobject_cast<QCheckBox*>(widget)) {
        connect(cb, &QCheckBox::toggled, this, [this, i] { userChanged(i); });
    } else if (auto* de = qobject_cast<QDateEdit*>(widget)) {
        de->setMinimumDate(kEmptyDate);
        de->setSpecialValueText(QStringLiteral(" "));
        de->setCalendarPopup(true);
        de->setDisplayFormat(format_.datePattern);
        connect(de, &QDateEdit::dateChanged, this, [this, i] { userChanged(i); });
        EmptyDateTyping::install(de, [this](const QString& text) {
            try {
                format_.parse(text, CellKind::Date);
            } catch (const velto::Error& e) {
                (prompt_ ? *prompt_ : prompt()).error(e.message());
            }
        });
    } else if (auto* lb = qobject_cast<LookupBox*>(widget)) {
        connect(lb, &LookupBox::codeEdited, this, [this, i] { userChanged(i); });
    } else if (auto* co = qobject_cast<QComboBox*>(widget)) {
        if (co->isEditable() && co->lineEdit() && b.type == 'C' && b.width > 0) co->lineEdit()->setMaxLength(b.width);
        connect(co, &QComboBox::currentIndexChanged, this, [this, i] { userChanged(i); });
        if (co->isEditable()) connect(co, &QComboBox::editTextChanged, this, [this, i] { userChanged(i); });
    } else if (auto* sp = qobject_cast<QSpinBox*>(widget)) {
        connect(sp, &QSpinBox::valueChanged, this, [this, i] { userChanged(i); });
    } else if (auto* ds = qobject_cast<QDoubleSpinBox*>(widget)) {
        connect(ds, &QDoubleSpinBox::valueChanged, this, [this, i] { userChanged(i); });
    } else if (auto* pe = qobject_cast<QPlainTextEdit*>(widget)) {
        connect(pe, &QPlainTextEdit::textChanged, this, [this, i] { userChanged(i); });
    } else {
        throw velto::Error(QStringLiteral("Widget %1 cannot be bound").arg(widget->objectName()));
    }
    bindings_.push_back(b);
    applyEditable(bindings_.back());
}

void FieldBinder::setCellFormat(const CellFormat& f)
{
    format_ = f;
    for (const Binding& b : bindings_)
        if (auto* de = qobject_cast<QDateEdit*>(b.widget.data())) de->setDisplayFormat(format_.datePattern);
}

QWidget* FieldBinder::widgetOf(const QString& column) const
{
    for (const Binding& b : bindings_)
        if (b.column.compare(column, Qt::CaseInsensitive) == 0) return b.widget;
    return nullptr;
}

QStringList FieldBinder::columns() const
{
    QStringList r;
    for (const Binding& b : bindings_) r << b.column;
    return r;
}

void FieldBinder::show(Binding& b)
{
    QWidget* w = b.widget;
    if (!w) return;
    const bool hasRow = cursor_.state() != db::Table::State::Browse || cursor_.rid() != 0;
    const db::Value v = hasRow ? cursor_.value(b.column) : db::Value();
    b.badText.clear();
    const QSignalBlocker block(w);
    if (auto* le = qobject_cast<QLineEdit*>(w)) {
        le->setText(format_.text(v, b.opt.kind, b.opt.decimals));
    } else if (auto* cb = qobject_cast<QCheckBox*>(w)) {
        cb->setChecked(b.opt.kind == CellKind::Flag ? v.isT() : v.asBool());
    } else if (auto* de = qobject_cast<QDateEdit*>(w)) {
        de->setDate(v.isNull() ? de->minimumDate() : v.asDate());
    } else if (auto* lb = qobject_cast<LookupBox*>(w)) {
        lb->setCode(v.asString());
    } else if (auto* co = qobject_cast<QComboBox*>(w)) {
        const QString t = v.asString();
        int idx = co->findData(t);
        if (idx < 0) idx = co->findText(t);
        if (idx >= 0) co->setCurrentIndex(idx);
        else if (co->isEditable()) co->setEditText(t);
        else co->setCurrentIndex(-1);
    } else if (auto* sp = qobject_cast<QSpinBox*>(w)) {
        sp->setValue(int(v.asInt()));
    } else if (auto* ds = qobject_cast<QDoubleSpinBox*>(w)) {
        ds->setValue(v.asDouble());
    } else if (auto* pe = qobject_cast<QPlainTextEdit*>(w)) {
        pe->setPlainText(v.asString());
    }
}

void FieldBinder::load()
{
    loading_ = true;
    for (Binding& b : bindings_) show(b);
    loading_ = false;
}

void FieldBinder::applyEditable(Binding& b)
{
    if (!b.widget) return;
    const bool on = editable_ && !b.opt.readOnly;
    if (auto* le = qobject_cast<QLineEdit*>(b.widget)) le->setReadOnly(!on);
    else if (auto* pe = qobject_cast<QPlainTextEdit*>(b.widget)) pe->setReadOnly(!on);
    else if (auto* sp = qobject_cast<QAbstractSpinBox*>(b.widget)) sp->setReadOnly(!on);
    else b.widget->setEnabled(on);
}

void FieldBinder::setEditable(bool editable)
{
    editable_ = editable;
    for (Binding& b : bindings_) applyEditable(b);
}

db::Value FieldBinder::widgetValue(const Binding& b) const
{
    QWidget* w = b.widget;
    if (auto* le = qobject_cast<QLineEdit*>(w)) {
        QString t = le->text();
        if (b.opt.upperCase) t = t.toUpper();
        return format_.parse(t, b.opt.kind);
    }
    if (auto* cb = qobject_cast<QCheckBox*>(w)) {
        if (b.opt.kind == CellKind::Flag) return db::Value(cb->isChecked() ? "T" : "F");
        return db::Value(cb->isChecked());
    }
    if (auto* de = qobject_cast<QDateEdit*>(w)) return de->date() == de->minimumDate() ? db::Value() : db::Value(de->date());
    if (auto* lb = qobject_cast<LookupBox*>(w)) return db::Value(lb->code());
    if (auto* co = qobject_cast<QComboBox*>(w)) {
        const QVariant d = co->currentData();
        QString t = (!co->isEditable() && d.isValid()) ? d.toString() : co->currentText();
        if (b.opt.upperCase) t = t.toUpper();
        return b.opt.kind == CellKind::Text ? db::Value(t) : format_.parse(t, b.opt.kind);
    }
    if (auto* sp = qobject_cast<QSpinBox*>(w)) return db::Value(qint64(sp->value()));
    if (auto* ds = qobject_cast<QDoubleSpinBox*>(w)) {
        if (b.opt.kind == CellKind::Money) return db::Value(Money::fromDouble(ds->value()));
        return db::Value(ds->value());
    }
    if (auto* pe = qobject_cast<QPlainTextEdit*>(w)) return db::Value(pe->toPlainText());
    return db::Value();
}

void FieldBinder::userChanged(size_t i)
{
    if (loading_) return;
    Binding& b = bindings_[i];
    if (!b.widget || b.opt.readOnly || !editable_) return;
    // A user's change is the boundary of the form's event.
    try {
        if (gate_ && !gate_()) {
            load();
            return;
        }
        db::Value v;
        try {
            v = widgetValue(b);
            b.badText.clear();
        } catch (const InputError&) {
            // Kept as typed; the post refuses it (checkInputs).
            b.badText = qobject_cast<QLineEdit*>(b.widget) ? qobject_cast<QLineEdit*>(b.widget)->text() : QString();
            return;
        }
        if (b.opt.upperCase) {
            if (auto* le = qobject_cast<QLineEdit*>(b.widget)) {
                const QString up = le->text().toUpper();
                if (up != le->text()) {
                    const int pos = le->cursorPosition();
                    const QSignalBlocker block(le);
                    le->setText(up);
                    le->setCursorPosition(pos);
                }
            }
        }
        cursor_.setValue(b.column, v);
    } catch (const velto::Error& e) {
        (prompt_ ? *prompt_ : prompt()).error(e.message());
        return;
    }
    emit fieldEdited(b.column);
}

void FieldBinder::checkInputs() const
{
    for (const Binding& b : bindings_) {
        if (!b.badText.isEmpty()) format_.parse(b.badText, b.opt.kind);
        if (auto* lb = qobject_cast<LookupBox*>(b.widget.data())) lb->check();
    }
}

} // namespace velto::ui
