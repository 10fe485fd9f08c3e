/*
 * Drives the save bar and the snack bar notices in a real test window and checks what a user would
 * see and press. The save bar tests build a set of properties, hand it to a fixture that shows the
 * bar, then look up the button and hint labels by object name. The notice tests fetch the window's
 * messenger, show texts through it and follow the current notice as it is replaced, resized or
 * timed out. Colours are compared with the window's own tokens, so a brightness change is followed
 * too.
 */
#include "tavrolinde_shared/src/widgets/app_save_bar.h"
#include "tavrolinde_shared/src/widgets/app_snack_bar.h"
#include "tavrolinde_shared/src/widgets/app_snack_bar_timed.h"
#include "tavrolinde_shared/src/widgets/button_spinner.h"

#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tests/tavrolinde_shared/widgets/sheet_test_support.h"

#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

namespace tavro {
namespace {

using sheet_test::settle;
using sheet_test::SheetWindow;

// Shows one bar in its own window and finds its labels by object name. The window is a member
// declared before the bar pointer, so it exists when the bar is built and owns it as a child.
struct SaveBarFixture {
  explicit SaveBarFixture(AppSaveBarProps props) : window(500, 300) {
    bar = new AppSaveBar(std::move(props), window.window());
    bar->setGeometry(0, 100, 500, 200);
    bar->show();
    // Lets the pending layout work run, so sizes and positions can be read as soon as the fixture
    // is built.
    settle();
  }
  QLabel *label(const char *key) const { return bar->findChild<QLabel *>(QString::fromLatin1(key)); }
  // A label that was never created counts as not shown, so callers need not care whether the bar
  // hides a hint or leaves it out.
  bool shows(const char *key) const { return label(key) && label(key)->isVisibleTo(bar); }

  SheetWindow window;
  AppSaveBar *bar;
};

// Properties for a bar that can be pressed. The action keeps the pointer it is given, so the
// counter must outlive the bar; the tests declare it before the fixture for that reason.
AppSaveBarProps saveProps(int *presses) {
  AppSaveBarProps props;
  props.label = QStringLiteral("Save product");
  props.buttonKey = QStringLiteral("product-edit-save");
  props.onPressed = [presses] { ++*presses; };
  return props;
}

TEST(SaveBarTest, ButtonCarriesItsKeyAndRunsTheSave) {
  int presses = 0;
  SaveBarFixture f(saveProps(&presses));
  auto *button = f.bar->findChild<QPushButton *>(QStringLiteral("product-edit-save"));
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->text(), QStringLiteral("Save product"));
  EXPECT_TRUE(button->isEnabled());
  EXPECT_GE(button->height(), 48);
  // 500 - 32 = 468, which leaves 16 on the left and 16 on the right.
  EXPECT_EQ(button->width(), 500 - 32) << "stretched to the bar's width inside 16 pixels of space";
  QTest::mouseClick(button, Qt::LeftButton);
  EXPECT_EQ(presses, 1);
}

TEST(SaveBarTest, BusyShowsTheSpinnerAndIgnoresPresses) {
  int presses = 0;
  AppSaveBarProps props = saveProps(&presses);
  props.icon = themedIcon(QStringLiteral("check-lg"), ColorToken::accentFg);
  props.busy = true;
  SaveBarFixture f(std::move(props));
  SaveBarButton *button = f.bar->button();
  EXPECT_FALSE(button->isEnabled());
  ASSERT_NE(button->spinner(), nullptr);
  EXPECT_TRUE(button->spinner()->isVisibleTo(button));
  EXPECT_EQ(button->spinner()->size(), QSize(18, 18));
  QTest::mouseClick(button, Qt::LeftButton);
  // Besides the mouse, the button is pressed from code. A disabled QPushButton ignores both, so
  // the count must stay at 0.
  button->click();
  EXPECT_EQ(presses, 0);

  // Done: the spinner goes, presses come back.
  AppSaveBarProps idle = f.bar->props();
  // Only busy changes. The properties read back from the bar still carry the action, which is why
  // a press counts again afterwards.
  idle.busy = false;
  f.bar->setProps(idle);
  // The pointer taken before setProps is used again, so the bar must update its button in place
  // and not build a new one.
  EXPECT_FALSE(button->spinner()->isVisibleTo(button));
  EXPECT_TRUE(button->isEnabled());
  QTest::mouseClick(button, Qt::LeftButton);
  EXPECT_EQ(presses, 1);
}

TEST(SaveBarTest, NoActionDisablesTheButton) {
  int presses = 0;
  AppSaveBarProps props = saveProps(&presses);
  props.onPressed = nullptr;
  SaveBarFixture f(std::move(props));
  EXPECT_FALSE(f.bar->button()->isEnabled());
  // With no action the button is off just as when busy, but nothing is running, so the spinner
  // stays hidden. The spinner object itself must still exist here.
  EXPECT_FALSE(f.bar->button()->spinner()->isVisibleTo(f.bar->button()));
}

TEST(SaveBarTest, HintsShowByTheirRules) {
  struct Case {
    const char *name;
    std::optional<QString> blockReason;
    bool dirty;
    std::optional<QString> dirtyHint;
    bool showsBlock;
    bool showsHint;
  };
  const QString hint = QStringLiteral("Unsaved changes");
  const QString block = QStringLiteral("Pick a supplier");
  // The two hints are independent. A block reason shows whenever it is set, while the dirty hint
  // needs both a text and unsaved changes: a text alone or dirty alone shows nothing.
  const Case cases[] = {
      {"nothing", std::nullopt, false, std::nullopt, false, false},
      {"dirty without a hint", std::nullopt, true, std::nullopt, false, false},
      {"a hint while clean", std::nullopt, false, hint, false, false},
      {"a hint while dirty", std::nullopt, true, hint, false, true},
      {"a block reason", block, false, hint, true, false},
      {"both", block, true, hint, true, true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    int presses = 0;
    AppSaveBarProps props = saveProps(&presses);
    props.blockReason = c.blockReason;
    props.dirty = c.dirty;
    props.dirtyHint = c.dirtyHint;
    SaveBarFixture f(std::move(props));
    EXPECT_EQ(f.shows("save-bar-block-reason"), c.showsBlock);
    EXPECT_EQ(f.shows("save-bar-dirty-hint"), c.showsHint);
    // A block reason does not itself disable the button: the form removes the action for that.
    EXPECT_TRUE(f.bar->button()->isEnabled());
    // The order means something only when both labels are there; in the other cases one of them
    // may not exist.
    if (c.showsBlock && c.showsHint) {
      EXPECT_LT(f.label("save-bar-block-reason")->y(), f.label("save-bar-dirty-hint")->y()) << "the reason comes first";
    }
    if (c.showsBlock) {
      EXPECT_EQ(f.label("save-bar-block-reason")->text(), block);
      // The colour is looked for as text in the style sheet, so it has to be written there in the
      // same form with alpha, #AARRGGBB.
      EXPECT_TRUE(f.label("save-bar-block-reason")->styleSheet().contains(
          f.window.tokens().color(ColorToken::danger).name(QColor::HexArgb)));
    }
    if (c.showsHint) {
      EXPECT_TRUE(f.label("save-bar-dirty-hint")->styleSheet().contains(
          f.window.tokens().color(ColorToken::fgMuted).name(QColor::HexArgb)));
    }
  }
}

TEST(SaveBarTest, BarIsASurfaceWithATopBorder) {
  int presses = 0;
  SaveBarFixture f(saveProps(&presses));
  const QImage image = controls_test::grabImage(f.bar);
  // Row 0 is the border line and (4, 4) lies below it, on the bar's own ground.
  EXPECT_EQ(image.pixelColor(250, 0).rgb(), f.window.tokens().color(ColorToken::border).rgb());
  EXPECT_EQ(image.pixelColor(4, 4).rgb(), f.window.tokens().color(ColorToken::surface).rgb());
  // The bar is not rebuilt or given new properties. It must take its colours from the tokens again
  // when it is next drawn.
  f.window.tokens().setBrightness(Brightness::dark);
  const QImage dark = controls_test::grabImage(f.bar);
  EXPECT_EQ(dark.pixelColor(4, 4).rgb(), f.window.tokens().color(ColorToken::surface).rgb());
}

// Finds the text label inside a notice. It answers null both for no notice and for a notice
// without such a label, so callers check the result before reading from it.
QLabel *noticeText(QWidget *notice) {
  return notice ? notice->findChild<QLabel *>(QStringLiteral("app-snack-bar-text")) : nullptr;
}

TEST(SnackBarTest, SecondNoticeReplacesTheFirstAtOnce) {
  SheetWindow window(600, 400);
  AppSnackBarMessenger &messenger = AppSnackBarMessenger::of(window.window());
  EXPECT_EQ(&AppSnackBarMessenger::of(window.window()), &messenger) << "one messenger per window";

  showAppSnackBarVia(messenger, window.tokens().colors(), QStringLiteral("Saved"));
  // A QPointer turns null when the notice is deleted, so it can still be asked about after the
  // replacement.
  QPointer<QWidget> first = messenger.currentNotice();
  ASSERT_TRUE(first);
  ASSERT_NE(noticeText(first), nullptr);
  EXPECT_EQ(noticeText(first)->text(), QStringLiteral("Saved"));

  showAppSnackBarVia(messenger, window.tokens().colors(), QStringLiteral("Sent"));
  QWidget *second = messenger.currentNotice();
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, first.data());
  // Either end is accepted, deleted or merely hidden. The null check comes first because the
  // notice may no longer exist.
  EXPECT_TRUE(!first || !first->isVisible()) << "the first notice is gone without waiting for its time";
  EXPECT_EQ(noticeText(second)->text(), QStringLiteral("Sent"));
  settle();
  int visible = 0;
  for (QWidget *child : window.window()->findChildren<QWidget *>(QStringLiteral("app-snack-bar"))) {
    // A replaced notice may still be a child of the window while it waits to be deleted, so only
    // visible ones are counted.
    if (child->isVisible()) ++visible;
  }
  EXPECT_EQ(visible, 1);
}

TEST(SnackBarTest, NoticeFloatsAtTheBottomInTheInverseColours) {
  SheetWindow window(600, 400);
  AppSnackBarMessenger &messenger = AppSnackBarMessenger::of(window.window());
  showAppSnackBarVia(messenger, window.tokens().colors(), QStringLiteral("নতুন পণ্য যোগ হয়েছে"));
  QWidget *notice = messenger.currentNotice();
  ASSERT_NE(notice, nullptr);
  // The gap below is 10. The further 1 is there because QRect's bottom names the last row inside,
  // so 400 gives 389.
  EXPECT_EQ(notice->geometry().bottom(), 400 - 10 - 1);
  EXPECT_EQ(notice->x(), 15);
  // 15 pixels stay free on each side: 600 - 30 = 570.
  EXPECT_EQ(notice->width(), 600 - 30);
  EXPECT_EQ(noticeText(notice)->text(), QStringLiteral("নতুন পণ্য যোগ হয়েছে"));
  EXPECT_EQ(noticeText(notice)->font().pixelSize(), 14);
  EXPECT_TRUE(noticeText(notice)->font().families().contains(QStringLiteral("NotoSansBengali")));
  EXPECT_TRUE(noticeText(notice)->styleSheet().contains(
      window.tokens().color(ColorToken::fgInverse).name(QColor::HexArgb)));
  const QImage image = controls_test::grabImage(notice);
  // The ground takes the normal text colour while the text takes fgInverse, which sets the notice
  // off from the page in either brightness.
  EXPECT_EQ(image.pixelColor(image.width() / 2, 3).rgb(), window.tokens().color(ColorToken::fg).rgb());
  // It follows the window's size.
  window.window()->resize(800, 500);
  // The notice is moved through the event loop after the resize, so its new geometry is read only
  // after this.
  settle();
  EXPECT_EQ(notice->width(), 800 - 30);
  EXPECT_EQ(notice->geometry().bottom(), 500 - 10 - 1);
}

TEST(SnackBarTest, ATimedNoticeStaysItsOwnTimeAndTheNextOneTheUsualFour) {
  SheetWindow window(600, 400);
  AppSnackBarMessenger &messenger = AppSnackBarMessenger::of(window.window());
  showAppSnackBarForVia(messenger, window.tokens().colors(), QStringLiteral("Saved csv to: /tmp/a.csv"), 300);
  QPointer<QWidget> timed = messenger.currentNotice();
  ASSERT_TRUE(timed);
  EXPECT_EQ(timed->property("displayMs").toInt(), 300);
  // The wait ends as soon as the notice is gone; 2000 ms is only the limit, with room for a slow
  // machine. The notice may be deleted meanwhile, so the pointer is tested before it is used.
  EXPECT_TRUE(QTest::qWaitFor([&] { return !timed || !timed->isVisible(); }, 2000)) << "gone after its 300 ms";

  showAppSnackBarVia(messenger, window.tokens().colors(), QStringLiteral("Sent"));
  ASSERT_NE(messenger.currentNotice(), nullptr);
  EXPECT_EQ(messenger.currentNotice()->property("displayMs").toInt(), AppSnackBarMessenger::kDisplayMs)
      << "the asked time is for one notice only";
}

}  // namespace
}  // namespace tavro
