/*
 * Makes the form's labels, captions, fields and chips, and remembers how to word them again. A
 * text comes in as a function of the language: told() runs it at once and stores it in tellers_,
 * and retell() runs the stored ones when the language really changes. chipRefreshers_ does the
 * same for the chosen chip, through refreshChoices(). The stored functions hold bare widget
 * pointers and are not taken out again, so the widgets must exist whenever retell() or
 * refreshChoices() is called.
 */
#include "tavrolinde_mobile/src/screens/trade_in/intake/intake_form_texts_p.h"

#include "tavrolinde_shared/src/widgets/flow_layout.h"
#include "tavrolinde_mobile/src/screens/trade_in/intake/trade_in_intake_rules.h"
#include "tavrolinde_mobile/src/widgets/entry_view_parts.h"
#include "tavrolinde_shared/src/tokens/theme_builder.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/widgets/filter_controls.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPair>
#include <QVBoxLayout>
#include <QWidget>

namespace tavro {

namespace {

// The label below `root` that says `text`: the caption a field widget made from the words it was given.
QLabel *intakeLabelSaying(QWidget *root, const QString &text) {
  // Searches all levels below root and takes the first exact match, so a caption that shares its
  // text with another label may yield the wrong one of the two.
  for (QLabel *label : root->findChildren<QLabel *>()) {
    if (label->text() == text) return label;
  }
  return nullptr;
}

}  // namespace

QLineEdit *tradeInField(const QString &key, QWidget *parent, bool denyWhitespace) {
  auto *edit = new QLineEdit(parent);
  edit->setObjectName(key);
  edit->setMinimumHeight(36);
  if (!denyWhitespace) return edit;
  // QLineEdit emits textEdited for the user's edits but not for setText(). So text the form puts
  // in is left alone, and the setText() below does not start this handler again.
  QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString &text) {
    const QString kept = trade_in::withoutWhitespace(text);
    if (kept == text) return;
    // Moves the cursor back by the white space that stood before it. In "12 345" with the cursor
    // at 5, one space goes, so it lands at 4, still between the 4 and the 5. It is worked out
    // first because setText() sends the cursor to the end.
    const int cursor = edit->cursorPosition() - int(text.left(edit->cursorPosition()).size() -
                                                    trade_in::withoutWhitespace(text.left(edit->cursorPosition())).size());
    edit->setText(kept);
    edit->setCursorPosition(cursor);
  });
  return edit;
}

QWidget *tradeInRow(QWidget *parent, std::initializer_list<QWidget *> cells) {
  auto *row = new QWidget(parent);
  auto *layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(12);
  // Equal stretch shares the width evenly, and the layout makes the row the parent of every cell.
  for (QWidget *cell : cells) layout->addWidget(cell, 1);
  return row;
}

QLabel *tradeInHeading(const QString &text, QWidget *parent) {
  QLabel *label = entryText(text, kitTextTheme().titleSmall, ColorToken::fg, QString(), parent);
  label->setFont(kitFont(kitTextTheme().titleSmall, QFont::DemiBold));
  return label;
}

IntakeFormTexts::Words IntakeFormTexts::words(const char *en, const char *bn) {
  // The returned function owns both strings, so it can be kept after the two pointers are gone.
  return [en = QString::fromUtf8(en), bn = QString::fromUtf8(bn)](bool bengali) { return trEnBn(bengali, en, bn); };
}

void IntakeFormTexts::told(std::function<void(bool bengali)> put) {
  // Called before the move below, which leaves put without a usable function.
  put(bengali_);
  tellers_.append(std::move(put));
}

QLabel *IntakeFormTexts::text(Words say, const TextStyle &style, ColorToken tone, const QString &key, QWidget *parent) {
  QLabel *label = entryText(QString(), style, tone, key, parent);
  told([label, say = std::move(say)](bool bn) { label->setText(say(bn)); });
  return label;
}

QWidget *IntakeFormTexts::captioned(Words say, QWidget *field, QWidget *parent) {
  QWidget *box = entryCaptioned(QString(), field, parent);
  // Only direct children are searched, so a label inside the field is not taken for the caption.
  // entryCaptioned() therefore has to place its caption label directly in the box.
  told([caption = box->findChild<QLabel *>(QString(), Qt::FindDirectChildrenOnly), field, say = std::move(say)](bool bn) {
    caption->setText(say(bn));
    field->setAccessibleName(caption->text());
  });
  return box;
}

void IntakeFormTexts::tellCaptionOf(QWidget *owner, Words say) {
  // The label is found by what it says in the current language, so this has to follow the making
  // of owner before any language switch. Without a match nothing is stored and the caption keeps
  // its text.
  if (QLabel *caption = intakeLabelSaying(owner, say(bengali_))) told([caption, say = std::move(say)](bool bn) { caption->setText(say(bn)); });
}

QWidget *IntakeFormTexts::pickerRow(Words caption, const QStringList &options, const QString &keyPrefix,
                                    std::function<QString(const QString &)> keyOf, std::function<QString(const QString &, bool)> label,
                                    std::function<QString()> current, std::function<void(const QString &)> onPick, QWidget *parent) {
  auto *row = new QWidget(parent);
  auto *column = new QVBoxLayout(row);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(6);
  column->addWidget(text(std::move(caption), kitTextTheme().bodySmall, ColorToken::fgMuted, QString(), row));
  auto *chips = new QWidget(row);
  auto *flow = new FlowLayout(8, 8, chips);
  QList<QPair<QString, FilterChip *>> made;
  for (const QString &option : options) {
    // Each chip starts unselected, and a click only calls onPick. The mark comes from the
    // refresher below once refreshChoices() runs.
    auto *chip = new FilterChip(label(option, bengali_), false, [onPick, option] { onPick(option); }, chips);
    chip->setObjectName(keyPrefix + QLatin1Char('-') + keyOf(option));
    // The choice is the chip's checked state too, as a screen reader and a test read it.
    chip->setCheckable(true);
    flow->addWidget(chip);
    made.append({option, chip});
  }
  column->addWidget(chips);
  // Added directly and not through told(), because the chips already got their labels in the
  // current language.
  tellers_.append([made, label](bool bn) {
    for (const auto &[option, chip] : made) chip->setText(label(option, bn));
  });
  chipRefreshers_.append([made, current] {
    // The choice is read once for the whole row. If it equals none of the options, every chip ends
    // up unmarked.
    const QString now = current();
    for (const auto &[option, chip] : made) {
      chip->setChecked(option == now);
      chip->setSelectedChip(option == now);
    }
  });
  return row;
}

void IntakeFormTexts::refreshChoices() const {
  for (const auto &refresh : chipRefreshers_) refresh();
}

bool IntakeFormTexts::retell(bool bengali) {
  if (bengali == bengali_) return false;
  // Set before the texts are put, so a function among them that asks bengali() gets the new
  // language.
  bengali_ = bengali;
  for (const auto &put : std::as_const(tellers_)) put(bengali_);
  return true;
}

}  // namespace tavro
