/*
 * Runs the search of a list page as one path: typing and the clear button both change the field,
 * edited() trims the text, and queryChanged goes out only when the trimmed text differs from the
 * last one. Opening and closing is left to toggleSearchRow, whose result is passed on as
 * openChanged.
 */
#include "tavrolinde_mobile/src/widgets/list_search_row.h"

#include "tavrolinde_mobile/src/widgets/clearable_search_field.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/utils/text.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

namespace tavro {

QToolButton *listSearchToggle(const QString &key, QWidget *page) {
  auto *toggle = new QToolButton(page);
  toggle->setObjectName(key + QStringLiteral("-toggle"));
  toggle->setIcon(themedIcon(QStringLiteral("search"), ColorToken::fg, page));
  toggle->setAutoRaise(true);
  toggle->setCursor(Qt::PointingHandCursor);
  return toggle;
}

ListSearchRow::ListSearchRow(const ListSearchSetup &setup, QToolButton *toggle, QWidget *page, QWidget *parent)
    : QWidget(parent), page_(page), toggle_(toggle) {
  connect(toggle_, &QToolButton::clicked, this, &ListSearchRow::toggleOpen);

  if (setup.fixedHeight > 0) setFixedHeight(setup.fixedHeight);
  auto *row = new QHBoxLayout(this);
  row->setContentsMargins(setup.margins);
  const ClearableSearchField made = makeClearableSearchField(setup.key, 40, this, page);
  field_ = made.field;
  clear_ = made.clear;
  row->addWidget(field_);
  // Starts closed. The row's own hidden flag is the only record of open or closed, and isOpen()
  // reads it.
  setVisible(false);
  connect(field_, &QLineEdit::textChanged, this, &ListSearchRow::edited);
  connect(clear_, &QToolButton::clicked, field_, &QLineEdit::clear);
}

void ListSearchRow::setToggleTip(const QString &tip) {
  toggle_->setToolTip(tip);
  toggle_->setAccessibleName(tip);
}

void ListSearchRow::setTexts(const QString &placeholder, const QString &clearTip) {
  field_->setPlaceholderText(placeholder);
  clear_->setToolTip(clearTip);
}

void ListSearchRow::toggleOpen() { emit openChanged(toggleSearchRow(this, field_, toggle_, page_)); }

void ListSearchRow::edited(const QString &text) {
  const QString trimmed = trimText(text);
  clear_->setVisible(!trimmed.isEmpty());
  if (trimmed == query_) return;
  // Stored before the signal goes out, so a slot that calls query() already reads the new text.
  query_ = trimmed;
  emit queryChanged(query_);
}

}  // namespace tavro
