#include "tavrolinde_mobile/src/screens/vehicles/vehicle_tone_badge.h"

#include "tavrolinde_shared/src/tokens/theme_builder.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QColor>

namespace tavro {

QLabel *vehicleToneBadge(const QString &text, ColorToken tone, const QString &key, QWidget *parent) {
  auto *badge = new QLabel(text, parent);
  badge->setObjectName(key);
  badge->setTextFormat(Qt::PlainText);
  badge->setFont(kitFont(kitTextTheme().labelSmall, QFont::DemiBold));
  badge->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  bindStyleSheet(badge, [tone](const ViraroziColors &colors) {
    const QColor shade = colors.get(tone);
    return QStringLiteral("color: %1; background: rgba(%2, %3, %4, 31); border-radius: 6px; padding: 2px 8px;")
        .arg(cssColor(colors, tone))
        .arg(shade.red())
        .arg(shade.green())
        .arg(shade.blue());
  });
  return badge;
}

}  // namespace tavro
