#pragma once
// A value of the formula language. Values carry their own kind, as the
// variants of the original language did: a declared type only gives a
// variable its starting value.

#include <QString>
#include <QtGlobal>

namespace velto::script {

class Value {
public:
    enum class Kind : quint8 { Empty, Bool, Int, Real, Text };

    Value() = default;
    static Value fromBool(bool b) { Value v; v.kind_ = Kind::Bool; v.i_ = b ? 1 : 0; return v; }
    static Value fromInt(qint64 i) { Value v; v.kind_ = Kind::Int; v.i_ = i; return v; }
    static Value fromReal(double d) { Value v; v.kind_ = Kind::Real; v.d_ = d; return v; }
    static Value fromText(QString s) { Value v; v.kind_ = Kind::Text; v.s_ = std::move(s); return v; }

    Kind kind() const { return kind_; }
    bool isEmpty() const { return kind_ == Kind::Empty; }
    bool isNumber() const { return kind_ == Kind::Int || kind_ == Kind::Real; }
    bool isText() const { return kind_ == Kind::Text; }

    // Conversions as the language makes them. A text that is not a number,
    // or a number asked for as a truth value, raises ScriptError (without a
    // position; the interpreter adds the place of the expression).
    double toReal() const;
    qint64 toInt() const;     // a real is rounded to the nearest, halves to even
    bool toBool() const;
    // Numbers in the general form of at most 15 significant digits ("250",
    // "37.5", "1E20"); truth values "True"/"False"; empty gives "".
    QString toText() const;

    // The raw parts; valid only for the matching kind.
    bool boolPart() const { return i_ != 0; }
    qint64 intPart() const { return i_; }
    double realPart() const { return d_; }
    const QString& textPart() const { return s_; }

    // A short name of the kind for messages ("Integer", "Real", ...).
    static QString kindName(Kind k);

private:
    Kind kind_ = Kind::Empty;
    union {
        qint64 i_ = 0;
        double d_;
    };
    QString s_;
};

// The general form used for number-to-text conversion (see Value::toText).
QString realToText(double value);
// A number written as text (" 12.5 ", "-3", "1E3"); nullopt-like false
// when the text is not a number.
bool textToReal(const QString& text, double& out);

} // namespace velto::script
