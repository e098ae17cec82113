#include "platform/error.h"

namespace velto {

Error::Error(QString message) : message_(std::move(message)), utf8_(message_.toUtf8()) {}

} // namespace velto
