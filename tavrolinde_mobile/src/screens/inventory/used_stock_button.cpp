/*
 * Builds a fixed-size icon button whose border colours come from the theme through a style
 * binding, and whose click pushes the register's route on the router it was given.
 */
#include "tavrolinde_mobile/src/screens/inventory/used_stock_button.h"

#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QPointer>

namespace tavro {

QToolButton *makeUsedStockButton(Router *router, QWidget *parent) {
  auto *button = new QToolButton(parent);
  button->setObjectName(QStringLiteral("inventory-used-stock-link"));
  button->setIcon(themedIcon(QStringLiteral("arrow-repeat"), ColorToken::fg, parent));
  button->setIconSize({18, 18});
  button->setFixedSize(36, 36);
  button->setCursor(Qt::PointingHandCursor);
  button->setToolTip(trEnBn(parent, QStringLiteral("Used / preowned stock"), QStringLiteral("ব্যবহৃত / প্রি-ওউনড স্টক")));
  // Both selectors name the object name set above, so renaming the button without changing them
  // would drop its border and hover colour.
  bindStyleSheet(button, [](const ViraroziColors &colors) {
    return QStringLiteral("#inventory-used-stock-link { background: transparent; border: 1px solid %1; border-radius: 10px; }"
                          " #inventory-used-stock-link:hover { border-color: %2; }")
        .arg(cssColor(colors, ColorToken::border), cssColor(colors, ColorToken::accent));
  });
  // Guarded because the button may outlive the router; once the router is gone, a click does
  // nothing.
  QPointer<Router> to(router);
  QObject::connect(button, &QToolButton::clicked, button, [to] {
    if (to) to->push(QStringLiteral("/home/inventory/used-stock"));
  });
  return button;
}

}  // namespace tavro
