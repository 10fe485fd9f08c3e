/*
 * Draws the tabs and lays them out in a strip that scrolls sideways, with a thin rule below. A
 * click reaches the caller as the tab's position through `onPick`. The strip itself never chooses
 * which tab is shown: the caller does so by setting the checked state of the buttons it gets back.
 */
#include "tavrolinde_mobile/src/screens/vehicles/vehicle_tab_strip_p.h"

#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_shared/src/tokens/theme_builder.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace tavro {

VehicleTabButton::VehicleTabButton(const QString &text, QWidget *parent) : QPushButton(text, parent) {
  setCheckable(true);
  setFlat(true);
  setCursor(Qt::PointingHandCursor);
  setFont(kitFont(kitTextTheme().labelLarge, QFont::DemiBold));
  setMinimumHeight(44);
  repaintOnThemeChange(this);
}

QSize VehicleTabButton::sizeHint() const {
  // 16 px on each side of the text, and at least 44 px high: a font height of 17 gives 44, one of
  // 30 gives 50.
  return {fontMetrics().horizontalAdvance(text()) + 32, std::max(44, fontMetrics().height() + 20)};
}

void VehicleTabButton::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const ViraroziColors &colors = ViraroziColors::of(this);
  painter.setFont(font());
  painter.setPen(colors.get(isChecked() ? ColorToken::accent : ColorToken::fgMuted));
  // The text is centred above the bottom 3 px whether or not the tab is checked, so it does not
  // shift when the underline appears.
  painter.drawText(rect().adjusted(0, 0, 0, -3), Qt::AlignCenter, text());
  if (isChecked()) painter.fillRect(QRect(8, height() - 3, width() - 16, 3), colors.get(ColorToken::accent));
  if (hasFocus()) {
    painter.setPen(QPen(colors.get(ColorToken::accent), 1, Qt::DotLine));
    painter.drawRect(rect().adjusted(2, 2, -3, -5));
  }
}

// `buttons` is appended to, not cleared, so it must come in empty for its indexes to match the
// positions given to `onPick`. The pointers do not own the buttons, which go with the strip.
QWidget *vehicleTabStrip(const QString &key, const QList<VehicleTab> &tabs, std::function<void(int)> onPick,
                         QList<VehicleTabButton *> &buttons, QWidget *parent) {
  auto *holder = new QWidget(parent);
  auto *column = new QVBoxLayout(holder);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  auto *bar = new QScrollArea(holder);
  bar->setObjectName(key);
  bar->setFrameShape(QFrame::NoFrame);
  bar->setWidgetResizable(true);
  bar->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  bar->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  auto *strip = new TonePanel(ColorToken::bg, std::nullopt, 0, bar);
  auto *line = new QHBoxLayout(strip);
  line->setContentsMargins(8, 0, 8, 0);
  line->setSpacing(0);
  for (int i = 0; i < tabs.size(); ++i) {
    auto *button = new VehicleTabButton(tabs.at(i).label, strip);
    button->setObjectName(tabs.at(i).key);
    // The button has already toggled itself by now, so a click on the shown tab unchecks it, and
    // the other tabs are not unchecked.
    QObject::connect(button, &QPushButton::clicked, holder, [onPick, i] {
      if (onPick) onPick(i);
    });
    line->addWidget(button);
    buttons.append(button);
  }
  line->addStretch(1);
  bar->setWidget(strip);
  // Measured only after the tabs are in, as their height decides it.
  bar->setFixedHeight(strip->sizeHint().height() + 2);
  column->addWidget(bar);
  auto *rule = new QWidget(holder);
  rule->setFixedHeight(1);
  bindStyleSheet(rule, [](const ViraroziColors &colors) { return QStringLiteral("background: %1;").arg(cssColor(colors, ColorToken::border)); });
  column->addWidget(rule);
  return holder;
}

}  // namespace tavro
