// The landing page's figures ("/api/today/metrics") and the help content ("/api/help/config",
// "/api/help/articles" and one article by its slug), so that the program lands on a live dashboard and its
// help buttons open something to read. The figures are a demo day of each shop (its own products and
// cashiers) with the sales pushed today added on; a branch other than the default gets its smaller share.
#include "tests/support/api_standin/api_standin.h"

#include <QDateTime>
#include <QTimeZone>

#include <map>
#include <string>

namespace tavro::test {

namespace api_standin_today_detail {

using Json = ApiStandin::Json;

LoopbackHttpResponse okData(const Json &data) {
  return LoopbackHttpResponse::json(200, Json{{"ok", true}, {"data", data}});
}

LoopbackHttpResponse refused(int status, const char *code, const char *message) {
  return LoopbackHttpResponse::json(status, Json{{"ok", false}, {"error", {{"code", code}, {"message", message}}}});
}

std::string textOf(const Json &object, const char *key) {
  if (!object.is_object()) return {};
  const auto found = object.find(key);
  return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

qint64 numberOf(const Json &object, const char *key) {
  if (!object.is_object()) return 0;
  const auto found = object.find(key);
  return found != object.end() && found->is_number() ? found->get<qint64>() : 0;
}

// The Dhaka business day of a device timestamp.
QString dhakaDay(const std::string &iso) {
  const QDateTime at = QDateTime::fromString(QString::fromStdString(iso), Qt::ISODateWithMs);
  if (!at.isValid()) return QString();
  return at.toUTC().addSecs(6 * 3600).date().toString(Qt::ISODate);
}

QString dhakaToday() { return QDateTime::currentDateTimeUtc().addSecs(6 * 3600).date().toString(Qt::ISODate); }

struct DemoDay {
  qint64 revenue;
  qint64 transactions;
  qint64 cash;
  qint64 profit;
  qint64 lowStock;
  qint64 expiringSoon;
  qint64 rxPending;
};

DemoDay demoDayOf(const std::string &businessType) {
  if (businessType == "gadget") return {48'750'000, 9, 21'400'000, 4'120'000, 2, 0, 0};
  if (businessType == "supermarket") return {3'684'050, 112, 1'905'000, 402'500, 5, 3, 0};
  return {2'485'000, 38, 1'620'000, 512'000, 6, 4, 2};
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

struct DemoArticle {
  const char *id;
  const char *slug;
  const char *category;
  const char *titleEn;
  const char *titleBn;
  const char *bodyEn;
  const char *bodyBn;
};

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
};

}  // namespace api_standin_today_detail

void ApiStandin::routeToday() {
  using namespace api_standin_today_detail;
  routeSignedIn(QStringLiteral("GET"), QStringLiteral("/api/today/metrics"), [this](const Caller &caller, const LoopbackHttpRequest &request) {
    const std::string slug = caller.slug.toStdString();
    const Json &workspace = state_["workspaces"][slug];
    const std::string businessType = textOf(workspace, "business_type");
    const QString branchId = request.query.queryItemValue(QStringLiteral("branch_id"));
    bool knownBranch = branchId.isEmpty();
    bool defaultBranch = branchId.isEmpty();
    for (const Json &branch : workspace["branches"]) {
      if (QString::fromStdString(textOf(branch, "id")) != branchId) continue;
      knownBranch = true;
      defaultBranch = branch.value("is_default", false);
    }
    if (!knownBranch) return refused(404, "branch_not_found", "No such branch");
    // All branches, or the default branch: the whole demo day; another branch a share of it.
    const qint64 share = branchId.isEmpty() ? 100 : (defaultBranch ? 60 : 40);
    const auto part = [share](qint64 value) { return value * share / 100; };
    const DemoDay day = demoDayOf(businessType);

    qint64 revenue = part(day.revenue), transactions = part(day.transactions);
    std::map<std::string, qint64> byMethod{{"cash", part(day.revenue * 55 / 100)}, {"bkash", part(day.revenue * 20 / 100)},
                                           {"nagad", part(day.revenue * 8 / 100)},  {"card", part(day.revenue * 7 / 100)},
                                           {"on_account", part(day.revenue * 10 / 100)}};
    // The sales pushed today count on top of the demo day.
    const QString today = dhakaToday();
    for (const Json &sale : sales(caller.slug)) {
      if (dhakaDay(textOf(sale, "created_at_device")) != today) continue;
      revenue += numberOf(sale, "total_minor");
      ++transactions;
      for (const Json &tender : sale.value("tenders", Json::array())) {
        std::string kind = textOf(tender, "kind");
        if (kind.empty()) kind = textOf(tender, "method");
        if (kind.empty()) continue;
        byMethod[kind] += numberOf(tender, "amount_minor");
      }
    }
    Json methods = Json::array();
    Json amounts = Json::object();
    qint64 received = 0;
    for (const char *code : {"cash", "bkash", "nagad", "card", "on_account"}) {
      methods.push_back(code);
      amounts[code] = byMethod[code];
      if (std::string(code) != "on_account") received += byMethod[code];
    }
    for (const auto &[code, amount] : byMethod) {
      if (amounts.contains(code)) continue;
      methods.push_back(code);
      amounts[code] = amount;
      received += amount;
    }
    qint64 dues = 0, owing = 0;
    for (const Json &customer : workspace.value("customers", Json::array())) {
      const qint64 balance = numberOf(customer, "on_account_balance_minor");
      if (balance < 0) {
        dues -= balance;
        ++owing;
      }
    }
    bool shiftOpen = false;
    for (const Json &shift : workspace["shifts"]) shiftOpen = shiftOpen || textOf(shift, "status") == "open";

    Json sellers = Json::array();
    int rank = 0;
    for (const Json &product : productsOf(caller.slug)) {
      if (rank == 5) break;
      const std::string name = textOf(product, "name");
      if (name.empty()) continue;
      const qint64 units = part(40 - rank * 7);
      const qint64 price = numberOf(product, "selling_price_minor");
      sellers.push_back(Json{{"product_id", textOf(product, "id")}, {"name", name}, {"units_sold", units},
                             {"revenue_minor", units * price}});
      ++rank;
    }
    Json cashiers = Json::array();
    int seat = 0;
    for (const Json &user : workspace["users"]) {
      const qint64 count = part(transactions * (seat == 0 ? 60 : 40) / 100);
      cashiers.push_back(Json{{"cashier_user_id", textOf(user, "id")},
                              {"cashier_name", textOf(user, "name")},
                              {"revenue_minor", revenue * (seat == 0 ? 60 : 40) / 100},
                              {"transaction_count", count},
                              {"void_count", seat == 1 ? 1 : 0}});
      if (++seat == 2) break;
    }
    Json data{{"revenue_minor", revenue},
              {"transaction_count", transactions},
              {"cash_position_minor", part(day.cash) + byMethod["cash"] - part(day.revenue * 55 / 100)},
              {"low_stock_count", day.lowStock},
              {"expiring_soon_count", day.expiringSoon},
              {"rx_pending", day.rxPending},
              {"shift_open", shiftOpen},
              {"top_sellers", sellers},
              {"top_cashiers", cashiers},
              {"profit_today_minor", part(day.profit)},
              {"financials_redacted", false},
              {"money_today", Json{{"methods", methods},
                                   {"credit_methods", Json::array({"on_account"})},
                                   {"by_method", amounts},
                                   {"received_minor", received},
                                   {"khata_collected_minor", part(120'000)},
                                   {"unclassified_minor", 0},
                                   {"expenses_minor", part(85'000)},
                                   {"expenses_count", 3},
                                   {"dues_outstanding_minor", dues},
                                   {"dues_customer_count", owing}}}};
    return okData(data);
  });
  routeSignedIn(QStringLiteral("GET"), QStringLiteral("/api/help/config"), [](const Caller &, const LoopbackHttpRequest &request) {
    return okData(helpConfigOf(request.query.queryItemValue(QStringLiteral("topic"), QUrl::FullyDecoded).toStdString()));
  });
  routeSignedIn(QStringLiteral("GET"), QStringLiteral("/api/help/articles"), [](const Caller &, const LoopbackHttpRequest &request) {
    const std::string category = request.query.queryItemValue(QStringLiteral("category"), QUrl::FullyDecoded).toStdString();
    Json items = Json::array();
    for (const DemoArticle &article : kArticles) {
      if (category != article.category) continue;
      items.push_back(Json{{"id", article.id}, {"slug", article.slug}, {"title_en", article.titleEn}, {"title_bn", article.titleBn}});
    }
    return okData(Json{{"items", items}});
  });
}

std::optional<LoopbackHttpResponse> ApiStandin::answerHelpPath(const LoopbackHttpRequest &request) {
  using namespace api_standin_today_detail;
  const QStringList segments = request.decodedPath().split(QLatin1Char('/'));  // "", "api", "help", "articles", slug
  if (request.method != QLatin1String("GET") || segments.size() != 5 || segments.at(1) != QLatin1String("api") ||
      segments.at(2) != QLatin1String("help") || segments.at(3) != QLatin1String("articles")) {
    return std::nullopt;
  }
  if (away_) return LoopbackHttpResponse::connectionReset();
  if (!callerOf(request)) return refused(401, "unauthenticated", "Session expired");
  for (const DemoArticle &article : kArticles) {
    if (segments.at(4) != QLatin1String(article.slug)) continue;
    return okData(Json{{"title_en", article.titleEn}, {"title_bn", article.titleBn}, {"body_en", article.bodyEn}, {"body_bn", article.bodyBn}});
  }
  return refused(404, "not_found", "No such article");
}

}  // namespace tavro::test
