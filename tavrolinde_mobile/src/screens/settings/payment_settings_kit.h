// Pieces the counter and payment settings pages share: the bordered section card, a switch row, the
// status chip ("Set up", "Configured") and the muted note line.
#pragma once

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

// A label (and an optional subtitle under it) beside a switch named `key`, added to `card`.
QCheckBox *paymentSwitchRow(PaymentSettingsCard *card, const QString &key, const QString &label,
                            const QString &subtitle = QString());

// A muted, wrapping plain-text line.
QLabel *paymentMutedLine(const QString &text, QWidget *parent);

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
