#include "tavrolinde_shared/src/widgets/page_words.h"

#include "tavrolinde_shared/src/tokens/tr_en_bn.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace tavro {

void PageWords::keep(QWidget *widget, const QString &en, const QString &bn, Part part) {
  Word word{widget, en, bn, part};
  set(word, isBengaliContext(widget));
  words_.append(std::move(word));
}

void PageWords::apply(bool bengali) const {
  for (const Word &word : words_) set(word, bengali);
}

void PageWords::set(const Word &word, bool bengali) {
  QWidget *widget = word.widget;
  if (!widget) return;
  const QString text = trEnBn(bengali, word.en, word.bn);
  switch (word.part) {
    case Part::text:
      if (auto *label = qobject_cast<QLabel *>(widget)) {
        label->setText(text);
      } else if (auto *button = qobject_cast<QAbstractButton *>(widget)) {
        button->setText(text);
      }
      return;
    case Part::placeholder:
      if (auto *line = qobject_cast<QLineEdit *>(widget)) {
        line->setPlaceholderText(text);
      } else if (auto *plain = qobject_cast<QPlainTextEdit *>(widget)) {
        plain->setPlaceholderText(text);
      }
      return;
    case Part::toolTip: widget->setToolTip(text); return;
    case Part::accessibleName: widget->setAccessibleName(text); return;
  }
}

}  // namespace tavro
