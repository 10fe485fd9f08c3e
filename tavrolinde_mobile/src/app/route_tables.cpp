#include "tavrolinde_mobile/src/app/route_tables.h"

#include "tavrolinde_mobile/src/app/outside_pages.h"
#include "tavrolinde_mobile/src/app/sign_in_pages.h"
#include "tavrolinde_mobile/src/deeplink/deep_links.h"
#include "tavrolinde_mobile/src/router/landing.h"
#include "tavrolinde_mobile/src/router/route_builders.h"
#include "tavrolinde_mobile/src/screens/more/more_list_specs.h"
#include "tavrolinde_mobile/src/widgets/permission_denied_view.h"
#include "tavrolinde_mobile/src/state/auth.h"
// Each feature's routes.
#include "tavrolinde_mobile/src/screens/activity/activity_routes.h"
#include "tavrolinde_mobile/src/screens/branches/branches_routes.h"
#include "tavrolinde_mobile/src/screens/cash_receipts/cash_receipts_routes.h"
#include "tavrolinde_mobile/src/screens/catalog_updates/catalog_updates_routes.h"
#include "tavrolinde_mobile/src/screens/compliance/compliance_routes.h"
#include "tavrolinde_mobile/src/screens/customers/customers_routes.h"
#include "tavrolinde_mobile/src/screens/device/device_routes.h"
#include "tavrolinde_mobile/src/screens/doctors/doctors_routes.h"
#include "tavrolinde_mobile/src/screens/expenses/expenses_routes.h"
#include "tavrolinde_mobile/src/screens/imei_checker/imei_checker_routes.h"
#include "tavrolinde_mobile/src/screens/inventory/inventory_routes.h"
#include "tavrolinde_mobile/src/screens/labels/labels_routes.h"
#include "tavrolinde_mobile/src/screens/more/more_routes.h"
#include "tavrolinde_mobile/src/screens/orders/orders_routes.h"
#include "tavrolinde_mobile/src/screens/pos/pos_routes.h"
#include "tavrolinde_mobile/src/screens/promotions/promotions_routes.h"
#include "tavrolinde_mobile/src/screens/purchasing/purchasing_routes.h"
#include "tavrolinde_mobile/src/screens/reports/reports_routes.h"
#include "tavrolinde_mobile/src/screens/roles/roles_routes.h"
#include "tavrolinde_mobile/src/screens/rx/rx_routes.h"
#include "tavrolinde_mobile/src/screens/sales/sales_routes.h"
#include "tavrolinde_mobile/src/screens/security/security_routes.h"
#include "tavrolinde_mobile/src/screens/settings/settings_routes.h"
#include "tavrolinde_mobile/src/screens/support/support_routes.h"
#include "tavrolinde_mobile/src/screens/themes/themes_routes.h"
#include "tavrolinde_mobile/src/screens/today/today_routes.h"
#include "tavrolinde_mobile/src/screens/trade_in/trade_in_routes.h"
#include "tavrolinde_mobile/src/screens/users/users_routes.h"
#include "tavrolinde_mobile/src/screens/vehicles/vehicles_routes.h"
#include "tavrolinde_mobile/src/screens/warranty/warranty_routes.h"

#include <variant>

namespace tavro {

// The right each page of the shell needs, for the pages that do not wrap their own: reached by its address a
// page is refused with the permission explanation, as its menu entry is hidden. The right is the one the
// server checks for the page's data or its write; where a page only reads, reading is enough, and the page's
// own buttons keep the writes behind theirs.
namespace route_rights_detail {

struct RouteRight {
  const char *route;
  const char *permission;
  const char *screenEn;
  const char *screenBn;  // UTF-8
};

constexpr RouteRight kRouteRights[] = {
    // The books: sales and the website's orders, customers and what they owe.
    {"sales", "sales.view", "Sales", "বিক্রয়"},
    {"orders", "sales.view", "Orders", "অর্ডার"},
    {"order-detail", "sales.view", "Order", "অর্ডার"},
    {"customers", "customers.view", "Customers", "গ্রাহক"},
    {"customer-detail", "customers.view", "Customer", "গ্রাহক"},
    {"customer-due-book", "customers.view", "Due book", "বাকির খাতা"},
    {"customer-edit", "customers.manage", "Edit customer", "গ্রাহক সম্পাদনা"},
    // The reports and the analytics dashboards: the shop's takings, profit and its staff's figures.
    {"reports", "reports.view", "Reports", "প্রতিবেদন"},
    {"shift-history", "reports.view", "Shift history", "শিফটের ইতিহাস"},
    {"velocity-reports", "reports.view", "Velocity & trends", "বিক্রয় গতি ও ট্রেন্ড"},
    {"analytics-hub", "reports.view", "Analytics", "অ্যানালিটিক্স"},
    {"report-storefront-analytics", "reports.view", "Website analytics", "ওয়েবসাইট অ্যানালিটিক্স"},
    {"report-daily-profit", "reports.view", "Daily profit", "দৈনিক মুনাফা"},
    {"report-product-profit", "reports.view", "Profit per item", "প্রতি পণ্যে মুনাফা"},
    {"report-cash-position", "reports.view", "Cash position", "নগদ অবস্থান"},
    {"report-daily-register", "reports.view", "Daily register", "দৈনিক খাতা"},
    {"report-dead-stock", "reports.view", "Dead stock", "অচল মজুদ"},
    {"report-cashier-performance", "reports.view", "Cashier performance", "ক্যাশিয়ার পারফরম্যান্স"},
    {"report-theft-signals", "reports.view", "Theft signals", "চুরির সংকেত"},
    {"report-stock-valuation", "reports.view", "Stock valuation", "মজুদ মূল্যায়ন"},
    {"report-expiry", "reports.view", "Expiry report", "মেয়াদ রিপোর্ট"},
    {"report-wastage", "reports.view", "Wastage / shrink", "অপচয় / ক্ষতি"},
    {"report-warranty", "reports.view", "Warranty report", "ওয়ারেন্টি রিপোর্ট"},
    {"report-profit-by-manufacturer", "reports.view", "Profit by manufacturer", "প্রস্তুতকারকভিত্তিক মুনাফা"},
    {"report-profit-by-brand", "reports.view", "Profit by brand", "ব্র্যান্ডভিত্তিক মুনাফা"},
    {"report-profit-by-supplier", "reports.view", "Profit by supplier", "সরবরাহকারীভিত্তিক মুনাফা"},
    {"report-profit-by-category", "reports.view", "Profit by category", "ক্যাটাগরিভিত্তিক মুনাফা"},
    {"report-profit-by-generic", "reports.view", "Profit by generic", "জেনেরিকভিত্তিক মুনাফা"},
    {"report-profit-by-dosage-form", "reports.view", "Profit by dosage form", "ডোজ ফর্মভিত্তিক মুনাফা"},
    {"report-profit-by-cashier", "reports.view", "Profit by cashier", "ক্যাশিয়ারভিত্তিক মুনাফা"},
    {"vehicle-reports", "reports.view", "Vehicle reports", "যানবাহন রিপোর্ট"},
    // Stock and its records: read with inventory.view; what adds or sets stock needs inventory.manage.
    {"storefront-categories", "inventory.view", "Storefront categories", "স্টোরফ্রন্ট ক্যাটাগরি"},
    {"expiring-soon", "inventory.view", "Expiring soon", "শীঘ্রই মেয়াদোত্তীর্ণ"},
    {"network-stock", "inventory.view", "Network stock", "নেটওয়ার্ক স্টক"},
    {"distribution", "inventory.view", "Distribution", "বিতরণ"},
    {"distribution-new", "inventory.manage", "New distribution", "নতুন বিতরণ"},
    {"stock-movements", "inventory.view", "Stock movements", "স্টক মুভমেন্ট"},
    {"product-detail", "inventory.view", "Product", "পণ্য"},
    {"product-edit", "inventory.manage", "Edit product", "পণ্য সম্পাদনা"},
    {"stock-takes", "inventory.view", "Stock takes", "স্টক টেক"},
    {"stock-take-detail", "inventory.view", "Stock take", "স্টক টেক"},
    {"stock-transfers", "inventory.view", "Branch transfers", "শাখা স্থানান্তর"},
    {"stock-transfer-detail", "inventory.view", "Branch transfer", "শাখা স্থানান্তর"},
    {"batch-receive", "inventory.view", "Stock received", "স্টক গ্রহণ"},
    {"batch-receive-detail", "inventory.view", "Stock received", "স্টক গ্রহণ"},
    {"labels", "inventory.view", "Labels", "লেবেল"},
    {"catalog-updates", "inventory.view", "Catalog updates", "ক্যাটালগ আপডেট"},
    {"used-stock", "inventory.view", "Used devices", "ব্যবহৃত ডিভাইস"},
    {"serialized-intake", "inventory.manage", "Serialized intake", "সিরিয়ালসহ স্টক গ্রহণ"},
    {"variant-bulk-stock", "inventory.manage", "Variant stock", "ভ্যারিয়েন্ট স্টক"},
    // Purchasing: its books read with purchasing.view; suppliers, orders, receipts, returns and bills
    // written with purchasing.manage.
    {"purchasing", "purchasing.view", "Purchasing", "ক্রয়"},
    {"supplier-new", "purchasing.manage", "New supplier", "নতুন সরবরাহকারী"},
    {"supplier-detail", "purchasing.view", "Supplier", "সরবরাহকারী"},
    {"supplier-edit", "purchasing.manage", "Edit supplier", "সরবরাহকারী সম্পাদনা"},
    {"supplier-returns", "purchasing.view", "Supplier returns", "সরবরাহকারী ফেরত"},
    {"supplier-return-new", "purchasing.manage", "New supplier return", "নতুন সরবরাহকারী ফেরত"},
    {"supplier-return-detail", "purchasing.view", "Supplier return", "সরবরাহকারী ফেরত"},
    {"invoice-scans", "purchasing.view", "Invoice scans", "চালান স্ক্যান"},
    {"invoice-scan-new", "purchasing.manage", "New invoice scan", "নতুন চালান স্ক্যান"},
    {"invoice-scan-detail", "purchasing.view", "Invoice scan", "চালান স্ক্যান"},
    {"grn-new", "purchasing.manage", "Receive stock", "স্টক গ্রহণ"},
    {"grn-detail", "purchasing.view", "Stock received", "স্টক গ্রহণ"},
    {"payment-voucher", "purchasing.view", "Supplier payment", "সরবরাহকারী পেমেন্ট"},
    // The pharmacy's prescriptions and registers. The compliance desk itself stays open: whoever is on
    // duty hands it to a drug inspector, and inspector mode holds the shell there. The doctors' register is
    // kept to the roles its floor allows, as its menu entry is.
    {"rx-server-queue", "prescriptions.view", "Online prescriptions", "অনলাইন প্রেসক্রিপশন"},
    {"rx-server-detail", "prescriptions.view", "Online prescription", "অনলাইন প্রেসক্রিপশন"},
    {"compliance-audit", "compliance.view", "Compliance audit", "কমপ্লায়েন্স অডিট"},
    {"license-docs", "compliance.view", "Licenses", "লাইসেন্স"},
    {"license-doc-detail", "compliance.view", "Licence document", "লাইসেন্স ডকুমেন্ট"},
    {"doctors", "compliance.view", "Doctors", "ডাক্তার"},
    {"doctor-new", "compliance.view", "New doctor", "নতুন ডাক্তার"},
    {"doctor-detail", "compliance.view", "Doctor", "ডাক্তার"},
    {"doctor-sales-report", "compliance.view", "Sales by doctor", "ডাক্তারভিত্তিক বিক্রয়"},
    // The gadget shop's service desk, buyback and IMEI checks.
    {"warranty", "inventory.view", "Warranty / RMA", "ওয়ারেন্টি / আরএমএ"},
    {"warranty-new", "inventory.view", "New warranty claim", "নতুন ওয়ারেন্টি দাবি"},
    {"warranty-detail", "inventory.view", "Warranty claim", "ওয়ারেন্টি দাবি"},
    {"trade-in-new", "inventory.view", "Trade-in / buyback", "ট্রেড-ইন / বাইব্যাক"},
    {"trade-in-intakes", "inventory.view", "Buyback payouts", "বাইব্যাক পরিশোধ"},
    {"trade-in-intake-detail", "inventory.view", "Buyback", "বাইব্যাক"},
    {"trade-in-sellers", "inventory.view", "Used-device sellers", "ব্যবহৃত ডিভাইস বিক্রেতা"},
    {"imei-checker", "imei.check", "IMEI Checker", "আইএমইআই চেকার"},
    {"imei-checker-history", "imei.check", "IMEI check history", "আইএমইআই চেকের ইতিহাস"},
    {"imei-wallet-history", "imei.check", "IMEI wallet history", "আইএমইআই ওয়ালেটের ইতিহাস"},
    // The motor dealer's lot, its pipeline and the dealership's own settings.
    {"vehicles", "inventory.view", "Vehicle stock", "যানবাহন স্টক"},
    {"vehicle-intake", "inventory.manage", "Intake", "ইনটেক"},
    {"vehicle-bookings", "inventory.view", "Bookings", "বুকিং"},
    {"vehicle-leads", "inventory.view", "Leads", "লিড"},
    {"vehicle-test-drives", "inventory.view", "Test drives", "টেস্ট ড্রাইভ"},
    {"vehicle-unit-detail", "inventory.view", "Vehicle", "যানবাহন"},
    {"vehicle-financing-settings", "settings.manage", "Financing settings", "ফাইন্যান্সিং সেটিংস"},
    {"vehicle-verification", "settings.manage", "Dealer verification", "ডিলার যাচাইকরণ"},
};

// The More hub's server lists, by list id, and the right each needs; the branches list is every role's.
constexpr std::pair<const char *, const char *> kMoreListRights[] = {
    {"sales", "sales.view"},
    {"customers", "customers.view"},
    {"suppliers", "purchasing.view"},
    {"purchase-orders", "purchasing.view"},
    {"goods-receipts", "purchasing.view"},
    {"supplier-invoices", "purchasing.view"},
    {"supplier-payments", "purchasing.view"},
    {"devices", "devices.manage"},
    {"activity", "compliance.view"},
    {"ncd-register", "compliance.view"},
    {"reports", "reports.view"},
    {"staff", "staff.view"},
};

// The list a More hub location names, behind the right that list needs, as its entry is.
RoutePage gatedMoreList(RoutePage list) {
  return [list = std::move(list)](const RouterState &state, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
    const QString listId = state.pathParameter(QStringLiteral("listId"));
    for (const auto &[id, permission] : kMoreListRights) {
      if (listId != QLatin1String(id)) continue;
      const MoreListSpec *spec = findMoreListSpec(listId);
      const QString en = spec ? spec->titleEn : listId;
      const QString bn = spec ? spec->titleBn : listId;
      return permissionGatedPage(QString::fromLatin1(permission), en, bn, list)(state, container, router, parent);
    }
    return list(state, container, router, parent);
  };
}

// Wraps each listed route's page in the permission gate, and the More hub's lists in theirs; run once every
// page is attached.
void gatePagesByRight(std::vector<Route> &routes) {
  for (Route &route : routes) {
    if (!route.page) continue;
    if (route.name == QLatin1String("more-list")) route.page = gatedMoreList(std::move(route.page));
    for (const RouteRight &right : kRouteRights) {
      if (route.name != QLatin1String(right.route)) continue;
      route.page = permissionGatedPage(QString::fromLatin1(right.permission), QString::fromLatin1(right.screenEn),
                                       QString::fromUtf8(right.screenBn), std::move(route.page));
      break;
    }
  }
}

}  // namespace route_rights_detail

std::vector<Route> buildOutsideRoutes() {
  using namespace route_builders;
  const auto outside = [](const char *pattern, const char *name, RouteArguments arguments = {}) {
    Route route = page(pattern, name, std::move(arguments));
    route.inShell = false;
    return route;
  };
  return {
      withPage(outside("/launcher", "launcher"), launcherPage),
      withPage(outside("/welcome", "welcome"), welcomePage),
      withPage(outside("/signup", "signup"), signupPage),
      withPage(outside("/login", "login", fromQuery({{"slug", "slug"}})), loginPage),
      withPage(outside("/login/magic", "magic-login"), magicLoginPage),
      withPage(outside("/workspaces", "workspaces"), workspacesPage),
      withPage(outside("/forgot-password", "forgot-password", fromQuery({{"slug", "slug"}})), forgotPasswordPage),
      withPage(outside("/pair", "pair"), devicePairingPage),
  };
}

std::vector<Route> buildSettingsRoutes(const RouteRedirect &emiGuard) {
  std::vector<Route> routes;
  attachSettingsRoutes(routes, emiGuard);
  attachSecurityRoutes(routes);
  return routes;
}

std::vector<Route> buildShellRoutes() {
  // The features in the order the router tries them (the first match wins: within a feature its literal
  // paths come before a parameter in the same place).
  std::vector<Route> routes;
  attachTodayRoutes(routes);
  attachPosRoutes(routes);
  attachInventoryRoutes(routes);
  attachRxRoutes(routes);
  attachOrderRoutes(routes);
  attachCustomerRoutes(routes);
  route_builders::append(routes, buildSettingsRoutes(gadgetOnlyGuard));
  attachSalesRoutes(routes);
  attachProductAndStockTakeRoutes(routes);
  attachExpenseRoutes(routes);
  attachCashReceiptRoutes(routes);
  attachPromotionRoutes(routes);
  attachCustomerRecordRoutes(routes);
  attachReportRoutes(routes);
  attachTransferAndReceiveRoutes(routes);
  attachActivityRoutes(routes);
  attachCatalogUpdateRoutes(routes);
  attachLabelRoutes(routes);
  attachComplianceRoutes(routes);
  attachExportAndAnalyticsRoutes(routes);
  attachUserRoutes(routes);
  attachRoleRoutes(routes);
  attachUserRecordRoutes(routes);
  attachDoctorRoutes(routes);
  attachBranchRoutes(routes);
  attachDeviceRoutes(routes);
  attachPurchasingRoutes(routes);
  attachWarrantyRoutes(routes);
  attachTradeInRoutes(routes);
  attachVehicleRoutes(routes);
  attachImeiCheckerRoutes(routes);
  attachPurchasePaperRoutes(routes);
  attachThemeRoutes(routes);
  attachStockIntakeRoutes(routes);
  attachSupportRoutes(routes);
  attachVelocityReportRoutes(routes);
  attachMoreRoutes(routes);

  // Last, once every page is in place: each page behind the right it needs.
  route_rights_detail::gatePagesByRight(routes);
  return routes;
}

std::vector<Route> buildAppRoutes() {
  std::vector<Route> routes = buildOutsideRoutes();
  for (Route &route : buildShellRoutes()) routes.push_back(std::move(route));
  return routes;
}

std::optional<QString> deepLinkRedirect(const QUrl &uri) {
  if (parseVerifyDeepLink(uri) || parseMagicLoginDeepLink(uri)) return QStringLiteral("/login");
  return std::nullopt;
}

std::optional<QString> appGlobalRedirect(const RouterState &state, ProviderContainer &container) {
  if (const auto link = deepLinkRedirect(state.uri)) return link;
  // The shop's pages stay closed to whoever sits at the till once nobody is signed in.
  if (pathIsUnder(state.path(), QStringLiteral("/home")) &&
      !std::holds_alternative<Authenticated>(container.read(authNotifierProvider))) {
    return QStringLiteral("/launcher");
  }
  return std::nullopt;
}

}  // namespace tavro
