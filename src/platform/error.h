#pragma once
// Base of every exception the system raises with one of its own message texts.

#include <QString>
#include <QByteArray>
#include <exception>

namespace velto {

class Error : public std::exception {
public:
    explicit Error(QString message);
    const QString& message() const noexcept { return message_; }
    const char* what() const noexcept override { return utf8_.constData(); }

private:
    QString message_;
    QByteArray utf8_;
};

// Raised where a user's input or stored data cannot be used as asked.
class InputError : public Error {
public:
    using Error::Error;
};

} // namespace velto
