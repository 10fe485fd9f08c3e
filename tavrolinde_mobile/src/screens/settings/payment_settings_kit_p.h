// The widgets behind payment_settings_kit.h (PaymentSettingsCard, PaymentStatusChip), for this folder's files and the
// tests; other callers use the plain header.
#pragma once

#include "tavrolinde_mobile/src/screens/settings/payment_settings_kit.h"

#include "tavrolinde_shared/src/widgets/token_pill.h"

#include <QString>
#include <QWidget>

class QCheckBox;
class QLabel;
class QVBoxLayout;

namespace tavro {

// A bordered card on the page's surface; `title` (when not empty) heads it. Its column is `body()`.
class PaymentSettingsCard final : public QWidget {
  Q_OBJECT
 public:
  PaymentSettingsCard(const QString &title, QWidget *parent);
  QVBoxLayout *body() const { return body_; }

 private:
  QVBoxLayout *body_ = nullptr;
};

// A pill in the success colours when `on`, else in the muted ones.
class PaymentStatusChip final : public TokenPill {
  Q_OBJECT
 public:
  PaymentStatusChip(QString onText, QString offText, QWidget *parent);
  void setOn(bool on);
  bool isOn() const { return on_; }

 private:
  QString onText_, offText_;
  bool on_ = false;
};

}  // namespace tavro
