/*
 * Puts each text through its setter at once and keeps the setter with both wordings, so that
 * tellAgain can replay them in the order they were said.
 */
#include "tavrolinde_mobile/src/widgets/two_language_texts.h"

#include "tavrolinde_mobile/src/widgets/entry_view_parts.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"

#include <QLabel>
#include <QWidget>

namespace tavro {

void TwoLanguageTexts::say(std::function<void(const QString &)> put, const char *en, const char *bn) {
  put(trEnBn(bengali_, QString::fromUtf8(en), QString::fromUtf8(bn)));
  // Only the two pointers are kept, not the characters, so en and bn must outlive this object, as
  // string literals do.
  words_.append({std::move(put), en, bn});
}

QWidget *TwoLanguageTexts::captioned(const char *en, const char *bn, QWidget *field, QWidget *parent) {
  QWidget *box = entryCaptioned(QString(), field, parent);
  // The caption is looked up among the box's direct children only, so a label nested inside the
  // field is not taken for it.
  say([caption = box->findChild<QLabel *>(QString(), Qt::FindDirectChildrenOnly), field](const QString &text) {
    caption->setText(text);
    field->setAccessibleName(text);
  }, en, bn);
  return box;
}

void TwoLanguageTexts::tellAgain(bool bengali) const {
  for (const auto &[put, en, bn] : words_) put(trEnBn(bengali, QString::fromUtf8(en), QString::fromUtf8(bn)));
}

}  // namespace tavro
