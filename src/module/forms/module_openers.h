#pragma once
// The forms and routines the module library opens by form code. Each
// opener creates its form from the command's context, prepares it as the
// form-code table says (rights, options, block values), hands it to `show`
// and lets it go when `show` returns. Each subject declares its own
// openers beside its forms (<subject>/forms/*_openers.h).

#include <functional>

class QDialog;

namespace velto::module {

struct ModuleContext;

// Shows a prepared form: modally in the program; a test works the form's
// widgets and closes it.
using ShowForm = std::function<void(QDialog&)>;
using FormOpener = void (*)(ModuleContext&, const ShowForm&);

} // namespace velto::module
