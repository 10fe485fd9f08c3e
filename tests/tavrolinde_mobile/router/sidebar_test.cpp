// The sidebar's own views driven as a cashier would: the workspace header and its menu, the sign-out
// question, the update pill, the sync status row and the reveal of the active row.
#include "tavrolinde_mobile/src/state/counter_providers.h"
#include "tavrolinde_mobile/src/db/app_database.h"
#include "tavrolinde_mobile/src/db/catalog_mirror.h"
#include "tavrolinde_mobile/src/db/outbox_writer.h"
#include "tavrolinde_mobile/src/permissions/permission_explanations.h"
#include "tavrolinde_mobile/src/state/active_workspace_provider.h"
#include "tavrolinde_mobile/src/router/router_provider.h"
#include "tavrolinde_mobile/src/screens/shell/business_sidebar_p.h"
#include "tavrolinde_mobile/src/screens/shell/sidebar_update_pill_p.h"
#include "tavrolinde_mobile/src/widgets/sidebar_workspace_header_p.h"
#include "tavrolinde_mobile/src/state/branch_context_provider.h"
#include "tavrolinde_mobile/src/state/operator_role.h"
#include "tavrolinde_mobile/src/state/preferences.h"
#include "tavrolinde_mobile/src/state/session.h"
#include "tavrolinde_mobile/src/state/sign_out_notice.h"
#include "tavrolinde_mobile/src/sync/sync_health.h"
#include "tavrolinde_mobile/src/state/tenant_catalog_first_pull.h"
#include "tavrolinde_mobile/src/update/update_state.h"
#include "tavrolinde_mobile/src/widgets/one_line_label.h"
#include "tavrolinde_mobile/src/widgets/shell_host.h"
#include "tavrolinde_shared/src/tokens/accessibility_flags.h"
#include "tavrolinde_shared/src/tokens/theme_style.h"

#include "tests/support/await_task.h"
#include "tests/support/catalog_server.h"
#include "tests/support/fake_auto_update.h"
#include "tests/tavrolinde_mobile/router/shell_fixture.h"
#include "tests/tavrolinde_mobile/state/auth_flow_test_support.h"

#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

namespace tavro::shell_test {
namespace {

AuthUser signedInAs(const char *role) {
  AuthUser user{QStringLiteral("u1"), QStringLiteral("rahima@shop.example"), QStringLiteral("Rahima")};
  user.role = QString::fromLatin1(role);
  return user;
}

// Puts the session in place directly, with no request to a server. The active workspace is
// dereferenced without a check, so a workspace must be active before this is called.
void signIn(ProviderContainer &container, const char *role) {
  container.notifier(authNotifierProvider)
      .setAuthState(Authenticated{*container.notifier(workspacesProvider).active(), signedInAs(role), false});
}

// Runs sidebarHeaderTexts without building a widget. The four expected strings are the brand, the
// title, the avatar's initial and the subtitle. The brand follows the vertical, and a name that
// trims to nothing falls back to it: "   " gives the title "Tavrolinde" and the initial "T".
TEST(SidebarWorkspaceHeaderTexts, TitleInitialAndSubtitle) {
  struct Case {
    const char *what;
    QString name;
    std::optional<QString> branch;
    const char *role;  // none: signed out
    BusinessVertical vertical;
    SidebarHeaderTexts expected;
  };
  const Case cases[] = {
      {"a name of spaces only gives the brand", QStringLiteral("   "), std::nullopt, "owner", BusinessVertical::virarozi,
       {QStringLiteral("Tavrolinde"), QStringLiteral("Tavrolinde"), QStringLiteral("T"), QStringLiteral("Owner")}},
      {"an emoji is one whole initial", QStringLiteral("🧪 lab"), std::nullopt, "owner", BusinessVertical::gadget,
       {QStringLiteral("Brindexa"), QStringLiteral("🧪 lab"), QStringLiteral("🧪"), QStringLiteral("Owner")}},
      {"a cashier at a named branch", QStringLiteral(" rahim pharmacy "), QStringLiteral(" Dhanmondi "), "cashier",
       BusinessVertical::virarozi,
       {QStringLiteral("Tavrolinde"), QStringLiteral("rahim pharmacy"), QStringLiteral("R"),
        QStringLiteral("Dhanmondi  ·  Cashier")}},
      {"the staff role of a dealer", QStringLiteral("Zed Motors"), std::nullopt, "pharmacist", BusinessVertical::motors,
       {QStringLiteral("Zephorn"), QStringLiteral("Zed Motors"), QStringLiteral("Z"), QStringLiteral("Salesman")}},
      {"signed out: the branch alone", QStringLiteral("Zed Motors"), QStringLiteral("Uttara"), nullptr,
       BusinessVertical::motors,
       {QStringLiteral("Zephorn"), QStringLiteral("Zed Motors"), QStringLiteral("Z"), QStringLiteral("Uttara")}},
  };
  // A container is built for every row, so a branch or a session set by one case cannot reach the
  // next. The last row depends on this: it must be signed out although the rows before it signed
  // in.
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    test::TempSecureStore secrets;
    ProviderContainer container({secrets.override()});
    Workspace shop{QStringLiteral("shop"), QStringLiteral("https://shop.example")};
    shop.name = c.name;
    test::activateWorkspace(container, shop);
    test::activateVertical(container, c.vertical);
    // Starts from the demo branch of the vertical and replaces just its name. Rows without a
    // branch leave the provider at its default, and their expected subtitle is then the role with
    // no separator before it.
    if (c.branch) {
      BranchContext branch = demoBranchContext(c.vertical);
      branch.branchName = c.branch;
      container.set(branchContextProvider, branch);
    }
    // Comes after activateWorkspace because signIn needs an active workspace. With a null role
    // nobody is signed in, and the subtitle is left with the branch alone.
    if (c.role) signIn(container, c.role);
    EXPECT_EQ(sidebarHeaderTexts(container, false), c.expected);
  }
  // The first letter here is a consonant followed by a vowel sign: two code points that are read
  // as one character. Taking the first QChar would drop the sign, so the initial has to be cut at
  // a grapheme boundary. Empty input gives an empty string.
  EXPECT_EQ(firstGraphemeUpper(QString::fromUtf8("নিউ মডার্ন")), QString::fromUtf8("নি"));
  EXPECT_EQ(firstGraphemeUpper(QString()), QString());
}

// At the expanded width the shop's name, the branch and the role are read whole, in both languages: what does
// not fit on one line takes another instead of an ellipsis; the rail shows the avatar with the name as its tip.
TEST(SidebarWorkspaceHeaderView, TheShopsNameBranchAndRoleShowWholeAtTheExpandedWidth) {
  for (const bool bengali : {false, true}) {
    SCOPED_TRACE(bengali ? "bn" : "en");
    // Long enough to put the wrapping to the test in the narrow header; a short name would fit on
    // one line and prove nothing about the ellipsis.
    const QString name = QStringLiteral("Dhaka Gadget House Bashundhara");
    ShellFixture fixture(BusinessVertical::virarozi, true, QString(),
                         {overrideWith(activeWorkspaceProvider, [name](Ref &ref) -> std::optional<Workspace> {
                           // The result of watch is dropped: it is called for the dependency,
                           // while the value comes from the notifier. The name is changed on a
                           // local copy, so the workspace in the list keeps its own.
                           ref.watch(workspacesProvider);
                           std::optional<Workspace> shop = ref.notifier(workspacesProvider).active();
                           if (shop) shop->name = name;
                           return shop;
                         })});
    // The widgets take their language from the window's locale, so it is set before the route is
    // opened and the header's texts are checked.
    fixture.window.setLocale(bengali ? QLocale(QLocale::Bengali, QLocale::Bangladesh) : QLocale(QLocale::English));
    BranchContext branch = demoBranchContext(BusinessVertical::gadget);
    branch.branchName = QStringLiteral("Bashundhara City");
    fixture.container.set(branchContextProvider, branch);
    signIn(fixture.container, "manager");
    fixture.router().go(QStringLiteral("/home/today"));
    ShellFixture::settle();
    // The checks below hold for this width. If the sidebar were in its rail form, the anchor would
    // carry another object name and the labels would not be comparable.
    ASSERT_EQ(fixture.find<QWidget>(QStringLiteral("business-sidebar"))->width(), BusinessSidebar::kExpandedWidth);
    auto *anchor = fixture.find<QPushButton>(QStringLiteral("sidebar-workspace-anchor"));
    ASSERT_NE(anchor, nullptr);
    QStringList title;
    QStringList subtitle;
    // A title or subtitle may be spread over several labels whose names share a prefix. The pieces
    // are gathered in the order findChildren returns them and joined again below, so the test does
    // not depend on where the text was broken.
    for (OneLineLabel *line : anchor->findChildren<OneLineLabel *>()) {
      // shownText is what is painted and text is what was set; they differ as soon as a label is
      // shortened to fit.
      EXPECT_EQ(line->shownText(), line->text()) << "cut: " << line->text().toStdString();
      EXPECT_LE(line->geometry().right(), anchor->width()) << line->text().toStdString();
      if (line->objectName().startsWith(QLatin1String("sidebar-workspace-title"))) title << line->text();
      if (line->objectName().startsWith(QLatin1String("sidebar-workspace-subtitle"))) subtitle << line->text();
    }
    EXPECT_EQ(title.join(QLatin1Char(' ')), name);
    const QString role = roleLabel(QStringLiteral("manager"), bengali, false, true);
    // The separator is put back when the pieces are joined, so branch and role on two lines
    // compare equal to "branch  ·  role".
    EXPECT_EQ(subtitle.join(QStringLiteral("  ·  ")), QStringLiteral("Bashundhara City  ·  ") + role);

    // The collapsed anchor has its own object name, so waiting for that name is enough to know
    // that the rail has been built.
    fixture.container.notifier(preferencesProvider).toggleSidebar();
    ASSERT_TRUE(test::processEventsUntil(
        [&] { return fixture.find<QPushButton>(QStringLiteral("sidebar-workspace-anchor-collapsed")) != nullptr; }));
    EXPECT_EQ(fixture.find<QPushButton>(QStringLiteral("sidebar-workspace-anchor-collapsed"))->toolTip(), name);
    // A second toggle restores the preference, so the pass leaves it as it was at the start.
    fixture.container.notifier(preferencesProvider).toggleSidebar();
    ShellFixture::settle();
  }
}

// The two flags matter to the pharmacist role: motors gives "Salesman", pharmacy gives
// "Pharmacist" and neither gives "Staff". The owner row sets pharmacy and the cashier row sets
// motors to show that those labels stay the same.
TEST(OperatorRoleLabels, EveryRoleInBothLanguagesAndTheStaffRoleByVertical) {
  const struct {
    OperatorRole role;
    bool motors, pharmacy;
    const char *en, *bn;
  } cases[] = {{OperatorRole::owner, false, true, "Owner", "মালিক"},
               {OperatorRole::admin, false, false, "Admin", "অ্যাডমিন"},
               {OperatorRole::pharmacist, true, false, "Salesman", "সেলসম্যান"},
               {OperatorRole::pharmacist, false, true, "Pharmacist", "ফার্মাসিস্ট"},
               {OperatorRole::pharmacist, false, false, "Staff", "স্টাফ"},
               {OperatorRole::supervisor, false, false, "Supervisor", "সুপারভাইজার"},
               {OperatorRole::cashier, true, false, "Cashier", "ক্যাশিয়ার"},
               {OperatorRole::viewer, false, false, "Viewer", "ভিউয়ার"},
               {OperatorRole::unknown, false, false, "Unknown", "অজানা"}};
  for (const auto &c : cases) {
    EXPECT_EQ(operatorRoleLabel(false, c.role, c.motors, c.pharmacy), QString::fromUtf8(c.en));
    EXPECT_EQ(operatorRoleLabel(true, c.role, c.motors, c.pharmacy), QString::fromUtf8(c.bn));
  }
}

// Opens the menu through a real mouse click on the anchor and returns it, or null when there is no
// header. It needs the expanded sidebar, since the rail's anchor has a different name. Call it
// again after an entry has been used instead of keeping the earlier pointer.
QFrame *openWorkspaceMenu(ShellFixture &fixture) {
  auto *header = fixture.find<SidebarWorkspaceHeader>(QStringLiteral("sidebar-workspace-header"));
  if (!header) return nullptr;
  QTest::mouseClick(fixture.find<QPushButton>(QStringLiteral("sidebar-workspace-anchor")), Qt::LeftButton);
  ShellFixture::settle();
  return header->menu();
}

// The steps build on one another. Settings is opened first, and its address is then the mark that
// a cancelled sign-out has to leave untouched.
TEST(SidebarWorkspaceMenu, EntriesGoToTheirPagesAndCancellingSignOutKeepsTheSession) {
  ShellFixture fixture;
  fixture.router().go(QStringLiteral("/home/today"));
  ShellFixture::settle();
  QFrame *menu = openWorkspaceMenu(fixture);
  ASSERT_NE(menu, nullptr);
  EXPECT_TRUE(menu->isVisible());
  QStringList texts;
  for (const char *key : {"workspace-menu-switch", "workspace-menu-settings", "workspace-menu-sign-out"}) {
    auto *entry = menu->findChild<QPushButton *>(QString::fromLatin1(key));
    ASSERT_NE(entry, nullptr) << key;
    EXPECT_EQ(entry->height(), 48);
    texts << entry->text();
  }
  // The texts were gathered by object name, so this ties each key to its wording; the position of
  // the entries on screen is not checked.
  EXPECT_EQ(texts, (QStringList{"Switch workspace", "Settings", "Sign out"}));

  menu->findChild<QPushButton *>(QStringLiteral("workspace-menu-settings"))->click();
  ShellFixture::settle();
  EXPECT_EQ(fixture.router().location(), QStringLiteral("/home/settings"));

  // Cancel, then Escape: both leave the session as it was.
  for (const bool viaEscape : {false, true}) {
    menu = openWorkspaceMenu(fixture);
    ASSERT_NE(menu, nullptr);
    menu->findChild<QPushButton *>(QStringLiteral("workspace-menu-sign-out"))->click();
    // The question is not there yet when click() returns, so the test waits for its cancel button
    // before touching anything in it.
    ASSERT_TRUE(test::processEventsUntil([&] { return fixture.find(QStringLiteral("sign-out-cancel")) != nullptr; }));
    // What follows "Sign out of" comes from the session. The fixture's session puts nothing there,
    // while a user from signedInAs puts the address.
    EXPECT_EQ(fixture.find<QLabel>(QStringLiteral("sign-out-question"))->text(), QStringLiteral("Sign out of ?"));
    if (viaEscape) {
      // The key goes to the dialog itself, so the result does not hang on which of its buttons has
      // the focus.
      QTest::keyClick(fixture.find(QStringLiteral("sign-out-dialog")), Qt::Key_Escape);
    } else {
      fixture.click(QStringLiteral("sign-out-cancel"));
    }
    // The dialog is looked up on every turn and may be either hidden or already destroyed. A
    // pointer kept from before the close could dangle.
    ASSERT_TRUE(test::processEventsUntil([&] {
      QWidget *dialog = fixture.find(QStringLiteral("sign-out-dialog"));
      return !dialog || !dialog->isVisible();
    })) << (viaEscape ? "escape" : "cancel");
    ShellFixture::settle();
    EXPECT_TRUE(std::holds_alternative<Authenticated>(fixture.container.read(authNotifierProvider)));
    EXPECT_EQ(fixture.router().location(), QStringLiteral("/home/settings"));
  }

  // Kept for last because it leaves /home/settings, the address the loop above compares with.
  menu = openWorkspaceMenu(fixture);
  menu->findChild<QPushButton *>(QStringLiteral("workspace-menu-switch"))->click();
  ShellFixture::settle();
  EXPECT_EQ(fixture.router().location(), QStringLiteral("/workspaces"));
}

// Adds nothing to its base; it gives these tests a suite name of their own. The container, the
// server and the helpers for secrets and session state are inherited.
class SidebarSignOutTest : public auth_flow_test::AuthFlowTest {};

// Clicks the button named `name` once it shows under `window`: a menu or a question comes a turn or more after
// the click that opens it. Fails the test when it never comes.
bool clickWhenShown(QWidget &window, const QString &name) {
  // Filled by the wait's own condition, so the button that ended the wait is the one clicked, with
  // no second lookup.
  QPushButton *button = nullptr;
  // A timeout is reported by the return value alone, so callers wrap the call in ASSERT_TRUE to
  // stop there.
  if (!test::processEventsUntil([&] { return (button = window.findChild<QPushButton *>(name)) != nullptr; })) return false;
  button->click();
  return true;
}

// Follows a sign-out from the menu to the server: the question names the user, the confirmation
// sends the refresh token, and the device ends with no session, no active workspace and no shell.
TEST_F(SidebarSignOutTest, AConfirmedSignOutEndsTheSessionOnTheServerAndOpensTheLauncher) {
  activate("shop");
  // Tokens are stored under keys that end in the workspace's slug. "refresh-1" is the value to
  // follow: it must come back in the body of the logout request checked further down.
  putSecret(QStringLiteral("jwt_shop"), QStringLiteral("bearer-1"));
  putSecret(QStringLiteral("refresh_token_shop"), QStringLiteral("refresh-1"));
  // The logout request needs a successful answer to meet, so the route is in place before anything
  // can be clicked.
  server.route(QStringLiteral("POST"), QStringLiteral("/api/auth/logout"), auth_flow_test::okData(Json::object()));
  auth().setAuthState(Authenticated{*workspaces().active(), signedInAs("owner"), false});
  // The app has to run on the container that the auth base has set up, so window, theme and app
  // are put together here instead of taken from a ShellFixture.
  QMainWindow window;
  applyThemeTo(&window, buildTheme(presetBySlug(QStringLiteral("emerald-trust")), Brightness::light));
  auto *app = new TavrolindeApp(*container, &window, QString(), &window);
  window.setCentralWidget(app);
  window.resize(1200, 760);
  window.show();
  app->router().go(QStringLiteral("/home/today"));
  drainEvents();

  // Each step waits for what it opens: the menu and the question come a turn or more after their click.
  QPushButton *anchor = nullptr;
  // The condition assigns and tests in one step, which leaves the found button in the variable
  // once the wait ends.
  ASSERT_TRUE(test::processEventsUntil([&] { return (anchor = window.findChild<QPushButton *>(QStringLiteral("sidebar-workspace-anchor"))); }));
  anchor->click();
  QPushButton *signOut = nullptr;
  ASSERT_TRUE(test::processEventsUntil([&] { return (signOut = window.findChild<QPushButton *>(QStringLiteral("workspace-menu-sign-out"))); }));
  signOut->click();
  ASSERT_TRUE(test::processEventsUntil([&] { return window.findChild<QWidget *>(QStringLiteral("sign-out-confirm")); }));
  EXPECT_EQ(window.findChild<QLabel *>(QStringLiteral("sign-out-question"))->text(),
            QStringLiteral("Sign out of rahima@shop.example?"));
  window.findChild<QPushButton *>(QStringLiteral("sign-out-confirm"))->click();
  ASSERT_TRUE(test::processEventsUntil([&] { return app->router().location() == QLatin1String("/launcher"); }));
  // Waited for apart from the route. Requests stay in the server's record, so the test passes
  // whether the request arrives before or after the launcher opens.
  ASSERT_TRUE(test::processEventsUntil([&] { return !requestsTo("POST", "/api/auth/logout").isEmpty(); }));
  EXPECT_EQ(QString::fromUtf8(requestsTo("POST", "/api/auth/logout").front().body),
            QStringLiteral(R"({"refresh_token":"refresh-1"})"));
  EXPECT_TRUE(std::holds_alternative<Unauthenticated>(state()));
  // Signing out also lets go of the active workspace, not just of the user.
  EXPECT_EQ(activeSlug(), std::nullopt);
  EXPECT_EQ(app->routerView()->shell(), nullptr);
  // Deleting a child widget removes it from its parent, so the window's destructor will not delete
  // it a second time. The app goes while the window and the container it refers to still exist.
  delete app;
}

// Signing out with work still queued: the question says how many records wait (a sale with its line and its
// tender is one), and signing out leaves them on the device to go later.
TEST_F(SidebarSignOutTest, SigningOutWithUnsentWorkSaysHowManyRecordsWaitAndKeepsThem) {
  // Queues four rows that make two records, then checks the same count in three places: the sync
  // counter, the question and the queue after the sign-out.
  activate("shop");
  server.route(QStringLiteral("POST"), QStringLiteral("/api/auth/logout"), auth_flow_test::okData(Json::object()));
  auth().setAuthState(Authenticated{*workspaces().active(), signedInAs("cashier"), false});
  const std::shared_ptr<OutboxWriter> writer = container->read(outboxWriterProvider);
  // The id returned here is what ties the rows together: the line and the payment carry it as
  // sale_local_id and are counted with their sale. The expense has no such link and counts by
  // itself, so 1 + 1 gives 2.
  const QString sale = writer->enqueue(QStringLiteral("sales"), Json{{"branch_id", "brn_1"}, {"total_minor", 45050}}, QStringLiteral("shop"));
  writer->enqueue(QStringLiteral("sale_lines"), Json{{"sale_local_id", sale.toStdString()}, {"qty", 1}}, QStringLiteral("shop"));
  writer->enqueue(QStringLiteral("payments"), Json{{"sale_local_id", sale.toStdString()}, {"amount_minor", 45050}}, QStringLiteral("shop"));
  writer->enqueue(QStringLiteral("expense.create"), Json{{"id", "exp_tea"}, {"amount_minor", 5000}}, QStringLiteral("shop"));
  QMainWindow window;
  applyThemeTo(&window, buildTheme(presetBySlug(QStringLiteral("emerald-trust")), Brightness::light));
  auto *app = new TavrolindeApp(*container, &window, QString(), &window);
  window.setCentralWidget(app);
  window.resize(1200, 760);
  window.show();
  app->router().go(QStringLiteral("/home/today"));
  drainEvents();
  // The sync row counts what the question will: the sale with its line and tender, and the expense.
  container->notifier(outboxCounterProvider).refresh();
  // Read right after an explicit refresh, so the check does not depend on when the counter would
  // next bring itself up to date.
  EXPECT_EQ(container->read(outboxCounterProvider), 2) << "four rows, two records";
  // A finished pull is made by hand so that the label depends on the queue alone. With sign-in
  // intact, no failures and 2 waiting, the result is "2 pending".
  const TenantCatalogFirstPull pulled = [] {
    TenantCatalogFirstPull done;
    done.phase = TenantCatalogFirstPull::Phase::complete;
    return done;
  }();
  EXPECT_EQ(syncStatusLook(false, 0, pulled, false, container->read(outboxCounterProvider)).label, QStringLiteral("2 pending"))
      << "what the sync row reads once the catalog is in";

  ASSERT_TRUE(clickWhenShown(window, QStringLiteral("sidebar-workspace-anchor")));
  ASSERT_TRUE(clickWhenShown(window, QStringLiteral("workspace-menu-sign-out")));
  ASSERT_TRUE(test::processEventsUntil([&] { return window.findChild<QWidget *>(QStringLiteral("sign-out-confirm")); }));
  auto *unsent = window.findChild<QLabel *>(QStringLiteral("sign-out-unsent"));
  ASSERT_NE(unsent, nullptr);
  // Two records take the plural wording; the singular and the Bengali forms are covered by the
  // SignOutNotice test.
  EXPECT_EQ(unsent->text(), QStringLiteral("2 records have not reached the server yet. They stay on this device and are sent "
                                           "as the work of whoever made them when someone signs in here online."));
  window.findChild<QPushButton *>(QStringLiteral("sign-out-confirm"))->click();
  ASSERT_TRUE(test::processEventsUntil([&] { return app->router().location() == QLatin1String("/launcher"); }));
  EXPECT_TRUE(std::holds_alternative<Unauthenticated>(state()));
  // The slug is passed explicitly, so the queue can still be asked about the shop after its
  // session has ended.
  EXPECT_EQ(writer->unsentRecordCount(QStringLiteral("shop")), 2) << "the queue stays on the device";
  delete app;
}

// Zero records give an empty text, so there is no notice to show. One record changes the verbs and
// pronouns as well as the noun, and Bengali writes 12 in its own digits.
TEST(SignOutNotice, TheWordsCountTheRecordsInBothLanguages) {
  const struct {
    qint64 records;
    bool bengali;
    const char *expected;
  } cases[] = {
      {0, false, ""},
      {1, false, "1 record has not reached the server yet. It stays on this device and is sent as the work of whoever made it "
                 "when someone signs in here online."},
      {12, true, "১২টি রেকর্ড এখনো সার্ভারে পৌঁছায়নি। এগুলো এই ডিভাইসে থাকবে, আর কেউ এখানে অনলাইনে সাইন ইন করলে যাঁরা করেছেন "
                 "তাঁদের নামেই পাঠানো হবে।"},
  };
  for (const auto &row : cases) {
    EXPECT_EQ(unsentWorkAtSignOutText(row.records, row.bengali), QString::fromUtf8(row.expected)) << row.records;
  }
}

// Confirming must not depend on the header that opened the question, because that header can be
// destroyed while the question is still on screen.
TEST_F(SidebarSignOutTest, ASignOutConfirmedAfterTheSidebarWasBuiltAgainStillSignsOut) {
  activate("shop");
  server.route(QStringLiteral("POST"), QStringLiteral("/api/auth/logout"), auth_flow_test::okData(Json::object()));
  auth().setAuthState(Authenticated{*workspaces().active(), signedInAs("owner"), false});
  QMainWindow window;
  applyThemeTo(&window, buildTheme(presetBySlug(QStringLiteral("emerald-trust")), Brightness::light));
  auto *app = new TavrolindeApp(*container, &window, QString(), &window);
  window.setCentralWidget(app);
  window.resize(1200, 760);
  window.show();
  app->router().go(QStringLiteral("/home/today"));

  ASSERT_TRUE(clickWhenShown(window, QStringLiteral("sidebar-workspace-anchor")));
  ASSERT_TRUE(clickWhenShown(window, QStringLiteral("workspace-menu-sign-out")));
  ASSERT_TRUE(test::processEventsUntil([&] { return window.findChild<QWidget *>(QStringLiteral("sign-out-confirm")); }));
  // While the question is open the sidebar is built again (here by collapsing it), and the header that asked
  // goes with it.
  const QPointer<SidebarWorkspaceHeader> asked = window.findChild<SidebarWorkspaceHeader *>();
  // A QPointer turns null when its widget is destroyed. Checking that it is set here gives the
  // later !asked its meaning: the header existed and has since been deleted, not merely hidden.
  ASSERT_TRUE(asked);
  container->notifier(preferencesProvider).toggleSidebar();
  // Both halves are needed: the old header has to be gone and the rail that replaces it has to be
  // there before the confirmation is clicked.
  ASSERT_TRUE(test::processEventsUntil([&] { return !asked && window.findChild<QPushButton *>(QStringLiteral("sidebar-workspace-anchor-collapsed")); }));
  // Looked up after the rebuild, which shows that the dialog did not go with the header that
  // asked.
  auto *confirm = window.findChild<QPushButton *>(QStringLiteral("sign-out-confirm"));
  ASSERT_NE(confirm, nullptr) << "the question stays open";
  confirm->click();
  ASSERT_TRUE(test::processEventsUntil([&] { return app->router().location() == QLatin1String("/launcher"); })) << app->router().location().toStdString();
  // Reaching the launcher is not enough; the session and the active workspace must have been
  // cleared too, as after an undisturbed sign-out.
  EXPECT_TRUE(std::holds_alternative<Unauthenticated>(state()));
  EXPECT_EQ(activeSlug(), std::nullopt);
  delete app;
}

TEST(SidebarUpdatePillView, TakesNoSpaceUntilAnUpdateWaitsThenStartsACheck) {
  auto updater = std::make_shared<FakeAutoUpdateService>();
  // The provider holds the service by its base type. The test keeps the fake's own type through
  // the same shared object, so it can report events and read the counters of the instance the
  // sidebar uses.
  ShellFixture fixture(BusinessVertical::virarozi, true, QString(),
                       {overrideWithValue(autoUpdateProvider, std::static_pointer_cast<AutoUpdateService>(updater))});
  fixture.router().go(QStringLiteral("/home/today"));
  ShellFixture::settle();
  auto *pill = fixture.find<SidebarUpdatePill>(QStringLiteral("sidebar-update-pill"));
  ASSERT_NE(pill, nullptr);
  EXPECT_FALSE(pill->isVisible());
  // Measured while the pill is hidden, as the baseline for the claim that the pill takes room from
  // the list once it shows.
  const int listHeight = fixture.find(QStringLiteral("sidebar-nav-list"))->height();

  updater->report(UpdateEvent::available(QStringLiteral("2.14.0")));
  ShellFixture::settle();
  // Looked up again instead of reused, so the check holds even if the event made the sidebar build
  // its widgets anew.
  pill = fixture.find<SidebarUpdatePill>(QStringLiteral("sidebar-update-pill"));
  ASSERT_TRUE(pill->isVisible());
  EXPECT_GE(pill->height(), 44);
  EXPECT_LT(fixture.find(QStringLiteral("sidebar-nav-list"))->height(), listHeight);  // it takes its room now
  // The event carries the bare version, "2.14.0"; the pill puts the "v" in front. The same words
  // serve as tooltip and accessible name, so a screen reader gets what a pointer gets.
  EXPECT_EQ(pill->toolTip(), QStringLiteral("Relaunch to update · v2.14.0"));
  EXPECT_EQ(pill->accessibleName(), pill->toolTip());

  QTest::mouseClick(pill, Qt::LeftButton);
  ShellFixture::settle();
  // The launcher started the updater once at start-up; the pill's check asks for the same channel.
  EXPECT_EQ(updater->initChannels, (QStringList{QStringLiteral("stable"), QStringLiteral("stable")}));
  EXPECT_EQ(updater->checkCalls, 1);

  // An error withdraws the offer: the pill hides again instead of staying as a button for an
  // update that was rejected.
  updater->report(UpdateEvent::error(QStringLiteral("signature rejected")));
  ShellFixture::settle();
  EXPECT_FALSE(fixture.find(QStringLiteral("sidebar-update-pill"))->isVisible());
}

// The rows run from the strongest cause to the weakest, and the early ones also satisfy later
// conditions. The first has broken sign-in, 7 failed rows and a failed pull, yet shows "Sign-in
// needed" with no badge. Without the broken sign-in, the second shows the failures and their
// count, although its pull failed as well.
TEST(SidebarSyncStatus, TheFirstMatchingLineDecides) {
  using Phase = TenantCatalogFirstPull::Phase;
  // Fills in just the phase and the number of products; the other fields of the state keep their
  // defaults.
  const auto pull = [](Phase phase, qint64 products = 0) {
    TenantCatalogFirstPull state;
    state.phase = phase;
    state.products = products;
    return state;
  };
  const struct {
    bool broken;
    qint64 failed;
    TenantCatalogFirstPull firstPull;
    const char *label;
    const char *bengali;
    bool danger;
    ColorToken dot;
    std::optional<int> badge;
    bool retry;
  } cases[] = {
      {true, 7, pull(Phase::failed), "Sign-in needed", "সাইন-ইন দরকার", true, ColorToken::danger, std::nullopt, false},
      {false, 3, pull(Phase::failed), "Sync issues", "সিংক সমস্যা", false, ColorToken::warning, 3, false},
      {false, 0, pull(Phase::failed), "Catalog failed", "ক্যাটালগ আসেনি", false, ColorToken::warning, std::nullopt, true},
      {false, 0, pull(Phase::pending), "Syncing catalog…", "ক্যাটালগ আসছে…", false, ColorToken::info, std::nullopt, false},
      {false, 0, pull(Phase::running, 1200), "Syncing catalog…", "ক্যাটালগ আসছে…", false, ColorToken::info, std::nullopt,
       false},
      {false, 0, pull(Phase::complete), "Synced", "সিংক হয়েছে", false, ColorToken::success, std::nullopt, false},
      {false, 0, pull(Phase::none), "Synced", "সিংক হয়েছে", false, ColorToken::success, std::nullopt, false},
  };
  for (const auto &c : cases) {
    // The last argument, the number of rows still waiting, is left out here. The "Synced" rows
    // therefore also pin its default to a value that does not bring up the pending label.
    const SyncStatusLook look = syncStatusLook(c.broken, c.failed, c.firstPull, false);
    EXPECT_EQ(look.label, QString::fromUtf8(c.label));
    EXPECT_EQ(syncStatusLook(c.broken, c.failed, c.firstPull, true).label, QString::fromUtf8(c.bengali)) << c.label;
    EXPECT_EQ(look.danger, c.danger) << c.label;
    EXPECT_EQ(look.dot, c.dot) << c.label;
    EXPECT_EQ(look.badge, c.badge) << c.label;
    EXPECT_EQ(look.retry, c.retry) << c.label;
  }
  // The running count, in the language's digits; none before the first page and outside the first pull.
  EXPECT_EQ(syncStatusLook(false, 0, pull(Phase::running, 1200), true).progress, QString::fromUtf8("১২০০"));
  // Rows still waiting to go: the counter's own words, and "Synced" only once none is left; a failure still comes first.
  EXPECT_EQ(syncStatusLook(false, 0, pull(Phase::complete), false, 1).label, QStringLiteral("1 pending"));
  EXPECT_EQ(syncStatusLook(false, 0, pull(Phase::complete), true, 12).label, QString::fromUtf8("১২ অপেক্ষমাণ"));
  EXPECT_EQ(syncStatusLook(false, 0, pull(Phase::complete), false, 1).dot, ColorToken::info);
  // Failed rows outrank waiting ones: with 2 failed and 5 waiting, the label is about the
  // failures.
  EXPECT_EQ(syncStatusLook(false, 2, pull(Phase::complete), false, 5).label, QStringLiteral("Sync issues"));
  EXPECT_EQ(syncStatusLook(false, 0, pull(Phase::complete), false, 0).label, QStringLiteral("Synced"));
  // An empty text and no value are different results. A pull that has not started has a progress
  // that is still blank, whereas a completed or failed pull has no progress at all.
  EXPECT_EQ(syncStatusLook(false, 0, pull(Phase::pending), false).progress, QString());
  EXPECT_EQ(syncStatusLook(false, 0, pull(Phase::complete), false).progress, std::nullopt);
  EXPECT_EQ(syncStatusLook(false, 0, pull(Phase::failed), false).progress, std::nullopt);
}

// A workspace whose catalog has never come: the row tells the pull as it goes, offers Retry when it failed,
// and says "Synced" only once the mirror holds a completed pull.
TEST(SidebarSyncStatus, TheFirstPullIsNeverCalledSyncedAndItsFailureOffersRetry) {
  // Declared before the server and the fixture, so it is destroyed after them: the folder is
  // removed only once the fixture that was given a database path inside it has gone.
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  test::CatalogServer server;
  // The first number is the one checked at the end, where the products table must hold 3 rows.
  server.generate(3, 1, 0);
  ShellFixture fixture(BusinessVertical::virarozi, true, QString(),
                       {overrideWithValue(appDatabasePathProvider, folder.filePath(QStringLiteral("pos.sqlite3")))});
  // The shop's API is the loopback catalog (the same slug: no switch, no pull of its own).
  test::activateWorkspace(fixture.container, Workspace{QStringLiteral("shop"), server.origin()});
  fixture.router().go(QStringLiteral("/home/today"));
  // Finds the row afresh on every call, because a change of status may replace the widget. A
  // pointer kept across the steps of this test could dangle.
  const auto row = [&] { return fixture.find<QPushButton>(QStringLiteral("sidebar-sync-status")); };
  const auto rowSays = [&](const QString &text) {
    return test::processEventsUntil([&] { return row() && row()->text() == text; });
  };
  ASSERT_TRUE(rowSays(QStringLiteral("Syncing catalog…"))) << (row() ? row()->text().toStdString() : "no row");

  // Sets the running state by hand to hold the pull at a known point. The 300 appears in a label
  // of its own, so the row's text stays the same while the accessible name joins the two as
  // "Syncing catalog… 300".
  fixture.container.set(tenantCatalogSyncStatusProvider, TenantCatalogSyncRunning{300, 0});
  EXPECT_TRUE(test::processEventsUntil([&] {
    auto *count = row() ? row()->findChild<QLabel *>(QStringLiteral("sidebar-sync-progress")) : nullptr;
    return count && count->isVisible() && count->text() == QStringLiteral("300");
  }));
  EXPECT_EQ(row()->text(), QStringLiteral("Syncing catalog…"));
  EXPECT_EQ(row()->accessibleName(), QStringLiteral("Syncing catalog… 300"));
  EXPECT_EQ(row()->findChild<QLabel *>(QStringLiteral("sidebar-sync-retry")), nullptr);

  // The sign-in's pull fails.
  server.http().enqueue(QStringLiteral("GET"), QStringLiteral("/api/products"),
                        test::LoopbackHttpResponse::json(500, R"({"ok":false,"error":{"code":"boom","message":"exploded"}})"));
  (void)test::awaitTask(triggerTenantCatalogSync(fixture.container, true));
  ASSERT_TRUE(rowSays(QStringLiteral("Catalog failed")));
  auto *retry = row()->findChild<QLabel *>(QStringLiteral("sidebar-sync-retry"));
  ASSERT_NE(retry, nullptr);
  EXPECT_TRUE(retry->isVisible());
  EXPECT_EQ(retry->text(), QStringLiteral("Retry"));
  // Just the label and the separator after it are fixed here; the wording of the rest of the name
  // is left open.
  EXPECT_TRUE(row()->accessibleName().startsWith(QStringLiteral("Catalog failed. "))) << row()->accessibleName().toStdString();
  EXPECT_EQ(fixture.container.read(tenantCatalogFirstPullProvider).failures, 1);

  // The tap pulls at once rather than opening diagnostics, and the pull completes.
  fixture.click(QStringLiteral("sidebar-sync-status"));
  EXPECT_TRUE(rowSays(QStringLiteral("Synced"))) << row()->text().toStdString();
  EXPECT_EQ(fixture.router().location(), QStringLiteral("/home/today"));
  const std::shared_ptr<AppDatabase> database = readyAppDatabase(fixture.container.read(appDatabaseProvider));
  ASSERT_NE(database, nullptr);
  // Asks the database itself and not the row, so "Synced" is known to rest on a pull recorded for
  // this slug and on products that were really stored.
  EXPECT_TRUE(tenantCatalogPulledFor(database->connection(), QStringLiteral("shop")));
  EXPECT_EQ(database->connection().queryOne(QStringLiteral("SELECT COUNT(*) FROM products"))->at(0).asInt(), 3);
}

// The count of 140 is given directly, so no rows have to fail for real. It is above what the badge
// spells out, hence "99+".
TEST(SidebarSyncStatus, TheRowShowsTheCountAndOpensDiagnostics) {
  ShellFixture fixture(BusinessVertical::virarozi, true, QString(), {overrideWithValue(failedOutboxCountProvider, qint64(140))});
  fixture.router().go(QStringLiteral("/home/today"));
  ShellFixture::settle();
  auto *row = fixture.find<QPushButton>(QStringLiteral("sidebar-sync-status"));
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->text(), QStringLiteral("Sync issues"));
  // The row leads to a page, but it is not marked as active while another route is open.
  EXPECT_FALSE(row->property("selected").toBool());
  auto *badge = row->findChild<QLabel *>(QStringLiteral("sidebar-badge"));
  ASSERT_NE(badge, nullptr);
  EXPECT_EQ(badge->text(), QStringLiteral("99+"));
  // The 140 failures are still there, yet the broken sign-in takes over the row and the badge
  // disappears with the old label.
  fixture.container.set(syncAuthBrokenProvider, true);
  ShellFixture::settle();
  row = fixture.find<QPushButton>(QStringLiteral("sidebar-sync-status"));
  EXPECT_EQ(row->text(), QStringLiteral("Sign-in needed"));
  EXPECT_EQ(row->findChild<QLabel *>(QStringLiteral("sidebar-badge")), nullptr);
  // In this state a tap opens diagnostics; it is the failed first pull that turns the tap into a
  // retry.
  fixture.click(QStringLiteral("sidebar-sync-status"));
  EXPECT_EQ(fixture.router().location(), QStringLiteral("/home/settings/diagnostics"));
}

TEST(SidebarSearchField, TheWholeHintShowsBesideItsShortcutChipAtTheExpandedWidth) {
  for (const bool bengali : {false, true}) {
    SCOPED_TRACE(bengali ? "bn" : "en");
    ShellFixture fixture;
    fixture.window.setLocale(bengali ? QLocale(QLocale::Bengali, QLocale::Bangladesh) : QLocale(QLocale::English));
    fixture.router().go(QStringLiteral("/home/today"));
    ShellFixture::settle();
    auto *sidebar = fixture.find<QWidget>(QStringLiteral("business-sidebar"));
    ASSERT_NE(sidebar, nullptr);
    // Whether the hint fits depends on the width, so the checks below mean something only at the
    // expanded one.
    ASSERT_EQ(sidebar->width(), BusinessSidebar::kExpandedWidth);
    auto *search = fixture.find<QPushButton>(QStringLiteral("sidebar-search"));
    auto *chip = fixture.find<QLabel>(QStringLiteral("sidebar-search-hint"));
    ASSERT_NE(search, nullptr);
    ASSERT_NE(chip, nullptr);
    auto *hint = fixture.find<OneLineLabel>(QStringLiteral("sidebar-search-text"));
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->text(), bengali ? QString::fromUtf8("খুঁজুন বা যান…") : QStringLiteral("Search or jump to…"));
    EXPECT_EQ(hint->shownText(), hint->text());
    // geometry() is relative to the parent, so this comparison and the next one hold as long as
    // hint and chip both sit directly in the search field.
    EXPECT_LE(hint->geometry().right(), chip->geometry().left()) << "the text stops before the chip";
    EXPECT_LE(chip->geometry().right(), search->width()) << "the chip stays inside the field";
  }
}

// A sidebar of its own over twenty destinations, in a window too short to show them all.
class SidebarRevealTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The ids are padded to two digits, "dest00" to "dest19", while the labels are not: i = 3
    // gives "dest03" and "Destination 3". All twenty share one route, so which row is active is
    // decided by the id passed to show().
    for (int i = 0; i < 20; ++i) {
      const QString id = QStringLiteral("dest%1").arg(i, 2, 10, QLatin1Char('0'));
      destinations.push_back({id, QStringLiteral("grid"), QStringLiteral("Destination %1").arg(i),
                              QStringLiteral("/home/more"), SidebarSection::insights, std::nullopt, false});
    }
    router = fixture.container.read(routerProvider);
    applyThemeTo(&host, buildTheme(presetBySlug(QStringLiteral("emerald-trust")), Brightness::light));
    // The sidebar refers to the fixture's container and to the router, and belongs to host as a
    // child widget.
    sidebar = new BusinessSidebar(fixture.container, *router, &host);
    auto *layout = new QVBoxLayout(&host);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(sidebar);
    // At this height the twenty rows do not fit. The tests that scroll assert it through the bar's
    // maximum, so a change of row height shows up as a clear failure.
    host.resize(240, 640);
    host.show();
    // Fills the list with no active row, which leaves it at the top as the known starting point.
    show(std::nullopt);
  }
  // The flags are shared by the whole process. Without this reset, a test that turned reduced
  // motion on would take the animation away from the tests run after it.
  void TearDown() override { AccessibilityFlags::instance().setReducedMotion(false); }

  // Hands over the full list with a new active id, as a change of route would, and lets the events
  // settle. Rows should be fetched through rowOf after this call, not before it.
  void show(std::optional<QString> active) {
    sidebar->setDestinations(destinations, std::move(active), QStringLiteral("/home/more"));
    ShellFixture::settle();
  }
  QScrollBar *bar() { return sidebar->navList()->verticalScrollBar(); }
  // Finds rows of the expanded list; in the rail the names begin with "sidebar-rail-" instead, so
  // this returns null there.
  QWidget *rowOf(const char *id) {
    return sidebar->navList()->widget()->findChild<QWidget *>(QStringLiteral("sidebar-row-") + QString::fromLatin1(id));
  }
  // Works in the coordinates of the scrolled content, where the bar's value is the top edge of the
  // view. With a value of 100, a viewport 500 high and a row 40 high, the row's top may lie from
  // 100 to 560. The row must not be null.
  bool fullyVisible(QWidget *row) {
    const int top = row->mapTo(sidebar->navList()->widget(), QPoint(0, 0)).y();
    return top >= bar()->value() && top + row->height() <= bar()->value() + sidebar->navList()->viewport()->height();
  }

  // Members are destroyed from the last to the first: host goes before the router and the fixture,
  // and takes the sidebar with it while what the sidebar refers to is still alive. Keep this
  // order.
  ShellFixture fixture;
  std::vector<SidebarDestination> destinations;
  std::shared_ptr<Router> router;
  QWidget host;
  BusinessSidebar *sidebar = nullptr;
};

TEST_F(SidebarRevealTest, ARowBelowTheViewIsCentredAndAVisibleOneStaysPut) {
  ASSERT_GT(bar()->maximum(), 0) << "the list must scroll for this test";
  EXPECT_EQ(bar()->value(), 0);
  show(QStringLiteral("dest15"));
  const auto centreOffset = [&] {
    QWidget *row = rowOf("dest15");
    // The distance from the middle of the view to the middle of the row, zero when centred. A row
    // whose middle is at 700, with the bar at 450 and a viewport 500 high, gives 700 - 450 - 250 =
    // 0. The halves are whole-number divisions, which is why a difference of 2 is accepted.
    return row->mapTo(sidebar->navList()->widget(), QPoint(0, row->height() / 2)).y() - bar()->value() -
           sidebar->navList()->viewport()->height() / 2;
  };
  // The list glides there over a short animation.
  EXPECT_TRUE(test::processEventsUntil([&] { return std::abs(centreOffset()) <= 2; })) << centreOffset();
  const int offset = bar()->value();

  show(QStringLiteral("dest14"));  // already fully visible
  // This wait is meant to run out: it leaves time for an unwanted scroll to begin and fails at the
  // first movement of the bar.
  EXPECT_FALSE(test::processEventsUntil([&] { return bar()->value() != offset; }, 200)) << "a fully visible row scrolled the list";
  EXPECT_EQ(bar()->value(), offset);

  // No rows follow this one, so it cannot be brought to the middle. The scroll stops at the bar's
  // maximum, and the test asks for visibility instead of centring.
  show(QStringLiteral("dest19"));  // the last one: as far as the list goes
  ASSERT_TRUE(test::processEventsUntil([&] { return fullyVisible(rowOf("dest19")); }));
  EXPECT_TRUE(test::processEventsUntil([&] { return bar()->value() == bar()->maximum(); }));
}

// A list longer than the sidebar shows a bar a person can see: its handle painted in a colour that stands out
// from the sidebar's ground.
TEST_F(SidebarRevealTest, AnOverflowingListShowsAHandleThatCanBeSeen) {
  ASSERT_GT(bar()->maximum(), 0) << "the list must scroll for this test";
  // The bar must have been laid out before it is drawn, or the column read below would be too
  // short to contain the handle.
  ASSERT_TRUE(test::processEventsUntil([&] { return bar()->isVisible() && bar()->height() > 100; }));
  EXPECT_EQ(bar()->width(), 6);
  // Read where the bar stands in the sidebar as drawn, over the sidebar's own ground.
  const QImage drawn = sidebar->grab().toImage();
  // The middle of the bar's width, in the sidebar's coordinates. These are used directly as image
  // coordinates, which agree when the device pixel ratio is 1.
  const QPoint at = bar()->mapTo(sidebar, QPoint(bar()->width() / 2, 0));
  // Sampled near the left edge at half height, to stand for the sidebar's own background.
  const QColor ground = drawn.pixelColor(4, sidebar->height() / 2);
  int standsOut = 0;
  // Walks one column of pixels down the full length of the bar and counts those that differ
  // clearly in lightness. Comparing lightness instead of exact colours keeps the check independent
  // of the theme's values.
  for (int y = at.y(); y < at.y() + bar()->height(); ++y) {
    const QColor c = drawn.pixelColor(at.x(), y);
    if (std::abs(c.lightness() - ground.lightness()) > 40) ++standsOut;
  }
  EXPECT_GE(standsOut, 24) << "the handle, at least its least height, stands out from the ground";
}

// The row is checked with no wait for a condition, unlike in the gliding test, so a scroll still
// under way would fail here.
TEST_F(SidebarRevealTest, UnderReducedMotionTheListJumps) {
  AccessibilityFlags::instance().setReducedMotion(true);
  show(QStringLiteral("dest18"));
  QCoreApplication::processEvents();  // the turn after the rebuild
  EXPECT_TRUE(fullyVisible(rowOf("dest18")));
}

TEST_F(SidebarRevealTest, EnterOnAFocusedRowNavigatesAsAClickDoes) {
  installThemeStyle();  // the program's style is what lets Enter press a focused button
  // Starts from another address, because every row leads to /home/more and the arrival there has
  // to be a change.
  router->go(QStringLiteral("/home/today"));
  QWidget *row = rowOf("dest03");
  row->setFocus();
  QTest::keyClick(row, Qt::Key_Return);
  EXPECT_EQ(router->location(), QStringLiteral("/home/more"));
}

// With dest02 active, the rail holds the two primary rows, the active row and a button for the
// rest, in that order.
TEST_F(SidebarRevealTest, TheRailShowsThePrimaryRowsAndTheActiveOneThenCountsTheRest) {
  std::vector<SidebarDestination> withPrimary = {
      {QStringLiteral("today"), QStringLiteral("house"), QStringLiteral("Dashboard"), QStringLiteral("/home/today"),
       SidebarSection::sell, std::nullopt, true},
      {QStringLiteral("pos"), QStringLiteral("cart3"), QStringLiteral("POS"), QStringLiteral("/home/today"),
       SidebarSection::sell, std::nullopt, true}};
  // Adds dest00 to dest04. One of them is active and gets its own place in the rail, which leaves
  // 00, 01, 03 and 04: the 4 that hiddenCount reports.
  withPrimary.insert(withPrimary.end(), destinations.begin(), destinations.begin() + 5);
  withPrimary.push_back({QStringLiteral("settings"), QStringLiteral("gear"), QStringLiteral("Settings"),
                         QStringLiteral("/home/settings"), SidebarSection::settingsMore, std::nullopt, false});
  AccessibilityFlags::instance().setReducedMotion(true);  // the width changes at once
  fixture.container.notifier(preferencesProvider).setSidebarCollapsed(true);
  sidebar->setDestinations(withPrimary, QStringLiteral("dest02"), QStringLiteral("/home/more"));
  ShellFixture::settle();
  // Guards the names checked next, which exist only in the rail form.
  ASSERT_TRUE(sidebar->narrow());
  QStringList rail;
  for (QWidget *item : sidebar->navList()->widget()->findChildren<QPushButton *>()) rail << item->objectName();
  EXPECT_EQ(rail, (QStringList{"sidebar-rail-today", "sidebar-rail-pos", "sidebar-rail-dest02", "sidebar-collapsed-all"}));
  EXPECT_EQ(sidebar->hiddenCount(), 4);  // the other four, never Settings
  auto *all = sidebar->navList()->widget()->findChild<QPushButton *>(QStringLiteral("sidebar-collapsed-all"));
  // The accessible name tells how many destinations are hidden, while the tooltip gives the
  // keyboard shortcut in place of the count.
  EXPECT_EQ(all->accessibleName(), QStringLiteral("All destinations — 4 more"));
  EXPECT_EQ(all->toolTip(), QStringLiteral("All destinations  ·  Ctrl K"));
  int opened = 0;
  // The opener is reached by reference and outlives this test, while the lambda refers to a local
  // counter. It must be emptied again before the function returns, or a later call would write to
  // a variable that no longer exists.
  commandPaletteOpener() = [&opened](QWidget *) { ++opened; };
  all->click();
  commandPaletteOpener() = {};
  EXPECT_EQ(opened, 1);
}

}  // namespace
}  // namespace tavro::shell_test
