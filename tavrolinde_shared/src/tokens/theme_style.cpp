#include "tavrolinde_shared/src/tokens/theme_style.h"

#include "tavrolinde_shared/src/tokens/theme_builder.h"

#include <QApplication>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleFactory>

namespace tavro {

namespace theme_style_detail {

class ThemeStyle final : public QProxyStyle {
 public:
  ThemeStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {
    setObjectName(QStringLiteral("tavro-theme-style"));
  }

  int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                QStyleHintReturn *returnData) const override {
    if (hint == SH_ToolTip_WakeUpDelay) return ComponentMetrics{}.tooltipDelayMs;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
  }

  int pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const override {
    if (metric == PM_SmallIconSize || metric == PM_ButtonIconSize || metric == PM_ToolBarIconSize) {
      return ComponentMetrics{}.iconSize;
    }
    return QProxyStyle::pixelMetric(metric, option, widget);
  }
};

}  // namespace theme_style_detail

void installThemeStyle() {
  if (!qApp) return;
  // The application owns the style; it lives as long as nobody installs another one.
  static QPointer<QStyle> installed;
  if (installed) return;
  auto *style = new theme_style_detail::ThemeStyle();
  installed = style;
  QApplication::setStyle(style);
}

}  // namespace tavro
