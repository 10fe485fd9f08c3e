// Inspector mode in the real program's window, as a cashier and as a viewer of a pharmacy would meet it:
// while it is on, nothing the shell offers leaves the compliance desk (the sidebar, the command palette,
// Back, a page pushed from elsewhere, signing out from the workspace menu or from anywhere else); each try
// says why; its own links still open above it. Only the account password, confirmed by the server's
// sign-in check, ends it, and then the shell moves again.
#include "tavrolinde_mobile/src/screens/compliance/compliance_screen_p.h"
#include "tavrolinde_mobile/src/widgets/sidebar_workspace_header_p.h"
#include "tavrolinde_mobile/src/state/session.h"
#include "tests/support/api_standin/api_standin.h"
#include "tests/support/await_task.h"
#include "tests/tavrolinde_mobile/screens/settings/settings_fixture.h"

#include <QApplication>
#include <QFrame>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace tavro::settings_test {
namespace {

QStringList demoRoleRights(const char *role) {
  QStringList keys;
  for (const auto &key : test::ApiStandin::rolePermissions(role)) keys << QString::fromStdString(key.get<std::string>());
  return keys;
}

bool signedIn(ProviderContainer &container) {
  return std::holds_alternative<Authenticated>(container.read(authNotifierProvider));
}

TEST(InspectorModeInTheShell, NothingLeavesTheDeskUntilTheServerConfirmsThePassword) {
  const QString held = QStringLiteral("Exit inspector mode first: its exit asks for your password.");
  for (const char *role : {"cashier", "viewer"}) {
    SCOPED_TRACE(role);
    SettingsFixture f({.user = SettingsUser{QString::fromLatin1(role), demoRoleRights(role)}});
    int checks = 0;
    f.server.route(QStringLiteral("POST"), QStringLiteral("/api/auth/login"), [&](const test::LoopbackHttpRequest &request) {
      ++checks;
      const Json body = request.bodyJson();
      if (body.value("email", "") != "rahima@shanti.test" || body.value("password", "") != "right-pass-1") {
        return errorCode(401, "invalid_credentials");
      }
      return okData(Json{{"token", "check-token"}, {"user", {{"id", "usr_owner_1"}, {"email", "rahima@shanti.test"}}}});
    });
    f.router().go(QStringLiteral("/home/today"));
    f.settle();
    f.router().push(QStringLiteral("/home/compliance"));
    ASSERT_TRUE(f.settleUntil([&] { return f.shown("compliance-inspector-toggle") != nullptr; }));
    auto *desk = qobject_cast<ComplianceScreen *>(f.app->routerView()->currentPage());
    ASSERT_NE(desk, nullptr);
    f.click("compliance-inspector-toggle");
    ASSERT_TRUE(desk->inspectorMode());
    const QString deskAt = f.router().location();
    const auto errorText = [&] {
      auto *label = f.shown<QLabel>("inspector-exit-error");
      return label ? label->text() : QString();
    };

    // Each way out the shell offers is tried; each is refused with the reason and the desk stays.
    const auto refusedWithReason = [&](const char *what, const std::function<void()> &attempt) {
      SCOPED_TRACE(what);
      AppSnackBarMessenger::of(&f.window).hideCurrent();
      f.settle();
      attempt();
      EXPECT_TRUE(f.settleUntil([&] { return f.snack() == held; })) << f.snack().toStdString();
      EXPECT_EQ(f.router().location(), deskAt);
      EXPECT_EQ(f.app->routerView()->currentPage(), desk);
      EXPECT_TRUE(desk->inspectorMode());
      EXPECT_TRUE(signedIn(f.container));
    };
    refusedWithReason("sidebar", [&] { f.click("sidebar-pinned-settings"); });
    refusedWithReason("palette chord", [&] {
      QTest::keyClick(desk, Qt::Key_K, Qt::ControlModifier);
    });
    EXPECT_EQ(f.shown("command-palette"), nullptr);
    refusedWithReason("palette from the sidebar", [&] { f.click("sidebar-search"); });
    EXPECT_EQ(f.shown("command-palette"), nullptr);
    refusedWithReason("back", [&] { f.router().pop(); });
    refusedWithReason("a page pushed from elsewhere", [&] { f.router().push(QStringLiteral("/home/sales")); });
    refusedWithReason("a link that replaces the page", [&] { f.router().replace(QStringLiteral("/home/today")); });
    refusedWithReason("workspace menu sign-out", [&] {
      QTest::mouseClick(f.shown<QPushButton>("sidebar-workspace-anchor"), Qt::LeftButton);
      f.settle();
      auto *header = f.window.findChild<SidebarWorkspaceHeader *>(QStringLiteral("sidebar-workspace-header"));
      ASSERT_TRUE(header && header->menu());
      header->menu()->findChild<QPushButton *>(QStringLiteral("workspace-menu-sign-out"))->click();
    });
    EXPECT_EQ(f.shown("sign-out-dialog"), nullptr) << "not even the question is asked";
    refusedWithReason("sign-out from another place", [&] {
      test::awaitTask(f.container.read(sessionAdapterProvider)->signOut());
    });

    // The desk's own links open above it, and Back returns to it with the mode still on.
    f.click("compliance-licenses-link");
    ASSERT_TRUE(f.settleUntil([&] { return f.router().location() == QLatin1String("/home/compliance/licenses"); }));
    f.router().pop();
    EXPECT_TRUE(f.settleUntil([&] { return f.app->routerView()->currentPage() == desk && f.router().location() == deskAt; }));
    EXPECT_EQ(f.app->routerView()->currentPage(), desk);
    EXPECT_TRUE(desk->inspectorMode());

    // A wrong password leaves everything held; the right one, confirmed by the server, frees the shell.
    f.click("compliance-inspector-toggle");
    ASSERT_TRUE(f.settleUntil([&] { return f.shown("inspector-exit-password") != nullptr; }));
    f.type("inspector-exit-password", QStringLiteral("guess-1234"));
    f.click("inspector-exit-submit");
    ASSERT_TRUE(f.settleUntil([&] { return errorText().startsWith(QLatin1String("That password is not right.")); }));
    EXPECT_TRUE(desk->inspectorMode());
    f.shown<QLineEdit>("inspector-exit-password")->clear();
    f.type("inspector-exit-password", QStringLiteral("right-pass-1"));
    f.click("inspector-exit-submit");
    ASSERT_TRUE(f.settleUntil([&] { return !desk->inspectorMode(); }));
    EXPECT_EQ(checks, 2);
    f.click("sidebar-pinned-settings");
    EXPECT_TRUE(f.settleUntil([&] { return f.router().location() == QLatin1String("/home/settings"); }));
  }
}

}  // namespace
}  // namespace tavro::settings_test
