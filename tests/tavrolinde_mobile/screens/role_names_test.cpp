// One name for each role, wherever a page names it: the staff list and its filter, the workspace card in the
// sidebar, the approvers of a manager's PIN, the pairing card, the badges. The shop's manager, a role outside
// the closed set the counter knows, is "Manager" on each, never "Unknown", "Viewer" or its code.
#include "tavrolinde_mobile/src/net/users_models.h"
#include "tavrolinde_mobile/src/permissions/permission_explanations.h"
#include "tavrolinde_mobile/src/screens/device/pairing/workspace_identity_card.h"
#include "tavrolinde_mobile/src/widgets/sidebar_workspace_header.h"
#include "tavrolinde_mobile/src/screens/users/staff_widgets.h"
#include "tavrolinde_mobile/src/state/auth.h"
#include "tavrolinde_mobile/src/state/operator_role.h"

#include "tests/tavrolinde_mobile/state/workspaces_test_support.h"

#include <gtest/gtest.h>

namespace tavro::role_names_test {
namespace {

TEST(RoleNames, EachRoleReadsTheSameOnEveryPage) {
  const struct {
    const char *wire;
    const char *en;
    const char *bn;
  } roles[] = {{"owner", "Owner", "মালিক"},         {"admin", "Admin", "অ্যাডমিন"},
               {"manager", "Manager", "ম্যানেজার"},  {"pharmacist", "Pharmacist", "ফার্মাসিস্ট"},
               {"supervisor", "Supervisor", "সুপারভাইজার"}, {"cashier", "Cashier", "ক্যাশিয়ার"},
               {"viewer", "Viewer", "ভিউয়ার"}};
  for (const auto &r : roles) {
    const QString wire = QString::fromLatin1(r.wire);
    SCOPED_TRACE(r.wire);
    for (const bool bn : {false, true}) {
      const QString name = QString::fromUtf8(bn ? r.bn : r.en);
      EXPECT_EQ(roleLabel(wire, bn, false, true), name);
      EXPECT_EQ(staffRoleLabel(parseUserRole(wire), bn), name) << "the staff list";
      EXPECT_EQ(pairingRoleLabel(wire, bn), name) << "the pairing card";
      const OperatorRole known = operatorRoleFromWire(wire);
      if (known != OperatorRole::unknown) { EXPECT_EQ(operatorRoleLabel(bn, known, false, true), name) << "the badges"; }
    }
    // The staff filter asks the server for the role by its own name.
    EXPECT_EQ(wireName(parseUserRole(wire)), wire);
  }
  EXPECT_TRUE(staffRoles(true).contains(UserRole::manager)) << "a Manager chip on the staff list";
}

// The workspace card of a manager signed in to the pharmacy: the branch and "Manager", in both languages.
TEST(RoleNames, TheSidebarsWorkspaceCardNamesTheManager) {
  test::TempSecureStore secrets;
  ProviderContainer container({secrets.override()});
  test::activateVertical(container, BusinessVertical::virarozi);
  AuthUser user;
  user.id = QStringLiteral("usr_manager");
  user.name = QStringLiteral("Mina");
  user.role = QStringLiteral("manager");
  user.permissions = QStringList{QStringLiteral("pos.operate")};
  container.notifier(authNotifierProvider).setAuthState(Authenticated{*container.notifier(workspacesProvider).active(), user, false});
  EXPECT_TRUE(sidebarHeaderTexts(container, false).subtitle.endsWith(QStringLiteral("Manager")))
      << sidebarHeaderTexts(container, false).subtitle.toStdString();
  EXPECT_TRUE(sidebarHeaderTexts(container, true).subtitle.endsWith(QStringLiteral("ম্যানেজার")))
      << sidebarHeaderTexts(container, true).subtitle.toStdString();
}

}  // namespace
}  // namespace tavro::role_names_test
