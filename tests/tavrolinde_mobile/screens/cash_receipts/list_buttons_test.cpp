// The painted buttons that stand in for themed Qt buttons in long lists: each asks for the size and paints
// the pixels of the button it replaces, enabled and disabled, in both brightnesses, and clicks and takes the
// focus as it did. The icon button against an auto-raised tool button; a promotion card's action against a
// text push button held to the card's action height.
#include "tavrolinde_mobile/src/screens/promotions/promotions_screen_p.h"
#include "tavrolinde_mobile/src/widgets/tool_icon_button.h"

#include "tavrolinde_shared/src/tokens/app_theme.h"
#include "tavrolinde_shared/src/tokens/bundled_assets.h"
#include "tavrolinde_shared/src/tokens/preset.h"
#include "tavrolinde_shared/src/tokens/theme_builder.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tavro {
namespace {

struct ButtonRig {
  explicit ButtonRig(Brightness brightness) {
    registerBundledFonts();
    window = std::make_unique<QWidget>();
    applyThemeTo(window.get(), buildTheme(presetBySlug(QStringLiteral("emerald-trust")), brightness));
    window->resize(600, 200);
    window->show();
    settle();
  }
  static void settle() {
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
  }
  // Both buttons laid side by side in one row of `holder`, at the sizes they ask for.
  static void place(QWidget *holder, QWidget *painted, QWidget *themed) {
    auto *row = new QHBoxLayout(holder);
    row->addWidget(painted);
    row->addWidget(themed);
    row->addStretch(1);
    holder->show();
    settle();
  }
  // The button as a card shows it: painted over the card's surface, without a background of its own.
  static QImage pixels(QWidget *widget) {
    QImage image(widget->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(ViraroziColors::of(widget).get(ColorToken::surface));
    widget->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
  }
  std::unique_ptr<QWidget> window;
};

void expectSamePixels(QWidget *painted, QWidget *themed, const std::string &what) {
  EXPECT_EQ(painted->size(), themed->size()) << what;
  EXPECT_TRUE(ButtonRig::pixels(painted) == ButtonRig::pixels(themed)) << what;
}

// Each painted button and the themed button it stands for, made in `holder` for one label or icon name.
struct Pair {
  QAbstractButton *painted;
  QAbstractButton *themed;
};
struct Stand {
  const char *what;
  std::vector<const char *> names;
  std::function<Pair(QWidget *holder, const QString &name)> make;
};

const Stand kStands[] = {
    {"icon button", {"pencil", "trash"},
     [](QWidget *holder, const QString &icon) {
       auto *themed = new QToolButton(holder);
       themed->setIcon(themedIcon(icon, ColorToken::fgMuted, holder));
       themed->setAutoRaise(true);
       return Pair{new ToolIconButton(themedIcon(icon, ColorToken::fgMuted, holder), QStringLiteral("Edit"), holder), themed};
     }},
    {"card action", {"Pause", "Resume", "শেষ করুন", "আবার চালু"},
     [](QWidget *holder, const QString &label) {
       // The text push button as the cards had it: the theme's text variant, held to the action height by a
       // rule of the list around it.
       holder->setStyleSheet(QStringLiteral("QPushButton[cardAction=\"true\"] { min-height: %1px; max-height: %1px; }")
                                 .arg(PromotionCardAction::kHeight));
       auto *themed = new QPushButton(label, holder);
       themed->setProperty("variant", QStringLiteral("text"));
       themed->setProperty("cardAction", true);
       return Pair{new PromotionCardAction(label, holder), themed};
     }},
};

TEST(LightButtons, AskAndPaintAsTheThemedButtonsTheyStandFor) {
  for (const Brightness brightness : {Brightness::light, Brightness::dark}) {
    ButtonRig rig(brightness);
    for (const Stand &stand : kStands) {
      for (const char *name : stand.names) {
        auto *holder = new QWidget(rig.window.get());
        const Pair pair = stand.make(holder, QString::fromUtf8(name));
        ButtonRig::place(holder, pair.painted, pair.themed);
        const std::string what = std::string(stand.what) + " " + name + (brightness == Brightness::dark ? " dark" : " light");
        EXPECT_EQ(pair.painted->sizeHint(), pair.themed->sizeHint()) << what;
        EXPECT_EQ(pair.painted->minimumSizeHint(), pair.themed->minimumSizeHint()) << what;
        EXPECT_EQ(pair.painted->sizePolicy(), pair.themed->sizePolicy()) << what;
        EXPECT_EQ(pair.painted->focusPolicy(), pair.themed->focusPolicy()) << what;
        EXPECT_EQ(pair.painted->font(), pair.themed->font()) << what;
        expectSamePixels(pair.painted, pair.themed, what);
        pair.painted->setEnabled(false);
        pair.themed->setEnabled(false);
        ButtonRig::settle();
        expectSamePixels(pair.painted, pair.themed, what + " disabled");
        delete holder;
      }
    }
  }
}

// Both are buttons as the lists' keys and tests find them: a click emits clicked, Tab reaches the icon
// button and a click does not focus it (as a tool button), and a click focuses the card action (as a push
// button), whose ring then shows.
TEST(LightButtons, ClickAndFocusAsTheButtonsTheyReplace) {
  ButtonRig rig(Brightness::light);
  auto *holder = new QWidget(rig.window.get());
  auto *icon = new ToolIconButton(themedIcon(QStringLiteral("trash"), ColorToken::fgMuted, holder), QStringLiteral("Delete"), holder);
  auto *action = new PromotionCardAction(QStringLiteral("End"), holder);
  ButtonRig::place(holder, icon, action);
  EXPECT_EQ(icon->toolTip(), QStringLiteral("Delete"));
  EXPECT_EQ(icon->accessibleName(), QStringLiteral("Delete"));
  QSignalSpy iconClicks(icon, &QAbstractButton::clicked);
  QSignalSpy actionClicks(action, &QAbstractButton::clicked);
  const QImage before = ButtonRig::pixels(action);
  QTest::mouseClick(icon, Qt::LeftButton);
  QTest::mouseClick(action, Qt::LeftButton);
  EXPECT_EQ(iconClicks.count(), 1);
  EXPECT_EQ(actionClicks.count(), 1);
  EXPECT_FALSE(icon->hasFocus());
  EXPECT_EQ(icon->focusPolicy(), Qt::TabFocus);
  EXPECT_EQ(action->focusPolicy(), Qt::StrongFocus);
  action->setFocus(Qt::TabFocusReason);
  ButtonRig::settle();
  ASSERT_TRUE(action->hasFocus());
  EXPECT_FALSE(ButtonRig::pixels(action) == before);
}

}  // namespace
}  // namespace tavro
