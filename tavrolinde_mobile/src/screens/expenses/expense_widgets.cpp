/*
 * Builds the text labels and flat icon buttons of the expense pages and empties their layouts for
 * refilling.
 */
#include "tavrolinde_mobile/src/screens/expenses/expense_widgets.h"

#include "tavrolinde_shared/src/tokens/themed_icon.h"

#include <QLabel>
#include <QLayout>
#include <QToolButton>

namespace tavro {

QLabel *expenseLabel(const QString &text, const TextStyle &style, ColorToken tone, QWidget *parent, std::optional<int> weight) {
  auto *label = new QLabel(text, parent);
  // Names and descriptions are typed by users, so "<b>" must appear as written and not as markup.
  label->setTextFormat(Qt::PlainText);
  label->setFont(kitFont(style, weight));
  bindTextColor(label, tone);
  return label;
}

QToolButton *expenseIconButton(const QString &key, const QString &icon, const QString &tip, ColorToken tone, QWidget *parent) {
  auto *button = new QToolButton(parent);
  button->setObjectName(key);
  button->setIcon(themedIcon(icon, tone, parent));
  button->setToolTip(tip);
  // The button has no text, so the tip also names it for screen readers.
  button->setAccessibleName(tip);
  button->setAutoRaise(true);
  button->setCursor(Qt::PointingHandCursor);
  return button;
}

void clearExpenseLayout(QLayout *layout) {
  while (QLayoutItem *item = layout->takeAt(0)) {
    if (QWidget *widget = item->widget()) {
      widget->hide();
      // Deferred, because the caller may be running inside a signal of this very widget.
      widget->deleteLater();
    }
    delete item;
  }
}

}  // namespace tavro
