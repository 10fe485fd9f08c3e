// The landing page's workflow steps are numbered in the language's digits: the selected step's title and
// each tile's spoken name.
#include "tavrolinde_mobile/src/screens/marketing/marketing_screen_p.h"
#include "tavrolinde_mobile/src/screens/marketing/marketing_sections_p.h"

#include "tests/tavrolinde_mobile/screens/sign_in_screen_test_support.h"

#include <QAbstractButton>
#include <QLabel>

namespace tavro::sign_in_screen_test {
namespace {

// Opens the page once per language, reads the title of the step selected on opening, then clicks
// the third tile and reads the same title label again. Each round has its own window, so the label
// and tile pointers are good only until window.reset().
class MarketingDigitsTest : public ScreenTest {};

TEST_F(MarketingDigitsTest, WorkflowStepsAreNumberedInTheLanguagesDigits) {
  const struct {
    bool bengali;
    // The prefixes take in the full stop and the space, so that a longer number cannot pass for a
    // shorter one: "10. " does not start with "1. ".
    QString first;
    QString third;
  } cases[] = {
      {true, QStringLiteral("১. "), QStringLiteral("৩. ")},
      {false, QStringLiteral("1. "), QStringLiteral("3. ")},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.bengali ? "bn" : "en");
    openWindow({1200, 800}, c.bengali);
    router->go(QStringLiteral("/welcome"));
    auto *screen = new MarketingScreen(*container, *router, window.get());
    screen->resize(1200, 800);
    window->show();
    drainEvents();
    auto *title = find<QLabel>("marketing-workflow-detail-title");
    ASSERT_NE(title, nullptr);
    EXPECT_TRUE(title->text().startsWith(c.first)) << title->text().toStdString();
    auto *third = find<QAbstractButton>("marketing-workflow-step-3");
    // Asserted and not merely expected, because the click below would go through a null pointer.
    ASSERT_NE(third, nullptr);
    third->click();
    EXPECT_TRUE(title->text().startsWith(c.third)) << title->text().toStdString();
    EXPECT_EQ(third->accessibleName(), title->text()) << "the tile says what the title shows";
    window.reset();
  }
}

}  // namespace
}  // namespace tavro::sign_in_screen_test
