/*
 * Builds the filled button for a page's foot and, separately, the row that holds it.
 */
#include "tavrolinde_mobile/src/widgets/page_foot_button.h"

#include "tavrolinde_shared/src/tokens/themed_icon.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace tavro {

QPushButton *pageFootButton(const QString &key, const QString &icon, const QString &text, QWidget *parent) {
  auto *button = new QPushButton(themedIcon(icon, ColorToken::accentFg, parent), text, parent);
  button->setObjectName(key);
  button->setProperty("variant", QStringLiteral("filled"));
  button->setMinimumHeight(48);
  button->setCursor(Qt::PointingHandCursor);
  return button;
}

QHBoxLayout *pageFootRow(QPushButton *button) {
  // Made without a parent, so the caller has to add the row to a layout or widget that takes
  // ownership.
  auto *row = new QHBoxLayout;
  row->setContentsMargins(16, 8, 16, 16);
  // The stretch takes all spare width, pushing the button to the end.
  row->addStretch(1);
  row->addWidget(button);
  return row;
}

}  // namespace tavro
