// The shared controls of the pages before sign-in: brand tile and wordmark, the primary button, the
// outside-account row and its badge, the hero's picture by height, and motion under reduced motion.
#include "tavrolinde_mobile/src/screens/login/login_hero_panel_p.h"
#include "tavrolinde_mobile/src/widgets/sign_in_kit.h"
#include "tavrolinde_shared/src/tokens/accessibility_flags.h"
#include "tavrolinde_shared/src/widgets/button_spinner.h"

#include "tests/tavrolinde_shared/widgets/controls_test_support.h"

#include <QLabel>
#include <QPushButton>
#include <QVariantAnimation>
#include <QFrame>
#include <QImage>
#include <gtest/gtest.h>

namespace tavro {
namespace {

using controls_test::TokenPage;

// A divider with no caption is one unbroken rule across its width; with one, the caption stands in a gap.
TEST(SignInKit, ADividerWithoutACaptionRunsUnbroken) {
  TokenPage tokens;
  // The null string is the case without a caption, "or" the case with one.
  for (const QString &caption : {QString(), QStringLiteral("or")}) {
    QWidget *divider = makeCaptionDivider(caption, tokens.page());
    divider->resize(300, 20);
    tokens.page()->show();
    divider->show();
    QCoreApplication::processEvents();
    QFrame *ruleLine = divider->findChild<QFrame *>();
    ASSERT_NE(ruleLine, nullptr);
    // The scan runs along the row through the middle of the rule, the only row where a gap in it
    // would show.
    const int y = ruleLine->geometry().center().y();
    const QImage image = divider->grab().toImage();
    // A pixel near the left end gives the rule's colour, and each pixel of the row is compared
    // with it. An unbroken rule counts 0; with the caption, more than 12 pixels must differ, so a
    // stray pixel or two does not pass for a gap.
    const QColor line = image.pixelColor(2, y);
    int broken = 0;
    for (int x = 0; x < image.width(); ++x) {
      if (image.pixelColor(x, y) != line) ++broken;
    }
    if (caption.isEmpty()) {
      EXPECT_EQ(broken, 0) << "the rule has a gap";
    } else {
      EXPECT_GT(broken, 12) << "the caption stands in a gap";
    }
    // Takes the divider off the page, so that the second one does not share it with the first.
    delete divider;
  }
}

TEST(SignInKit, EveryVerticalShowsItsLetteredTileAndSplitWordmark) {
  TokenPage tokens;
  const struct {
    BusinessVertical vertical;
    const char *name;
    const char *head;
    const char *tail;
  } cases[] = {{BusinessVertical::virarozi, "Tavrolinde", "Tavro", "linde"},
               {BusinessVertical::supermarket, "Holvastrine", "Holva", "strine"},
               {BusinessVertical::gadget, "Brindexa", "Brin", "dexa"},
               {BusinessVertical::motors, "Zephorn", "Zeph", "orn"}};
  for (const auto &c : cases) {
    // The tile lives on the stack with the page as its parent. This works because it is destroyed
    // at the end of each turn, before the page, and so leaves the page's children in time; a page
    // destroyed first would try to delete it.
    LoginBrandTile tile(c.vertical, 56, tokens.page());
    EXPECT_EQ(tile.accessibleName(), QString::fromLatin1(c.name));
    // The two parts joined give the full name, as "Tavro" and "linde" give "Tavrolinde"; a new
    // vertical needs a row whose parts add up in the same way.
    const auto [head, tail] = wordmarkPartsForVertical(c.vertical);
    EXPECT_EQ(head, QString::fromLatin1(c.head));
    EXPECT_EQ(tail, QString::fromLatin1(c.tail));
  }
}

TEST(SignInKit, ThePrimaryButtonIsDisabledAndFadedWhileBusyOrWithoutAnAction) {
  TokenPage tokens;
  PrimaryAuthButton button(QStringLiteral("arrow-right"), tokens.page());
  EXPECT_TRUE(button.isEnabled());
  EXPECT_EQ(button.paintOpacity(), 1.0);
  int clicks = 0;
  QObject::connect(&button, &QAbstractButton::clicked, [&] { ++clicks; });
  button.setBusy(true);
  EXPECT_FALSE(button.isEnabled());
  EXPECT_DOUBLE_EQ(button.paintOpacity(), 0.62);
  // QAbstractButton::click does nothing on a disabled button, so the count stays at 0.
  button.click();
  EXPECT_EQ(clicks, 0);
  button.setBusy(false);
  // Busy is cleared first, so that the missing action alone has to disable the button.
  button.setHasAction(false);
  EXPECT_FALSE(button.isEnabled());
  button.setHasAction(true);
  // One click counted here shows that the connection works, and thus that the 0 above came from
  // the disabled state.
  button.click();
  EXPECT_EQ(clicks, 1);
}

TEST(SignInKit, TheLastUsedBadgeMarksOnlyAnOfferedOutsideAccount) {
  TokenPage tokens;
  AltSignInSection::Setup setup;
  // Only Google is offered, so the section has no Apple button, and a last method of Apple has no
  // row to put its badge on.
  setup.google = true;
  AltSignInSection section(setup, tokens.page());
  EXPECT_EQ(section.appleButton(), nullptr);
  const struct {
    std::optional<LastLoginMethod> method;
    bool badge;
  } cases[] = {{LastLoginMethod::google, true}, {LastLoginMethod::apple, false}, {LastLoginMethod::password, false},
               {LastLoginMethod::magic, false}, {std::nullopt, false}};
  for (const auto &c : cases) {
    // The same section goes through all the cases, so the badge made for Google in the first must
    // also go away in the second.
    section.setState(std::nullopt, false, c.method);
    EXPECT_EQ(section.lastUsedBadge() != nullptr, c.badge);
  }
  // A running Google flow disables the button but leaves its badge in place.
  section.setState(AltSignInFlow::google, true, LastLoginMethod::google);
  EXPECT_FALSE(section.googleButton()->isEnabled());
  EXPECT_EQ(static_cast<QLabel *>(section.lastUsedBadge())->text(), QStringLiteral("LAST USED"));
}

TEST(SignInKit, TheEmailLinkEntryShowsOnlyWhenSwitchedOnAndSpinsWhileItsLinkIsSent) {
  TokenPage tokens;
  {
    // A default setup offers nothing. The section sits in its own block, so it is gone from the
    // page before the next one is built.
    AltSignInSection::Setup none;
    AltSignInSection section(none, tokens.page());
    EXPECT_EQ(section.findChild<QAbstractButton *>(), nullptr) << "with all three off only the divider stands";
  }
  int sent = 0;
  AltSignInSection::Setup setup;
  setup.magicLink = true;
  // The callback holds a reference to the counter, which is declared before the section and so
  // outlives it.
  setup.onMagicLink = [&sent] { ++sent; };
  AltSignInSection section(setup, tokens.page());
  EXPECT_EQ(section.googleButton(), nullptr);
  EXPECT_EQ(section.appleButton(), nullptr);
  auto *link = section.findChild<QPushButton *>(QStringLiteral("login-magic-link-button"));
  ASSERT_NE(link, nullptr);
  EXPECT_EQ(section.magicLinkButton(), link);
  EXPECT_EQ(section.findChildren<QAbstractButton *>().size(), 1);
  EXPECT_EQ(link->text(), QStringLiteral("Email me a sign-in link"));
  EXPECT_FALSE(link->icon().isNull());
  auto *spinner = link->findChild<ButtonSpinner *>();
  ASSERT_NE(spinner, nullptr);
  // The page is not shown in this test, so isVisible would be false for any child. isHidden tells
  // whether the spinner itself was hidden.
  EXPECT_TRUE(spinner->isHidden());
  link->click();
  EXPECT_EQ(sent, 1);

  section.setState(AltSignInFlow::magicLink, true, LastLoginMethod::magic);
  EXPECT_FALSE(link->isEnabled());
  EXPECT_FALSE(spinner->isHidden());
  EXPECT_TRUE(link->icon().isNull()) << "the spinner stands in the icon's place";
  EXPECT_EQ(section.lastUsedBadge(), nullptr) << "the e-mail link method wears no badge";
  link->click();
  EXPECT_EQ(sent, 1) << "a busy section sends nothing";

  // Going idle must undo all that the busy state did: the button works again, the spinner hides
  // and the icon returns.
  section.setState(std::nullopt, false, std::nullopt);
  EXPECT_TRUE(link->isEnabled());
  EXPECT_TRUE(spinner->isHidden());
  EXPECT_FALSE(link->icon().isNull());

  // The link pointer from before is read again, so the language change has to reword the existing
  // button and not replace it.
  section.setLocale(QLocale(QLocale::Bengali, QLocale::Bangladesh));
  EXPECT_EQ(link->text(), QStringLiteral("আমাকে সাইন-ইন লিংক পাঠান"));
}

TEST(SignInKit, TheHeroShowsItsPictureFromSevenHundredPixels) {
  TokenPage tokens;
  auto *entrance = makeEntranceAnimation(tokens.page());
  // Made before the page is shown, so that it appears along with it; a child added to a visible
  // parent stays hidden until shown itself. Qt holds back resize events for hidden widgets, and
  // the hero would not learn its height.
  auto *hero = new LoginHeroPanel(entrance, BusinessVertical::virarozi, true, tokens.page());
  tokens.page()->show();
  // The width stays at 700 while the height goes from 699 to 700, so the height alone decides, and
  // 700 itself already counts as tall enough.
  hero->resize(700, 699);
  QCoreApplication::processEvents();
  EXPECT_EQ(hero->operationsVisual(), nullptr);
  hero->resize(700, 700);
  QCoreApplication::processEvents();
  EXPECT_NE(hero->operationsVisual(), nullptr);
}

TEST(SignInKit, MotionStopsUnderReducedMotionAndStartsAgainWhenItIsSwitchedOff) {
  TokenPage tokens;
  // The flag belongs to the one shared instance and is set before the animated objects are built,
  // to check the state they start in.
  AccessibilityFlags::instance().setReducedMotion(true);
  auto *entrance = makeEntranceAnimation(tokens.page());
  EntranceReveal reveal(entrance, new QLabel(QStringLiteral("x")), 0.2, 0.6, QPointF(0, 16), tokens.page());
  EXPECT_EQ(reveal.progress(), 1.0) << "in place at once";
  FloatingLoop floating(new QLabel(QStringLiteral("card")), 5, 9000, 0.4, tokens.page());
  EXPECT_FALSE(floating.isAnimating());
  EXPECT_EQ(floating.currentOffset(), 0.0);
  // The objects already built must follow the change: the loop starts, and the reveal goes back to
  // the entrance's clock, which still stands at 0.
  AccessibilityFlags::instance().setReducedMotion(false);
  EXPECT_TRUE(floating.isAnimating());
  EXPECT_EQ(reveal.progress(), 0.0) << "the entrance has not started";
  // Moves the entrance's clock by hand, so the test does not wait in real time; at 700 ms this
  // reveal has reached its end.
  entrance->setCurrentTime(700);
  EXPECT_EQ(reveal.progress(), 1.0);
  AccessibilityFlags::instance().setReducedMotion(true);
  EXPECT_FALSE(floating.isAnimating());
  // Put back for the tests that run later in the same process. The checks above are all EXPECT,
  // which carry on after a failure, so this line is still reached.
  AccessibilityFlags::instance().setReducedMotion(false);
}

}  // namespace
}  // namespace tavro
