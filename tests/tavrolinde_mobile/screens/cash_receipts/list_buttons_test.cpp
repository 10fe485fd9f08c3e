// The painted buttons that stand in for themed Qt buttons in long lists: each asks for the size and paints
// the pixels of the button it replaces, enabled and disabled, in both brightnesses, and clicks and takes the
// focus as it did. The icon button against an auto-raised tool button; a promotion card's action against a
// text push button held to the card's action height.
#include "tavrolinde_mobile/src/screens/promotions/promotions_screen.h"
#include "tavrolinde_mobile/src/widgets/tool_icon_button.h"

#include "tavrolinde_shared/src/tokens/app_theme.h"
#include "tavrolinde_shared/src/tokens/bundled_assets.h"
#include "tavrolinde_shared/src/tokens/preset.h"
#include "tavrolinde_shared/src/tokens/theme_builder.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"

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
  static QImage pixels(QWidget *widget) { return widget->grab().toImage().convertToFormat(QImage::Format_ARGB32); }
  std::unique_ptr<QWidget> window;
};

void expectSamePixels(QWidget *painted, QWidget *themed, const std::string &what) {
  EXPECT_EQ(painted->size(), themed->size()) << what;
  EXPECT_TRUE(ButtonRig::pixels(painted) == ButtonRig::pixels(themed)) << what;
}

TEST(LightButtons, IconButtonAsksAndPaintsAsAnAutoRaisedToolButton) {
  for (const Brightness brightness : {Brightness::light, Brightness::dark}) {
    ButtonRig rig(brightness);
    for (const char *icon : {"pencil", "trash"}) {
      auto *holder = new QWidget(rig.window.get());
      auto *painted = new ToolIconButton(themedIcon(QString::fromLatin1(icon), ColorToken::fgMuted, holder), QStringLiteral("Edit"), holder);
      auto *themed = new QToolButton(holder);
      themed->setIcon(themedIcon(QString::fromLatin1(icon), ColorToken::fgMuted, holder));
      themed->setAutoRaise(true);
      ButtonRig::place(holder, painted, themed);
      const std::string what = std::string(icon) + (brightness == Brightness::dark ? " dark" : " light");
      EXPECT_EQ(painted->sizeHint(), themed->sizeHint()) << what;
      EXPECT_EQ(painted->focusPolicy(), themed->focusPolicy()) << what;
      EXPECT_EQ(painted->sizePolicy(), themed->sizePolicy()) << what;
      expectSamePixels(painted, themed, what);
      painted->setEnabled(false);
      themed->setEnabled(false);
      ButtonRig::settle();
      expectSamePixels(painted, themed, what + " disabled");
      EXPECT_EQ(painted->toolTip(), QStringLiteral("Edit"));
      EXPECT_EQ(painted->accessibleName(), QStringLiteral("Edit"));
      delete holder;
    }
  }
}

TEST(LightButtons, CardActionAsksAndPaintsAsTheHeldTextButton) {
  for (const Brightness brightness : {Brightness::light, Brightness::dark}) {
    ButtonRig rig(brightness);
    for (const char *label : {"Pause", "Resume", "শেষ করুন", "আবার চালু"}) {
      auto *holder = new QWidget(rig.window.get());
      // The text push button as the cards had it: the theme's text variant, held to the action height by a
      // rule of the list around it.
      holder->setStyleSheet(QStringLiteral("QPushButton[cardAction=\"true\"] { min-height: %1px; max-height: %1px; }")
                                .arg(PromotionCardAction::kHeight));
      auto *painted = new PromotionCardAction(QString::fromUtf8(label), holder);
      auto *themed = new QPushButton(QString::fromUtf8(label), holder);
      themed->setProperty("variant", QStringLiteral("text"));
      themed->setProperty("cardAction", true);
      ButtonRig::place(holder, painted, themed);
      const std::string what = std::string(label) + (brightness == Brightness::dark ? " dark" : " light");
      EXPECT_EQ(painted->sizeHint(), themed->sizeHint()) << what;
      EXPECT_EQ(painted->height(), themed->height()) << what;
      EXPECT_EQ(painted->font(), themed->font()) << what;
      expectSamePixels(painted, themed, what);
      painted->setEnabled(false);
      themed->setEnabled(false);
      ButtonRig::settle();
      expectSamePixels(painted, themed, what + " disabled");
      delete holder;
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
