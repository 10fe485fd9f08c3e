// The banner over the sell layout after a held cart (or the crash-recovery draft) came back: which lines
// now need more than their batch holds, which held lines could not come back at all, and which restored
// serialized units are no longer in stock, so that the cashier corrects the sale before payment. It blocks
// nothing and stays until dismissed, the till is held or voided, or the next restore replaces it.
#pragma once

#include <QString>

class QVBoxLayout;
class QWidget;

namespace tavro {

class ProviderContainer;
struct RestoreShortfall;

// The "•" lines of what a restore could not bring back; none when nothing is missing. Units are named by
// their line in `container`'s cart. Object names start with `keyPrefix`.
void addRestoreShortfallLines(QVBoxLayout *column, QWidget *parent, ProviderContainer &container,
                              const RestoreShortfall &shortfall, bool bengali, const QString &keyPrefix);

// One "•" line whose wrapped text stays clear of the bullet.
QWidget *posBulletLine(QWidget *parent, const QString &text, const QString &key);

}  // namespace tavro
