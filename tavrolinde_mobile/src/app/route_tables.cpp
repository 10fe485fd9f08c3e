#include "tavrolinde_mobile/src/app/route_tables.h"

#include "tavrolinde_mobile/src/app/outside_pages.h"
#include "tavrolinde_mobile/src/app/sign_in_pages.h"
#include "tavrolinde_mobile/src/deeplink/deep_links.h"
#include "tavrolinde_mobile/src/router/landing.h"
// The Facebook & Instagram page and the connected apps page.
#include "tavrolinde_mobile/src/app/integration_settings_pages.h"
// The staff pages.
#include "tavrolinde_mobile/src/app/staff_pages.h"
#include "tavrolinde_mobile/src/app/vehicle_pages.h"
// The activity log.
#include "tavrolinde_mobile/src/screens/activity/activity_log_screen.h"
// The barcode labels screen.
#include "tavrolinde_mobile/src/screens/labels/labels_screen.h"
// Purchase orders, reorder drafts, supplier invoices and payments.
#include "tavrolinde_mobile/src/app/purchase_paper_pages.h"
// The supplier forms, the supplier page and the payment voucher.
#include "tavrolinde_mobile/src/app/supplier_account_pages.h"
// The analytics hub and its dashboards.
#include "tavrolinde_mobile/src/app/analytics_pages.h"
#include "tavrolinde_mobile/src/screens/cash_receipts/cash_receipts_screen.h"
#include "tavrolinde_mobile/src/screens/catalog_updates/catalog_updates_screen.h"
#include "tavrolinde_mobile/src/screens/compliance/audit_screen.h"
#include "tavrolinde_mobile/src/screens/compliance/compliance_screen.h"
#include "tavrolinde_mobile/src/screens/compliance/license_doc_detail_screen.h"
#include "tavrolinde_mobile/src/screens/compliance/license_doc_form_screen.h"
#include "tavrolinde_mobile/src/screens/compliance/license_docs_screen.h"
#include "tavrolinde_mobile/src/screens/customers/customer_detail_screen.h"
#include "tavrolinde_mobile/src/screens/customers/customer_edit_screen.h"
#include "tavrolinde_mobile/src/screens/customers/customer_new_screen.h"
#include "tavrolinde_mobile/src/screens/customers/customers_screen.h"
#include "tavrolinde_mobile/src/screens/customers/due_book_screen.h"
#include "tavrolinde_mobile/src/screens/device/device_pairing_screen.h"
#include "tavrolinde_mobile/src/screens/device/devices_screen.h"
#include "tavrolinde_mobile/src/screens/doctors/doctor_form_screen.h"
#include "tavrolinde_mobile/src/screens/doctors/doctor_sales_report_screen.h"
#include "tavrolinde_mobile/src/screens/doctors/doctors_screen.h"
#include "tavrolinde_mobile/src/screens/expenses/expenses_screen.h"
#include "tavrolinde_mobile/src/screens/imei_checker/imei_checker_screen.h"
#include "tavrolinde_mobile/src/screens/imei_checker/imei_history_screens.h"
#include "tavrolinde_mobile/src/screens/inventory/batch_receipt_detail_screen.h"
#include "tavrolinde_mobile/src/screens/inventory/batch_receipts_screen.h"
#include "tavrolinde_mobile/src/screens/inventory/batch_receive_new_screen.h"
#include "tavrolinde_mobile/src/screens/inventory/bulk_prices_screen.h"
#include "tavrolinde_mobile/src/screens/inventory/distribution_new_screen.h"
#include "tavrolinde_mobile/src/screens/inventory/distribution_screen.h"
#include "tavrolinde_mobile/src/screens/inventory/expiring_soon_screen.h"
#include "tavrolinde_mobile/src/screens/inventory/network_stock_screen.h"
#include "tavrolinde_mobile/src/screens/inventory/opening_stock_screen.h"
#include "tavrolinde_mobile/src/screens/inventory/product_add/product_add_screen.h"
#include "tavrolinde_mobile/src/screens/inventory/product_detail_screen.h"
#include "tavrolinde_mobile/src/screens/inventory/product_edit_screen.h"
#include "tavrolinde_mobile/src/screens/inventory/product_import_screen.h"
#include "tavrolinde_mobile/src/screens/inventory/rapid_receive_screen.h"
#include "tavrolinde_mobile/src/screens/inventory/serialized_intake_screen.h"
#include "tavrolinde_mobile/src/screens/inventory/stock_movements_screen.h"
#include "tavrolinde_mobile/src/screens/inventory/stock_take_detail_screen.h"
#include "tavrolinde_mobile/src/screens/inventory/stock_take_new_screen.h"
#include "tavrolinde_mobile/src/screens/inventory/stock_takes_screen.h"
#include "tavrolinde_mobile/src/screens/inventory/stock_transfer_detail_screen.h"
#include "tavrolinde_mobile/src/screens/inventory/stock_transfer_new_screen.h"
#include "tavrolinde_mobile/src/screens/inventory/stock_transfers_screen.h"
#include "tavrolinde_mobile/src/screens/inventory/storefront_categories_screen.h"
#include "tavrolinde_mobile/src/screens/inventory/variant_bulk_stock_screen.h"
#include "tavrolinde_mobile/src/screens/promotions/promotions_screen.h"
// The used devices register.
#include "tavrolinde_mobile/src/screens/inventory/inventory_screen.h"
#include "tavrolinde_mobile/src/screens/inventory/used_stock_screen.h"
#include "tavrolinde_mobile/src/screens/more/more_list_specs.h"
#include "tavrolinde_mobile/src/screens/more/more_pages.h"
#include "tavrolinde_mobile/src/screens/pos/pos_screen.h"
#include "tavrolinde_mobile/src/screens/purchasing/grn_detail_actions.h"
#include "tavrolinde_mobile/src/screens/purchasing/grn_detail_screen.h"
#include "tavrolinde_mobile/src/screens/purchasing/grn_new_screen.h"
// The invoice scan review.
#include "tavrolinde_mobile/src/screens/orders/order_detail_screen.h"
#include "tavrolinde_mobile/src/screens/orders/orders_screen.h"
#include "tavrolinde_mobile/src/screens/purchasing/invoice_scan_review_screen.h"
#include "tavrolinde_mobile/src/screens/purchasing/invoice_scans_screen.h"
#include "tavrolinde_mobile/src/screens/reports/reports_screen.h"
#include "tavrolinde_mobile/src/screens/reports/sales_report_export_screen.h"
#include "tavrolinde_mobile/src/screens/reports/shift_history_screen.h"
#include "tavrolinde_mobile/src/screens/reports/shift_screen.h"
#include "tavrolinde_mobile/src/screens/reports/vat_export_screen.h"
#include "tavrolinde_mobile/src/screens/reports/velocity_reports_screen.h"
#include "tavrolinde_mobile/src/screens/reports/z_report_screen.h"
#include "tavrolinde_mobile/src/screens/rx/rx_queue_screen.h"
#include "tavrolinde_mobile/src/screens/rx/rx_screen.h"
#include "tavrolinde_mobile/src/screens/rx/rx_server_detail_screen.h"
#include "tavrolinde_mobile/src/screens/sales/sale_refund_screen.h"
#include "tavrolinde_mobile/src/screens/sales/sale_void_screen.h"
#include "tavrolinde_mobile/src/screens/sales/sales_history_screen.h"
#include "tavrolinde_mobile/src/screens/today/today_screen.h"
// The Settings workspace.
#include "tavrolinde_mobile/src/screens/settings/settings_workspace.h"
#include "tavrolinde_mobile/src/state/auth.h"
// Roles and branches.
#include "tavrolinde_mobile/src/screens/branches/branch_detail_screen.h"
#include "tavrolinde_mobile/src/screens/branches/branch_form_screens.h"
#include "tavrolinde_mobile/src/screens/branches/branches_screen.h"
#include "tavrolinde_mobile/src/screens/more/permission_denied_view.h"
#include "tavrolinde_mobile/src/screens/roles/role_editor_screen.h"
#include "tavrolinde_mobile/src/screens/roles/roles_screen.h"
// The store settings pages.
#include "tavrolinde_mobile/src/screens/settings/business_identity_screen.h"
#include "tavrolinde_mobile/src/screens/settings/receipt_warranty_terms_screen.h"
#include "tavrolinde_mobile/src/screens/settings/sales_defaults_screen.h"
// The instalment, loyalty, courier, delivery and storefront contact pages.
#include "tavrolinde_mobile/src/screens/settings/commerce_settings_pages.h"
// The purchasing hub and the returns to suppliers.
#include "tavrolinde_mobile/src/screens/purchasing/purchasing_hub_screen.h"
#include "tavrolinde_mobile/src/screens/purchasing/supplier_return_detail_screen.h"
#include "tavrolinde_mobile/src/screens/purchasing/supplier_return_new_screen.h"
#include "tavrolinde_mobile/src/screens/purchasing/supplier_returns_screen.h"
// This device's diagnostics page, the data export and the account deletion.
#include "tavrolinde_mobile/src/screens/settings/data_export_screen.h"
#include "tavrolinde_mobile/src/screens/settings/delete_account_screen.h"
#include "tavrolinde_mobile/src/screens/settings/diagnostics_screen.h"
#include "tavrolinde_mobile/src/screens/settings/sms_credit_screen.h"
#include "tavrolinde_mobile/src/screens/settings/sms_templates_screen.h"
// This device's printers page.
#include "tavrolinde_mobile/src/screens/settings/printer_settings_screen.h"
// The buyback form and the used-device sellers registry.
#include "tavrolinde_mobile/src/screens/trade_in/intake/trade_in_intake_screen.h"
#include "tavrolinde_mobile/src/screens/trade_in/trade_in_history_screen.h"
#include "tavrolinde_mobile/src/screens/trade_in/trade_in_intake_detail_screen.h"
#include "tavrolinde_mobile/src/screens/trade_in/used_device_sellers_screen.h"
// The warranty claims, a new claim and a claim's detail.
#include "tavrolinde_mobile/src/screens/warranty/warranty_detail_screen.h"
#include "tavrolinde_mobile/src/screens/warranty/warranty_new_screen.h"
#include "tavrolinde_mobile/src/screens/warranty/warranty_screen.h"
// The counter and payment settings pages.
#include "tavrolinde_mobile/src/app/payment_settings_pages.h"
// The shop's website pages.
#include "tavrolinde_mobile/src/app/website_pages.h"
// The help centre and the support tickets.
#include "tavrolinde_mobile/src/screens/support/help_screen.h"
#include "tavrolinde_mobile/src/screens/support/support_ticket_detail_screen.h"
#include "tavrolinde_mobile/src/screens/support/support_ticket_new_screen.h"
#include "tavrolinde_mobile/src/screens/support/support_tickets_screen.h"
// The alerts and notifications pages.
#include "tavrolinde_mobile/src/app/communication_settings_pages.h"

namespace tavro {

namespace store_settings_routes_detail {

// The business identity, receipt settings and sales defaults pages, given to their routes by name.
void attachStoreSettingsPages(std::vector<Route> &routes) {
  for (Route &route : routes) {
    if (route.page) continue;
    if (route.name == QLatin1String("settings-business-identity")) {
      route.page = [](const RouterState &, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
        return new BusinessIdentityScreen(container, &router, parent);
      };
    } else if (route.name == QLatin1String("settings-warranty-terms")) {
      route.page = [](const RouterState &, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
        return new ReceiptWarrantyTermsScreen(container, &router, parent);
      };
    } else if (route.name == QLatin1String("settings-sales-defaults")) {
      route.page = [](const RouterState &, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
        return new SalesDefaultsScreen(container, &router, parent);
      };
    }
  }
}

}  // namespace store_settings_routes_detail

// The instalment, loyalty, courier, delivery and storefront contact pages, given to their routes by name.
namespace commerce_settings_routes_detail {

void attachCommerceSettingsPages(std::vector<Route> &routes) {
  for (Route &route : routes) {
    if (route.page) continue;
    if (CommerceSettingsPageMaker make = commerceSettingsPage(route.name)) {
      route.page = [make](const RouterState &, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
        return make(container, &router, parent);
      };
    }
  }
}

}  // namespace commerce_settings_routes_detail

// The purchasing hub and the supplier returns' pages, given to their routes by name.
namespace supplier_returns_routes_detail {

void attachPurchasingHubAndReturnsPages(std::vector<Route> &routes) {
  for (Route &route : routes) {
    if (route.page) continue;
    if (route.name == QLatin1String("purchasing")) {
      route.page = [](const RouterState &, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
        return new PurchasingHubScreen(container, &router, parent);
      };
    } else if (route.name == QLatin1String("supplier-returns")) {
      route.page = [](const RouterState &, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
        return new SupplierReturnsScreen(container, &router, parent);
      };
    } else if (route.name == QLatin1String("supplier-return-new")) {
      route.page = [](const RouterState &state, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
        return new SupplierReturnNewScreen(container, &router, state.queryParameter(QStringLiteral("supplier_id")), parent);
      };
    } else if (route.name == QLatin1String("supplier-return-detail")) {
      route.page = [](const RouterState &state, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
        return new SupplierReturnDetailScreen(container, &router, state.pathParameter(QStringLiteral("id")), parent);
      };
    }
  }
}

}  // namespace supplier_returns_routes_detail

// This device's printers and counter hardware, given to its route by name.
namespace printer_settings_routes_detail {

void attachPrinterSettingsPage(std::vector<Route> &routes) {
  for (Route &route : routes) {
    if (route.name != QLatin1String("settings-printers") || route.page) continue;
    route.page = [](const RouterState &, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
      return new PrinterSettingsScreen(container, &router, parent);
    };
  }
}

}  // namespace printer_settings_routes_detail

// The barcode labels screen, given to its route by name.
namespace labels_routes_detail {

void attachLabelsPage(std::vector<Route> &routes) {
  for (Route &route : routes) {
    if (route.name != QLatin1String("labels") || route.page) continue;
    route.page = [](const RouterState &, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
      return new LabelsScreen(container, &router, parent);
    };
  }
}

}  // namespace labels_routes_detail

namespace route_tables_detail {

Route withPage(Route route, RoutePage page) {
  route.page = std::move(page);
  return route;
}

Route page(const char *pattern, const char *name, RouteArguments arguments = {}, RouteRedirect guard = {}) {
  return Route{QString::fromLatin1(pattern), QString::fromLatin1(name), std::move(arguments), std::move(guard), true};
}

// The text of a path parameter, empty when missing.
RouteArguments fromPath(const char *argument, const char *parameter) {
  return [argument, parameter](const RouterState &state) {
    return QVariantMap{{QString::fromLatin1(argument), state.pathParameter(QString::fromLatin1(parameter))}};
  };
}

// Query parameters by argument name; an absent parameter is absent from the arguments.
RouteArguments fromQuery(std::initializer_list<std::pair<const char *, const char *>> pairs) {
  std::vector<std::pair<const char *, const char *>> list(pairs);
  return [list](const RouterState &state) {
    QVariantMap arguments;
    for (const auto &[argument, parameter] : list) {
      if (const auto value = state.queryParameter(QString::fromLatin1(parameter))) {
        arguments.insert(QString::fromLatin1(argument), *value);
      }
    }
    return arguments;
  };
}

RouteArguments noId() {
  return [](const RouterState &) { return QVariantMap{{QStringLiteral("id"), QVariant()}}; };
}

RouteArguments fixed(const char *argument, const char *value) {
  return [argument, value](const RouterState &) {
    return QVariantMap{{QString::fromLatin1(argument), QString::fromLatin1(value)}};
  };
}

QString auditTabFor(const QString &segment) {
  if (segment == QLatin1String("expired")) return QStringLiteral("expired");
  if (segment == QLatin1String("license-grade")) return QStringLiteral("licenseGrade");
  if (segment == QLatin1String("antibiotic")) return QStringLiteral("antibiotic");
  return QStringLiteral("mrp");
}

}  // namespace route_tables_detail

namespace team_routes_detail {

// The pages of the roles and branches routes, given by route name.
void attachRolesAndBranchesPages(std::vector<Route> &routes) {
  using Make = RoutePage;
  const auto pathId = [](const RouterState &state) { return state.pathParameter(QStringLiteral("id")); };
  const std::pair<const char *, Make> pages[] = {
      {"roles", permissionGatedPage(QStringLiteral("roles.manage"), QStringLiteral("Roles & permissions"), QStringLiteral("রোল ও অনুমতি"),
                                    [](const RouterState &, ProviderContainer &c, Router &r, QWidget *p) -> QWidget * {
                                      return new RolesScreen(c, &r, p);
                                    })},
      {"role-new", permissionGatedPage(QStringLiteral("roles.manage"), QStringLiteral("New role"), QStringLiteral("নতুন রোল"),
                                       [](const RouterState &, ProviderContainer &c, Router &r, QWidget *p) -> QWidget * {
                                         return new RoleEditorScreen(c, &r, std::nullopt, p);
                                       })},
      {"role-edit", permissionGatedPage(QStringLiteral("roles.manage"), QStringLiteral("Edit role"), QStringLiteral("রোল সম্পাদনা"),
                                        [pathId](const RouterState &s, ProviderContainer &c, Router &r, QWidget *p) -> QWidget * {
                                          return new RoleEditorScreen(c, &r, pathId(s), p);
                                        })},
      {"branches",
       [](const RouterState &, ProviderContainer &c, Router &r, QWidget *p) -> QWidget * { return new BranchesScreen(c, &r, p); }},
      {"branch-new", permissionGatedPage(QStringLiteral("branches.manage"), QStringLiteral("New branch"), QStringLiteral("নতুন শাখা"),
                                         [](const RouterState &, ProviderContainer &c, Router &r, QWidget *p) -> QWidget * {
                                           return new BranchNewScreen(c, &r, p);
                                         })},
      {"branch-detail",
       [pathId](const RouterState &s, ProviderContainer &c, Router &r, QWidget *p) -> QWidget * {
         return new BranchDetailScreen(c, &r, pathId(s), p);
       }},
      {"branch-edit", permissionGatedPage(QStringLiteral("branches.manage"), QStringLiteral("Edit branch"), QStringLiteral("শাখা সম্পাদনা"),
                                          [pathId](const RouterState &s, ProviderContainer &c, Router &r, QWidget *p) -> QWidget * {
                                            return new BranchEditScreen(c, &r, pathId(s), p);
                                          })},
  };
  for (Route &route : routes) {
    for (const auto &[name, make] : pages) {
      if (route.name == QLatin1String(name) && !route.page) route.page = make;
    }
  }
}

}  // namespace team_routes_detail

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
QWidget *gatedMoreListPage(const RouterState &state, ProviderContainer &container, Router &router, QWidget *parent) {
  const QString listId = state.pathParameter(QStringLiteral("listId"));
  for (const auto &[id, permission] : kMoreListRights) {
    if (listId != QLatin1String(id)) continue;
    const MoreListSpec *spec = findMoreListSpec(listId);
    const QString en = spec ? spec->titleEn : listId;
    const QString bn = spec ? spec->titleBn : listId;
    return permissionGatedPage(QString::fromLatin1(permission), en, bn, moreListPage)(state, container, router, parent);
  }
  return moreListPage(state, container, router, parent);
}

// Wraps each listed route's page in the permission gate; run once every page is attached.
void gatePagesByRight(std::vector<Route> &routes) {
  for (Route &route : routes) {
    if (!route.page) continue;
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
  using namespace route_tables_detail;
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
      withPage(outside("/pair", "pair"),
               [](const RouterState &, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
                 return new DevicePairingScreen(container, &router, parent);
               }),
  };
}

std::vector<Route> buildSettingsRoutes(const RouteRedirect &emiGuard) {
  using namespace route_tables_detail;
  return {
      withPage(page("/home/settings", "settings"),
               [](const RouterState &, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
                 return new SettingsWorkspace(container, &router, parent);
               }),
      page("/home/settings/notifications", "settings-notifications"),
      page("/home/settings/sales-defaults", "settings-sales-defaults"),
      page("/home/settings/counter-options", "settings-counter-options"),
      page("/home/settings/quick-discounts", "settings-quick-discounts"),
      page("/home/settings/storefront-contact", "settings-storefront-contact"),
      withPage(page("/home/settings/two-factor", "settings-two-factor"), twoFactorPage),
      page("/home/settings/alerts", "settings-alerts"),
      page("/home/settings/domains", "settings-domains"),
      page("/home/settings/connected-apps", "settings-connected-apps"),
      withPage(page("/home/settings/sms-templates", "settings-sms-templates"),
               [](const RouterState &, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
                 return new SmsTemplatesScreen(container, &router, parent);
               }),
      withPage(page("/home/settings/sms-credit", "settings-sms-credit"),
               [](const RouterState &, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
                 return new SmsCreditScreen(container, &router, parent);
               }),
      page("/home/settings/business-identity", "settings-business-identity"),
      page("/home/settings/warranty-terms", "settings-warranty-terms"),
      page("/home/settings/payments-qr", "settings-payments-qr"),
      page("/home/settings/payment-gateways", "settings-payment-gateways"),
      page("/home/settings/loyalty", "settings-loyalty"),
      page("/home/settings/facebook", "settings-facebook"),
      page("/home/settings/courier", "settings-courier"),
      page("/home/settings/delivery", "settings-delivery"),
      page("/home/settings/emi", "settings-emi", {}, emiGuard),
      page("/home/settings/printers", "settings-printers"),
      withPage(page("/home/settings/data-export", "settings-data-export"),
               [](const RouterState &, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
                 return new DataExportScreen(container, &router, parent);
               }),
      withPage(page("/home/settings/delete-account", "settings-delete-account"),
               [](const RouterState &, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
                 return new DeleteAccountScreen(container, &router, parent);
               }),
      withPage(page("/home/settings/diagnostics", "settings-diagnostics"),
               [](const RouterState &, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
                 return new DiagnosticsScreen(container, &router, parent);
               }),
      withPage(page("/home/security/sessions", "active-sessions"), activeSessionsPage),
      withPage(page("/home/security/passkeys", "passkeys"), passkeysPage),
      withPage(page("/home/security/access-tokens", "access-tokens"), accessTokensPage),
  };
}

// The reports area's home, its VAT export pages and velocity, given to their routes by name. The custom
// sales report has no route of its own: the home pushes its own route again with SalesReportExportPage as
// the extra, and that entry shows the export page on top of the home.
void attachReportsAreaPages(std::vector<Route> &routes) {
  for (Route &route : routes) {
    if (route.name == QLatin1String("reports")) {
      route.page = [](const RouterState &state, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
        if (state.extraAs<SalesReportExportPage>()) return new SalesReportExportScreen(container, &router, parent);
        return new ReportsScreen(container, &router, parent);
      };
    } else if (route.name == QLatin1String("mushak-export")) {
      route.page = permissionGatedPage(QStringLiteral("reports.view"), QStringLiteral("Mushak export"), QStringLiteral("মুশক রপ্তানি"),
                                       [](const RouterState &, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
                                         return new MushakExportScreen(container, &router, parent);
                                       });
    } else if (route.name == QLatin1String("nbr-export")) {
      route.page = permissionGatedPage(QStringLiteral("reports.view"), QStringLiteral("NBR export"), QStringLiteral("এনবিআর রপ্তানি"),
                                       [](const RouterState &, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
                                         return new NbrExportScreen(container, &router, parent);
                                       });
    } else if (route.name == QLatin1String("velocity-reports")) {
      route.page = [](const RouterState &, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
        return new VelocityReportsScreen(container, &router, parent);
      };
    }
  }
}

std::vector<Route> buildShellRoutes() {
  using namespace route_tables_detail;
  const RouteRedirect &gadget = gadgetOnlyGuard;
  const RouteRedirect &virarozi = viraroziOnlyGuard;
  const RouteRedirect &motors = motorsOnlyGuard;
  const RouteRedirect &expiry = expiryOnlyGuard;
  std::vector<Route> routes = {
      withPage(page("/home/today", "today"),
               [](const RouterState &, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
                 return new TodayScreen(container, &router, parent);
               }),
      // The counter rings sales and opens the drawer: reached by its address it is refused as its entry is.
      withPage(page("/home/pos", "pos"),
               permissionGatedPage(QStringLiteral("pos.operate"), QStringLiteral("POS"), QStringLiteral("POS"),
                                   [](const RouterState &, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
                                     return new PosScreen(container, &router, parent);
                                   })),
      withPage(page("/home/inventory", "inventory"),
               [](const RouterState &, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
                 return new InventoryScreen(container, &router, parent);
               }),
      // Bulk price editing is the part of inventory.manage its floor keeps for owners and admins.
      withPage(page("/home/inventory/bulk-prices", "bulk-prices"),
               permissionGatedPage(QStringLiteral("inventory.manage"), QStringLiteral("Bulk price editor"), QStringLiteral("একসাথে দাম সম্পাদনা"),
                                   [](const RouterState &, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
                                     return new BulkPricesScreen(container, &router, parent);
                                   },
                                   true)),
      withPage(page("/home/inventory/categories", "storefront-categories"),
               [](const RouterState &, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
                 return new StorefrontCategoriesScreen(container, &router, parent);
               }),
      withPage(page("/home/inventory/expiring-soon", "expiring-soon"),
               [](const RouterState &, ProviderContainer &container, Router &, QWidget *parent) -> QWidget * {
                 return new ExpiringSoonScreen(container, parent);
               }),
      withPage(page("/home/inventory/network-stock", "network-stock"),
               [](const RouterState &, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
                 return new NetworkStockScreen(container, &router, parent);
               }),
      withPage(page("/home/inventory/distribution/new", "distribution-new"),
               [](const RouterState &, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
                 return new DistributionNewScreen(container, &router, parent);
               }),
      withPage(page("/home/inventory/distribution", "distribution"),
               [](const RouterState &, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
                 return new DistributionScreen(container, &router, parent);
               }),
      withPage(page("/home/inventory/movements", "stock-movements", fromQuery({{"productId", "product_id"}})),
               [](const RouterState &state, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
                 return new StockMovementsScreen(container, &router, state.queryParameter(QStringLiteral("product_id")), parent);
               }),
      withPage(page("/home/inventory/used-stock", "used-stock", fromQuery({{"search", "q"}}), gadget),
               [](const RouterState &state, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
                 return new UsedStockScreen(container, &router, state.queryParameter(QStringLiteral("q")), parent);
               }),
      withPage(page("/home/inventory/serialized-intake", "serialized-intake",
                    fromQuery({{"modelId", "model_id"}, {"modelName", "model_name"}}), gadget),
               [](const RouterState &state, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
                 return new SerializedIntakeScreen(container, &router, state.queryParameter(QStringLiteral("model_id")).value_or(QString()),
                                                   state.queryParameter(QStringLiteral("model_name")).value_or(QString()), parent);
               }),
      withPage(page("/home/inventory/variant-bulk-stock/:variantGroupId", "variant-bulk-stock",
                    fromPath("variantGroupId", "variantGroupId"), gadget),
               [](const RouterState &state, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
                 return new VariantBulkStockScreen(container, &router, state.pathParameter(QStringLiteral("variantGroupId")), parent);
               }),
      withPage(page("/home/rx", "rx", {}, virarozi),
               [](const RouterState &, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
                 return new RxScreen(container, &router, parent);
               }),
      withPage(page("/home/rx/server", "rx-server-queue", {}, virarozi),
               [](const RouterState &, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
                 return new RxQueueScreen(container, &router, parent);
               }),
      withPage(page("/home/rx/server/:id", "rx-server-detail", fromPath("id", "id"), virarozi),
               [](const RouterState &state, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
                 return new RxServerDetailScreen(container, &router, state.pathParameter(QStringLiteral("id")), parent);
               }),
      withPage(page("/home/orders", "orders"),
               [](const RouterState &, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
                 return new OrdersScreen(container, &router, parent);
               }),
      withPage(page("/home/orders/:id", "order-detail", fromPath("id", "id")),
               [](const RouterState &state, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
                 return new OrderDetailScreen(container, &router, state.pathParameter(QStringLiteral("id")), parent);
               }),
      withPage(page("/home/customers", "customers"),
               [](const RouterState &, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
                 return new CustomersScreen(container, &router, parent);
               }),
  };
  for (Route &route : buildSettingsRoutes(gadgetOnlyGuard)) routes.push_back(std::move(route));

  const RouteArguments saleArguments = [](const RouterState &state) {
    // The sale travels along only as the counter's sale record; any other extra object is ignored.
    return QVariantMap{{QStringLiteral("saleNo"), state.pathParameter(QStringLiteral("saleNo"))}};
  };
  const RouteArguments productAdd = [](const RouterState &state) {
    QVariantMap arguments;
    if (const auto name = state.queryParameter(QStringLiteral("name"))) arguments.insert(QStringLiteral("name"), *name);
    arguments.insert(QStringLiteral("adopt"), state.queryParameter(QStringLiteral("adopt")) == QLatin1String("1"));
    return arguments;
  };
  const RouteArguments auditTab = [](const RouterState &state) {
    return QVariantMap{{QStringLiteral("tab"), auditTabFor(state.pathParameter(QStringLiteral("tab")))}};
  };
  const RouteArguments roleEdit = [](const RouterState &state) {
    QVariantMap arguments;
    if (state.pathParameters.contains(QStringLiteral("id"))) {
      arguments.insert(QStringLiteral("id"), state.pathParameter(QStringLiteral("id")));
    }
    return arguments;
  };
  const RouteArguments invoiceNew = [](const RouterState &state) {
    QVariantMap arguments = fromQuery({{"supplierId", "supplier_id"}, {"supplierName", "supplier_name"},
                                       {"grnId", "grn_id"}})(state);
    if (const auto amount = state.queryParameter(QStringLiteral("amount_minor"))) {
      bool whole = false;
      const qint64 minor = amount->toLongLong(&whole);
      if (whole) arguments.insert(QStringLiteral("amountMinor"), minor);
    }
    return arguments;
  };
  const RouteArguments paymentNew = [](const RouterState &state) {
    QVariantMap arguments;
    if (const auto prefill = state.extraAs<PrefillValues>()) {
      QVariantMap values;
      for (auto it = prefill->cbegin(); it != prefill->cend(); ++it) values.insert(it.key(), it.value());
      arguments.insert(QStringLiteral("prefill"), values);
    }
    return arguments;
  };
  const RouteArguments moreList = [](const RouterState &state) {
    QVariantMap query;
    for (const auto &[key, value] : state.queryItems()) query.insert(key, value);
    return QVariantMap{{QStringLiteral("listId"), state.pathParameter(QStringLiteral("listId"))},
                       {QStringLiteral("query"), query}};
  };

  std::vector<Route> rest = {
      withPage(page("/home/sales", "sales"),
               [](const RouterState &, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
                 return new SalesHistoryScreen(container, &router, parent);
               }),
      page("/home/sales/:saleNo", "sale-detail", fromPath("saleNo", "saleNo")),
      withPage(page("/home/sales/:saleNo/void", "sale-void", saleArguments),
               [](const RouterState &state, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
                 return new SaleVoidScreen(container, &router, state.pathParameter(QStringLiteral("saleNo")),
                                           state.extraAs<Sale>(), parent);
               }),
      withPage(page("/home/sales/:saleNo/refund", "sale-refund", saleArguments),
               [](const RouterState &state, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
                 return new SaleRefundScreen(container, &router, state.pathParameter(QStringLiteral("saleNo")),
                                             state.extraAs<Sale>(), parent);
               }),
      withPage(page("/home/inventory/products/new", "product-add", productAdd),
               permissionGatedPage(QStringLiteral("inventory.manage"), QStringLiteral("Add product"), QStringLiteral("পণ্য যোগ"),
                                   [](const RouterState &state, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
                                     ProductAddScreen::Params params;
                                     params.initialName = state.queryParameter(QStringLiteral("name"));
                                     params.adopt = state.queryParameter(QStringLiteral("adopt")) == QLatin1String("1");
                                     return new ProductAddScreen(container, &router, std::move(params), parent);
                                   })),
      withPage(page("/home/inventory/products/:productId", "product-detail", fromPath("productId", "productId")),
               [](const RouterState &state, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
                 return new ProductDetailScreen(container, &router, state.pathParameter(QStringLiteral("productId")), parent);
               }),
      withPage(page("/home/inventory/products/:productId/edit", "product-edit", fromPath("productId", "productId")),
               [](const RouterState &state, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
                 return new ProductEditScreen(container, &router, state.pathParameter(QStringLiteral("productId")), parent);
               }),
      withPage(page("/home/inventory/stock-takes", "stock-takes"),
               [](const RouterState &, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
                 return new StockTakesScreen(container, &router, parent);
               }),
      withPage(page("/home/inventory/stock-takes/new", "stock-take-new"),
               permissionGatedPage(QStringLiteral("inventory.manage"), QStringLiteral("New stock take"), QStringLiteral("নতুন স্টক টেক"),
                                   [](const RouterState &, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
                                     return new StockTakeNewScreen(container, &router, parent);
                                   })),
      withPage(page("/home/inventory/stock-takes/:localId", "stock-take-detail", fromPath("localId", "localId")),
               [](const RouterState &state, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
                 return new StockTakeDetailScreen(container, &router, state.pathParameter(QStringLiteral("localId")), parent);
               }),
      withPage(page("/home/expenses", "expenses"),
               [](const RouterState &, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
                 return new ExpensesScreen(container, &router, parent);
               }),
      withPage(page("/home/cash-receipts", "cash-receipts"),
               [](const RouterState &, ProviderContainer &container, Router &, QWidget *parent) -> QWidget * {
                 return new CashReceiptsScreen(container, parent);
               }),
      withPage(page("/home/promotions", "promotions"),
               [](const RouterState &, ProviderContainer &container, Router &, QWidget *parent) -> QWidget * {
                 return new PromotionsScreen(container, parent);
               }),
      withPage(page("/home/customers/new", "customer-new"),
               permissionGatedPage(QStringLiteral("customers.manage"), QStringLiteral("New customer"), QStringLiteral("নতুন গ্রাহক"),
                                   [](const RouterState &, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
                                     return new CustomerNewScreen(container, &router, parent);
                                   })),
      withPage(page("/home/customers/due-book", "customer-due-book"),
               [](const RouterState &, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
                 return new DueBookScreen(container, &router, parent);
               }),
      withPage(page("/home/customers/:id", "customer-detail", fromPath("id", "id")),
               [](const RouterState &state, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
                 return new CustomerDetailScreen(container, &router, state.pathParameter(QStringLiteral("id")), parent);
               }),
      withPage(page("/home/customers/:id/edit", "customer-edit", fromPath("id", "id")),
               [](const RouterState &state, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
                 return new CustomerEditScreen(container, &router, state.pathParameter(QStringLiteral("id")), parent);
               }),
      page("/home/reports", "reports"),
      withPage(page("/home/reports/z-report", "z-report"),
               permissionGatedPage(QStringLiteral("reports.view"), QStringLiteral("Z report"), QStringLiteral("Z-রিপোর্ট"),
                                   [](const RouterState &, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
                                     return new ZReportScreen(container, &router, parent);
                                   })),
      withPage(page("/home/reports/shift", "shift"),
               permissionGatedPage(QStringLiteral("pos.operate"), QStringLiteral("Shift / cash drawer"), QStringLiteral("শিফট ও ক্যাশ ড্রয়ার"),
                                   [](const RouterState &, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
                                     return new ShiftScreen(container, &router, parent);
                                   })),
      withPage(page("/home/reports/shift/history", "shift-history"),
               [](const RouterState &, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
                 return new ShiftHistoryScreen(container, &router, parent);
               }),
      withPage(page("/home/inventory/transfers", "stock-transfers"),
               [](const RouterState &, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
                 return new StockTransfersScreen(container, &router, parent);
               }),
      withPage(page("/home/inventory/transfers/new", "stock-transfer-new"),
               permissionGatedPage(QStringLiteral("inventory.manage"), QStringLiteral("New stock transfer"), QStringLiteral("নতুন স্টক ট্রান্সফার"),
                                   [](const RouterState &, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
                                     return new StockTransferNewScreen(container, &router, parent);
                                   })),
      withPage(page("/home/inventory/transfers/:localId", "stock-transfer-detail", fromPath("localId", "localId")),
               [](const RouterState &state, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
                 return new StockTransferDetailScreen(container, &router, state.pathParameter(QStringLiteral("localId")), parent);
               }),
      withPage(page("/home/inventory/receive", "batch-receive"),
               [](const RouterState &, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
                 return new BatchReceiptsScreen(container, &router, parent);
               }),
      withPage(page("/home/inventory/receive/new", "batch-receive-new"),
               permissionGatedPage(QStringLiteral("inventory.manage"), QStringLiteral("Receive batches"), QStringLiteral("ব্যাচ গ্রহণ"),
                                   [](const RouterState &, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
                                     return new BatchReceiveNewScreen(container, &router, parent);
                                   })),
      withPage(page("/home/inventory/receive/:localId", "batch-receive-detail", fromPath("localId", "localId")),
               [](const RouterState &state, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
                 return new BatchReceiptDetailScreen(container, &router, state.pathParameter(QStringLiteral("localId")), parent);
               }),
      withPage(page("/home/activity", "activity-log"),
               permissionGatedPage(QStringLiteral("compliance.view"), QStringLiteral("Activity"), QStringLiteral("কার্যকলাপ"),
                                   [](const RouterState &, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
                                     return new ActivityLogScreen(container, &router, parent);
                                   })),
      withPage(page("/home/catalog-updates", "catalog-updates", {}, virarozi),
               [](const RouterState &, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
                 return new CatalogUpdatesScreen(container, &router, parent);
               }),
      page("/home/labels", "labels"),
      withPage(page("/home/compliance", "compliance", {}, virarozi),
               [](const RouterState &, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
                 return new ComplianceScreen(container, &router, parent);
               }),
      withPage(page("/home/compliance/audit/:tab", "compliance-audit", auditTab, virarozi),
               [](const RouterState &state, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
                 return new ComplianceAuditScreen(
                     container, &router, complianceAuditTabFrom(auditTabFor(state.pathParameter(QStringLiteral("tab")))), parent);
               }),
      withPage(page("/home/compliance/licenses", "license-docs", {}, virarozi),
               [](const RouterState &, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
                 return new LicenseDocsScreen(container, &router, parent);
               }),
      withPage(page("/home/compliance/licenses/new", "license-doc-new", noId(), virarozi),
               permissionGatedPage(QStringLiteral("compliance.view"), QStringLiteral("New licence document"), QStringLiteral("নতুন লাইসেন্স ডকুমেন্ট"),
                                   [](const RouterState &, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
                                     return new LicenseDocFormScreen(container, &router, std::nullopt, parent);
                                   })),
      withPage(page("/home/compliance/licenses/:id", "license-doc-detail", fromPath("id", "id"), virarozi),
               [](const RouterState &state, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
                 return new LicenseDocDetailScreen(container, &router, state.pathParameter(QStringLiteral("id")), parent);
               }),
      withPage(page("/home/compliance/licenses/:id/edit", "license-doc-edit", fromPath("id", "id"), virarozi),
               permissionGatedPage(QStringLiteral("compliance.view"), QStringLiteral("Edit licence document"), QStringLiteral("লাইসেন্স ডকুমেন্ট সম্পাদনা"),
                                   [](const RouterState &state, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
                                     return new LicenseDocFormScreen(container, &router, state.pathParameter(QStringLiteral("id")), parent);
                                   })),
      page("/home/reports/mushak", "mushak-export"),
      page("/home/reports/nbr", "nbr-export"),
      page("/home/reports/analytics", "analytics-hub"),
      page("/home/reports/analytics/storefront", "report-storefront-analytics"),
      page("/home/reports/analytics/daily-profit", "report-daily-profit"),
      page("/home/reports/analytics/product-profit", "report-product-profit"),
      page("/home/reports/analytics/cash-position", "report-cash-position"),
      page("/home/reports/analytics/daily-register", "report-daily-register"),
      page("/home/reports/analytics/dead-stock", "report-dead-stock"),
      page("/home/reports/analytics/cashier-performance", "report-cashier-performance"),
      page("/home/reports/analytics/theft-signals", "report-theft-signals"),
      page("/home/reports/analytics/stock-valuation", "report-stock-valuation"),
      page("/home/reports/analytics/expiry", "report-expiry", {}, expiry),
      page("/home/reports/analytics/wastage", "report-wastage", {}, expiry),
      page("/home/reports/analytics/warranty", "report-warranty", {}, gadget),
      page("/home/reports/analytics/profit-by-manufacturer", "report-profit-by-manufacturer",
           fixed("dimension", "manufacturer")),
      page("/home/reports/analytics/profit-by-brand", "report-profit-by-brand", fixed("dimension", "brand")),
      page("/home/reports/analytics/profit-by-supplier", "report-profit-by-supplier", fixed("dimension", "supplier")),
      page("/home/reports/analytics/profit-by-category", "report-profit-by-category", fixed("dimension", "category"),
           virarozi),
      page("/home/reports/analytics/profit-by-generic", "report-profit-by-generic", fixed("dimension", "generic"),
           virarozi),
      page("/home/reports/analytics/profit-by-dosage-form", "report-profit-by-dosage-form",
           fixed("dimension", "dosageForm"), virarozi),
      page("/home/reports/analytics/profit-by-cashier", "report-profit-by-cashier", fixed("dimension", "cashier")),
      page("/home/users", "users"),
      page("/home/roles", "roles"),
      page("/home/roles/new", "role-new", noId()),
      page("/home/roles/:id", "role-edit", roleEdit),
      page("/home/users/new", "user-new"),
      page("/home/users/:id", "user-detail", fromPath("id", "id")),
      page("/home/users/:id/edit", "user-edit", fromPath("id", "id")),
      withPage(page("/home/doctors", "doctors", {}, virarozi),
               [](const RouterState &, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
                 return new DoctorsScreen(container, &router, parent);
               }),
      withPage(page("/home/doctors/new", "doctor-new", noId(), virarozi),
               [](const RouterState &, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
                 return new DoctorFormScreen(container, &router, std::nullopt, parent);
               }),
      withPage(page("/home/doctors/report", "doctor-sales-report", {}, virarozi),
               [](const RouterState &, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
                 return new DoctorSalesReportScreen(container, &router, parent);
               }),
      withPage(page("/home/doctors/:id", "doctor-detail", fromPath("id", "id"), virarozi),
               [](const RouterState &state, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
                 return new DoctorFormScreen(container, &router, state.pathParameter(QStringLiteral("id")), parent);
               }),
      page("/home/branches", "branches"),
      page("/home/branches/new", "branch-new"),
      page("/home/branches/:id", "branch-detail", fromPath("id", "id")),
      page("/home/branches/:id/edit", "branch-edit", fromPath("id", "id")),
      withPage(page("/home/devices", "devices-manage"),
               [](const RouterState &, ProviderContainer &container, Router &, QWidget *parent) -> QWidget * {
                 return new DevicesScreen(container, parent);
               }),
      page("/home/purchasing", "purchasing"),
      page("/home/purchasing/suppliers/new", "supplier-new"),
      page("/home/purchasing/suppliers/:id", "supplier-detail", fromPath("id", "id")),
      page("/home/purchasing/suppliers/:id/edit", "supplier-edit", fromPath("id", "id")),
      page("/home/purchasing/reorder", "reorder-suggestions"),
      page("/home/purchasing/supplier-returns", "supplier-returns"),
      page("/home/purchasing/supplier-returns/new", "supplier-return-new", fromQuery({{"supplierId", "supplier_id"}})),
      page("/home/purchasing/supplier-returns/:id", "supplier-return-detail", fromPath("id", "id")),
      withPage(page("/home/warranty", "warranty", {}, gadget),
               [](const RouterState &, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
                 return new WarrantyScreen(container, &router, parent);
               }),
      withPage(page("/home/warranty/new", "warranty-new", {}, gadget),
               [](const RouterState &, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
                 return new WarrantyNewScreen(container, &router, parent);
               }),
      withPage(page("/home/warranty/:id", "warranty-detail", fromPath("id", "id"), gadget),
               [](const RouterState &state, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
                 return new WarrantyDetailScreen(container, &router, state.pathParameter(QStringLiteral("id")), parent);
               }),
      withPage(page("/home/trade-in/new", "trade-in-new", {}, gadget),
               [](const RouterState &, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
                 return new TradeInIntakeScreen(container, &router, parent);
               }),
      withPage(page("/home/trade-in/intakes", "trade-in-intakes", {}, gadget),
               [](const RouterState &, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
                 return new TradeInHistoryScreen(container, &router, parent);
               }),
      withPage(page("/home/trade-in/intakes/:id", "trade-in-intake-detail", fromPath("id", "id"), gadget),
               [](const RouterState &state, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
                 return new TradeInIntakeDetailScreen(container, &router, state.pathParameter(QStringLiteral("id")), parent);
               }),
      withPage(page("/home/trade-in/sellers", "trade-in-sellers", {}, gadget),
               [](const RouterState &, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
                 return new UsedDeviceSellersScreen(container, &router, parent);
               }),
      page("/home/vehicles", "vehicles", {}, motors),
      page("/home/vehicles/intake", "vehicle-intake", {}, motors),
      page("/home/vehicles/bulk-import", "vehicle-bulk-import", {}, motors),
      page("/home/vehicles/bookings", "vehicle-bookings", {}, motors),
      page("/home/vehicles/leads", "vehicle-leads", {}, motors),
      page("/home/vehicles/test-drives", "vehicle-test-drives", {}, motors),
      page("/home/vehicles/reports", "vehicle-reports", {}, motors),
      page("/home/vehicles/settings", "vehicle-financing-settings", {}, motors),
      page("/home/vehicles/verification", "vehicle-verification", {}, motors),
      page("/home/vehicles/:id", "vehicle-unit-detail", fromPath("id", "id"), motors),
      withPage(page("/home/imei-checker", "imei-checker", fromQuery({{"order", "order"}}), gadget),
               [](const RouterState &state, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
                 return new ImeiCheckerScreen(container, &router, state.queryParameter(QStringLiteral("order")), parent);
               }),
      withPage(page("/home/imei-checker/history", "imei-checker-history", {}, gadget),
               [](const RouterState &, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
                 return new ImeiCheckerHistoryScreen(container, &router, parent);
               }),
      withPage(page("/home/imei-checker/wallet-history", "imei-wallet-history", {}, gadget),
               [](const RouterState &, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
                 return new ImeiWalletHistoryScreen(container, &router, parent);
               }),
      withPage(page("/home/purchasing/invoice-scans", "invoice-scans"),
               [](const RouterState &, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
                 return new InvoiceScansScreen(container, &router, parent);
               }),
      // The invoice scan review: a new scan, or an existing one by id.
      withPage(page("/home/purchasing/invoice-scans/new", "invoice-scan-new", noId()),
               [](const RouterState &, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
                 return new InvoiceScanReviewScreen(container, &router, std::nullopt, parent);
               }),
      withPage(page("/home/purchasing/invoice-scans/:id", "invoice-scan-detail", fromPath("id", "id")),
               [](const RouterState &state, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
                 return new InvoiceScanReviewScreen(container, &router, state.pathParameter(QStringLiteral("id")), parent);
               }),
      page("/home/purchasing/orders/new", "po-new"),
      page("/home/purchasing/orders/:id", "po-detail", fromPath("id", "id")),
      withPage(page("/home/purchasing/receipts/new", "grn-new",
                    fromQuery({{"purchaseOrderId", "po_id"}, {"supplierId", "supplier_id"}, {"supplierName", "supplier_name"}})),
               [](const RouterState &state, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
                 GrnNewArguments arguments;
                 arguments.poId = state.queryParameter(QStringLiteral("po_id"));
                 arguments.supplierId = state.queryParameter(QStringLiteral("supplier_id"));
                 arguments.supplierName = state.queryParameter(QStringLiteral("supplier_name"));
                 // The receipt detail opens its draft for editing here; editing has no route of its own.
                 if (const auto edit = state.extraAs<GrnEditRequest>()) arguments.editGrnId = edit->grnId;
                 return new GrnNewScreen(container, &router, std::move(arguments), parent);
               }),
      withPage(page("/home/purchasing/receipts/:id", "grn-detail", fromPath("id", "id")),
               [](const RouterState &state, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
                 return new GrnDetailScreen(container, &router, state.pathParameter(QStringLiteral("id")), parent);
               }),
      page("/home/purchasing/invoices/new", "invoice-new", invoiceNew),
      page("/home/purchasing/invoices/:id", "invoice-detail", fromPath("id", "id")),
      page("/home/purchasing/payments/new", "payment-new", paymentNew),
      page("/home/purchasing/payments/:id", "payment-voucher", fromPath("id", "id")),
      page("/home/themes", "theme-gallery"),
      withPage(page("/home/inventory/rapid-receive", "rapid-receive"),
               permissionGatedPage(QStringLiteral("inventory.manage"), QStringLiteral("Rapid receive"), QStringLiteral("দ্রুত গ্রহণ"),
                                   [](const RouterState &, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
                                     return new RapidReceiveScreen(container, &router, parent);
                                   })),
      withPage(page("/home/inventory/import", "product-import"),
               permissionGatedPage(QStringLiteral("inventory.manage"), QStringLiteral("Import products"), QStringLiteral("পণ্য ইমপোর্ট"),
                                   [](const RouterState &, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
                                     return new ProductImportScreen(container, &router, parent);
                                   })),
      withPage(page("/home/inventory/opening-stock", "opening-stock"),
               permissionGatedPage(QStringLiteral("inventory.manage"), QStringLiteral("Opening stock"), QStringLiteral("প্রারম্ভিক স্টক"),
                                   [](const RouterState &, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
                                     return new OpeningStockScreen(container, &router, parent);
                                   })),
      withPage(page("/home/support", "support"),
               [](const RouterState &, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
                 return new SupportTicketsScreen(container, &router, parent);
               }),
      withPage(page("/home/support/new", "support-new"),
               [](const RouterState &, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
                 return new SupportTicketNewScreen(container, &router, parent);
               }),
      withPage(page("/home/support/:ticketId", "support-detail", fromPath("ticketId", "ticketId")),
               [](const RouterState &state, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
                 return new SupportTicketDetailScreen(container, &router, state.pathParameter(QStringLiteral("ticketId")), parent);
               }),
      withPage(page("/home/help", "help"),
               [](const RouterState &, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
                 return new HelpScreen(container, &router, parent);
               }),
      page("/home/reports/velocity", "velocity-reports"),
      withPage(page("/home/more", "more"), morePage),
      withPage(page("/home/more/:listId", "more-list", moreList), route_rights_detail::gatedMoreListPage),
  };
  for (Route &route : rest) routes.push_back(std::move(route));
  team_routes_detail::attachRolesAndBranchesPages(routes);
  attachReportsAreaPages(routes);
  // The analytics hub and its dashboards.
  attachAnalyticsPages(routes);
  // The staff pages.
  attachStaffPages(routes);
  // The store settings pages.
  store_settings_routes_detail::attachStoreSettingsPages(routes);
  // The instalment, loyalty, courier, delivery and storefront contact pages.
  commerce_settings_routes_detail::attachCommerceSettingsPages(routes);
  // The barcode labels screen.
  labels_routes_detail::attachLabelsPage(routes);
  // Purchase orders, reorder drafts, supplier invoices and payments.
  attachPurchasePaperPages(routes);
  // The purchasing hub and the supplier returns.
  supplier_returns_routes_detail::attachPurchasingHubAndReturnsPages(routes);
  // The supplier forms, the supplier page and the payment voucher.
  attachSupplierAccountPages(routes);
  // This device's printers page.
  printer_settings_routes_detail::attachPrinterSettingsPage(routes);
  // The counter and payment settings pages.
  attachPaymentSettingsPages(routes);
  // The shop's website pages.
  attachWebsitePages(routes);
  // The Facebook & Instagram page and the connected apps page.
  attachIntegrationSettingsPages(routes);
  // The alerts and notifications pages.
  attachCommunicationSettingsPages(routes);
  // The vehicle stock list, the dealer verification and the financing settings.
  attachVehiclePages(routes);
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
