// A new support ticket ("/home/support/new"): subject, category and message. Once the server has made
// it, the ticket's thread takes this page's place, so going back from it returns to the page that opened
// the form.
#pragma once

#include "tavrolinde_shared/src/state/provider_container.h"

class QLabel;
class QPlainTextEdit;

namespace tavro {

// Keeps a plain-text field to `maxLength` UTF-16 code units (no half surrogate pair), with a "n/max" counter.
void limitPlainText(QPlainTextEdit *field, int maxLength, QLabel *counter);

}  // namespace tavro
