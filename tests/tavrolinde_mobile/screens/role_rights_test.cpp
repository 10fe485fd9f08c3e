// Who gets past what, through the real program's shell: each role of the demo shops (owner, admin, the
// regional manager who is their manager, cashier, viewer), with the rights the stand-in gives it, opens
// every settings and security page and the pages that book money or stock, change a branch, export, delete
// or show a secret. Each opens where the role's rights say; everywhere else its place shows the refusal
// with the reason (the permission it needs, or who may open it), and none of what it guards.
#include "tavrolinde_mobile/src/app/router_view.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_mobile/src/permissions/permission_explanations.h"
#include "tavrolinde_mobile/src/screens/more/permission_denied_view.h"
#include "tavrolinde_shared/src/widgets/empty_state.h"
#include "tests/support/api_standin/api_standin.h"
#include "tests/tavrolinde_mobile/screens/settings/printer_settings_fixture.h"

#include <QCoreApplication>

#include <functional>

#include <gtest/gtest.h>

namespace tavro::settings_test {
namespace {

QStringList standinRights(const char *role) {
  QStringList keys;
  for (const auto &key : test::ApiStandin::rolePermissions(role)) keys << QString::fromStdString(key.get<std::string>());
  return keys;
}

// Who may: by base role, or by a permission the role's rights hold.
struct Who {
  QStringList roles;   // any of these base roles
  QString permission;  // or, when set, whoever holds it
  bool everyone = false;
  bool allows(const QString &role, const QStringList &rights) const {
    return everyone || roles.contains(role) || (!permission.isEmpty() && rights.contains(permission));
  }
};
const Who kEveryone{{}, {}, true};
const Who kOwnerAdmin{{QStringLiteral("owner"), QStringLiteral("admin")}};
const Who kOwner{{QStringLiteral("owner")}};
Who needs(const char *permission) { return Who{{}, QString::fromLatin1(permission)}; }

// The refusal standing in a page's place: the permission explanation, or a page's own "not allowed" panel.
QWidget *shownRefusal(SettingsFixture &f) {
  for (QWidget *widget : test::findAllNamed<QWidget>(&f.window)) {
    if (!widget->isVisibleTo(&f.window)) continue;
    const QString name = widget->objectName();
    if (name == QLatin1String("permission-denied") || name.endsWith(QLatin1String("-not-allowed")) ||
        name.endsWith(QLatin1String("-denied")) || name.endsWith(QLatin1String("-owner-only")) ||
        name.endsWith(QLatin1String("-no-access"))) {
      return widget;
    }
  }
  return nullptr;
}

// The reason a refusal gives: the permission it names, or its panel's message.
QString refusalReason(QWidget *refusal) {
  if (auto *denied = dynamic_cast<PermissionDeniedView *>(refusal)) return denied->texts().permission;
  if (auto *empty = dynamic_cast<EmptyState *>(refusal)) return empty->setup().message.value_or(QString());
  for (QLabel *label : refusal->findChildren<QLabel *>()) {
    if (label->text().size() > 12) return label->text();
  }
  return QString();
}

struct Page {
  const char *location;
  Who who;
  // The kind of shop whose guard lets the page open.
  BusinessVertical vertical = BusinessVertical::virarozi;
};

const Page kPages[] = {
    // Products, stock and branches.
    {"/home/inventory/products/new", needs("inventory.manage")},
    {"/home/inventory/import", needs("inventory.manage")},
    {"/home/inventory/opening-stock", needs("inventory.manage")},
    {"/home/branches/new", needs("branches.manage")},
    {"/home/branches/brn_main/edit", needs("branches.manage")},
    {"/home/inventory/bulk-prices", needs("inventory.manage")},
    {"/home/inventory/stock-takes/new", needs("inventory.manage")},
    {"/home/inventory/transfers/new", needs("inventory.manage")},
    {"/home/inventory/receive/new", needs("inventory.manage")},
    {"/home/inventory/rapid-receive", needs("inventory.manage")},
    // The counter and its drawer.
    {"/home/pos", needs("pos.operate")},
    {"/home/reports/shift", needs("pos.operate")},
    // Money booked away from the counter.
    {"/home/expenses", kOwnerAdmin},
    {"/home/cash-receipts", kOwnerAdmin},
    {"/home/promotions", kOwnerAdmin},
    {"/home/purchasing/payments/new", needs("purchasing.manage")},
    {"/home/settings/sms-credit", Who{{QStringLiteral("owner"), QStringLiteral("admin"), QStringLiteral("pharmacist")}}},
    {"/home/settings/emi", kOwnerAdmin, BusinessVertical::gadget},
    {"/home/vehicles/bulk-import", needs("inventory.manage"), BusinessVertical::motors},
    {"/home/devices", kOwnerAdmin},
    // The day's close and the shop's reports and tax exports.
    {"/home/reports/z-report", needs("reports.view")},
    {"/home/reports/mushak", needs("reports.view")},
    {"/home/reports/nbr", needs("reports.view")},
    // Customers, staff and roles, the licences and the activity log.
    {"/home/customers/new", needs("customers.manage")},
    {"/home/users", needs("staff.view")},
    {"/home/roles", needs("roles.manage")},
    {"/home/roles/new", needs("roles.manage")},
    {"/home/compliance/licenses/new", needs("compliance.view")},
    {"/home/activity", needs("compliance.view")},
    // Exports, deletion and secrets.
    {"/home/settings/data-export", kOwnerAdmin},
    {"/home/settings/delete-account", kOwner},
    {"/home/security/access-tokens", needs("settings.manage")},
    // The settings pages of owners and admins.
    {"/home/settings/notifications", kOwnerAdmin},
    {"/home/settings/alerts", kOwnerAdmin},
    {"/home/settings/sms-templates", kOwnerAdmin},
    {"/home/settings/business-identity", kOwnerAdmin},
    {"/home/settings/warranty-terms", kOwnerAdmin},
    {"/home/settings/sales-defaults", kOwnerAdmin},
    {"/home/settings/payments-qr", kOwnerAdmin},
    {"/home/settings/counter-options", kOwnerAdmin},
    {"/home/settings/quick-discounts", kOwnerAdmin},
    {"/home/settings/payment-gateways", kOwnerAdmin},
    {"/home/settings/loyalty", kOwnerAdmin},
    {"/home/settings/courier", kOwnerAdmin},
    {"/home/settings/delivery", kOwnerAdmin},
    {"/home/settings/storefront-contact", kOwnerAdmin},
    {"/home/settings/facebook", kOwnerAdmin},
    {"/home/settings/domains", kOwnerAdmin},
    {"/home/settings/connected-apps", kOwnerAdmin},
    // Everyone's own: their sessions, passkeys, second factor; the device's printers and diagnostics.
    {"/home/security/sessions", kEveryone},
    {"/home/security/passkeys", kEveryone},
    {"/home/settings/two-factor", kEveryone},
    {"/home/settings/printers", kEveryone},
    {"/home/settings/diagnostics", kEveryone},
};

TEST(RoleRights, EachDemoRoleReachesWhatItsRightsAllowAndIsToldWhyElsewhere) {
  // The manager of the demo shops is a regional manager.
  for (const char *role : {"owner", "admin", "regional_manager", "cashier", "viewer"}) {
    SCOPED_TRACE(role);
    const QString roleName = QString::fromLatin1(role);
    const QStringList rights = standinRights(role);
    PrinterPageFixture f({.user = SettingsUser{roleName, rights}});
    BusinessVertical shop = BusinessVertical::virarozi;
    for (const Page &page : kPages) {
      SCOPED_TRACE(page.location);
      if (page.vertical != shop) {
        shop = page.vertical;
        test::activateVertical(f.container, shop);
        f.settle();
      }
      f.router().go(QStringLiteral("/home/today"));
      f.settle();
      f.router().push(QString::fromLatin1(page.location));
      f.settle(80);
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      ASSERT_NE(f.app->routerView()->currentPage(), nullptr);
      EXPECT_EQ(f.router().location(), QString::fromLatin1(page.location)) << "refused in place, not sent elsewhere";
      const bool allowed = page.who.allows(roleName, rights);
      QWidget *refusal = shownRefusal(f);
      EXPECT_EQ(refusal == nullptr, allowed) << (refusal ? refusal->objectName().toStdString() : std::string("no refusal"));
      if (!allowed && refusal) {
        const QString reason = refusalReason(refusal);
        EXPECT_FALSE(reason.isEmpty()) << "a refusal says why";
        if (!page.who.permission.isEmpty() && dynamic_cast<PermissionDeniedView *>(refusal)) {
          EXPECT_EQ(reason, permissionLabel(page.who.permission, false, true));
        }
      }
    }
    // The drawer's test kick: owners and admins alone.
    test::activateVertical(f.container, BusinessVertical::virarozi);
    f.openPage();
    const bool mayKick = roleName == QLatin1String("owner") || roleName == QLatin1String("admin");
    EXPECT_EQ(f.shown("cash-drawer-test-button") != nullptr, mayKick);
    EXPECT_EQ(f.shown("cash-drawer-test-no-right") != nullptr, !mayKick);
  }
}

}  // namespace
}  // namespace tavro::settings_test
