// Small pieces shared by the scanner receiving, opening stock and bulk re-pricing screens: a muted label
// above its field, a single-line text field with a key, a tinted strip of one text, a tappable date field
// and the money texts of their cards.
#pragma once

#include "tavrolinde_shared/src/tokens/color_token.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace tavro {

// `field` under a muted label, with an optional muted note below it.
QWidget *stockEntryLabelled(const QString &label, QWidget *field, QWidget *parent,
                            const std::optional<QString> &note = std::nullopt);

QLineEdit *stockEntryInput(const QString &key, QWidget *parent);

// A rounded strip in `tone` on `background`, hidden until it has a text.
QLabel *stockEntryStrip(const QString &key, ColorToken tone, ColorToken background, QWidget *parent);

// An outlined button that shows a picked date or, without one, its placeholder in `placeholderTone`.
QPushButton *stockEntryDateButton(const QString &key, QWidget *parent);
void setStockEntryDateButton(QPushButton *button, const QString &value, const QString &placeholder,
                             ColorToken placeholderTone);


// An amount typed in taka read exactly from its decimal text (digits with at most one point) as paisa,
// halves rounded up; none when empty, not such a number, or above 10^12 paisa.
std::optional<qint64> stockEntryExactPaisa(const QString &trimmed);

// Taka with the symbol for the interface language ("en_BD" or "bn_BD"); decimals only when the amount
// has paisa, unless `alwaysDecimals`.
QString stockEntryMoney(qint64 minor, bool bn, bool alwaysDecimals = false);

// A sum of amounts that would not fit in 64 bits is shown as the largest amount rather than wrapped.
qint64 stockEntryClampedSum(__int128 sum);

}  // namespace tavro
