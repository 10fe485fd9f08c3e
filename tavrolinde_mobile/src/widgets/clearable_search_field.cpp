/*
 * Builds the search field with its clear button and flips the row that holds it. The builder
 * connects no signals: it hands both widgets back for the screen to wire, and toggleSearchRow
 * returns the state it has just set.
 */
#include "tavrolinde_mobile/src/widgets/clearable_search_field.h"

#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

namespace tavro {

ClearableSearchField makeClearableSearchField(const QString &key, int minimumHeight, QWidget *parent,
                                              const QWidget *iconContext) {
  auto *field = new QLineEdit(parent);
  field->setObjectName(key);
  field->addAction(themedIcon(QStringLiteral("search"), ColorToken::fgMuted, iconContext), QLineEdit::LeadingPosition);
  field->setFont(kitFont(kitTextTheme().bodyLarge));
  field->setMinimumHeight(minimumHeight);
  auto *clear = new QToolButton(field);
  clear->setObjectName(key + QStringLiteral("-clear"));
  clear->setIcon(themedIcon(QStringLiteral("x-lg"), ColorToken::fgMuted, iconContext));
  clear->setAutoRaise(true);
  // The field's own I-beam would otherwise show over the button.
  clear->setCursor(Qt::ArrowCursor);
  clear->setVisible(false);
  // The layout sits on the field itself; the stretch pushes the button to the far end, 6 pixels in
  // from the edge.
  auto *inField = new QHBoxLayout(field);
  inField->setContentsMargins(0, 0, 6, 0);
  inField->addStretch(1);
  inField->addWidget(clear);
  return {field, clear};
}

bool toggleSearchRow(QWidget *row, QLineEdit *field, QToolButton *toggle, const QWidget *iconContext) {
  // The row's visibility is the state itself. isVisible is also false while a parent is hidden, so
  // a call then counts as an opening.
  const bool open = !row->isVisible();
  row->setVisible(open);
  toggle->setIcon(themedIcon(open ? QStringLiteral("x-lg") : QStringLiteral("search"), ColorToken::fg, iconContext));
  if (open) {
    field->setFocus();
  } else {
    field->clear();
  }
  return open;
}

}  // namespace tavro
