// The route tables, the redirects, the guards and the landing rule, resolved through the real router over
// a container with its own encrypted store.
#include "tavrolinde_mobile/src/deeplink/deep_links.h"
#include "tavrolinde_mobile/src/router/landing.h"
#include "tavrolinde_mobile/src/app/route_tables.h"
#include "tavrolinde_mobile/src/router/router_provider.h"
#include "tavrolinde_mobile/src/state/auth.h"
#include "tavrolinde_mobile/src/services/breadcrumbs.h"

#include "tests/support/await_task.h"
#include "tests/tavrolinde_mobile/state/workspaces_test_support.h"

#include <gtest/gtest.h>

namespace tavro::router_test {

// A container with a signed-in user in a workspace of the given vertical.
struct SignedIn {
  // Without permissions the user is an owner and the field stays unset; with a list, even an empty
  // one, the user is a cashier holding exactly those keys. The vertical is activated first because
  // the active workspace, dereferenced below, is then put into the signed-in state.
  explicit SignedIn(BusinessVertical vertical = BusinessVertical::virarozi,
                    std::optional<QStringList> permissions = std::nullopt)
      : container({secrets.override()}) {
    test::activateVertical(container, vertical);
    AuthUser user;
    user.id = QStringLiteral("u1");
    user.role = permissions ? QStringLiteral("cashier") : QStringLiteral("owner");
    user.permissions = std::move(permissions);
    const Workspace workspace = *container.notifier(workspacesProvider).active();
    // The last field marks an offline session; false here means signed in online.
    container.notifier(authNotifierProvider).setAuthState(Authenticated{workspace, user, false});
  }
  // The router belongs to the container, so the reference must not outlive this struct. Tests call
  // this again for each step and count on getting the same router, with its stack, back.
  Router &router() { return *container.read(routerProvider); }
  QString resolvedName(const QString &location) {
    const RouteMatch match = router().resolve(location);
    return match.isError() ? QStringLiteral("(error)") : match.route->name;
  }

  // Must stay declared above the container: members are built in this order and the container's
  // initialiser calls secrets.override(). On destruction the container goes first, while the store
  // still exists.
  test::TempSecureStore secrets;
  ProviderContainer container;
};

TEST(RouteTables, HoldEightOutsideRoutesAndTheShellsPagesUnderUniqueNames) {
  const auto outside = buildOutsideRoutes();
  const auto shell = buildShellRoutes();
  // The sizes are pinned, so adding or removing a route means changing the count here, and for a
  // settings page both the shell's count and the settings' own.
  EXPECT_EQ(outside.size(), 8u);
  EXPECT_EQ(shell.size(), 171u);
  EXPECT_EQ(buildSettingsRoutes({}).size(), 28u);
  for (const Route &route : outside) EXPECT_FALSE(route.inShell) << route.name.toStdString();
  for (const Route &route : shell) {
    EXPECT_TRUE(route.inShell) << route.name.toStdString();
    EXPECT_TRUE(route.pattern.startsWith(QLatin1String("/home/"))) << route.pattern.toStdString();
  }
  // The settings sit after the nineteenth row and before the sales history.
  EXPECT_EQ(shell[18].name, QStringLiteral("customers"));
  // The settings block fills indexes 19 to 46: it starts at 19 and has 28 rows, so the next row,
  // "sales", is at 19 + 28 = 47. A row added before or inside the block shifts these indexes.
  EXPECT_EQ(shell[19].name, QStringLiteral("settings"));
  EXPECT_EQ(shell[47].name, QStringLiteral("sales"));
  EXPECT_EQ(shell.back().name, QStringLiteral("more-list"));
}

TEST(RouterResolution, MatchesWholeSegmentsInTableOrderAndReadsEachPagesArguments) {
  SignedIn session;
  // The pairs show where a literal segment wins over a parameter: "customers/new" is the
  // new-customer page, but with "/edit" after it the same "new" is read as an id. Query values are
  // parsed strictly: only adopt=1 turns adopt on, "true" does not, and an amount of 12.5 is
  // dropped rather than rounded. An unknown audit tab falls back to "mrp".
  const struct {
    const char *location;
    const char *name;
    // Compared as a whole map, so an unexpected key fails as much as a missing one. A key holding
    // a null value, as "id" for role-new, is not the same as no key, as for invoice-new without
    // its query.
    QVariantMap arguments;
  } cases[] = {
      {"/home/customers/new", "customer-new", {}},
      {"/home/customers/due-book", "customer-due-book", {}},
      {"/home/customers/new/edit", "customer-edit", {{"id", "new"}}},
      {"/home/inventory/products/new", "product-add", {{"adopt", false}}},
      {"/home/inventory/products/new/edit", "product-edit", {{"productId", "new"}}},
      {"/home/inventory/products/new?adopt=1&name=Paracetamol", "product-add", {{"adopt", true}, {"name", "Paracetamol"}}},
      {"/home/inventory/products/new?adopt=true", "product-add", {{"adopt", false}}},
      {"/home/more/sales", "more-list", {{"listId", "sales"}, {"query", QVariantMap()}}},
      {"/home/more/sales?from=x", "more-list", {{"listId", "sales"}, {"query", QVariantMap{{"from", "x"}}}}},
      {"/home/more", "more", {}},
      {"/home/compliance/audit/unknown", "compliance-audit", {{"tab", "mrp"}}},
      {"/home/compliance/audit/license-grade", "compliance-audit", {{"tab", "licenseGrade"}}},
      {"/home/purchasing/invoices/new?amount_minor=12.5", "invoice-new", {}},
      {"/home/purchasing/invoices/new?amount_minor=1250&supplier_id=s9", "invoice-new",
       {{"amountMinor", qint64(1250)}, {"supplierId", "s9"}}},
      {"/home/roles/r7", "role-edit", {{"id", "r7"}}},
      {"/home/roles/new", "role-new", {{"id", QVariant()}}},
      {"/home/inventory/movements?product_id=p%201", "stock-movements", {{"productId", "p 1"}}},
      {"/home/inventory/movements", "stock-movements", {}},
      {"/home/sales/S-1/refund", "sale-refund", {{"saleNo", "S-1"}}},
      {"/home/reports/analytics/profit-by-dosage-form", "report-profit-by-dosage-form", {{"dimension", "dosageForm"}}},
      {"/login?slug=shop1", "login", {{"slug", "shop1"}}},
      {"/login", "login", {}},
      {"/home/security/passkeys", "passkeys", {}},
  };
  for (const auto &c : cases) {
    const RouteMatch match = session.router().resolve(QString::fromLatin1(c.location));
    // Ends the test on an error match, because the next line reads the name through match.route.
    ASSERT_FALSE(match.isError()) << c.location;
    EXPECT_EQ(match.route->name, QString::fromLatin1(c.name)) << c.location;
    EXPECT_EQ(match.arguments(), c.arguments) << c.location;
  }
}

TEST(RouterResolution, AnEncodedPathParameterIsOneSegmentDecodedOnlyAfterTheSplit) {
  SignedIn session;
  // Decoding before the split would turn "t%2F1" into two segments, "t" and "1", and "%3F" into
  // the start of a query. Split first, the segment stays whole and is then decoded to "t/1?x".
  const struct {
    const char *location;
    const char *ticketId;
  } cases[] = {{"/home/support/t%2F1%3Fx", "t/1?x"}, {"/home/support/t%201", "t 1"}, {"/home/support/%E0%A6%A8", "ন"}};
  for (const auto &c : cases) {
    const RouteMatch match = session.router().resolve(QString::fromLatin1(c.location));
    ASSERT_FALSE(match.isError()) << c.location;
    EXPECT_EQ(match.route->name, QStringLiteral("support-detail")) << c.location;
    EXPECT_EQ(match.state.pathParameter(QStringLiteral("ticketId")), QString::fromUtf8(c.ticketId)) << c.location;
  }
  // The literal "new" must win over the ticket parameter, which would accept it as an id too.
  EXPECT_EQ(session.router().resolve(QStringLiteral("/home/support/new")).route->name, QStringLiteral("support-new"));
}

TEST(RouterResolution, UnknownLocationsAndOtherCasesShowTheErrorPage) {
  // A signed-in user is needed here: signed out, "/home/nowhere" would end on the launcher instead
  // of the error page.
  SignedIn session;
  // Matching is by exact segment: a capital letter, a trailing slash or a longer word that merely
  // begins with a known one ("inventoryx") all fail, inside the shell and outside it.
  for (const char *location : {"/home/nowhere", "/home/Inventory", "/home/customers/", "/nowhere", "/home/inventoryx"}) {
    const RouteMatch match = session.router().resolve(QString::fromLatin1(location));
    EXPECT_TRUE(match.isError()) << location;
    EXPECT_EQ(match.state.error, QStringLiteral("no route for location")) << location;
  }
}

TEST(RouterResolution, TheExtraObjectCountsOnlyWithTheTypeItsPageTakes) {
  SignedIn session;
  const PrefillValues prefill{{QStringLiteral("amount"), QStringLiteral("500")}};
  EXPECT_EQ(session.router().resolve(QStringLiteral("/home/purchasing/payments/new"), prefill).arguments(),
            (QVariantMap{{"prefill", QVariantMap{{"amount", "500"}}}}));
  // An extra of another type is ignored, not treated as an error: the page still resolves, only
  // with no prefill argument.
  EXPECT_EQ(session.router().resolve(QStringLiteral("/home/purchasing/payments/new"), QStringLiteral("500")).arguments(),
            QVariantMap());
}

TEST(RouterRedirects, SignInLinksGoToTheSignInPageWithoutTheirQuery) {
  SignedIn session;
  const QString token = QStringLiteral("abcdefghijklmnop_-12");
  // The redirect looks at the link before the route table does: neither "/anything/verify-email/x"
  // nor the custom-scheme link needs a route of its own. It also applies to a user who is already
  // signed in.
  for (const QString &link : {QStringLiteral("tavrolinde://magic-login?token=") + token,
                              QStringLiteral("https://tavrolinde.com/login/magic?token=") + token,
                              QStringLiteral("/home/verify-email?status=ok"),
                              QStringLiteral("/anything/verify-email/x?status=expired")}) {
    const RouteMatch match = session.router().resolve(link);
    ASSERT_FALSE(match.isError()) << link.toStdString();
    EXPECT_EQ(match.route->name, QStringLiteral("login")) << link.toStdString();
    // The full location is compared, not just the path, so a token or status left in the query
    // would fail here.
    EXPECT_EQ(match.state.location(), QStringLiteral("/login")) << link.toStdString();
  }
}

TEST(RouterRedirects, FiveRedirectsAreFollowedAndTheSixthShowsTheErrorPage) {
  test::TempSecureStore secrets;
  ProviderContainer container({secrets.override()});
  // "/hop/N" sends to "/hop/N+1" until "/hop/<limit>", which stays.
  const auto routerWithChain = [&](int limit) {
    // Trace for limit 5: "/hop/0" goes to 1, 2, 3, 4 and 5, five redirects, and there the function
    // returns nothing, which means stay. With limit 6 a sixth is needed and the router gives up.
    // The limit is captured by value because the redirect runs after the helper has returned.
    Route hop{QStringLiteral("/hop/:n"), QStringLiteral("hop"), {}, [limit](const RouterState &state, ProviderContainer &) -> std::optional<QString> {
                const int n = state.pathParameter(QStringLiteral("n")).toInt();
                if (n >= limit) return std::nullopt;
                return QStringLiteral("/hop/%1").arg(n + 1);
              }};
    // The table holds this one route and the router-wide redirect is empty, so only the chain's
    // own hops count towards the limit. The router is gone once the calling statement ends; the
    // checks after it read the returned match.
    return std::make_unique<Router>(container, std::vector<Route>{hop}, RouteRedirect{});
  };
  const RouteMatch five = routerWithChain(5)->resolve(QStringLiteral("/hop/0"));
  ASSERT_FALSE(five.isError());
  EXPECT_EQ(five.state.location(), QStringLiteral("/hop/5"));
  const RouteMatch six = routerWithChain(6)->resolve(QStringLiteral("/hop/0"));
  EXPECT_TRUE(six.isError());
  EXPECT_EQ(six.state.error, QStringLiteral("too many redirects"));
}

// Every navigation reads the location; it must come back readable and without Qt complaining about the
// decoding it was asked for (a warning per navigation buried real ones in the log).
QStringList routerTestWarnings;
// Qt takes a plain function pointer as its handler, which cannot capture a local list, hence the
// one at namespace level. While this is installed, messages of other types are dropped.
void collectRouterTestWarning(QtMsgType type, const QMessageLogContext &, const QString &message) {
  if (type == QtWarningMsg) routerTestWarnings.append(message);
}

TEST(RouterResolution, ALocationReadsBackDecodedWithoutAWarning) {
  RouterState state;
  state.uri = QUrl(QStringLiteral("/home/sales?q=%E0%A6%A8%E0%A6%BE%20x&page=2"));
  routerTestWarnings.clear();
  // The handler is global to the process, so it is swapped in for the single call under test and
  // put back before the checks. A failed expectation then cannot leave it installed for later
  // tests.
  const QtMessageHandler previous = qInstallMessageHandler(collectRouterTestWarning);
  const QString location = state.location();
  qInstallMessageHandler(previous);
  EXPECT_EQ(location, QStringLiteral("/home/sales?q=\u09A8\u09BE x&page=2"));
  EXPECT_TRUE(routerTestWarnings.isEmpty()) << routerTestWarnings.join('\n').toStdString();
}

TEST(VerticalGuards, EveryGuardedPageOpensOnlyInItsVertical) {
  // The four lists hold route names and are the test's own statement of the rule. A page in none
  // of them is expected to open in every vertical tried below, so a newly guarded page fails here
  // until its name is added.
  const QStringList gadget = {"used-stock", "serialized-intake", "variant-bulk-stock", "report-warranty", "warranty",
                              "warranty-new", "warranty-detail", "trade-in-new", "trade-in-intakes",
                              "trade-in-intake-detail", "trade-in-sellers", "imei-checker", "imei-checker-history",
                              "imei-wallet-history", "settings-emi"};
  const QStringList virarozi = {"rx", "rx-server-queue", "rx-server-detail", "catalog-updates", "compliance",
                                "compliance-audit", "license-docs", "license-doc-new", "license-doc-detail",
                                "license-doc-edit", "report-profit-by-category", "report-profit-by-generic",
                                "report-profit-by-dosage-form", "doctors", "doctor-new", "doctor-sales-report",
                                "doctor-detail"};
  const QStringList motors = {"vehicles", "vehicle-intake", "vehicle-bulk-import", "vehicle-bookings",
                              "vehicle-leads", "vehicle-test-drives", "vehicle-reports", "vehicle-financing-settings",
                              "vehicle-verification", "vehicle-unit-detail"};
  // The only group open in two verticals, so it has its own condition in the loop.
  const QStringList expiry = {"report-expiry", "report-wastage"};
  using V = BusinessVertical;
  for (const V vertical : {V::virarozi, V::supermarket, V::gadget, V::motors}) {
    SignedIn session(vertical);
    const QString landing = session.container.read(landingRouteProvider);
    EXPECT_EQ(landing, QStringLiteral("/home/today"));
    for (const Route &route : session.router().routes()) {
      bool opens = true;
      if (gadget.contains(route.name)) opens = vertical == V::gadget;
      if (virarozi.contains(route.name)) opens = vertical == V::virarozi;
      if (motors.contains(route.name)) opens = vertical == V::motors;
      if (expiry.contains(route.name)) opens = vertical == V::virarozi || vertical == V::supermarket;
      // One map serves every pattern: each route takes the parameters it names and the rest are
      // unused. The ids are made up so that they match no literal segment; an id of "new" could
      // resolve to a sibling page and fail the name check.
      const QString location = session.router().locationFor(
          route.name, {{"id", "x1"}, {"variantGroupId", "g1"}, {"tab", "mrp"}, {"saleNo", "S-1"}, {"productId", "p1"},
                       {"localId", "l1"}, {"ticketId", "t1"}, {"listId", "sales"}});
      // A closed page sends the user to the landing page, and for this owner that was just checked
      // to be "/home/today".
      const QString expected = opens ? route.name : QStringLiteral("today");
      EXPECT_EQ(session.resolvedName(location), expected)
          << location.toStdString() << " in " << businessVerticalWireName(vertical).toStdString();
    }
  }
}

TEST(LandingRule, PicksTheFirstHomePageTheUserMaySee) {
  // The inner lambda copies the list, since it is returned and used after the parameter is gone.
  const auto only = [](QStringList keys) { return [keys](const QString &key) { return keys.contains(key); }; };
  const auto everything = [](const QString &) { return true; };
  const auto nothing = [](const QString &) { return false; };
  EXPECT_EQ(landingRoute(everything, false), QStringLiteral("/home/today"));
  EXPECT_EQ(landingRoute(nothing, true), QStringLiteral("/home/more"));
  // Both permissions are held and the till wins, so the order of the candidates decides, not the
  // order of the keys.
  EXPECT_EQ(landingRoute(only({"pos.operate", "inventory.view"}), true), QStringLiteral("/home/pos"));
  EXPECT_EQ(landingRoute(only({"inventory.view"}), true), QStringLiteral("/home/inventory"));
  EXPECT_EQ(landingRoute(only({"prescriptions.view"}), true), QStringLiteral("/home/rx"));
  // The same permission as the line above, but with the flag off the prescriptions page is no
  // candidate, which leaves "/home/more", the page that needs no permission.
  EXPECT_EQ(landingRoute(only({"prescriptions.view"}), false), QStringLiteral("/home/more"));
}

TEST(LandingRule, FollowsTheSignedInUserAndTheVertical) {
  {
    test::TempSecureStore secrets;
    ProviderContainer container({secrets.override()});
    EXPECT_EQ(container.read(landingRouteProvider), QStringLiteral("/home/more"));  // nobody signed in
  }
  EXPECT_EQ(SignedIn(BusinessVertical::motors).container.read(landingRouteProvider), QStringLiteral("/home/today"));
  EXPECT_EQ(SignedIn(BusinessVertical::virarozi, QStringList{"prescriptions.view"}).container.read(landingRouteProvider),
            QStringLiteral("/home/rx"));
  EXPECT_EQ(SignedIn(BusinessVertical::gadget, QStringList{"prescriptions.view"}).container.read(landingRouteProvider),
            QStringLiteral("/home/more"));
  // A pharmacy page opened in a motors shop lands on that user's landing page, never on "/home/rx".
  SignedIn motorsRx(BusinessVertical::motors, QStringList{"prescriptions.view", "inventory.view"});
  // The user does hold "prescriptions.view", so it is the vertical that closes the page. With
  // neither the day's page nor the till allowed, the inventory is the first one left.
  EXPECT_EQ(motorsRx.router().resolve(QStringLiteral("/home/rx")).state.path(), QStringLiteral("/home/inventory"));
}

TEST(SignedOutShell, EveryShellLocationEndsOnTheLauncherWhileNobodyIsSignedIn) {
  test::TempSecureStore secrets;
  ProviderContainer container({secrets.override()});
  Router &router = *container.read(routerProvider);
  // The bare "/home" and an unknown page are included on purpose: being signed out is decided
  // before a missing route is, so neither shows the error page.
  for (const char *location : {"/home/pos", "/home", "/home/settings/printers", "/home/nowhere"}) {
    EXPECT_EQ(router.resolve(QString::fromLatin1(location)).state.path(), QStringLiteral("/launcher")) << location;
  }
  // Outside pages stay reachable.
  EXPECT_EQ(router.resolve(QStringLiteral("/login")).state.path(), QStringLiteral("/login"));
  // An offline session is signed in.
  AuthUser user;
  user.id = QStringLiteral("u1");
  // The same router object is asked again after the state changes, so each resolve must use the
  // current sign-in state rather than one remembered from its creation.
  container.notifier(authNotifierProvider)
      .setAuthState(Authenticated{Workspace{QStringLiteral("shop"), QStringLiteral("https://x.example")}, user, true});
  EXPECT_EQ(router.resolve(QStringLiteral("/home/pos")).state.path(), QStringLiteral("/home/pos"));
}

TEST(SignedOutShell, LeavingTheSignedInStateOnAShellPageGoesToTheLauncher) {
  // Both ways of losing the session count: a plain sign-out and an error state such as an expired
  // session.
  for (const AuthState &after : {AuthState(Unauthenticated{}),
                                 AuthState(AuthErrorState{QStringLiteral("expired"), QStringLiteral("session_expired"), {}})}) {
    SignedIn session;
    session.router().go(QStringLiteral("/home/pos"));
    ASSERT_EQ(session.router().location(), QStringLiteral("/home/pos"));
    session.router().push(QStringLiteral("/home/sales"));
    // No navigation call follows: the router watches the sign-in state and has already moved when
    // this returns, without the event loop running.
    session.container.notifier(authNotifierProvider).setAuthState(after);
    EXPECT_EQ(session.router().location(), QStringLiteral("/launcher"));
    // Two pages were open, so a count of one shows the whole stack was replaced and back cannot
    // return to a shell page.
    EXPECT_EQ(session.router().stack().size(), 1u);
  }
  // Outside the shell nothing moves.
  SignedIn session;
  session.router().go(QStringLiteral("/workspaces"));
  session.container.notifier(authNotifierProvider).setAuthState(Unauthenticated{});
  EXPECT_EQ(session.router().location(), QStringLiteral("/workspaces"));
}

TEST(RouteBreadcrumbs, TheRouterRecordsItsBirthAndEveryNavigation) {
  // The breadcrumbs are shared by the whole process, so entries from earlier tests must go. It has
  // to happen before the router is first read, because its creation is the first entry expected.
  Breadcrumbs::clear();
  SignedIn session;
  Router &router = session.router();
  router.go(QStringLiteral("/home/nowhere"));
  router.go(QStringLiteral("/home/pos?tab=2"));
  router.go(QStringLiteral("/home/pos?tab=2"));
  QStringList navs;
  for (const QString &entry : Breadcrumbs::snapshot()) {
    // Skips the four characters of " nav" and whatever stands before them, then trims. The entry
    // for the router's creation has no location, so it becomes the empty string at the head of the
    // list; entries of other kinds are passed over.
    const qsizetype at = entry.indexOf(QLatin1String(" nav"));
    if (at >= 0) navs << entry.mid(at + 4).trimmed();
  }
  // Locations are recorded as asked, even one without a route, and repeating the same location
  // adds a second entry.
  EXPECT_EQ(navs, (QStringList{"", "/home/nowhere", "/home/pos?tab=2", "/home/pos?tab=2"}));
  EXPECT_EQ(initialLocation(QStringLiteral("/")), QStringLiteral("/launcher"));
  EXPECT_EQ(initialLocation(QString()), QStringLiteral("/launcher"));
  EXPECT_EQ(initialLocation(QStringLiteral("/home/pos")), QStringLiteral("/home/pos"));
}

TEST(DeepLinks, RecogniseVerificationResults) {
  // No status means the link is not a verification link at all, while a missing or unknown status
  // on a real one counts as an error. "verify-email" is the host in the custom-scheme form and a
  // path segment in the https form, and must match whole: "verify-emails" does not.
  const struct {
    const char *uri;
    std::optional<VerifyStatus> status;
  } cases[] = {
      {"tavrolinde://verify-email?status=ok", VerifyStatus::ok},
      {"https://tavrolinde.com/auth/verify-email?status=expired", VerifyStatus::expired},
      {"https://x.example/verify-email?status=weird", VerifyStatus::error},
      {"https://x.example/verify-email", VerifyStatus::error},
      {"https://x.example/verify-emails?status=ok", std::nullopt},
      {"https://x.example/login?status=ok", std::nullopt},
  };
  for (const auto &c : cases) EXPECT_EQ(parseVerifyDeepLink(QUrl(QString::fromLatin1(c.uri))), c.status) << c.uri;
}

TEST(DeepLinks, RecogniseMagicSignInLinksOnlyOnTheEditionsHostsAndSchemes) {
  const QString token = QStringLiteral("A1b2C3d4E5f6G7h8");  // 16 characters
  // Host and scheme match in any letter case, but the path must be exact, so a capital letter or a
  // trailing slash refuses the link, as does plain http. The token is bounded: 16 characters pass,
  // 15 and 513 do not, nor does one with "!".
  const struct {
    QString uri;
    bool magic;
  } cases[] = {
      {"https://tavrolinde.com/login/magic?token=" + token, true},
      {"https://QUORVELA.com/login/magic?token=%20" + token + "%20", true},
      {"https://brindexa.com/login/magic?token=" + token, true},
      {"https://zephorn.com/login/magic?token=" + token, false},   // no web app for motors
      {"https://tavrolinde.com/login/magic/?token=" + token, false},
      {"https://tavrolinde.com/login/Magic?token=" + token, false},
      {"http://tavrolinde.com/login/magic?token=" + token, false},
      {"https://evil.example/login/magic?token=" + token, false},
      {"HOLVASTRINE://magic-login?token=" + token, true},
      {"brindexa://anything/magic-login?token=" + token, true},
      {"zephorn://magic-login?token=" + token, false},
      {"tavrolinde://magic-login?token=" + token.left(15), false},
      {"tavrolinde://magic-login?token=" + token + "!", false},
      {"tavrolinde://magic-login?token=" + QString(513, QLatin1Char('a')), false},
      {"tavrolinde://magic-login", false},
  };
  for (const auto &c : cases) {
    const auto link = parseMagicLoginDeepLink(QUrl(c.uri));
    EXPECT_EQ(link.has_value(), c.magic) << c.uri.toStdString();
    // The link with a "%20" on each side of its token would give 18 characters if the spaces were
    // kept; 16 shows they are trimmed.
    if (link) { EXPECT_EQ(link->token.size(), token.size()) << c.uri.toStdString(); }
  }
}

TEST(RouterReplace, SwapsOnlyTheTopPageInOneChangeAndAsksAboutThePageItRemoves) {
  // The used-stock page opened below belongs to this vertical; in another one its guard would send
  // the user to the landing page.
  SignedIn session(BusinessVertical::gadget);
  Router &router = session.router();
  router.go(QStringLiteral("/home/inventory"));
  router.push(QStringLiteral("/home/customers"));
  // The serial identifies one entry of the stack, so finding it unchanged later proves the page
  // below was kept and not opened anew.
  const quint64 below = router.stack().front().serial;
  int changes = 0;
  // Connected after the two opening moves, so the counter sees the replace alone. Removing and
  // adding the page as separate steps would count 2.
  QObject::connect(&router, &Router::changed, [&changes] { ++changes; });
  router.replace(QStringLiteral("/home/inventory/used-stock?q=AB%2012%2F3"));
  EXPECT_EQ(changes, 1);
  ASSERT_EQ(router.stack().size(), 2u) << "the page below stays, so back still leads to it";
  EXPECT_EQ(router.stack().front().serial, below);
  EXPECT_EQ(router.current()->state.queryParameter(QStringLiteral("q")), QStringLiteral("AB 12/3"));

  // A page with unsaved work is asked about, with the entries that stay; a no keeps everything.
  std::vector<std::size_t> asked;
  std::function<void(bool)> decide;
  // The first callback is told how many entries would stay and says whether to ask; the second
  // receives the function that takes the answer. Storing it lets the test reply later, as a dialog
  // would, and until then the move is pending.
  router.setLeaveCheck([&asked](std::size_t kept) { asked.push_back(kept); return true; },
                       [&decide](std::function<void(bool)> answer) { decide = std::move(answer); });
  const QString before = router.location();
  router.replace(QStringLiteral("/home/customers"));
  // Calling an empty std::function throws, so the test stops here if the question was not put.
  ASSERT_TRUE(decide);
  // Replacing the top of two pages keeps one, so the check is asked once, with 1.
  EXPECT_EQ(asked, std::vector<std::size_t>{1});
  decide(false);
  EXPECT_EQ(router.location(), before);
  // A refusal does not settle later moves: the same replace asks again and hands over a new answer
  // function.
  router.replace(QStringLiteral("/home/customers"));
  decide(true);
  EXPECT_EQ(router.location(), QStringLiteral("/home/customers"));
  EXPECT_EQ(router.stack().size(), 2u);
}

TEST(RouterReplace, OnAnEmptyStackOpensTheFirstPage) {
  SignedIn session;
  Route only;
  only.pattern = only.name = QStringLiteral("/a");
  // Built directly with a one-route table and no router-wide redirect, so nothing has been opened
  // on it yet and there is no top page to swap.
  Router router(session.container, {only}, RouteRedirect{});
  router.replace(QStringLiteral("/a"));
  ASSERT_EQ(router.stack().size(), 1u);
  EXPECT_EQ(router.location(), QStringLiteral("/a"));
}

}  // namespace tavro::router_test
