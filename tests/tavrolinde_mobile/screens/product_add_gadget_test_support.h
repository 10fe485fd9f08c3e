// The add-product screen of a gadget shop: the three device catalogues, their variants and the laptop detail
// on the loopback server, and helpers that answer and read them.
#pragma once

#include "tests/tavrolinde_mobile/screens/product_add_test_support.h"

#include "tavrolinde_mobile/src/screens/inventory/product_add/catalog_search_views_p.h"
#include "tavrolinde_mobile/src/screens/inventory/product_add/federated_catalog_search.h"

namespace tavro::product_add_test {

// Json builders make catalogue hits, variants and refusals; the fixture puts them on the loopback
// server and drives the search field. Two kinds of answer work together: a standing route serves a
// path again and again, while a queued answer serves one request ahead of it. SetUp routes an
// empty list to each catalogue, so a test queues only the answers it cares about. Answers have to
// be in place before the typing or the pick that asks for them.
inline const char *kGadgetSearchPath = "/api/gadget-catalog/search";
inline const char *kMobileSearchPath = "/api/mobile-catalog/search";
inline const char *kLaptopSearchPath = "/api/laptop-catalog/search";

// Without a price the hit has no price_minor at all, while 0 is written as 0. The accessory flag
// is likewise written only when true.
inline Json deviceHit(const char *id, const char *name, std::optional<qint64> price = std::nullopt, bool accessory = false) {
  Json hit = {{"id", id}, {"name", name}, {"brand_name", "Orbit"}};
  if (price) hit["price_minor"] = *price;
  if (accessory) hit["is_accessory"] = true;
  return hit;
}

// The price is always written, and 0 means the catalogue has none: the adopt sheet then falls back
// on the price typed in the form.
inline Json gadgetVariant(const char *id, const char *colour, const char *storage, qint64 price = 0) {
  Json variant = {{"id", id},
                  {"option1_label", "Color"},
                  {"option1_value", colour},
                  {"option2_label", "Storage"},
                  {"option2_value", storage},
                  {"price_minor", price}};
  return variant;
}

// Same shape as a gadget variant, with processor and RAM as the two options. The braces become a
// Json object because each inner pair starts with a string.
inline Json laptopConfiguration(const char *id, const char *cpu, const char *ram, qint64 price = 0) {
  return {{"id", id}, {"option1_label", "Processor"}, {"option1_value", cpu}, {"option2_label", "RAM"},
          {"option2_value", ram}, {"price_minor", price}};
}

// The daily browse limit as one catalogue reports it. For "laptop" the scope_label reads "laptop
// catalog"; the std::string is needed because two C strings cannot be added.
inline LoopbackHttpResponse capRefusal(const char *scope) {
  return LoopbackHttpResponse::json(
      400, Json{{"ok", false},
                {"error", {{"code", "catalog_daily_browse_limit"}, {"message", "Limit"}}},
                {"details", {{"scope", scope}, {"scope_label", std::string(scope) + " catalog"}, {"cap", 2500}}}});
}

class GadgetProductAddFixture : public ProductAddFixture {
 protected:
  void SetUp() override {
    ProductAddFixture::SetUp();
    setVertical(BusinessVertical::gadget);
    for (const char *path : {kGadgetSearchPath, kMobileSearchPath, kLaptopSearchPath}) {
      // A search asks all three catalogues, so the ones a test leaves alone must still answer,
      // with nothing found.
      http().route(QStringLiteral("GET"), QString::fromLatin1(path), okData(Json{{"items", Json::array()}}));
    }
  }

 public:
  // Queues a single answer; call it once for each request expected. A delay of 0 leaves the
  // response as it is.
  void answer(const char *path, const Json &items, int delayMs = 0) {
    LoopbackHttpResponse response = okData(Json{{"items", items}});
    if (delayMs) response.withDelay(delayMs);
    http().enqueue(QStringLiteral("GET"), QString::fromLatin1(path), response);
  }
  void refuse(const char *path, const LoopbackHttpResponse &response) {
    http().enqueue(QStringLiteral("GET"), QString::fromLatin1(path), response);
  }
  // A standing route, unlike answer: "mobile" and "m1" give /api/mobile-catalog/product/m1 for as
  // many picks as the test makes.
  void answerVariants(const char *catalog, const char *id, const Json &variants) {
    http().route(QStringLiteral("GET"), QStringLiteral("/api/%1-catalog/product/%2").arg(QString::fromLatin1(catalog), QString::fromLatin1(id)),
                 okData(Json{{"product", {{"id", id}}}, {"variants", variants}}));
  }
  // Queued, so it serves one detail request. The name and the model OB-14 are what a pick is
  // expected to copy into the name and SKU fields.
  void answerLaptop(const char *id, const char *name, const Json &configurations, int delayMs = 0) {
    LoopbackHttpResponse response =
        okData(Json{{"product", {{"id", id}, {"name", name}, {"brand_name", "Orbit"}, {"model_no", "OB-14"}}},
                    {"variants", configurations}});
    if (delayMs) response.withDelay(delayMs);
    http().enqueue(QStringLiteral("GET"), QStringLiteral("/api/laptop-catalog/product/%1").arg(QString::fromLatin1(id)), response);
  }
  int searches(const char *path) { return http().requestCount(QStringLiteral("GET"), QString::fromLatin1(path)); }
  // Taken before and after a step, an equal sum shows that no catalogue was searched in between.
  int allSearches() { return searches(kGadgetSearchPath) + searches(kMobileSearchPath) + searches(kLaptopSearchPath); }

  QLineEdit *query() const { return screen->federatedQueryField(); }
  // Types at the cursor without clearing, so a second call extends the text.
  void typeQuery(const QString &text) {
    query()->setFocus();
    QTest::keyClicks(query(), text);
  }
  // Types the text and lets the search run to its answer.
  void search(const QString &text) {
    // The old text goes by key press, as a user would remove it, so the screen sees the edit.
    query()->selectAll();
    QTest::keyClick(query(), Qt::Key_Backspace);
    typeQuery(text);
    advance(ProductAddScreen::kFederatedDebounceMs);
    // Ends this helper only when it fails; the calling test runs on with the failure recorded.
    ASSERT_TRUE(settleUntil([&] { return !screen->federatedLoading(); }));
    settle(20);  // new rows show on the next turn
  }
  // Keeps the outcome's items whose row is really on screen, in the outcome's order. The widget
  // key joins source and id with a dash, the returned entry with a colon.
  QStringList shownRows() const {
    QStringList keys;
    for (const FederatedCatalogItem &item : screen->federatedOutcome().items) {
      const QString key = QStringLiteral("product-add-gadget-result-") + federatedSourceName(item.source) + QLatin1Char('-') + item.id;
      if (shown(key)) keys.append(federatedSourceName(item.source) + QLatin1Char(':') + item.id);
    }
    return keys;
  }
  bool sheetShown(const char *key) const { return shown(QString::fromLatin1(key)); }
};

}  // namespace tavro::product_add_test
