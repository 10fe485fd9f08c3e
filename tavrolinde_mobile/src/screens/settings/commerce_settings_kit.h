// What the instalment, loyalty, courier, delivery and storefront contact pages share: whole-taka amounts
// read exactly into paisa and shown back, and the card, field and switch rows they are built of.
#pragma once

#include "tavrolinde_shared/src/tokens/color_token.h"

#include <QString>
#include <QtGlobal>

class QCheckBox;
class QLabel;
class QLineEdit;
class QVBoxLayout;
class QWidget;

namespace tavro {

// A typed amount of whole taka as paisa: the trimmed text read as a decimal number, digit by digit (no
// binary fraction), rounded to whole taka with halves away from zero, times 100, and at most `cap`. Text
// that is not a number, and a negative number, give 0.
qint64 takaTextToPaisa(const QString &text, qint64 cap);
// Paisa shown as whole taka in Western digits, halves away from zero (6050 gives "61"); "0" for 0 or less.
QString paisaToTakaText(qint64 paisa);

// A rounded card added to `into`, with a bold title when one is given; its layout is a QVBoxLayout.
QWidget *commerceCard(QVBoxLayout *into, const QString &title, QWidget *parent);
QVBoxLayout *commerceCardColumn(QWidget *card);

struct CommerceField {
  QLineEdit *edit = nullptr;
  QLabel *error = nullptr;  // hidden until the page sets a text
};
// A labelled one-line input named `key` on `card`, with a muted help line (wrapping, up to `helpLines`
// lines) when one is given and an error line in the danger colour under it.
CommerceField commerceField(QWidget *card, const QString &key, const QString &label, const QString &help,
                            int helpLines = 2);
// Shows `text` as the field's error, or hides the line when it is empty.
void setCommerceFieldError(const CommerceField &field, const QString &text);
// Digits only, and when `maxWhole` is above 0, no digit that would make the number pass it.
void keepDigitsOnly(QLineEdit *edit, qint64 maxWhole = 0);

// A row with a bold label, an optional muted line under it, and a switch named `key` at its end.
QCheckBox *commerceSwitchRow(QWidget *card, const QString &key, const QString &label, const QString &help);

// A muted, wrapping note.
QLabel *commerceNote(QWidget *parent, const QString &text, ColorToken color = ColorToken::fgMuted);

}  // namespace tavro
