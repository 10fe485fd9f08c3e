// Renders the roles list and the role editor in English and Bengali, light and dark, to PNG files under
// <build>/gallery: the list with system and custom roles, a new role, a role with ticks its base cannot use
// (the floor hints and summary showing) and a system role read-only.
#include "tests/tavrolinde_mobile/screens/roles/team_screens_rig.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <gtest/gtest.h>

namespace tavro::team_screens_test {
namespace {

// Owner leads in number of keys but does not hold them all: prescriptions.manage,
// loyalty.adjust_points and cash_drawer.open appear only on other roles. role_night has a long
// name and a description mixing two scripts, and role_buyer has a Bengali name in both languages,
// so wrapping and font fallback show in the pictures. role_buyer stays last because the list test
// waits for its card.
Json galleryRoles() {
  return Json::array({
      roleJson("role_sys_owner", "owner", "owner", true,
               Json::array({"pos.operate", "sales.view", "sales.void", "sales.refund", "inventory.view", "inventory.manage",
                            "purchasing.view", "purchasing.manage", "customers.view", "staff.manage", "roles.manage",
                            "branches.manage", "settings.manage", "compliance.view", "reports.view"}),
               3),
      roleJson("role_sys_admin", "admin", "admin", true, Json::array({"pos.operate", "sales.view", "reports.view"}), 1),
      roleJson("role_sys_pharmacist", "pharmacist", "pharmacist", true,
               Json::array({"pos.operate", "prescriptions.manage", "compliance.view"}), 4),
      roleJson("role_sys_cashier", "cashier", "cashier", true, Json::array({"pos.operate", "sales.view", "loyalty.adjust_points"}), 12),
      roleJson("role_sys_viewer", "viewer", "viewer", true, Json::array({"sales.view"})),
      roleJson("role_night", "Night shift lead for the Dhanmondi and Mirpur counters", "supervisor", false,
               Json::array({"sales.view", "sales.refund", "cash_drawer.open"}), 2,
               "Closes the tills after ten, counts the drawer and signs the Z report / রাতের শিফট"),
      roleJson("role_buyer", "ক্রয় সহকারী", "admin", false, Json::array({"purchasing.view", "purchasing.manage"}), 1),
  });
}

// Each pass takes four pictures, so the two languages and two brightnesses give sixteen. The rig
// is built inside the inner loop, so no typed text, tick or open window carries over from one
// combination to the next.
TEST(RolesGallery, RendersTheListAndTheEditor) {
  for (const bool bn : {false, true}) {
    for (const Brightness brightness : {Brightness::light, Brightness::dark}) {
      TeamRig rig;
      rig.answerRoles(galleryRoles());
      rig.openRoles(bn, brightness);
      // The wait is on the last role of the fixture, so the picture is not taken while the list is
      // still loading.
      ASSERT_TRUE(rig.settleStepping([&] { return rig.visible(QStringLiteral("role-card-role_buyer")) != nullptr; }));
      ASSERT_TRUE(rig.shoot(QStringLiteral("roles-list"), bn, brightness));

      rig.openEditor(std::nullopt, bn, brightness);
      ASSERT_TRUE(rig.settleStepping([&] { return rig.visible(QStringLiteral("role-editor-name")) != nullptr; }));
      ASSERT_TRUE(rig.shoot(QStringLiteral("roles-editor-new"), bn, brightness));

      // A base is found by its stored key, not by its label, so the same lookup works in both
      // languages.
      auto *box = rig.visible<QComboBox>(QStringLiteral("role-editor-base"));
      const int cashier = box->findData(QStringLiteral("cashier"));
      box->setCurrentIndex(cashier);
      // Qt emits activated only when the user chooses an item, not when setCurrentIndex is called,
      // so the signal is sent by hand to make the editor react as it would to a real pick.
      emit box->activated(cashier);
      rig.visible<QLineEdit>(QStringLiteral("role-editor-name"))->setText(bn ? QStringLiteral("রাতের কাউন্টার") : QStringLiteral("Night counter"));
      // Picking cashier ticks that role's three permissions, and these two clicks bring the total
      // to five. Both added keys need a higher base than cashier, which is what brings up the
      // hints and the summary for the next picture.
      rig.click(QStringLiteral("role-perm-sales.refund"));
      rig.click(QStringLiteral("role-perm-inventory.manage"));
      ASSERT_TRUE(rig.shoot(QStringLiteral("roles-editor-floor"), bn, brightness));

      rig.openEditor(QStringLiteral("role_sys_pharmacist"), bn, brightness);
      ASSERT_TRUE(rig.settleStepping([&] { return rig.visible(QStringLiteral("role-editor-system-note")) != nullptr; }));
      ASSERT_TRUE(rig.shoot(QStringLiteral("roles-editor-system"), bn, brightness));
    }
  }
}

// Loading is drawn in both brightnesses, the failed and empty lists in light only, which makes six
// pictures per language. The loading pictures come from a rig of their own because its roles
// request is left waiting.
TEST(RolesGallery, RendersTheFailedAndEmptyList) {
  for (const bool bn : {false, true}) {
    for (const Brightness brightness : {Brightness::light, Brightness::dark}) {
      TeamRig loading;
      loading.server.route(QStringLiteral("GET"), QStringLiteral("/api/roles"), LoopbackHttpResponse::stalled());
      loading.openRoles(bn, brightness);
      ASSERT_TRUE(loading.settleUntil([&] { return loading.visible(QStringLiteral("roles-loading")) != nullptr; }));
      ASSERT_TRUE(loading.shoot(QStringLiteral("roles-loading"), bn, brightness));
      // The editor reads the same stalled route, so it cannot look the role up yet and stays on
      // its loading state, even though the id is one that galleryRoles knows.
      loading.openEditor(QStringLiteral("role_sys_pharmacist"), bn, brightness);
      ASSERT_TRUE(loading.settleUntil([&] { return loading.visible(QStringLiteral("role-editor-loading")) != nullptr; }));
      ASSERT_TRUE(loading.shoot(QStringLiteral("roles-editor-loading"), bn, brightness));
    }
    TeamRig rig;
    rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/roles"),
                     refusal(500, "server_error", "The roles service did not answer in time"));
    rig.openRoles(bn, Brightness::light);
    ASSERT_TRUE(rig.settleStepping([&] { return rig.emptyState(QStringLiteral("roles-error")) != nullptr; }));
    ASSERT_TRUE(rig.shoot(QStringLiteral("roles-error"), bn, Brightness::light));
    rig.answerRoles(Json::array());
    // Changing the route does not by itself make the page ask again. The provider is invalidated
    // after the new answer is in place, so the open page moves from the error to the empty state
    // in the same window.
    rig.container->invalidate(rolesListProvider);
    ASSERT_TRUE(rig.settleStepping([&] { return rig.emptyState(QStringLiteral("roles-empty")) != nullptr; }));
    ASSERT_TRUE(rig.shoot(QStringLiteral("roles-empty"), bn, Brightness::light));
  }
}

}  // namespace
}  // namespace tavro::team_screens_test
