// A label's colour bound through its own style sheet follows the theme from one watcher, however often the
// label is re-coloured.
#include "tavrolinde_mobile/src/widgets/tone_panel.h"

#include "tavrolinde_shared/src/tokens/preset.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QEvent>
#include <QLabel>
#include <QWidget>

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
  EXPECT_EQ(label->styleSheet(), QStringLiteral("QLabel { color: %1; }").arg(cssColor(*holder, ColorToken::danger)));
  EXPECT_NE(cssColor(*holder, ColorToken::danger), cssColor(*holder, ColorToken::success));
}

}  // namespace
}  // namespace tavro
