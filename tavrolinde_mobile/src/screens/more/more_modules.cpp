/*
 * Builds the fixed catalogue of entries a menu offers, each with a label, description, visibility
 * rule, way to open and optional badge, and answers which are visible, what their badges count and
 * what a tap does. The two builders run once, on first use, and their results are joined into one
 * list that lives as long as the process. Rules and badges are stored as functions and run later
 * inside providers keyed by an entry's address, so their answers are worked out per container
 * while the entries stay constant. Opening goes through the entry's own function, which by default
 * pushes its route.
 */
#include "tavrolinde_mobile/src/screens/more/more_modules.h"

#include "tavrolinde_mobile/src/l10n/app_localizations.h"
#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_mobile/src/screens/more/more_list_specs.h"
#include "tavrolinde_mobile/src/state/auth.h"
#include "tavrolinde_mobile/src/state/imei_histories.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_mobile/src/widgets/embedded_pages.h"
#include "tavrolinde_mobile/src/widgets/shell_host.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"

#include <QLocale>
#include <QPointer>
#include <QStackedWidget>

#include <algorithm>
#include <coroutine>

namespace tavro {

namespace more_modules_detail {

// True when the current user's role equals one of the given names exactly, case included. With no
// user it is false, so rules built on it hide their entries while nobody is signed in. The user is
// watched, not read once, so a rule calling this follows a change of account or role.
bool roleIn(Ref &ref, std::initializer_list<const char *> roles) {
  const std::optional<AuthUser> user = ref.watch(currentUserProvider);
  if (!user) return false;
  return std::any_of(roles.begin(), roles.end(), [&](const char *role) { return user->role == QLatin1String(role); });
}

// Label given directly in both languages. The returned function keeps the two bare pointers and
// runs long after this call, so pass string literals only; a pointer into a temporary string would
// dangle. The texts argument is ignored, and fromUtf8 is what keeps the Bengali letters intact.
MoreText own(const char *en, const char *bn) {
  return [en, bn](const AppLocalizations &, bool bengali) {
    return bengali ? QString::fromUtf8(bn) : QString::fromUtf8(en);
  };
}

// Label looked up by key in the localizations on each call, so the language comes from the texts
// passed in and the bengali flag is not needed. The key pointer is kept as it is, so it too has to
// be a literal.
MoreText fromTexts(const char *key) {
  return [key](const AppLocalizations &texts, bool) { return texts.text(key); };
}

// Narrows a 64-bit count to int without wrapping: -2 becomes 0, 7 stays 7 and 3000000000 becomes
// 2147483647. The clamp has to come before the cast, since the cast alone could turn a large count
// into a negative one.
int clampCount(qint64 count) { return int(std::clamp<qint64>(count, 0, std::numeric_limits<int>::max())); }

// Common constructor of the entries. The id, icon and route are decoded as Latin-1, so keep them
// plain ASCII; translated text belongs in the label and description. An empty visible function is
// allowed and means that no rule applies.
MoreModule entry(const char *id, const char *icon, MoreGroup group, const char *route, MoreText label,
                 MoreText description, MoreRule visible) {
  MoreModule module;
  module.id = QString::fromLatin1(id);
  module.icon = QString::fromLatin1(icon);
  module.group = group;
  module.route = QString::fromLatin1(route);
  module.label = std::move(label);
  module.description = std::move(description);
  module.visible = std::move(visible);
  // Reads the route stored a few lines above, so it must stay after that assignment. The opener
  // keeps its own copy of the path: changing module.route afterwards does not change where a tap
  // leads.
  module.onOpen = moreOpen(module.route);
  return module;
}

// Replaces only the opener and leaves module.route alone, so the two may differ. The suppliers
// entry keeps the route "/home/more/suppliers" while a tap on it pushes "/home/purchasing".
MoreModule opening(MoreModule module, const char *path) {
  module.onOpen = moreOpen(QString::fromLatin1(path));
  return module;
}

// Adds a badge function and the ids of entries that take precedence over it. While one of those
// ids is on screen this badge is withheld, which keeps a total from being shown next to its own
// parts. With the default empty list it never gives way.
MoreModule withBadge(MoreModule module, MoreBadge badge, QStringList yieldsTo = {}) {
  module.badge = std::move(badge);
  module.badgeYieldsTo = std::move(yieldsTo);
  return module;
}

// Awaitable that finishes once the page has been destroyed, whoever deletes it. The QPointer turns
// null by itself when the widget goes, so a page already gone is recognised instead of being used.
struct PageClosed {
  QPointer<QWidget> page;
  // With the page already gone there will be no destroyed signal to wait for, so the coroutine
  // must carry on at once; suspending here would leave it waiting forever.
  bool await_ready() const noexcept { return !page; }
  void await_suspend(std::coroutine_handle<> handle) {
    // The handle is resumed from this signal alone, and an object emits destroyed once, so the
    // coroutine is resumed a single time.
    QObject::connect(page.data(), &QObject::destroyed, [handle] {
      // destroyed is emitted from within the page's destructor. Queuing the resume on the
      // application object lets that destructor finish first, so the rest of the coroutine never
      // runs in the middle of the teardown.
      QMetaObject::invokeMethod(QCoreApplication::instance(), [handle] { handle.resume(); }, Qt::QueuedConnection);
    });
  }
  void await_resume() const noexcept {}
};

// Shows the quick-keys page on the shell's page stack, outside the router, until it closes or the
// router moves on.
QCoro::Task<void> openQuickKeys(QWidget *context) {
  // Without a page stack around the context there is nowhere to show the page, and the task ends
  // without doing anything.
  QStackedWidget *pages = shellPagesOf(context);
  if (!pages) co_return;
  // Held weakly because the page underneath may be deleted while quick keys is open; the close
  // callback then finds null and does not switch back to it.
  QPointer<QWidget> previous = pages->currentWidget();
  QWidget *page = embeddedPageMakers().quickKeys(*shellContainerOf(context), pages, [pages, previous](QWidget *closing) {
    // Goes back only if the closing page is still the one shown. If the stack has moved to another
    // page meanwhile, switching to the previous one would pull the user away from it.
    if (previous && pages->currentWidget() == closing) pages->setCurrentWidget(previous);
    // deleteLater, not delete: the page stays valid until control is back in the event loop, so
    // whoever invoked this callback can still return through the page's code.
    closing->deleteLater();
  });
  // The page has to be in the stack before setCurrentWidget, which accepts only widgets the stack
  // already holds. Focus comes last, when the page is the current one.
  pages->addWidget(page);
  pages->setCurrentWidget(page);
  page->setFocus();
  Router *router = shellRouterOf(context);
  if (router) {
    // The page does not belong to the router, so a navigation would otherwise leave it lying on
    // the stack. Using the page as the context object drops this connection when the page dies, so
    // later navigations do not touch a deleted widget. This path does not restore the previous
    // page, because the router has chosen where to go.
    QObject::connect(router, &Router::changed, page, [page] { page->deleteLater(); });
  }
  // Keeps the task unfinished for as long as the page exists, so its end means that the page is
  // gone. Both the close callback and a router change lead here, as each of them deletes the page.
  PageClosed closed{page};
  co_await closed;
}

using G = MoreGroup;

// Entries for selling, purchasing and daily operations. Their order here is the order in which
// moreVisibleModulesProvider returns them. Only functions are stored at this point; no provider is
// watched until a rule or badge runs. Ids must stay unique, as lookups and badge precedence go by
// id.
std::vector<MoreModule> buildBusiness() {
  // Shared by the four vehicle badges, so that they all count from the same provider value. It
  // captures nothing, and each badge keeps its own copy, because this local is gone by the time a
  // badge is evaluated.
  const auto alerts = [](Ref &ref) { return ref.watch(vehicleAlertsProvider); };
  std::vector<MoreModule> list = {
      entry("sales", "receipt", G::salesCustomers, "/home/sales", moreSpecLabel("sales"),
            own("Review transactions, returns and payment status.", "লেনদেন, রিটার্ন ও পেমেন্ট স্ট্যাটাস দেখুন।"),
            moreCan("sales.view")),
      entry("customers", "people", G::salesCustomers, "/home/customers", moreSpecLabel("customers"),
            own("Profiles, due khata and payment reminders.", "প্রোফাইল, বাকির খাতা ও পেমেন্ট রিমাইন্ডার।"),
            moreCan("customers.view")),
      entry("orders", "bag-check", G::salesCustomers, "/home/orders", own("Orders", "অর্ডার"),
            own("Fulfil orders from your website.", "ওয়েবসাইট কাস্টমার অর্ডার প্রসেস করুন।"), moreCan("sales.view")),
      entry("promotions", "percent", G::salesCustomers, "/home/promotions", own("Promotions", "প্রমোশন"),
            own("Scheduled discounts and campaigns.", "নির্ধারিত ডিসকাউন্ট ও ক্যাম্পেইন।"), moreCan("settings.manage")),
      entry("purchasing", "basket", G::purchasing, "/home/purchasing", own("Purchasing", "ক্রয়"),
            own("Buying overview: open POs, pending receipts, payables.",
                "ক্রয়ের সারসংক্ষেপ: চলমান পিও, অপেক্ষমাণ রিসিট, বকেয়া।"),
            moreCan("purchasing.view")),
      opening(entry("suppliers", "building", G::purchasing, "/home/more/suppliers", moreSpecLabel("suppliers"),
                    own("Supplier directory, balances and history.", "সাপ্লায়ার তালিকা, ব্যালেন্স ও হিস্ট্রি।"),
                    moreCan("purchasing.view")),
              "/home/purchasing"),
      opening(entry("purchase-orders", "clipboard", G::purchasing, "/home/more/purchase-orders",
                    moreSpecLabel("purchase-orders"),
                    own("Plan and track supplier orders.", "সাপ্লায়ার অর্ডার পরিকল্পনা ও ট্র্যাক করুন।"),
                    moreCan("purchasing.view")),
              // The orders themselves, not the purchasing overview: the list is what the name promises.
              "/home/more/purchase-orders"),
      opening(entry("goods-receipts", "inbox", G::purchasing, "/home/more/goods-receipts",
                    moreSpecLabel("goods-receipts"),
                    own("Receive stock against purchase orders.", "পারচেজ অর্ডারের বিপরীতে স্টক গ্রহণ করুন।"),
                    moreCan("purchasing.view")),
              "/home/more/goods-receipts"),
      opening(entry("supplier-invoices", "file-earmark-text", G::purchasing, "/home/more/supplier-invoices",
                    moreSpecLabel("supplier-invoices"),
                    own("Track supplier bills and dues.", "সাপ্লায়ার বিল ও বকেয়া ট্র্যাক করুন।"),
                    moreCan("purchasing.view")),
              "/home/purchasing"),
      opening(entry("supplier-payments", "cash-stack", G::purchasing, "/home/more/supplier-payments",
                    moreSpecLabel("supplier-payments"),
                    own("Record and review supplier payments.", "সাপ্লায়ার পেমেন্ট রেকর্ড ও রিভিউ করুন।"),
                    moreCan("purchasing.view")),
              "/home/purchasing"),
      entry("supplier-returns", "arrow-counterclockwise", G::purchasing, "/home/purchasing/supplier-returns",
            own("Supplier returns", "সরবরাহকারী ফেরত"),
            own("Send stock back to a supplier for credit.", "সরবরাহকারীকে স্টক ফেরত দিয়ে ক্রেডিট নিন।"),
            moreCan("purchasing.view")),
      entry("reorder", "arrow-repeat", G::purchasing, "/home/purchasing/reorder",
            own("Reorder suggestions", "রিঅর্ডার সাজেশন"),
            own("Restock ideas from sales velocity.", "বিক্রয়ের গতি থেকে রিস্টক পরামর্শ।"), moreCan("purchasing.view")),
      entry("devices", "phone", G::operations, "/home/devices", moreSpecLabel("devices"),
            own("Paired POS devices — pair, approve, revoke.", "পেয়ার করা POS ডিভাইস — পেয়ার, অনুমোদন, বাতিল।"),
            moreCan("devices.manage")),
      entry("activity", "clock-history", G::operations, "/home/activity", moreSpecLabel("activity"),
            own("Audit trail of staff actions.", "স্টাফদের কাজের অডিট ট্রেইল।"), moreCompliancePii),
      entry("branches", "shop", G::operations, "/home/branches", moreSpecLabel("branches"),
            own("Locations, staff access and stock.", "লোকেশন, স্টাফ অ্যাক্সেস ও স্টক।"), {}),
      entry("staff", "person-badge", G::operations, "/home/users", moreSpecLabel("staff"),
            own("Team members, roles and invitations.", "টিম সদস্য, রোল ও আমন্ত্রণ।"), moreCan("staff.view")),
      entry("expenses", "wallet2", G::operations, "/home/expenses", own("Expenses", "খরচ"),
            own("Daily expense ledger.", "দৈনিক খরচের খাতা।"), moreOwnerAdmin),
      entry("cash-receipts", "cash-coin", G::operations, "/home/cash-receipts", own("Cash receipts", "নগদ প্রাপ্তি"),
            own("Money in that isn't a sale.", "বিক্রয় ছাড়া যে টাকা আসে।"), moreOwnerAdmin),
      entry("labels", "tag", G::operations, "/home/labels", own("Labels", "লেবেল"),
            own("Print barcode and QR product labels.", "বারকোড ও QR প্রোডাক্ট লেবেল প্রিন্ট করুন।"),
            moreCan("inventory.view")),
      entry("used-stock", "phone-fill", G::operations, "/home/inventory/used-stock", own("Used devices", "ব্যবহৃত ডিভাইস"),
            own("Serialized used and refurbished shelf.", "সিরিয়ালসহ ব্যবহৃত ও রিফার্বিশড স্টক।"),
            moreGadgetCan("inventory.view")),
      entry("trade-in", "arrow-left-right", G::operations, "/home/trade-in/new",
            own("Trade-in / buyback", "ট্রেড-ইন / বাইব্যাক"),
            own("Buy back devices from customers.", "কাস্টমারের কাছ থেকে ডিভাইস কিনুন।"), moreGadgetCan("inventory.view")),
      entry("trade-in-payouts", "cash-coin", G::operations, "/home/trade-in/intakes", own("Buyback payouts", "বাইব্যাক পরিশোধ"),
            own("Cash paid out for trade-ins.", "ট্রেড-ইনের বিপরীতে পরিশোধিত নগদ।"), moreGadgetCan("inventory.view")),
      entry("trade-in-sellers", "person-vcard", G::operations, "/home/trade-in/sellers",
            own("Used-device sellers", "ব্যবহৃত ডিভাইস বিক্রেতা"),
            own("Registry of past trade-in sellers.", "অতীত ট্রেড-ইন বিক্রেতাদের রেজিস্টার।"),
            [](Ref &ref) {
              // Written out because no shared rule has this set of roles: unlike moreOwnerAdmin it
              // also admits regional_manager. The business type, the permission and the role must
              // all agree, and the permission alone is not enough.
              return ref.watch(isGadgetProvider) && ref.watch(canSeeProvider(QStringLiteral("inventory.view"))) &&
                     roleIn(ref, {"owner", "admin", "regional_manager"});
            }),
      withBadge(entry("vehicles", "car-front", G::operations, "/home/vehicles", own("Vehicle stock", "যানবাহন স্টক"),
                      own("Dealer inventory, leads and bookings.", "ডিলার ইনভেন্টরি, লিড ও বুকিং।"),
                      moreMotorsCan("inventory.view")),
                [alerts](Ref &ref) {
                  // Total of the three kinds of waiting work. With 3 new leads, 2 pending bookings
                  // and 1 requested test drive it is 6, and the entries for bookings, leads and
                  // test drives show 2, 3 and 1. As soon as one of those three is on screen, this
                  // total is withheld.
                  const VehicleAlertsCounts counts = alerts(ref);
                  // The optional always holds a value here, so no waiting work yields 0 and not
                  // "no badge". How a zero is drawn is left to the caller.
                  return std::optional<int>(
                      clampCount(counts.newLeads + counts.pendingBookings + counts.requestedTestDrives));
                },
                {QStringLiteral("vehicle-bookings"), QStringLiteral("vehicle-leads"),
                 QStringLiteral("vehicle-test-drives")}),
      entry("vehicle-intake", "plus-lg", G::operations, "/home/vehicles/intake", own("Intake", "ইনটেক"),
            own("Take a vehicle onto the lot.", "লটে নতুন গাড়ি যুক্ত করুন।"), moreMotorsCan("inventory.manage")),
      withBadge(entry("vehicle-bookings", "calendar-event", G::operations, "/home/vehicles/bookings", own("Bookings", "বুকিং"),
                      own("Deposits and reserved units.", "ডিপোজিট ও সংরক্ষিত ইউনিট।"), moreMotorsCan("inventory.view")),
                [alerts](Ref &ref) { return std::optional<int>(clampCount(alerts(ref).pendingBookings)); }),
      withBadge(entry("vehicle-leads", "person", G::operations, "/home/vehicles/leads", own("Leads", "লিড"),
                      own("Buyer enquiries from the showroom site.", "শোরুম সাইট থেকে ক্রেতার অনুসন্ধান।"),
                      moreMotorsCan("inventory.view")),
                [alerts](Ref &ref) { return std::optional<int>(clampCount(alerts(ref).newLeads)); }),
      withBadge(entry("vehicle-test-drives", "car-front-fill", G::operations, "/home/vehicles/test-drives",
                      own("Test drives", "টেস্ট ড্রাইভ"),
                      own("Requested and scheduled test drives.", "অনুরোধ ও নির্ধারিত টেস্ট ড্রাইভ।"),
                      moreMotorsCan("inventory.view")),
                [alerts](Ref &ref) { return std::optional<int>(clampCount(alerts(ref).requestedTestDrives)); }),
      entry("quick-keys", "keyboard", G::operations, "", own("POS quick keys", "POS কুইক-কি"),
            own("Pin fast product tiles on the POS.", "POS-এ দ্রুত প্রোডাক্ট টাইল পিন করুন।"), moreSupershopCan()),
      entry("imei-checker", "upc-scan", G::operations, "/home/imei-checker", own("IMEI Checker", "আইএমইআই চেকার"),
            own("Carrier, warranty and lock lookup.", "ক্যারিয়ার, ওয়ারেন্টি ও লক যাচাই।"), moreGadgetCan("imei.check")),
  };
  // The quick-keys entry has an empty route, so the opener from entry() would push an empty path.
  // It is replaced here, before the list becomes const, by the function that shows the page on the
  // stack. The match is by id, so renaming the entry means changing this line too.
  for (MoreModule &module : list) {
    if (module.id == QLatin1String("quick-keys")) module.onOpen = openQuickKeys;
  }
  return list;
}

// Entries for the clinical, management, after-sales and support groups, placed after the business
// ones in the joined list. Those with {} as their last argument have no rule and are shown
// whatever the role or permission. Where a lambda joins moreVirarozi and moreCompliancePii, both
// the kind of business and the role with its permission have to match.
std::vector<MoreModule> buildAdmin() {
  return {
      entry("rx-server", "cloud-check", G::clinical, "/home/rx/server", own("Online prescriptions", "অনলাইন প্রেসক্রিপশন"),
            own("Validate and act on submitted prescriptions.", "জমা পড়া প্রেসক্রিপশন যাচাই ও প্রসেস করুন।"),
            moreViraroziCan("prescriptions.view")),
      entry("ncd-register", "capsule-pill", G::clinical, "/home/more/ncd-register", moreSpecLabel("ncd-register"),
            own("Controlled-medicine dispense register.", "নিয়ন্ত্রিত ওষুধ বিতরণ রেজিস্টার।"),
            [](Ref &ref) { return moreVirarozi(ref) && moreCompliancePii(ref); }),
      entry("compliance", "shield-check", G::clinical, "/home/compliance", own("Compliance", "কমপ্লায়েন্স"),
            own("DGDA registers, audit trail and expiry blocks.", "ডিজিডিএ রেজিস্টার, অডিট ট্রেইল ও মেয়াদ ব্লক।"),
            [](Ref &ref) { return moreVirarozi(ref) && moreCompliancePii(ref); }),
      entry("licenses", "award", G::clinical, "/home/compliance/licenses", own("Licenses", "লাইসেন্স"),
            own("Drug and trade licence documents with expiry.", "ড্রাগ ও ট্রেড লাইসেন্স ডকুমেন্ট ও মেয়াদ।"),
            moreViraroziCan("compliance.view")),
      entry("doctors", "person-fill-gear", G::clinical, "/home/doctors", own("Doctors", "ডাক্তার"),
            own("Prescribing-doctor directory and sales.", "প্রেসক্রাইবিং ডাক্তার তালিকা ও বিক্রয়।"),
            // The register's pages need compliance.view, whose floor is these same roles: the entry follows.
            [](Ref &ref) { return moreVirarozi(ref) && moreCompliancePii(ref); }),
      entry("catalog-updates", "arrow-down", G::clinical, "/home/catalog-updates", own("Catalog updates", "ক্যাটালগ আপডেট"),
            own("Central MRP corrections and DGDA recalls.", "কেন্দ্রীয় MRP সংশোধন ও DGDA রিকল।"),
            moreViraroziCan("inventory.view")),
      entry("reports", "bar-chart", G::management, "/home/reports", moreSpecLabel("reports"),
            own("Sales, stock and finance analytics.", "বিক্রয়, স্টক ও আর্থিক বিশ্লেষণ।"), moreCan("reports.view")),
      entry("analytics", "graph-up", G::management, "/home/reports/analytics", own("Analytics", "অ্যানালিটিক্স"),
            own("Profit, dead stock, theft signals and more.", "মুনাফা, ডেড স্টক, চুরির সংকেত ও আরও।"),
            moreOwnerAdminCan("reports.view")),
      entry("velocity", "graph-up-arrow", G::management, "/home/reports/velocity", own("Velocity & trends", "বিক্রয় গতি ও ট্রেন্ড"),
            own("What sells fast, what is slowing down.", "কী দ্রুত বিক্রি হচ্ছে, কী ধীর হচ্ছে।"), moreCan("reports.view")),
      entry("roles", "key", G::management, "/home/roles", own("Roles", "রোল"),
            own("What each role can see and do.", "কোন রোল কী দেখতে ও করতে পারে।"), moreCan("roles.manage")),
      entry("notifications", "bell", G::management, "/home/settings/notifications", own("Notifications", "নোটিফিকেশন"),
            own("Daily owner-digest SMS settings.", "দৈনিক মালিক-ডাইজেস্ট SMS সেটিংস।"), moreOwnerAdminCan("settings.manage")),
      entry("alerts", "exclamation-triangle", G::management, "/home/settings/alerts", own("Alerts", "অ্যালার্ট"),
            own("Telegram and SMS alert channels.", "টেলিগ্রাম ও SMS অ্যালার্ট চ্যানেল।"), moreOwnerAdminCan("settings.manage")),
      entry("payments-qr", "qr-code", G::management, "/home/settings/payments-qr", own("Payments QR", "পেমেন্ট QR"),
            own("bKash / Nagad QR at the counter.", "কাউন্টারে বিকাশ / নগদ QR।"), moreOwnerAdminCan("settings.manage")),
      entry("data-export", "arrow-down-right", G::management, "/home/settings/data-export",
            own("Export my data", "আমার ডেটা এক্সপোর্ট"),
            own("Download each entity as CSV.", "প্রতিটি এন্টিটি CSV হিসেবে ডাউনলোড করুন।"),
            moreOwnerAdminCan("settings.manage")),
      entry("financing", "credit-card", G::management, "/home/vehicles/settings", own("Financing settings", "ফাইন্যান্সিং সেটিংস"),
            own("Vehicle financing availability and banks.", "যানবাহন ফাইন্যান্সিং ও ব্যাংক তালিকা।"),
            moreMotorsCan("settings.manage")),
      entry("settings", "gear", G::management, "/home/settings", fromTexts("navSettings"),
            own("Workspace preferences and configuration.", "ওয়ার্কস্পেস পছন্দ ও কনফিগারেশন।"), {}),
      entry("warranty", "shield-lock", G::afterSales, "/home/warranty", own("Warranty / RMA", "ওয়ারেন্টি / আরএমএ"),
            own("Claims board and serial/IMEI intake.", "ক্লেইম বোর্ড ও সিরিয়াল/IMEI ইনটেক।"), moreGadgetCan("inventory.view")),
      entry("support", "envelope", G::support, "/home/support", fromTexts("navSupport"),
            own("Contact platform support.", "প্ল্যাটফর্ম সাপোর্টে যোগাযোগ করুন।"), {}),
      entry("help", "question-circle", G::support, "/home/help", fromTexts("navHelp"),
            own("Guides and how-tos.", "গাইড ও ব্যবহারবিধি।"), {}),
      entry("diagnostics", "lightning", G::support, "/home/settings/diagnostics", own("Diagnostics", "ডায়াগনস্টিকস"),
            own("Crash logs and manual uplink.", "ক্র্যাশ লগ ও ম্যানুয়াল আপলিংক।"), {}),
      entry("sessions", "lock", G::support, "/home/security/sessions", own("Active sessions", "সক্রিয় সেশন"),
            own("Your live logins on every device.", "প্রতিটি ডিভাইসে আপনার সক্রিয় লগইন।"), {}),
  };
}

}  // namespace more_modules_detail

// Heading of a group in the chosen language. The switch has no default, so a compiler that warns
// about unhandled enumerators can point here when a group is added.
QString moreGroupTitle(MoreGroup group, bool bengali) {
  const auto tr = [bengali](const char *en, const char *bn) {
    return bengali ? QString::fromUtf8(bn) : QString::fromUtf8(en);
  };
  switch (group) {
    case MoreGroup::salesCustomers: return tr("Sales & customers", "বিক্রয় ও কাস্টমার");
    case MoreGroup::purchasing: return tr("Purchasing", "ক্রয়");
    case MoreGroup::operations: return tr("Operations", "অপারেশন");
    case MoreGroup::clinical: return tr("Pharmacy & compliance", "ফার্মেসি ও কমপ্লায়েন্স");
    case MoreGroup::management: return tr("Management", "ব্যবস্থাপনা");
    case MoreGroup::afterSales: return tr("After-sales", "বিক্রয়োত্তর সেবা");
    case MoreGroup::support: return tr("Support & security", "সাপোর্ট ও নিরাপত্তা");
  }
  // Reached only by a value that none of the cases names; the heading is then a null string.
  return QString();
}

// Built on the first call, which C++ makes thread-safe, and const from then on, so references and
// pointers into the list remain valid until the process ends.
const std::vector<MoreModule> &moreBusinessModules() {
  static const std::vector<MoreModule> modules = more_modules_detail::buildBusiness();
  return modules;
}

const std::vector<MoreModule> &moreAdminModules() {
  static const std::vector<MoreModule> modules = more_modules_detail::buildAdmin();
  return modules;
}

// Joins copies of both lists, business first. An entry here therefore has a different address from
// its twin in moreBusinessModules() or moreAdminModules(). As the providers below are keyed by
// address, the twins get separate provider entries, though the same rule and badge run for both.
// Compare modules by id, not by pointer, when they may come from different lists.
const std::vector<MoreModule> &moreModules() {
  static const std::vector<MoreModule> modules = [] {
    std::vector<MoreModule> all = moreBusinessModules();
    const auto &admin = moreAdminModules();
    all.insert(all.end(), admin.begin(), admin.end());
    return all;
  }();
  return modules;
}

// Linear search by exact, case-sensitive id; null when nothing matches. The pointer refers to the
// joined list, the same one moreVisibleModulesProvider points into, and the caller must not delete
// it.
const MoreModule *findMoreModule(const QString &id) {
  for (const MoreModule &module : moreModules()) {
    if (module.id == id) return &module;
  }
  return nullptr;
}

const AppLocalizations &moreTexts(bool bengali) {
  return lookupAppLocalizations(localeOf(bengali ? AppLanguage::bn : AppLanguage::en));
}

// Resolves a label in the language of the widget's context. It passes both the localizations and
// the flag because labels from own() use only the flag while those from fromTexts() use only the
// texts. An empty function gives an empty string, since calling it would throw.
QString navLabelOf(const QWidget *context, const MoreText &text) {
  if (!text) return QString();
  const bool bengali = isBengaliContext(context);
  return text(moreTexts(bengali), bengali);
}

// True if at least one entry named in badgeYieldsTo is on screen. With "vehicle-leads" in the set,
// "vehicles" yields; an entry with an empty list never does, because any_of over nothing is false.
bool moreBadgeYields(const MoreModule &module, const QSet<QString> &onScreen) {
  return std::any_of(module.badgeYieldsTo.cbegin(), module.badgeYieldsTo.cend(),
                     [&onScreen](const QString &id) { return onScreen.contains(id); });
}

// Badge for code that runs inside a provider and must follow changes. The precedence test comes
// first, so a withheld badge does not watch its count at all. The module's address becomes the
// provider key, so pass an entry of the static lists, never a temporary copy.
std::optional<int> moreModuleBadge(Ref &ref, const MoreModule &module, const QSet<QString> &onScreen) {
  if (!module.badge || moreBadgeYields(module, onScreen)) return std::nullopt;
  return ref.watch(moreModuleBadgeCountProvider(&module));
}

// The same decision for code outside a provider. It reads the count once, so the caller is not
// told when the count changes and has to ask again.
std::optional<int> moreModuleBadge(ProviderContainer &container, const MoreModule &module, const QSet<QString> &onScreen) {
  if (!module.badge || moreBadgeYields(module, onScreen)) return std::nullopt;
  return container.read(moreModuleBadgeCountProvider(&module));
}

// Starts the entry's opener and does not wait for it: for quick keys the task lasts as long as the
// page is open. The string names the task, for example "more.open sales". An entry without an
// opener is ignored.
void openMoreModule(const MoreModule &module, QWidget *context) {
  if (module.onOpen) fireAndForget(module.onOpen(context), QStringLiteral("more.open ") + module.id);
}

// Opener that pushes a path on the shell's router and does nothing when the context has none. The
// path lives in the closure, not in the coroutine frame, which is fine while it is used before any
// suspension; a co_await placed ahead of the push would require the closure to outlive it.
MoreOpen moreOpen(QString path) {
  return [path](QWidget *context) -> QCoro::Task<void> {
    if (Router *router = shellRouterOf(context)) router->push(path);
    // There is nothing to await, so this statement is what makes the lambda a coroutine and lets
    // it return a Task.
    co_return;
  };
}

// Takes the title from the list spec with this key, so the menu entry and its list share one name.
// The lookup happens on every call, and a key without a spec shows up as the raw key instead of an
// empty label.
MoreText moreSpecLabel(QString key) {
  return [key](const AppLocalizations &texts, bool) {
    const MoreListSpec *spec = findMoreListSpec(key);
    return spec ? spec->title(texts) : key;
  };
}

// Rule that needs one permission. The key is held by value because the rule outlives this call,
// and the watch makes visibility follow the permission. The variants below add a condition on the
// business type or role in front of it.
MoreRule moreCan(QString key) {
  return [key](Ref &ref) { return ref.watch(canSeeProvider(key)); };
}

MoreRule moreGadgetCan(QString key) {
  return [key](Ref &ref) { return ref.watch(isGadgetProvider) && ref.watch(canSeeProvider(key)); };
}

MoreRule moreMotorsCan(QString key) {
  return [key](Ref &ref) { return ref.watch(isMotorsProvider) && ref.watch(canSeeProvider(key)); };
}

// Takes no key: the permission is fixed to settings.manage, unlike in its sibling rules.
MoreRule moreSupershopCan() {
  return [](Ref &ref) {
    return ref.watch(isSupershopProvider) && ref.watch(canSeeProvider(QStringLiteral("settings.manage")));
  };
}

MoreRule moreViraroziCan(QString key) {
  return [key](Ref &ref) { return moreVirarozi(ref) && ref.watch(canSeeProvider(key)); };
}

// Asks for both the role and the permission, so an owner or admin without the permission does not
// see the entry, nor does another role that has been granted it.
MoreRule moreOwnerAdminCan(QString key) {
  return [key](Ref &ref) { return moreOwnerAdmin(ref) && ref.watch(canSeeProvider(key)); };
}

// Has the signature of a rule itself, so entries such as expenses name it directly, without
// parentheses, while the factories above have to be called.
bool moreOwnerAdmin(Ref &ref) { return more_modules_detail::roleIn(ref, {"owner", "admin"}); }

// Inverts a provider that states the opposite, so the answer is true whenever that provider does
// not say otherwise.
bool moreVirarozi(Ref &ref) { return !ref.watch(isNonViraroziProvider); }

// Needs one of three roles as well as compliance.view. It does not look at the business type,
// which is why the activity entry can use it alone while the clinical entries combine it with
// moreVirarozi.
bool moreCompliancePii(Ref &ref) {
  return more_modules_detail::roleIn(ref, {"owner", "admin", "pharmacist"}) &&
         ref.watch(canSeeProvider(QStringLiteral("compliance.view")));
}

// One cached answer per module address. An entry without a rule is visible; testing for that first
// also avoids calling an empty function, which would throw.
const ProviderFamily<bool, const MoreModule *> moreModuleVisibleProvider{
    QStringLiteral("moreModuleVisibleProvider"),
    [](Ref &ref, const MoreModule *module) { return !module->visible || module->visible(ref); }};

// Visible entries in catalogue order, as pointers into the joined static list, so they stay valid
// after the provider recomputes. An empty result is possible only if every rule refuses, and the
// entries without a rule prevent that.
const Provider<std::vector<const MoreModule *>> moreVisibleModulesProvider{
    QStringLiteral("moreVisibleModulesProvider"), [](Ref &ref) {
      std::vector<const MoreModule *> shown;
      for (const MoreModule &module : moreModules()) {
        // Watches each module's own provider, not its rule directly, so the list depends on the
        // resulting yes or no of every entry, including those now hidden, and a hidden one can
        // come back.
        if (ref.watch(moreModuleVisibleProvider(&module))) shown.push_back(&module);
      }
      return shown;
    }};

// Count of one module, before any question of precedence: whether the badge gives way depends on
// what is on screen, and moreModuleBadge decides that. The test for an empty badge is needed here
// too, because the family can be asked directly for a module that has none.
const ProviderFamily<std::optional<int>, const MoreModule *> moreModuleBadgeCountProvider{
    QStringLiteral("moreModuleBadgeCountProvider"), [](Ref &ref, const MoreModule *module) -> std::optional<int> {
      if (!module->badge) return std::nullopt;
      return module->badge(ref);
    }};

// One-time answer for code outside a provider; to follow changes, watch moreModuleVisibleProvider
// instead.
bool moreModuleVisible(ProviderContainer &container, const MoreModule &module) {
  return container.read(moreModuleVisibleProvider(&module));
}

}  // namespace tavro
