// The sidebar in Bengali counts in Bengali digits: a destination's badge and the rail's count of the rows it
// leaves out.
#include "tavrolinde_mobile/src/router/router_provider.h"
#include "tavrolinde_mobile/src/screens/shell/business_sidebar_p.h"
#include "tavrolinde_mobile/src/state/preferences.h"
#include "tavrolinde_shared/src/tokens/accessibility_flags.h"

#include "tests/tavrolinde_mobile/router/shell_fixture.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace tavro::shell_test {
namespace {

// Puts a BusinessSidebar in a plain host window, feeds it six destinations and reads the numbers
// it paints, once per language. The boolean parameter selects Bengali, and SetUp gives the host
// that locale before the sidebar is built under it. The list is passed twice: first for the full
// rows, then again after collapsing for the narrow rail. TearDown resets the reduced-motion flag,
// which outlives the test.
class SidebarDigitsTest : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    router = fixture.container.read(routerProvider);
    applyThemeTo(&host, buildTheme(presetBySlug(QStringLiteral("emerald-trust")), Brightness::light));
    host.setLocale(bengali() ? QLocale(QLocale::Bengali, QLocale::Bangladesh) : QLocale(QLocale::English));
    sidebar = new BusinessSidebar(fixture.container, *router, &host);
    auto *layout = new QVBoxLayout(&host);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(sidebar);
    host.resize(240, 900);
    host.show();
    for (int i = 0; i < 6; ++i) {
      const QString id = QStringLiteral("dest%1").arg(i);
      std::optional<int> badge;
      // Three kinds of badge: a small number, one above 99 that is cut to "99+", and none at all
      // on the remaining rows.
      if (i == 1) badge = 7;
      if (i == 2) badge = 150;
      destinations.push_back({id, QStringLiteral("grid"), QStringLiteral("Destination %1").arg(i), QStringLiteral("/home/more"),
                              SidebarSection::insights, badge, false});
    }
  }
  void TearDown() override { AccessibilityFlags::instance().setReducedMotion(false); }
  bool bengali() const { return GetParam(); }
  QString badgeOf(const char *row) const {
    auto *widget = sidebar->navList()->widget()->findChild<QWidget *>(QString::fromLatin1(row));
    auto *badge = widget ? widget->findChild<QLabel *>(QStringLiteral("sidebar-badge")) : nullptr;
    return badge ? badge->text() : QStringLiteral("<none>");
  }

  // Members are destroyed in reverse order, so the host and its child, the sidebar, go before the
  // router and the container they refer to.
  ShellFixture fixture;
  std::vector<SidebarDestination> destinations;
  std::shared_ptr<Router> router;
  QWidget host;
  BusinessSidebar *sidebar = nullptr;
};

TEST_P(SidebarDigitsTest, BadgesAndTheRailsCountUseTheLanguagesDigits) {
  sidebar->setDestinations(destinations, std::nullopt, QStringLiteral("/home/more"));
  ShellFixture::settle();
  EXPECT_EQ(badgeOf("sidebar-row-dest1"), bengali() ? QStringLiteral("৭") : QStringLiteral("7"));
  EXPECT_EQ(badgeOf("sidebar-row-dest2"), bengali() ? QStringLiteral("৯৯+") : QStringLiteral("99+"));
  EXPECT_EQ(badgeOf("sidebar-row-dest0"), QStringLiteral("<none>"));

  // Reduced motion is turned on before collapsing, so that reading narrow() does not depend on an
  // animation having finished.
  AccessibilityFlags::instance().setReducedMotion(true);
  fixture.container.notifier(preferencesProvider).setSidebarCollapsed(true);
  sidebar->setDestinations(destinations, QStringLiteral("dest1"), QStringLiteral("/home/more"));
  ShellFixture::settle();
  ASSERT_TRUE(sidebar->narrow());
  EXPECT_EQ(badgeOf("sidebar-rail-dest1"), bengali() ? QStringLiteral("৭") : QStringLiteral("7"));
  auto *all = sidebar->navList()->widget()->findChild<QPushButton *>(QStringLiteral("sidebar-collapsed-all"));
  ASSERT_NE(all, nullptr);
  // The rail keeps a row for dest1, the destination named in the second call, and leaves out the
  // other five of the six.
  EXPECT_EQ(all->accessibleName(), bengali() ? QStringLiteral("সব গন্তব্য — আরও ৫") : QStringLiteral("All destinations — 5 more"));
}

INSTANTIATE_TEST_SUITE_P(Languages, SidebarDigitsTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool> &info) { return info.param ? "bn" : "en"; });

}  // namespace
}  // namespace tavro::shell_test
