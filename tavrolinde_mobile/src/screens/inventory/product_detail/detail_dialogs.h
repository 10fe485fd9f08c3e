// The small confirmations and notices the product page's actions and cards share: a titled question with a
// cancel and a confirm button, and a short notice at the bottom of the page's window.
#pragma once

#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

class QWidget;

namespace tavro {

struct DetailConfirmSetup {
  QString key;  // the dialog's object name
  QString title;
  QString text;
  QString cancelLabel;
  QString confirmLabel;
  QString confirmKey;
  bool destructive = false;
};

// True for the confirm button, false for cancel, none when dismissed.
QCoro::Task<std::optional<bool>> askDetailConfirm(QWidget *context, DetailConfirmSetup setup);

// A short notice on the window of `context`; nothing when it has gone.
void showDetailNotice(QWidget *context, const QString &text);

}  // namespace tavro
