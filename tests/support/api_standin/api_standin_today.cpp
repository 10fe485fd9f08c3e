// The landing page's figures ("/api/today/metrics") and the help content ("/api/help/config",
// "/api/help/articles" and one article by its slug), so that the program lands on a live dashboard and its
// help buttons open something to read. Every figure is read from the shop's books: the sales pushed today,
// the day's cash (what the open drawers should hold and what was taken outside them), the stock of the
// branch (or of every branch), the day's expenses.
#include "tests/support/api_standin/api_standin.h"

#include <QDateTime>
#include <QTimeZone>

#include <map>
#include <string>

#include <QRegularExpression>

#include <algorithm>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace tavro::test {

namespace api_standin_today_detail {

using Json = ApiStandin::Json;

// Wraps a result in the success envelope: status 200 with "ok" true and the payload under "data".
// An empty object or list still goes out as a success.
LoopbackHttpResponse okData(const Json &data) {
  return LoopbackHttpResponse::json(200, Json{{"ok", true}, {"data", data}});
}

// Counterpart of okData for failures: "ok" is false and the code and message sit together under
// "error", so a client can tell the two apart by "ok" as well as by the status.
LoopbackHttpResponse refused(int status, const char *code, const char *message) {
  return LoopbackHttpResponse::json(status, Json{{"ok", false}, {"error", {{"code", code}, {"message", message}}}});
}

// Reads a string field without throwing. A row that is not an object, a missing key and a value of
// another type all come back as an empty string, so callers cannot tell "absent" from "empty".
std::string textOf(const Json &object, const char *key) {
  if (!object.is_object()) return {};
  const auto found = object.find(key);
  return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// Integer counterpart of textOf, with 0 for whatever is missing or not a number. A fractional
// number is cut towards zero, and a number stored as text, such as "12", reads as 0.
qint64 numberOf(const Json &object, const char *key) {
  if (!object.is_object()) return 0;
  const auto found = object.find(key);
  return found != object.end() && found->is_number() ? found->get<qint64>() : 0;
}

// The Dhaka business day of a device timestamp.
QString dhakaDay(const std::string &iso) {
  // The instant is taken to UTC first and then moved six hours ahead, so its date part is the
  // Dhaka date: 2025-12-01T19:30:00Z gives 2025-12-02. An unreadable timestamp gives an empty
  // string, which equals no day, so the row drops out of the day's figures.
  const QDateTime at = QDateTime::fromString(QString::fromStdString(iso), Qt::ISODateWithMs);
  if (!at.isValid()) return QString();
  return at.toUTC().addSecs(6 * 3600).date().toString(Qt::ISODate);
}

QString dhakaToday() { return QDateTime::currentDateTimeUtc().addSecs(6 * 3600).date().toString(Qt::ISODate); }

// Same six-hour shift as dhakaDay, for times kept as Unix seconds. A missing time read as 0 lands
// on 1970-01-01 and so does not count as today.
QString dhakaDateOfSecs(qint64 secs) {
  return QDateTime::fromSecsSinceEpoch(secs, QTimeZone::utc()).addSecs(6 * 3600).date().toString(Qt::ISODate);
}

// One topic's help: the introduction in both languages and its video.
Json helpConfigOf(const std::string &topic) {
  if (topic == "getting-started") {
    return Json{{"intro_en", "Your day at a glance: sales, cash, stock that needs attention and who sold what. Pick a branch to see "
                             "its figures alone."},
                {"intro_bn", "এক নজরে আপনার দিন: বিক্রি, নগদ, যে স্টকে নজর দরকার আর কে কত বিক্রি করেছেন। শুধু একটি শাখার হিসাব দেখতে শাখা বেছে নিন।"},
                {"youtube_url", "https://www.youtube.com/watch?v=tavrolinde-today"},
                {"youtube_video_id", "tavrolinde-today"}};
  }
  if (topic == "inventory") {
    return Json{{"intro_en", "Find any product, see its batches and expiry dates, and receive new stock."},
                {"intro_bn", "যেকোনো পণ্য খুঁজুন, এর ব্যাচ ও মেয়াদ দেখুন, আর নতুন স্টক গ্রহণ করুন।"}};
  }
  return Json::object();
}

// One help article, filled by position in kArticles. A new field placed before source would shift
// the values of existing rows; the last two fields have defaults, so a row may stop after bodyBn.
// The text is UTF-8, and an empty Bangla title or body is passed on as empty.
struct DemoArticle {
  const char *id;
  const char *slug;
  const char *category;
  const char *titleEn;
  const char *titleBn;
  const char *bodyEn;
  const char *bodyBn;
  const char *source = "platform";
  qint64 updatedAtSeconds = 1'764'547'200;  // 2025-12-01
};

// Order matters here: lists are returned in this order and helpArticlesMatching stops at its third
// hit. Slugs must be unique because answerHelpPath returns the first row that matches.
const DemoArticle kArticles[] = {
    {"art_today_1", "reading-your-dashboard", "getting-started", "Reading your dashboard", "ড্যাশবোর্ড বোঝা",
     "Sales today counts every completed sale since midnight, Dhaka time. Cash position is what the drawers and the safe should "
     "hold now.",
     "আজকের বিক্রিতে ঢাকা সময় মধ্যরাত থেকে সম্পন্ন প্রতিটি বিক্রি গোনা হয়। নগদ অবস্থান হলো এখন ড্রয়ার ও সেফে যা থাকার কথা।"},
    {"art_today_2", "first-sale", "getting-started", "Ringing up your first sale", "প্রথম বিক্রি করা",
     "Open New sale, scan or search a product, take the payment and print the receipt. The sale is stored on this device first and "
     "sent to the cloud as soon as it can.",
     "নতুন বিক্রি খুলুন, পণ্য স্ক্যান বা খুঁজুন, পেমেন্ট নিন আর রসিদ প্রিন্ট করুন। বিক্রিটি আগে এই ডিভাইসে জমা হয়, পরে সুযোগমতো ক্লাউডে যায়।"},
    {"art_today_3", "branches-and-figures", "getting-started", "Figures by branch", "",
     "Owners see every branch together or one at a time. Staff limited to some branches only ever see theirs.", ""},
    {"art_inv_1", "receiving-stock", "inventory", "Receiving stock from a supplier", "সরবরাহকারীর কাছ থেকে স্টক গ্রহণ",
     "Use Receive stock, pick the supplier, add each batch with its expiry date and finalize.",
     "স্টক গ্রহণ খুলুন, সরবরাহকারী বেছে নিন, প্রতিটি ব্যাচ মেয়াদসহ যোগ করুন এবং চূড়ান্ত করুন।"},
    {"art_inv_2", "low-stock", "inventory", "Keeping low stock in view", "কম স্টকে নজর রাখা",
     "A product is low when ten or fewer units are left in batches that are neither expired nor recalled.",
     "মেয়াদোত্তীর্ণ বা প্রত্যাহার করা নয় এমন ব্যাচে দশ বা তার কম ইউনিট থাকলে পণ্যটি কম স্টকে ধরা হয়।"},
    {"art_pos_1", "refunds", "pos", "Refunds and voids", "রিফান্ড ও বাতিল",
     "A sale can be voided within its void window; after that, refund the lines the customer returns.",
     "বাতিলের সময়সীমার মধ্যে বিক্রি বাতিল করা যায়; তারপর গ্রাহক যা ফেরত দেন সেই লাইনগুলো রিফান্ড করুন।"},
    // The help centre's own guides: steps and bullets in their bodies.
    {"art_pos_2", "process-a-refund", "pos", "How to process a refund in Tavrolinde", "Tavrolinde-এ কীভাবে রিফান্ড করবেন",
     "Refunds go back to the payment the customer used.\n\n1. Open Sales and find the sale\n2. Tap Refund and tick the returned lines\n"
     "3. Confirm with your manager PIN\n\n- Cash refunds open the drawer\n- bKash refunds are sent from the shop's wallet",
     "গ্রাহক যে পদ্ধতিতে পেমেন্ট করেছেন রিফান্ড সেখানেই যায়।\n\n1. বিক্রি খুলে বিক্রিটি খুঁজুন\n2. রিফান্ড চাপুন ও ফেরত লাইনগুলো বাছুন\n"
     "3. ম্যানেজার পিন দিয়ে নিশ্চিত করুন"},
    {"art_pos_3", "offline-sales", "pos", "Selling offline and syncing later", "অফলাইনে বিক্রি ও পরে সিঙ্ক",
     "Every sale is stored on this device first. When the connection returns, the outbox sends it to the cloud.\n\n"
     "1) Keep selling as usual\n2) Watch the sync badge in the sidebar\n3) Open Diagnostics if it stays red",
     "প্রতিটি বিক্রি আগে এই ডিভাইসে জমা হয়। সংযোগ ফিরলে আউটবক্স তা ক্লাউডে পাঠায়।"},
    {"art_bill_1", "vat-mushak", "billing", "VAT and Mushak 6.3 invoices", "ভ্যাট ও মূসক ৬.৩ চালান",
     "Set your BIN in Business identity. Each receipt then carries the VAT line the Mushak 6.3 form needs.",
     "ব্যবসার পরিচয়ে আপনার বিআইএন দিন। এরপর প্রতিটি রসিদে মূসক ৬.৩ ফরমের ভ্যাট লাইন থাকবে।"},
    {"art_acc_1", "invite-staff", "account", "Inviting staff and choosing their role", "কর্মী আমন্ত্রণ ও ভূমিকা নির্বাচন",
     "Open More → Users → Invite. Cashiers sell; pharmacists also dispense controlled drugs; managers see reports.\n\n"
     "- Owners can change every setting\n- Admins can do all but delete the shop",
     "More → ব্যবহারকারী → আমন্ত্রণ খুলুন। ক্যাশিয়ার বিক্রি করেন; ফার্মাসিস্ট নিয়ন্ত্রিত ওষুধও দেন।"},
    {"art_inv_3", "add-product", "inventory", "Adding a product", "পণ্য যোগ করা",
     "Scan the barcode or search the catalogue; Tavrolinde fills in the name, pack and price when it knows the product.",
     "বারকোড স্ক্যান করুন বা ক্যাটালগে খুঁজুন; পণ্যটি চেনা থাকলে নাম, প্যাক ও দাম নিজে থেকে বসে যায়।"},
    {"art_tenant_1", "shop-opening-checklist", "other", "Our shop's opening checklist", "আমাদের দোকান খোলার তালিকা",
     "1. Count the opening cash\n2. Check the fridge temperature log\n3. Turn on the receipt printer", "", "tenant"},
};

}  // namespace api_standin_today_detail

// Registers the dashboard, help topic and article list handlers. A single article has its slug
// inside the path, so answerHelpPath handles it instead. The metrics handler captures this and
// reads the books afresh on each request; the two help handlers use no member state.
void ApiStandin::routeToday() {
  using namespace api_standin_today_detail;
  routeSignedIn(QStringLiteral("GET"), QStringLiteral("/api/today/metrics"), [this](const Caller &caller, const LoopbackHttpRequest &request) {
    const std::string slug = caller.slug.toStdString();
    // A reference into the live state, not a copy. Branches, shifts and users are read from it by
    // plain key and must exist in the workspace, while lists that may be absent are read through
    // value() with an empty array as fallback.
    const Json &workspace = state_["workspaces"][slug];
    const QString branchId = request.query.queryItemValue(QStringLiteral("branch_id"));
    // No branch_id means the whole shop and passes at once. An id that is not among this
    // workspace's branches is refused with 404 instead of being answered with zeros.
    bool knownBranch = branchId.isEmpty();
    for (const Json &branch : workspace["branches"]) knownBranch = knownBranch || QString::fromStdString(textOf(branch, "id")) == branchId;
    if (!knownBranch) return refused(404, "branch_not_found", "No such branch");
    // Every figure comes from the books: the sales, refunds, shifts, stock and expenses the shop has.
    const std::string branch = branchId.toStdString();
    // Branch filter shared by the loops below. With no branch chosen each row passes, including
    // one without a branch_id; with a branch chosen, a row without a branch_id is left out.
    const auto here = [&](const Json &row) { return branch.empty() || textOf(row, "branch_id") == branch; };
    const QString today = dhakaToday();
    // Dhaka midnight as Unix seconds: the date is read as if it were UTC midnight, then moved back
    // six hours. For 2025-12-01 that is 1764547200 - 21600 = 1764525600, which is 18:00 UTC on 30
    // November.
    const qint64 dayStart = QDateTime(QDate::fromString(today, Qt::ISODate), QTime(0, 0), QTimeZone::utc()).toSecsSinceEpoch() - 6 * 3600;
    qint64 transactions = 0;
    std::map<std::string, std::pair<qint64, qint64>> byProduct;  // units, revenue
    // Remembers the order in which products first appear in today's sales, which the map, sorted
    // by id, would lose. The stable sort further down uses it to settle ties.
    std::vector<std::string> productOrder;
    std::map<std::string, std::tuple<qint64, qint64, qint64>> byCashier;  // revenue, sales, voids
    for (const Json &sale : sales(caller.slug)) {
      if (dhakaDay(textOf(sale, "created_at_device")) != today || !here(sale)) continue;
      // Looking the cashier up before the void check creates the entry either way, so someone
      // whose sales today were all voided still gets a row, with zero revenue and a void count.
      auto &[cashierRevenue, cashierSales, cashierVoids] = byCashier[textOf(sale, "cashier_user_id")];
      // The presence of the key alone marks a void. A voided sale adds to the cashier's void count
      // and to neither the transactions nor the product figures.
      if (sale.contains("voided_at")) {
        ++cashierVoids;
        continue;
      }
      // Takes the sale's total as rung up, with no refunds deducted. The headline revenue comes
      // from dayFigures and is net of refunds, so the cashiers' sums can exceed it.
      cashierRevenue += numberOf(sale, "total_minor");
      ++cashierSales;
      ++transactions;
      for (const Json &line : sale.value("items", Json::array())) {
        const std::string productId = textOf(line, "product_id");
        // A line without "qty", such as one that carries only a weight, counts as one unit sold.
        const qint64 qty = line.contains("qty") ? numberOf(line, "qty") : 1;
        // A weighed line is priced per unit of its weight unless a scale label gave its amount; a loose line
        // carries the total it was rounded to once.
        const qint64 gross = line.contains("line_total_minor") ? numberOf(line, "line_total_minor")
                             : line.contains("qty_milli")       ? (numberOf(line, "qty_milli") * numberOf(line, "unit_price_minor") + 500) / 1000
                                                                : numberOf(line, "unit_price_minor") * qty;
        if (!byProduct.count(productId)) productOrder.push_back(productId);
        byProduct[productId].first += qty;
        byProduct[productId].second += gross - numberOf(line, "line_discount_minor");
      }
    }
    // Dues customers paid off today, summed from the cash book. The sum is used twice: inside the
    // cash method and on its own as "khata_collected_minor".
    qint64 collected = 0;
    for (const Json &entry : workspace.value("cash_book", Json::array())) {
      if (textOf(entry, "source") == "due_settlement" && here(entry) && numberOf(entry, "at") >= dayStart) {
        collected += numberOf(entry, "amount_minor");
      }
    }
    // The day's sales less its refunds, the profit of what was kept and the money by method, as the reports
    // and the close add them up; the cash card holds the dues collected in cash, as its caption says.
    const Json day = dayFigures(caller.slug, dayStart, dayStart + 86'400, branch);
    const qint64 revenue = numberOf(day, "revenue_minor");
    std::map<std::string, qint64> byMethod;
    // Copied into a map so that dues can be added and absent methods read as zero. The conversion
    // throws on a value that is not a number, so "by_method" must hold numbers.
    for (auto it = day["by_method"].begin(); it != day["by_method"].end(); ++it) byMethod[it.key()] = it->get<qint64>();
    byMethod["cash"] += collected;
    Json methods = Json::array();
    Json amounts = Json::object();
    qint64 received = 0;
    // These five methods come first and in this order, and appear even when nothing was taken by
    // them, because the map lookup creates a zero for a missing code.
    for (const char *code : {"cash", "bkash", "nagad", "card", "on_account"}) {
      methods.push_back(code);
      amounts[code] = byMethod[code];
      // A sale on account brings in no money, so it is listed but kept out of the received sum.
      // With cash sales of 500, dues collected of 200 and 300 on account, cash shows 700 and
      // received is 700.
      if (std::string(code) != "on_account") received += byMethod[code];
    }
    // Methods outside the fixed five follow in the map's alphabetical order and count as received.
    // The contains check stops the first five from being added twice.
    for (const auto &[code, amount] : byMethod) {
      if (amounts.contains(code)) continue;
      methods.push_back(code);
      amounts[code] = amount;
      received += amount;
    }
    // A negative balance is what a customer owes. Balances of -500, -200 and 100 give dues of 700
    // from 2 customers; the credit of 100 does not reduce them. These figures cover the whole
    // shop, whichever branch was asked for.
    qint64 dues = 0, owing = 0;
    for (const Json &customer : workspace.value("customers", Json::array())) {
      const qint64 balance = numberOf(customer, "on_account_balance_minor");
      if (balance < 0) {
        dues -= balance;
        ++owing;
      }
    }
    // The cash position is the day's cash books: what the open drawers should hold now, as their close
    // reckons it, and the cash of the day booked outside them (taken with no drawer open, or in a drawer
    // closed since), as the reports add it up. A shop that sells without opening a drawer still holds the
    // cash it took.
    // A drawer closed today still holds (or has handed on) what it took: closing it moves no money, so the
    // day's closed drawers count as their close reckoned them, as the open ones do now.
    bool shiftOpen = false;
    qint64 drawers = 0;
    // Holds the drawers closed today as well as the open ones, since the cash of both is already
    // in the sum. The loops below use this list to avoid adding the same cash twice; shiftOpen, by
    // contrast, is set by open drawers alone.
    std::vector<const Json *> openShifts;
    for (const Json &shift : workspace["shifts"]) {
      const bool open = textOf(shift, "status") == "open";
      // What counts is the time of closing, not of opening, so a drawer opened yesterday evening
      // and closed this morning belongs to today.
      const bool closedToday = !open && shift.value("closed_at", Json()).is_number() && numberOf(shift, "closed_at") >= dayStart;
      if ((!open && !closedToday) || !here(shift)) continue;
      shiftOpen = shiftOpen || open;
      openShifts.push_back(&shift);
      // A drawer closed today holds what was counted at its close (a shortfall is gone, not in the till); an
      // open one what it should hold now.
      const bool countedAtClose = !open && shift.value("closing_counted_minor", Json()).is_number();
      // For a drawer closed today with 5000 expected and 4800 counted, 4800 is added. If no count
      // was recorded at the close, the expected figure from shiftCash is used, as for an open
      // drawer.
      drawers += countedAtClose ? numberOf(shift, "closing_counted_minor") : numberOf(shiftCash(caller.slug, shift), "expected_cash_minor");
    }
    // Tells whether a row's cash is already included through one of the collected drawers. An
    // empty shift id matches none, so cash taken without a drawer is added separately.
    const auto inOpenDrawer = [&](const std::string &shiftId) {
      for (const Json *shift : openShifts) {
        if (!shiftId.empty() && textOf(*shift, "id") == shiftId) return true;
      }
      return false;
    };
    std::map<std::string, std::string> saleBranch;
    for (const Json &sale : sales(caller.slug)) {
      // Filled before the filters, for older, voided and other branches' sales too: a refund made
      // today may belong to any of them, and the refund loop finds its branch through this map.
      // This loop therefore has to run before that one.
      saleBranch[textOf(sale, "server_id")] = textOf(sale, "branch_id");
      if (dhakaDay(textOf(sale, "created_at_device")) != today || !here(sale) || sale.contains("voided_at")) continue;
      if (inOpenDrawer(textOf(sale, "shift_id"))) continue;
      for (const Json &tender : sale.value("tenders", Json::array())) {
        // The kind of a tender decides, and its method is used when no kind is given.
        const std::string kind = textOf(tender, "kind").empty() ? textOf(tender, "method") : textOf(tender, "kind");
        if (kind == "cash") drawers += numberOf(tender, "amount_minor");
      }
    }
    for (const Json &refund : workspace.value("refunds", Json::array())) {
      // The refund's own time is preferred; the time it was applied stands in when that key is
      // missing.
      const qint64 at = refund.contains("refunded_at") ? numberOf(refund, "refunded_at") : numberOf(refund, "applied_at");
      if (at < dayStart || textOf(refund, "method") != "cash" || inOpenDrawer(textOf(refund, "shift_id"))) continue;
      // A refund whose sale is not in the books looks up an empty branch, so it is skipped when a
      // branch was chosen and still deducted when the whole shop is shown.
      if (!branch.empty() && saleBranch[textOf(refund, "sale_id")] != branch) continue;
      drawers -= numberOf(refund, "amount_minor");
    }
    for (const Json &entry : workspace.value("cash_book", Json::array())) {
      const qint64 at = numberOf(entry, "at");
      if (at < dayStart || !here(entry)) continue;
      const std::string where = textOf(entry, "branch_id");
      bool counted = false;
      // Cash book entries are matched to drawers by time and branch, not by shift id. With a
      // drawer open from 09:00 to 17:00, an entry at 12:00 is taken as part of it, while one at
      // 18:00 is added on its own. An entry without a branch fits a drawer of any branch.
      for (const Json *shift : openShifts) {
        const bool closedBefore = shift->value("closed_at", Json()).is_number() && numberOf(*shift, "closed_at") < at;
        counted = counted || (numberOf(*shift, "opened_at") <= at && !closedBefore &&
                              (where.empty() || where == textOf(*shift, "branch_id")));
      }
      if (counted) continue;
      // Money in is booked positive, money paid out negative.
      drawers += numberOf(entry, "amount_minor");
    }
    qint64 spent = 0, spentCount = 0;
    // Expenses are picked by their Dhaka date alone, with no branch filter, so the sum and the
    // count are the shop's even when one branch is shown.
    for (const Json &expense : expenseStateOf(caller.slug).value("expenses", Json::array())) {
      if (dhakaDateOfSecs(numberOf(expense, "spent_at")) != today) continue;
      spent += numberOf(expense, "amount_minor");
      ++spentCount;
    }
    // Stock as the inventory list counts it: low at or below the reorder level (10 without one), expiring
    // within the 90 days the expiry alerts look ahead.
    std::vector<const Json *> all;
    for (const Json &product : productsOf(caller.slug)) {
      if (textOf(product, "status") != "archived") all.push_back(&product);
    }
    std::unordered_map<std::string, qint64> onHand = onHandOf(caller.slug, all, branchId);
    qint64 low = 0;
    // Each comparison adds 0 or 1. A product with no entry in onHand reads as zero stock, and so
    // is low at any reorder level of zero or more.
    for (const Json *product : all) low += onHand[textOf(*product, "id")] <= lowStockLevel(*product);
    const QDate horizon = QDate::fromString(today, Qt::ISODate).addDays(90);
    qint64 expiring = 0;
    for (const Json &batch : batchesOf(caller.slug)) {
      // Keeps the first ten characters, so a full timestamp is accepted as well as a plain date.
      // Seen from 2025-12-01 the horizon is 2026-03-01, that day included. There is no lower
      // bound: a batch past its date counts while it has stock.
      const QDate expiry = QDate::fromString(QString::fromStdString(textOf(batch, "expiry_date")).left(10), Qt::ISODate);
      expiring += here(batch) && numberOf(batch, "stock_qty") > 0 && expiry.isValid() && expiry <= horizon;
    }
    qint64 rxPending = 0;
    // Waiting for a pharmacist's review, as the prescriptions are kept ("pending_review"; "pending" from older rows).
    for (const Json &rx : serverPrescriptionsOf(caller.slug)) {
      const std::string status = textOf(rx, "status");
      rxPending += status == "pending_review" || status == "pending";
    }

    Json sellers = Json::array();
    // Highest revenue first; products with equal revenue keep the order in which they first sold
    // today.
    std::stable_sort(productOrder.begin(), productOrder.end(),
                     [&](const std::string &a, const std::string &b) { return byProduct[a].second > byProduct[b].second; });
    for (const std::string &productId : productOrder) {
      if (sellers.size() == 5) break;
      // The name is looked up among products that are not archived. A product archived after it
      // sold keeps its row and figures but has an empty name.
      std::string name;
      for (const Json *product : all) {
        if (textOf(*product, "id") == productId) name = textOf(*product, "name");
      }
      sellers.push_back(Json{{"product_id", productId}, {"name", name}, {"units_sold", byProduct[productId].first},
                             {"revenue_minor", byProduct[productId].second}});
    }
    Json cashiers = Json::array();
    // Rows follow the order of the user list, not revenue, and users without a sale or void today
    // are left out. A sale whose cashier is not in that list still counts in the transactions but
    // gets no row.
    for (const Json &user : workspace["users"]) {
      const auto found = byCashier.find(textOf(user, "id"));
      if (found == byCashier.end()) continue;
      const auto &[cashierRevenue, cashierSales, cashierVoids] = found->second;
      cashiers.push_back(Json{{"cashier_user_id", textOf(user, "id")}, {"cashier_name", textOf(user, "name")},
                              {"revenue_minor", cashierRevenue}, {"transaction_count", cashierSales}, {"void_count", cashierVoids}});
    }
    Json data{{"revenue_minor", revenue},
              {"transaction_count", transactions},
              {"cash_position_minor", drawers},
              {"low_stock_count", low},
              {"expiring_soon_count", expiring},
              {"rx_pending", rxPending},
              {"shift_open", shiftOpen},
              {"top_sellers", sellers},
              {"top_cashiers", cashiers},
              {"profit_today_minor", numberOf(day, "profit_minor")},
              {"financials_redacted", false},
              {"money_today", Json{{"methods", methods},
                                   {"credit_methods", Json::array({"on_account"})},
                                   {"by_method", amounts},
                                   {"received_minor", received},
                                   {"khata_collected_minor", collected},
                                   {"unclassified_minor", 0},
                                   {"expenses_minor", spent},
                                   {"expenses_count", spentCount},
                                   {"dues_outstanding_minor", dues},
                                   {"dues_customer_count", owing}}}};
    return okData(data);
  });
  routeSignedIn(QStringLiteral("GET"), QStringLiteral("/api/help/config"), [](const Caller &, const LoopbackHttpRequest &request) {
    return okData(helpConfigOf(request.query.queryItemValue(QStringLiteral("topic"), QUrl::FullyDecoded).toStdString()));
  });
  routeSignedIn(QStringLiteral("GET"), QStringLiteral("/api/help/articles"), [](const Caller &, const LoopbackHttpRequest &request) {
    // The help sheet asks by category; the help centre searches every article ("q" in titles and bodies).
    const bool byCategory = request.query.hasQueryItem(QStringLiteral("category"));
    const std::string category = request.query.queryItemValue(QStringLiteral("category"), QUrl::FullyDecoded).toStdString();
    const QString q = request.query.queryItemValue(QStringLiteral("q"), QUrl::FullyDecoded).trimmed();
    Json items = Json::array();
    for (const DemoArticle &article : kArticles) {
      if (byCategory && category != article.category) continue;
      // A search of blanks alone is trimmed to empty and filters nothing. When both a category and
      // a search text are given, an article has to satisfy both.
      if (!q.isEmpty()) {
        bool found = false;
        for (const char *text : {article.titleEn, article.titleBn, article.bodyEn, article.bodyBn}) found = found || QString::fromUtf8(text).contains(q, Qt::CaseInsensitive);
        if (!found) continue;
      }
      // List rows leave out the bodies and the update time, which come with the single article
      // from answerHelpPath.
      items.push_back(Json{{"id", article.id}, {"slug", article.slug}, {"category", article.category}, {"title_en", article.titleEn},
                           {"title_bn", article.titleBn}, {"source", article.source}});
    }
    return okData(Json{{"items", items}});
  });
}

// Answers a single article by its slug. An empty optional means the path or method is not of this
// kind and leaves the request unanswered here; once the shape fits, a response is returned, be it
// the article, a refusal or a reset.
std::optional<LoopbackHttpResponse> ApiStandin::answerHelpPath(const LoopbackHttpRequest &request) {
  using namespace api_standin_today_detail;
  // The leading slash produces an empty first segment, so "/api/help/articles/refunds" splits into
  // five parts. The bare list path has four and is passed over, while a trailing slash gives an
  // empty slug that ends in the 404.
  const QStringList segments = request.decodedPath().split(QLatin1Char('/'));  // "", "api", "help", "articles", slug
  if (request.method != QLatin1String("GET") || segments.size() != 5 || segments.at(1) != QLatin1String("api") ||
      segments.at(2) != QLatin1String("help") || segments.at(3) != QLatin1String("articles")) {
    return std::nullopt;
  }
  // Checked before the sign-in, so that while away_ is set a caller meets a broken connection and
  // not a 401.
  if (away_) return LoopbackHttpResponse::connectionReset();
  if (!callerOf(request)) return refused(401, "unauthenticated", "Session expired");
  for (const DemoArticle &article : kArticles) {
    if (segments.at(4) != QLatin1String(article.slug)) continue;
    return okData(Json{{"id", article.id}, {"slug", article.slug}, {"category", article.category}, {"title_en", article.titleEn},
                       {"title_bn", article.titleBn}, {"body_en", article.bodyEn}, {"body_bn", article.bodyBn},
                       {"updated_at", article.updatedAtSeconds}});
  }
  return refused(404, "not_found", "No such article");
}

// Finds up to three articles for a free-text question and returns slug and English title pairs.
// Hits come in table order, with no ranking by how many words match.
std::vector<std::pair<std::string, std::string>> ApiStandin::helpArticlesMatching(const QString &question) {
  using namespace api_standin_today_detail;
  QStringList words;
  // The Unicode option lets letters outside ASCII count as word characters; without it a Bangla
  // question would be split away to nothing.
  for (const QString &word : question.split(QRegularExpression(QStringLiteral("[^\\w]+"), QRegularExpression::UseUnicodePropertiesOption), Qt::SkipEmptyParts)) {
    // Short words such as "the" or "how" would match nearly everything, so they are dropped. A
    // question made up of nothing longer leaves the list empty and finds no article.
    if (word.size() >= 4) words.append(word);
  }
  std::vector<std::pair<std::string, std::string>> found;
  for (const DemoArticle &article : kArticles) {
    if (found.size() == 3) break;
    // The shop's own articles are left out of these matches, although the list and slug requests
    // do return them.
    if (QLatin1String(article.source) == QLatin1String("tenant")) continue;
    const QString text = QString::fromUtf8(article.titleEn) + QLatin1Char(' ') + QString::fromUtf8(article.bodyEn) + QLatin1Char(' ') +
                         QString::fromUtf8(article.titleBn);
    const bool hit = std::any_of(words.begin(), words.end(), [&](const QString &word) {
      // "refund" finds "refunds", "sync" finds "syncing".
      return text.contains(word.left(std::max<qsizetype>(4, word.size() - 1)), Qt::CaseInsensitive);
    });
    if (hit) found.emplace_back(article.slug, article.titleEn);
  }
  return found;
}

}  // namespace tavro::test
