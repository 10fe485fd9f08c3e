// A panel paints the rounded shape it stands for at any size, and a label's colour bound through its own style
// sheet follows the theme from one watcher, however often the label is re-coloured.
#include "tavrolinde_mobile/src/widgets/tone_panel.h"

#include "tavrolinde_shared/src/tokens/preset.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QEvent>
#include <QImage>
#include <QPainter>
#include <QLabel>
#include <QWidget>

#include <algorithm>
#include <cstdlib>
#include <optional>

#include <gtest/gtest.h>

namespace tavro {
namespace {

// Counts the times the label's style is worked out again (once for each style sheet set on it while shown).
class StyleChangeCounter final : public QObject {
 public:
  explicit StyleChangeCounter(QWidget *widget) : QObject(widget) { widget->installEventFilter(this); }
  int count = 0;

 protected:
  bool eventFilter(QObject *, QEvent *event) override {
    if (event->type() == QEvent::StyleChange) ++count;
    return false;
  }
};

TEST(TonePanelLabelColor, ReboundOnEveryOneOfAThousandFlipsTheLabelKeepsOneWatcher) {
  const Preset &preset = presetBySlug(QStringLiteral("emerald-trust"));
  QWidget window;
  ViraroziColors *holder = ViraroziColors::attach(&window, preset.light, Brightness::light);
  auto *label = new QLabel(QStringLiteral("Tk 1,250.00 due"), &window);
  window.show();
  bool dark = false;
  const auto flip = [&] {
    dark = !dark;
    holder->setMap(dark ? preset.dark : preset.light, dark ? Brightness::dark : Brightness::light);
  };
  ColorToken last = ColorToken::fg;
  for (int i = 0; i < 1000; ++i) {
    last = i % 2 ? ColorToken::danger : ColorToken::success;
    bindLabelColor(label, last);
    flip();
  }
  ASSERT_EQ(last, ColorToken::danger);
  EXPECT_EQ(ViraroziColors::watcherCount(label), 1);
  const StyleChangeCounter restyled(label);
  flip();
  EXPECT_EQ(restyled.count, 1) << "one watcher sets the one style sheet";
  // The last flip left the dark theme, where danger text is drawn in the family's strong colour.
  ASSERT_TRUE(dark);
  EXPECT_EQ(label->styleSheet(), QStringLiteral("QLabel { color: %1; }").arg(cssColor(*holder, ColorToken::dangerStrong)));
  EXPECT_NE(cssColor(*holder, ColorToken::dangerStrong), cssColor(*holder, ColorToken::success));
}

// A panel's rounded outline is painted from pieces kept per radius and colours: at every size it must be the
// shape drawn whole, to the pixel, with nothing bled past its edge and its corners left to what lies behind.
TEST(TonePanelPaint, PiecesMakeTheWholeRoundedShapeAtEverySize) {
  const Preset &preset = presetBySlug(QStringLiteral("emerald-trust"));
  QWidget window;
  ViraroziColors *colors = ViraroziColors::attach(&window, preset.dark, Brightness::dark);
  const QColor behind(200, 30, 120);
  const struct {
    int radius;
    std::optional<ColorToken> outline;
  } looks[] = {{10, ColorToken::border}, {10, std::nullopt}, {4, ColorToken::accent}, {16, ColorToken::border}, {0, ColorToken::border}};
  const QSize sizes[] = {{300, 120}, {23, 23}, {24, 90}, {640, 41}, {8, 8}};
  for (const auto &look : looks) {
    for (const QSize size : sizes) {
      SCOPED_TRACE(testing::Message() << "radius " << look.radius << (look.outline ? " outlined " : " plain ") << size.width() << "x" << size.height());
      auto *panel = new TonePanel(ColorToken::surface, look.outline, look.radius, &window);
      panel->resize(size);
      QImage painted(size, QImage::Format_ARGB32_Premultiplied);
      painted.fill(behind);
      panel->render(&painted, QPoint(), QRegion(), QWidget::DrawChildren);
      QImage whole(size, QImage::Format_ARGB32_Premultiplied);
      whole.fill(behind);
      {
        QPainter painter(&whole);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(colors->get(ColorToken::surface));
        QRectF area(0, 0, size.width(), size.height());
        if (look.outline) {
          painter.setPen(QPen(colors->get(*look.outline), 1));
          area.adjust(0.5, 0.5, -0.5, -0.5);
        } else {
          painter.setPen(Qt::NoPen);
        }
        painter.drawRoundedRect(area, look.radius, look.radius);
      }
      int worst = 0;
      for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
          const QColor a = painted.pixelColor(x, y);
          const QColor b = whole.pixelColor(x, y);
          worst = std::max({worst, std::abs(a.red() - b.red()), std::abs(a.green() - b.green()), std::abs(a.blue() - b.blue())});
        }
      }
      EXPECT_LE(worst, 1);
      if (look.radius > 2) { EXPECT_EQ(painted.pixelColor(0, 0), behind) << "a rounded corner leaves its outer pixel alone"; }
      delete panel;
    }
  }
}

}  // namespace
}  // namespace tavro
