// Pieces the counter and payment settings pages share: the bordered section card, a switch row, the
// status chip ("Set up", "Configured") and the muted note line.
#pragma once

#include <QString>
#include <QWidget>

class QCheckBox;
class QLabel;

namespace tavro {

class PaymentSettingsCard;

// A label (and an optional subtitle under it) beside a switch named `key`, added to `card`.
QCheckBox *paymentSwitchRow(PaymentSettingsCard *card, const QString &key, const QString &label,
                            const QString &subtitle = QString());

// A muted, wrapping plain-text line.
QLabel *paymentMutedLine(const QString &text, QWidget *parent);

}  // namespace tavro
