#include "platform/script/script_error.h"

namespace velto::script {

ScriptError::ScriptError(const QString& description)
    : Error(description), description_(description)
{
}

ScriptError::ScriptError(int line, int column, const QString& description)
    : Error(QStringLiteral("Line %1, column %2: %3").arg(line).arg(column).arg(description)),
      line_(line), column_(column), description_(description)
{
}

} // namespace velto::script
