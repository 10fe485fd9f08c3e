/*
 * Makes the staff pages' text label in one call, from format to colour.
 */
#include "tavrolinde_mobile/src/screens/users/staff_text.h"

#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QLabel>

namespace tavro {

QLabel *staffText(const QString &text, const TextStyle &style, ColorToken tone, QWidget *parent) {
  auto *label = new QLabel(text, parent);
  // Left to itself, QLabel guesses the format and would render tags in a name.
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  label->setFont(kitFont(style));
  bindLabelColor(label, tone);
  return label;
}

}  // namespace tavro
