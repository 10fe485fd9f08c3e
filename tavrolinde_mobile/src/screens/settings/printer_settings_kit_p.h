// The widgets behind printer_settings_kit.h (PrinterSectionFrame, PrinterActionButton), for this folder's files and the
// tests; other callers use the plain header.
#pragma once

#include "tavrolinde_mobile/src/screens/settings/printer_settings_kit.h"

#include "tavrolinde_shared/src/state/provider_container.h"

#include <QPointer>
#include <QString>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace tavro {

class ButtonSpinner;

// A section of the page: the title (and a muted help line) above a bordered card; the card's column is
// handed back for the section's controls.
class PrinterSectionFrame final : public QWidget {
  Q_OBJECT
 public:
  PrinterSectionFrame(const QString &title, const std::optional<QString> &help, QWidget *parent);
  QVBoxLayout *body() const { return body_; }

 private:
  QVBoxLayout *body_;
};

// A full-width button of a section; `busyText` shows with a small spinner while setBusy(true).
class PrinterActionButton final : public QWidget {
  Q_OBJECT
 public:
  PrinterActionButton(const QString &key, const QString &text, const QString &busyText, QWidget *parent);
  QPushButton *button() const { return button_; }
  void setBusy(bool busy);
  void setEnabled(bool enabled);

 private:
  QPushButton *button_;
  ButtonSpinner *spinner_;
  QString text_;
  QString busyText_;
};

}  // namespace tavro
