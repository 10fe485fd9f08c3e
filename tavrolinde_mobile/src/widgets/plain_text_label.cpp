/*
 * Creates QLabels that are forced to plain text and styled from the kit, each a child of the
 * parent it is given.
 */
#include "tavrolinde_mobile/src/widgets/plain_text_label.h"

#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QLabel>
#include <QRect>

#include <algorithm>

namespace tavro {

QLabel *plainTextLabel(const QString &text, const TextStyle &style, ColorToken tone, QWidget *parent,
                       std::optional<int> weight) {
  auto *label = new QLabel(parent);
  label->setTextFormat(Qt::PlainText);
  label->setText(text);
  label->setFont(kitFont(style, weight));
  bindTextColor(label, tone);
  return label;
}

QLabel *wrappedPlainTextLabel(const TextStyle &style, int weight, ColorToken tone, QWidget *parent) {
  QLabel *label = plainTextLabel(QString(), style, tone, parent, weight);
  label->setWordWrap(true);
  return label;
}

QLabel *wrappedSheetColorLabel(const QString &text, const TextStyle &style, ColorToken tone, QWidget *parent) {
  auto *label = new QLabel(text, parent);
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  label->setFont(kitFont(style));
  bindLabelColor(label, tone);
  return label;
}

// Reads the text and font once, so call it after both are set and again when either changes. The
// text is measured as wrapped in room pixels: at room 300, a text 80 wide gives a minimum of 80,
// and an unbreakable word 340 wide gives 300.
void keepWrappedTextWidth(QLabel *label, int room) {
  const QRect needed = label->fontMetrics().boundingRect(QRect(0, 0, room, 1 << 20), Qt::TextWordWrap, label->text());
  label->setMinimumWidth(std::min(room, needed.width()));
}

}  // namespace tavro
