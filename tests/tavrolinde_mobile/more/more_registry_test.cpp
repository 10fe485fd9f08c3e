// The module registry through the real providers: who sees which module in which vertical, badges and
// their yielding, the texts in both languages, and the sidebar built from the real registry.
#include "tavrolinde_mobile/src/l10n/app_localizations.h"
#include "tavrolinde_mobile/src/screens/more/more_modules.h"
#include "tavrolinde_mobile/src/screens/shell/sidebar_destinations.h"
#include "tavrolinde_mobile/src/state/imei_histories.h"
#include "tavrolinde_mobile/src/util/strings.h"
#include "tavrolinde_shared/src/state/provider_watch.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"

#include "tests/support/await_task.h"
#include "tests/tavrolinde_mobile/more/more_fixture.h"

#include <gtest/gtest.h>

namespace tavro::more_test {

namespace {

// Reads the provider afresh on each call, so a test can call it again after a switch. The ids keep
// the provider's order.
QStringList visibleIds(ProviderContainer &container) {
  QStringList ids;
  for (const MoreModule *module : container.read(moreVisibleModulesProvider)) ids << module->id;
  return ids;
}

// A signed-in shop without any widgets: a loopback server, a temporary secure store and the
// provider container over both. The constructor's order matters. The workspace is made active
// first because the signed-in state is built from the active workspace, which is dereferenced
// there.
struct RegistryContainer {
  explicit RegistryContainer(BusinessVertical vertical, std::optional<MoreUser> user)
      : container({secrets.override()}) {
    test::activateWorkspace(container, Workspace{QStringLiteral("shop"), server.origin()});
    test::activateVertical(container, vertical);
    // Without a user the auth state is left as the container starts it, which is what the "nobody
    // signed in" case needs.
    if (user) {
      container.notifier(authNotifierProvider)
          .setAuthState(Authenticated{*container.notifier(workspacesProvider).active(), makeUser(*user), false});
    }
  }
  // The order of these three members is a rule. Members are built from top to bottom and destroyed
  // in reverse, so the store exists when the container takes its override, and the container goes
  // before the store and the server it uses.
  test::LoopbackHttpServer server;
  test::TempSecureStore secrets;
  ProviderContainer container;
};

}  // namespace

TEST(MoreRegistry, HoldsFiftyOneModulesWithUniqueIdsBusinessFirst) {
  // Held by reference, not copied, because the address is compared further down to show that a
  // second call returns the same list.
  const auto &all = moreModules();
  // The two parts add up to the whole, 30 + 21 = 51. A module added to either part changes two of
  // these three numbers.
  ASSERT_EQ(all.size(), 51u);
  EXPECT_EQ(moreBusinessModules().size(), 30u);
  EXPECT_EQ(moreAdminModules().size(), 21u);
  EXPECT_EQ(&moreModules(), &all);  // made once
  // Collects the ids seen so far. A module whose id is already in the set fails by name, so a
  // duplicate is easy to find.
  QSet<QString> ids;
  for (const MoreModule &module : all) {
    EXPECT_FALSE(ids.contains(module.id)) << module.id.toStdString();
    ids.insert(module.id);
    // This holds for a module without a route too: it still needs something to run when it is
    // opened.
    EXPECT_TRUE(module.onOpen) << module.id.toStdString();
    EXPECT_TRUE(hasBundledIcon(module.icon)) << module.icon.toStdString();
  }
  EXPECT_EQ(all.front().id, QStringLiteral("sales"));
  // The business modules fill places 0 to 29, so place 30 is the first admin module. This breaks
  // if the parts are mixed or reordered.
  EXPECT_EQ(all[30].id, QStringLiteral("rx-server"));
  EXPECT_EQ(all.back().id, QStringLiteral("sessions"));
  // The one module checked here for having no route. The sidebar test below relies on it: the
  // module is visible, yet has no sidebar entry.
  EXPECT_TRUE(findMoreModule(QStringLiteral("quick-keys"))->route.isEmpty());
}

TEST(MoreRegistry, VisibilityByUserAndVertical) {
  using V = BusinessVertical;
  // Gives a present list even for no keys: perms({}) means "known to hold nothing", which is not
  // the same as an absent list.
  const auto perms = [](std::initializer_list<const char *> keys) {
    QStringList list;
    for (const char *key : keys) list << QString::fromLatin1(key);
    return std::optional<QStringList>(list);
  };
  // The shown and hidden lists are samples, not the full result. A module in neither list is not
  // checked for that case, so a new module with a rule of its own should be added to the cases it
  // concerns.
  const struct Case {
    const char *name;
    V vertical;
    std::optional<MoreUser> user;
    QStringList shown;
    QStringList hidden;
  } cases[] = {
      {"pharmacy owner", V::virarozi, MoreUser{},
       {"sales", "customers", "orders", "promotions", "purchasing", "suppliers", "supplier-returns", "reorder",
        "devices", "activity", "branches", "staff", "expenses", "cash-receipts", "labels", "rx-server",
        "ncd-register", "compliance", "licenses", "doctors", "catalog-updates", "analytics", "settings"},
       {"used-stock", "trade-in", "trade-in-payouts", "trade-in-sellers", "vehicles", "vehicle-intake",
        "quick-keys", "imei-checker", "financing", "warranty"}},
      {"pharmacy owner with an empty list", V::virarozi, MoreUser{"owner", perms({})}, {"doctors", "expenses"}, {}},
      {"motors viewer of stock", V::motors, MoreUser{"supervisor", perms({"inventory.view"})},
       {"vehicles", "vehicle-bookings", "vehicle-leads", "vehicle-test-drives", "branches"},
       {"vehicle-intake", "rx-server", "doctors", "financing", "expenses"}},
      {"gadget cashier", V::gadget, MoreUser{"cashier", perms({"inventory.view"})},
       {"used-stock", "trade-in", "trade-in-payouts", "warranty", "labels"}, {"trade-in-sellers", "imei-checker"}},
      {"gadget regional manager", V::gadget, MoreUser{"regional_manager", perms({"inventory.view"})},
       {"used-stock", "trade-in", "trade-in-payouts", "trade-in-sellers"}, {}},
      {"supershop owner", V::supermarket, MoreUser{}, {"quick-keys"}, {"rx-server", "warranty", "financing"}},
      {"supershop cashier", V::supermarket, MoreUser{"cashier", perms({"inventory.view"})}, {"labels"}, {"quick-keys"}},
      {"pharmacist with compliance", V::virarozi, MoreUser{"pharmacist", perms({"compliance.view"})},
       {"ncd-register", "compliance", "doctors", "licenses", "activity"}, {"reports"}},
      {"cashier with compliance", V::virarozi, MoreUser{"cashier", perms({"compliance.view"})}, {"licenses"},
       {"ncd-register", "compliance", "doctors", "activity"}},
      {"manager with reports", V::virarozi, MoreUser{"supervisor", perms({"reports.view"})}, {"reports", "velocity"},
       {"analytics", "sales", "orders"}},
      {"compliance outside pharmacies", V::gadget, MoreUser{"pharmacist", perms({"compliance.view", "prescriptions.view"})},
       {"activity"}, {"rx-server", "ncd-register", "compliance", "licenses", "doctors", "catalog-updates"}},
      {"nobody signed in", V::virarozi, std::nullopt,
       {"branches", "settings", "support", "help", "diagnostics", "sessions"}, {"doctors", "sales"}},
  };
  for (const Case &c : cases) {
    // A new container for each case, so that no vertical or sign-in is carried over from the case
    // before.
    RegistryContainer fixture(c.vertical, c.user);
    const QStringList ids = visibleIds(fixture.container);
    for (const QString &id : c.shown) EXPECT_TRUE(ids.contains(id)) << c.name << ": " << id.toStdString();
    for (const QString &id : c.hidden) EXPECT_FALSE(ids.contains(id)) << c.name << ": " << id.toStdString();
    // The modules without a rule are always there.
    for (const char *id : {"branches", "settings", "support", "help", "diagnostics", "sessions"}) {
      EXPECT_TRUE(ids.contains(QString::fromLatin1(id))) << c.name << ": " << id;
    }
    // Together with the loop above this pins the whole list: six known ids are present and the
    // size is 6, so nothing else is shown to a visitor who is not signed in.
    if (!c.user) { EXPECT_EQ(ids.size(), 6) << c.name; }
  }
}

TEST(MoreRegistry, FollowsASwitchOfVerticalAndOfPermissions) {
  RegistryContainer fixture(BusinessVertical::virarozi, MoreUser{"cashier", std::optional<QStringList>(QStringList{"inventory.view"})});
  int changes = 0;
  // Declared after the fixture and the counter, so it is destroyed before both, and the callback
  // that refers to the counter is tied to an owner that goes first.
  QObject owner;
  watch(&owner, fixture.container, moreVisibleModulesProvider, [&changes](const auto &) { ++changes; });
  // Taken after the watch is set up, so a call made while subscribing, if there is one, does not
  // count as a change.
  const int before = changes;
  EXPECT_TRUE(visibleIds(fixture.container).contains(QStringLiteral("catalog-updates")));
  test::activateVertical(fixture.container, BusinessVertical::gadget);
  const QStringList gadget = visibleIds(fixture.container);
  // Asks for more, not for exactly one, because a switch may notify more than once while the
  // providers settle.
  EXPECT_GT(changes, before);
  EXPECT_FALSE(gadget.contains(QStringLiteral("catalog-updates")));
  EXPECT_TRUE(gadget.contains(QStringLiteral("used-stock")));
  EXPECT_TRUE(gadget.contains(QStringLiteral("warranty")));
  // Same workspace, role and vertical, with only the permissions emptied. The loss of "used-stock"
  // below therefore comes from the missing inventory.view alone.
  fixture.container.notifier(authNotifierProvider)
      .setAuthState(Authenticated{*fixture.container.notifier(workspacesProvider).active(),
                                  makeUser({"cashier", std::optional<QStringList>(QStringList{})}), false});
  EXPECT_FALSE(visibleIds(fixture.container).contains(QStringLiteral("used-stock")));
}

TEST(MoreRegistry, VehicleBadgesYieldAndKeepTheLastCountsOnFailure) {
  RegistryContainer fixture(BusinessVertical::motors, MoreUser{});
  // The counts come wrapped in "ok" and "data" here, while the sidebar test below sends them bare.
  // The notifier has to read both shapes.
  fixture.server.enqueue(QStringLiteral("GET"), QStringLiteral("/api/vehicles/alerts"),
                         test::LoopbackHttpResponse::json(200, Json{{"ok", true},
                                                                    {"data", {{"new_leads", 2},
                                                                              {"pending_bookings", 1},
                                                                              {"requested_test_drives", 0},
                                                                              {"new_leads_is_floor", true}}}}));
  // Queued for the third refresh. If the overlapping second call sent a request, it would take
  // this failure early and the request count below would be 2.
  fixture.server.enqueue(QStringLiteral("GET"), QStringLiteral("/api/vehicles/alerts"),
                         test::LoopbackHttpResponse::json(400, Json{{"ok", false}, {"error", {{"code", "bad"}, {"message", "no"}}}}));
  VehicleAlertsNotifier &alerts = fixture.container.notifier(vehicleAlertsProvider);
  // One load at a time: a second call while the first runs sends nothing.
  auto first = alerts.refresh();
  // Started before the first is awaited. Awaiting the first at once would end the overlap that
  // this part is about.
  auto second = alerts.refresh();
  test::awaitTask(std::move(first));
  test::awaitTask(std::move(second));
  EXPECT_EQ(fixture.server.requestCount(QStringLiteral("GET"), QStringLiteral("/api/vehicles/alerts")), 1);
  const VehicleAlertsCounts counts = fixture.container.read(vehicleAlertsProvider);
  EXPECT_EQ(counts.newLeads, 2);
  EXPECT_TRUE(counts.newLeadsIsFloor);
  test::awaitTask(alerts.refresh());
  // Compares the whole value, so the floor flag has to survive the failed load as well as the
  // numbers.
  EXPECT_EQ(fixture.container.read(vehicleAlertsProvider), counts);

  // A badge depends on what else is on screen, so each check passes the set of ids shown beside
  // the module.
  const auto badgeOf = [&](const char *id, const QSet<QString> &onScreen) {
    const MoreModule *module = findMoreModule(QString::fromLatin1(id));
    return moreModuleBadge(fixture.container, *module, onScreen);
  };
  const QSet<QString> grouped = {"vehicles", "vehicle-bookings", "vehicle-leads", "vehicle-test-drives"};
  EXPECT_EQ(badgeOf("vehicle-leads", grouped), 2);
  EXPECT_EQ(badgeOf("vehicle-bookings", grouped), 1);
  // A count of zero is still a count: 0 is returned, not nullopt. The sidebar turns it into an
  // empty text later.
  EXPECT_EQ(badgeOf("vehicle-test-drives", grouped), 0);
  // The overview module gives way to the modules that show the separate counts, so the same alerts
  // are not shown twice.
  EXPECT_EQ(badgeOf("vehicles", grouped), std::nullopt);
  EXPECT_EQ(badgeOf("vehicles", {"vehicles", "vehicle-test-drives"}), std::nullopt);  // one yielded id is enough
  // Alone on screen it carries the sum: 2 leads + 1 booking + 0 test drives = 3.
  EXPECT_EQ(badgeOf("vehicles", {"vehicles"}), 3);
  EXPECT_EQ(badgeOf("sales", {"sales"}), std::nullopt);
}

TEST(MoreRegistry, TextsFollowTheLanguageWhateverTheirSource) {
  const struct {
    const char *id;
    const char *en;
    const char *bn;
  } cases[] = {
      {"sales", "Sales", "বিক্রয়"},                     // from the server list's own title
      {"goods-receipts", "Stock received", "স্টক গ্রহণ"},  // the list's title, not the module's own word
      {"settings", "Settings", "সেটিংস"},                // from the texts table
      {"help", "Help", "সাহায্য"},
      {"payments-qr", "Payments QR", "পেমেন্ট QR"},      // its own
  };
  for (const auto &c : cases) {
    const MoreModule *module = findMoreModule(QString::fromLatin1(c.id));
    // Stops the test here, since the lines below dereference the pointer.
    ASSERT_NE(module, nullptr) << c.id;
    // The table and the flag must name the same language. Some labels are taken from the table and
    // others are picked by the flag, so a mismatch would mix languages between modules.
    EXPECT_EQ(module->label(moreTexts(false), false), QString::fromUtf8(c.en));
    EXPECT_EQ(module->label(moreTexts(true), true), QString::fromUtf8(c.bn));
  }
  EXPECT_EQ(moreGroupTitle(MoreGroup::clinical, false), QStringLiteral("Pharmacy & compliance"));
  EXPECT_EQ(moreGroupTitle(MoreGroup::support, true), QStringLiteral("সাপোর্ট ও নিরাপত্তা"));
}

TEST(MoreRegistry, TheSidebarBuiltFromTheRealRegistry) {
  // Feeds the builder the real tabs for the vertical along with the whole registry. Each tab must
  // have a section, since the result of the lookup is dereferenced.
  const auto sidebarFor = [](RegistryContainer &fixture) {
    const std::vector<ShellTab> tabs = shellTabs(!fixture.container.read(isNonViraroziProvider), false);
    std::vector<SidebarDestination> primary;
    for (const ShellTab &tab : tabs) {
      primary.push_back({tab.id, tab.icon, tab.sidebarLabel, tab.route, *sidebarSectionOf(tab.id), std::nullopt, true});
    }
    return buildSidebarDestinations(fixture.container, primary, moreModules(), false);
  };
  // Drops only neighbouring repeats. Entries in sell, sell, people, sell would give sell, people,
  // sell, so the comparison below also fails when a section is split in two, not just when the
  // order is wrong.
  const auto sectionsOf = [](const std::vector<SidebarDestination> &list) {
    QStringList keys;
    for (const SidebarDestination &d : list) {
      const QString key = QString::fromLatin1(sidebarSectionInfo(d.section).key);
      if (keys.isEmpty() || keys.last() != key) keys << key;
    }
    return keys;
  };
  const auto idsOf = [](const std::vector<SidebarDestination> &list) {
    QStringList ids;
    for (const SidebarDestination &d : list) ids << d.id;
    return ids;
  };
  {
    RegistryContainer pharmacy(BusinessVertical::virarozi, MoreUser{});
    const auto list = sidebarFor(pharmacy);
    EXPECT_EQ(sectionsOf(list), (QStringList{"sell", "catalogStock", "clinical", "people", "insights", "store", "settingsMore"}));
    EXPECT_FALSE(idsOf(list).contains(QStringLiteral("quick-keys")));
  }
  {
    RegistryContainer gadget(BusinessVertical::gadget, MoreUser{});
    EXPECT_TRUE(sectionsOf(sidebarFor(gadget)).contains(QStringLiteral("service")));
    RegistryContainer supershop(BusinessVertical::supermarket, MoreUser{});
    const auto list = sidebarFor(supershop);
    EXPECT_FALSE(sectionsOf(list).contains(QStringLiteral("service")));
    EXPECT_FALSE(idsOf(list).contains(QStringLiteral("quick-keys")));  // no page of its own
    // Shows that the absence above is the sidebar's choice: the visibility rules do offer the
    // module to this owner.
    EXPECT_TRUE(visibleIds(supershop.container).contains(QStringLiteral("quick-keys")));
  }
  {
    // Holds customers.view and nothing else, so an entry that needs another right has to be
    // missing while customers stays.
    RegistryContainer noSales(BusinessVertical::virarozi, MoreUser{"cashier", std::optional<QStringList>(QStringList{"customers.view"})});
    const QStringList ids = idsOf(sidebarFor(noSales));
    EXPECT_FALSE(ids.contains(QStringLiteral("sales")));
    EXPECT_FALSE(ids.contains(QStringLiteral("orders")));
    EXPECT_TRUE(ids.contains(QStringLiteral("customers")));
  }
  {
    RegistryContainer motors(BusinessVertical::motors, MoreUser{});
    motors.server.route(QStringLiteral("GET"), QStringLiteral("/api/vehicles/alerts"),
                        test::LoopbackHttpResponse::json(
                            200, Json{{"new_leads", 2}, {"pending_bookings", 1}, {"requested_test_drives", 0}}));
    // Awaited before the sidebar is built, because the badges are worked out from the counts held
    // at that moment.
    test::awaitTask(motors.container.notifier(vehicleAlertsProvider).refresh());
    std::map<QString, std::optional<int>> badges;
    for (const SidebarDestination &d : sidebarFor(motors)) badges[d.id] = d.badge;
    EXPECT_EQ(badgeText(badges[QStringLiteral("vehicle-leads")]), QStringLiteral("2"));
    EXPECT_EQ(badgeText(badges[QStringLiteral("vehicle-bookings")]), QStringLiteral("1"));
    // The count is 0 here, and it becomes an empty text instead of a "0" beside the entry.
    EXPECT_EQ(badgeText(badges[QStringLiteral("vehicle-test-drives")]), QString());
    // The three modules with their own counts are in the sidebar too, so the sum of 3 is not shown
    // here.
    EXPECT_EQ(badges[QStringLiteral("vehicles")], std::nullopt);
  }
}

}  // namespace tavro::more_test
