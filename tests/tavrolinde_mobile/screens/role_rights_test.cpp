// Who gets past what, through the real program's shell: each role of the demo shops (owner, admin, the
// regional manager who is their manager, cashier, viewer), with the rights the stand-in gives it, opens
// every settings and security page and the pages that book money or stock, change a branch, export, delete
// or show a secret. Each opens where the role's rights say; everywhere else its place shows the refusal
// with the reason (the permission it needs, or who may open it), and none of what it guards. Then every
// route of the table is walked the same way, the right each page needs read from its own refusal.
#include "tavrolinde_mobile/src/app/router_view.h"
#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_mobile/src/permissions/permission_explanations.h"
#include "tavrolinde_mobile/src/screens/inventory/shell/inventory_command_menu_p.h"
#include "tavrolinde_mobile/src/screens/more/more_modules.h"
#include "tavrolinde_mobile/src/widgets/permission_denied_view_p.h"
#include "tavrolinde_shared/src/widgets/empty_state.h"
#include "tests/support/api_standin/api_standin.h"
#include "tests/tavrolinde_mobile/screens/settings/printer_settings_fixture.h"

#include <QCoreApplication>
#include <QMap>
#include <QSet>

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
  QString permission{};  // or, when set, whoever holds it
  bool everyone = false;
  QStringList floor{};   // when set, the permission counts only under one of these base roles
  bool allows(const QString &role, const QStringList &rights) const {
    if (!floor.isEmpty() && !floor.contains(role)) return false;
    return everyone || roles.contains(role) || (!permission.isEmpty() && rights.contains(permission));
  }
};
const Who kEveryone{{}, {}, true};
const Who kOwnerAdmin{{QStringLiteral("owner"), QStringLiteral("admin")}};
const Who kOwner{{QStringLiteral("owner")}};
Who needs(const char *permission) { return Who{{}, QString::fromLatin1(permission)}; }
// The part of a permission its base-role floor covers: the permission, under owners and admins alone.
Who needsUnderOwnerOrAdmin(const char *permission) {
  return Who{{}, QString::fromLatin1(permission), false, {QStringLiteral("owner"), QStringLiteral("admin")}};
}
// A permission that opens the page only under the base roles its page names.
Who needsUnder(const char *permission, QStringList roles) { return Who{{}, QString::fromLatin1(permission), false, std::move(roles)}; }

// The refusal standing in a page's place: the permission explanation, or a page's own "not allowed" panel.
QWidget *shownRefusal(SettingsFixture &f) {
  for (QWidget *widget : test::findAllNamed<QWidget>(&f.window)) {
    if (!widget->isVisibleTo(&f.window)) continue;
    const QString name = widget->objectName();
    if (name == QLatin1String("permission-denied") || name.endsWith(QLatin1String("-not-allowed")) ||
        name.endsWith(QLatin1String("-denied")) || name.endsWith(QLatin1String("-owner-only")) ||
        name.endsWith(QLatin1String("-no-access")) || name.endsWith(QLatin1String("-not-permitted"))) {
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
    // Bulk price editing is the part of inventory.manage kept for owners and admins.
    {"/home/inventory/bulk-prices", needsUnderOwnerOrAdmin("inventory.manage")},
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
    // The buyback form reads stock; its cash-out is authorised by a manager's PIN the server checks.
    {"/home/trade-in/new", needs("inventory.view"), BusinessVertical::gadget},
    // The register of past buyback sellers is kept to the roles that answer for the shop's buying.
    {"/home/trade-in/sellers",
     needsUnder("inventory.view", {QStringLiteral("owner"), QStringLiteral("admin"), QStringLiteral("regional_manager")}),
     BusinessVertical::gadget},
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
    // The More hub's server lists, each behind the right its entry asks.
    {"/home/more/sales", needs("sales.view")},
    {"/home/more/customers", needs("customers.view")},
    {"/home/more/suppliers", needs("purchasing.view")},
    {"/home/more/purchase-orders", needs("purchasing.view")},
    {"/home/more/goods-receipts", needs("purchasing.view")},
    {"/home/more/supplier-invoices", needs("purchasing.view")},
    {"/home/more/supplier-payments", needs("purchasing.view")},
    {"/home/more/devices", needs("devices.manage")},
    {"/home/more/activity", needs("compliance.view")},
    {"/home/more/ncd-register", needs("compliance.view")},
    {"/home/more/reports", needs("reports.view")},
    {"/home/more/staff", needs("staff.view")},
    {"/home/more/branches", kEveryone},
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
    // Everyone's own: their sessions, passkeys, second factor; the device's printers (set up by owners and
    // admins, below) and diagnostics.
    {"/home/security/sessions", kEveryone},
    {"/home/security/passkeys", kEveryone},
    {"/home/settings/two-factor", kEveryone},
    {"/home/settings/printers", kEveryone},
    {"/home/settings/diagnostics", kEveryone},
};

TEST(RoleRights, EachDemoRoleReachesWhatItsRightsAllowAndIsToldWhyElsewhere) {
  // The demo pharmacy's manager signs in as "manager" (a supervisor's rights); a regional manager holds
  // inventory.manage without bulk price editing.
  for (const char *role : {"owner", "admin", "manager", "regional_manager", "cashier", "viewer"}) {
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
    // Setting up the device's printers and the drawer's test kick: owners and admins alone.
    test::activateVertical(f.container, BusinessVertical::virarozi);
    f.openPage();
    const bool mayKick = roleName == QLatin1String("owner") || roleName == QLatin1String("admin");
    EXPECT_EQ(f.shown("cash-drawer-test-button") != nullptr, mayKick);
    EXPECT_EQ(f.shown("network-printer-section") != nullptr, mayKick);
    EXPECT_EQ(f.shown("printer-settings-no-right") != nullptr, !mayKick);
  }
}

// The doctors' register and its More hub entry follow one right: a pharmacist whose role was given
// compliance.view opens both; one whose role was not is neither offered the entry nor shown the register.
TEST(RoleRights, ThePharmacistsDoctorsEntryAndPagesFollowTheSameRight) {
  const MoreModule *entry = findMoreModule(QStringLiteral("doctors"));
  ASSERT_NE(entry, nullptr);
  for (const bool holds : {true, false}) {
    SCOPED_TRACE(holds ? "with compliance.view" : "without compliance.view");
    QStringList rights = standinRights("pharmacist");
    ASSERT_TRUE(rights.contains(QStringLiteral("compliance.view")));
    if (!holds) rights.removeAll(QStringLiteral("compliance.view"));
    PrinterPageFixture f({.user = SettingsUser{QStringLiteral("pharmacist"), rights}});
    EXPECT_EQ(moreModuleVisible(f.container, *entry), holds);
    for (const char *location : {"/home/doctors", "/home/doctors/new", "/home/doctors/report"}) {
      SCOPED_TRACE(location);
      f.router().go(QStringLiteral("/home/today"));
      f.settle();
      f.router().push(QString::fromLatin1(location));
      f.settle(80);
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      EXPECT_EQ(f.router().location(), QString::fromLatin1(location));
      auto *refusal = dynamic_cast<PermissionDeniedView *>(shownRefusal(f));
      EXPECT_EQ(refusal == nullptr, holds);
      if (refusal) { EXPECT_EQ(refusal->texts().permission, permissionLabel(QStringLiteral("compliance.view"), false, true)); }
    }
  }
}

// The pages every signed-in role opens, each for its reason:
const char *const kNoRightRoutes[] = {
    // the home pages and the ways around the shell, whose entries every role is shown (the More hub's
    // lists are walked above, each with its own right);
    "today", "inventory", "rx", "branches", "branch-detail", "more", "more-list", "settings",
    // the website's themes, whose apply asks for an owner's or admin's PIN;
    "theme-gallery",
    // help and support;
    "help", "support", "support-new", "support-detail",
    // a refund or void, which the counter gives under the PIN of a manager whose role the server checks;
    "sale-detail", "sale-void", "sale-refund",
    // the compliance desk, which whoever is on duty hands to a drug inspector and inspector mode holds.
    "compliance",
};

// The location that opens a route: each path parameter given a sample value.
QString sampleLocation(const Route &route) {
  QStringList segments = route.pattern.split(QLatin1Char('/'));
  for (QString &segment : segments) {
    if (segment.startsWith(QLatin1Char(':'))) segment = QStringLiteral("sample-1");
  }
  return segments.join(QLatin1Char('/'));
}

bool listedWithItsRights(const QString &location) {
  for (const Page &page : kPages) {
    if (location == QLatin1String(page.location)) return true;
  }
  return false;
}

// The permission key a permission explanation names, read back from its label.
QString permissionKeyOf(const QString &label) {
  for (const PermissionLabelRow &row : kPermissionLabels) {
    const QString key = QString::fromUtf8(row.key.data(), qsizetype(row.key.size()));
    if (permissionLabel(key, false, true) == label || permissionLabel(key, false, false) == label) return key;
  }
  return QString();
}

struct Opened {
  bool inPlace = false;     // the page stands at its own location
  QWidget *refusal = nullptr;
};

Opened openAt(SettingsFixture &f, const QString &location) {
  f.router().go(location);
  f.settle(40);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  return Opened{f.router().location() == location && f.app->routerView()->currentPage() != nullptr, shownRefusal(f)};
}

// Every page of the route table, walked in each kind of shop whose guard lets it open: a user whose role
// holds no right at all shows which right each page needs (its permission explanation) or that it needs
// none; then each demo role opens it where its rights hold that right and is refused, with that same
// explanation, elsewhere. A page added to the table is walked with no change here.
TEST(RoleRights, EveryRouteOpensForTheRolesThatHoldItsRightAndIsExplainedToTheRest) {
  const QSet<QString> noRight = [] {
    QSet<QString> names;
    for (const char *name : kNoRightRoutes) names.insert(QString::fromLatin1(name));
    return names;
  }();
  QMap<QString, QString> rightOf;  // route name -> the right its explanation names ("" for none)
  QSet<QString> walked;
  const char *const roles[] = {"owner", "admin", "manager", "regional_manager", "cashier", "viewer"};
  for (const BusinessVertical vertical : {BusinessVertical::virarozi, BusinessVertical::gadget, BusinessVertical::motors}) {
    SCOPED_TRACE(businessVerticalWireName(vertical).toStdString());
    QStringList here;  // the routes this kind of shop opens that no earlier one did
    {
      PrinterPageFixture probe({.user = SettingsUser{QStringLiteral("viewer"), QStringList{}}});
      test::activateVertical(probe.container, vertical);
      probe.settle();
      for (const Route &route : probe.router().routes()) {
        if (!route.inShell || !route.pattern.startsWith(QLatin1String("/home")) || walked.contains(route.name)) continue;
        const QString location = sampleLocation(route);
        if (listedWithItsRights(location)) continue;
        const RouteMatch match = probe.router().resolve(location);
        if (!match.route || match.route->name != route.name) continue;  // another kind of shop's page
        SCOPED_TRACE(location.toStdString());
        walked.insert(route.name);
        here << route.name;
        const Opened opened = openAt(probe, location);
        EXPECT_TRUE(opened.inPlace) << "refused in place, not sent elsewhere";
        auto *explained = dynamic_cast<PermissionDeniedView *>(opened.refusal);
        if (noRight.contains(route.name)) {
          EXPECT_EQ(opened.refusal, nullptr) << "listed as open to every role, yet refused: "
                                             << (opened.refusal ? opened.refusal->objectName().toStdString() : "");
          rightOf[route.name] = QString();
        } else if (!explained) {
          ADD_FAILURE() << route.name.toStdString() << " opens for a role with no rights"
                        << (opened.refusal ? " and refuses it without the permission explanation" : "")
                        << ": give it the right it needs, or list it among the pages that need none";
        } else {
          const QString key = permissionKeyOf(explained->texts().permission);
          EXPECT_FALSE(key.isEmpty()) << explained->texts().permission.toStdString();
          rightOf[route.name] = key;
        }
      }
    }
    for (const char *role : roles) {
      SCOPED_TRACE(role);
      const QStringList rights = standinRights(role);
      PrinterPageFixture f({.user = SettingsUser{QString::fromLatin1(role), rights}});
      test::activateVertical(f.container, vertical);
      f.settle();
      for (const QString &name : here) {
        if (!rightOf.contains(name)) continue;
        const Route *route = f.router().routeNamed(name);
        ASSERT_NE(route, nullptr);
        const QString location = sampleLocation(*route);
        SCOPED_TRACE(location.toStdString());
        const QString right = rightOf.value(name);
        const bool allowed = right.isEmpty() || rights.contains(right);
        const Opened opened = openAt(f, location);
        EXPECT_TRUE(opened.inPlace) << "refused in place, not sent elsewhere";
        EXPECT_EQ(opened.refusal == nullptr, allowed)
            << (opened.refusal ? opened.refusal->objectName().toStdString() : std::string("no refusal"));
        if (auto *explained = dynamic_cast<PermissionDeniedView *>(opened.refusal); explained && !allowed) {
          EXPECT_EQ(explained->texts().permission, permissionLabel(right, false, vertical == BusinessVertical::virarozi));
        }
      }
      // The More hub and the sidebar offer no entry to a page the role is refused.
      for (const MoreModule &module : moreModules()) {
        if (module.route.isEmpty()) continue;
        const RouteMatch match = f.router().resolve(module.route);
        if (!match.route || !here.contains(match.route->name)) continue;
        const QString right = rightOf.value(match.route->name);
        if (right.isEmpty() || rights.contains(right)) continue;
        EXPECT_FALSE(moreModuleVisible(f.container, module))
            << module.id.toStdString() << " is offered, yet " << module.route.toStdString() << " needs " << right.toStdString();
      }
    }
  }
  // Every page under the shell was reached in one kind of shop or another.
  PrinterPageFixture f;
  for (const Route &route : f.router().routes()) {
    if (!route.inShell || !route.pattern.startsWith(QLatin1String("/home"))) continue;
    if (listedWithItsRights(sampleLocation(route))) continue;
    EXPECT_TRUE(walked.contains(route.name)) << route.name.toStdString() << " opens in no kind of shop";
  }
}

// The inventory's Actions menu offers a role only what it may do: every page it offers opens for the role,
// and the forms it opens in place of a page (adjust, write off) only to a role that may set stock. A viewer is
// offered the counts, movements and transfers to look at, never the receiving, adding or re-pricing.
TEST(RoleRights, TheInventoryActionsMenuOffersEachRoleOnlyWhatOpensForIt) {
  const QStringList inPlace{QStringLiteral("stock-adjust"), QStringLiteral("write-off"), QStringLiteral("bulk-serialize")};
  for (const BusinessVertical vertical : {BusinessVertical::virarozi, BusinessVertical::gadget}) {
    SCOPED_TRACE(businessVerticalWireName(vertical).toStdString());
    for (const char *role : {"owner", "admin", "manager", "regional_manager", "cashier", "viewer"}) {
      SCOPED_TRACE(role);
      const QStringList rights = standinRights(role);
      PrinterPageFixture f({.user = SettingsUser{QString::fromLatin1(role), rights}});
      test::activateVertical(f.container, vertical);
      f.settle();
      ASSERT_TRUE(openAt(f, QStringLiteral("/home/inventory")).inPlace);
      InventoryCommandMenu *menu = nullptr;
      for (auto *found : test::findAllNamed<InventoryCommandMenu>(&f.window, QStringLiteral("inventory-actions-menu"))) {
        if (found->isVisibleTo(&f.window)) menu = found;
      }
      ASSERT_NE(menu, nullptr);
      QStringList offered;
      for (const InventoryActionGroup &group : menu->groups()) {
        for (const InventoryAction &action : group.actions) offered << action.key;
      }
      EXPECT_TRUE(offered.contains(QStringLiteral("stock-takes"))) << "every role may count";
      const bool maySetStock = rights.contains(QStringLiteral("inventory.manage"));
      for (const QString &key : inPlace.mid(0, 2)) EXPECT_EQ(offered.contains(key), maySetStock) << key.toStdString();
      for (const QString &key : offered) {
        if (inPlace.contains(key)) continue;
        const QString location = QStringLiteral("/home/inventory/") + key;
        SCOPED_TRACE(location.toStdString());
        const Opened opened = openAt(f, location);
        EXPECT_TRUE(opened.inPlace);
        EXPECT_EQ(opened.refusal, nullptr) << "offered, then refused: " << opened.refusal->objectName().toStdString();
      }
    }
  }
}

}  // namespace
}  // namespace tavro::settings_test
