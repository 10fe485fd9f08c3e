// The promotions screen and form against the loopback server, on the receipts rig (fake time 9 June 2026,
// 06:00 UTC; a signed-in owner "usr_1" unless told; the answered date picker).
#pragma once

#include "tavrolinde_mobile/src/screens/promotions/promotion_form_sheet_p.h"
#include "tavrolinde_mobile/src/screens/promotions/promotions_screen_p.h"
#include "tests/tavrolinde_mobile/screens/cash_receipts/cash_receipts_test_support.h"

#include <QPushButton>

namespace tavro::promotions_test {

using cash_receipts_test::okData;
using cash_receipts_test::refusedWith;
using expenses_test::RigOptions;
using Json = nlohmann::ordered_json;
using test::LoopbackHttpResponse;

// The status is passed in as it stands and is not worked out from the dates, so a test can pair
// any status with the same window. Read as Unix milliseconds, that window opens 13 hours before
// the rig's fake time and runs for 30 days less one second. A scope value, branch or display name
// left at its default goes out as a JSON null under its key, not as a missing key.
inline Json promotionJson(const char *id, const char *name, const char *status, const char *scopeType = "all",
                          Json scopeValue = nullptr, const char *discountType = "percent", qint64 value = 1250,
                          Json branch = nullptr, Json displayName = nullptr) {
  return Json{{"id", id},
              {"name", name},
              {"scope_type", scopeType},
              {"scope_value", scopeValue},
              {"scope_display_name", displayName},
              {"discount_type", discountType},
              {"discount_value", value},
              {"starts_at", 1'780'938'000'000},
              {"ends_at", 1'783'529'999'000},
              {"branch_id", branch},
              {"status", status},
              {"priority", 0}};
}

// Goes through the app's own reader, so a form under test edits a value parsed from the same shape
// that the list endpoint answers with.
inline PromotionAdmin promotionOf(const Json &json) { return PromotionAdmin::fromJson(json).value(); }

class PromotionsRig : public cash_receipts_test::ReceiptsRig {
 public:
  // Empty answers are in place before a screen opens, so its first reads have something to come
  // back to. A test that needs rows routes the same path itself.
  explicit PromotionsRig(RigOptions options = {}) : ReceiptsRig(options) {
    server.route(QStringLiteral("GET"), QStringLiteral("/api/promotions"), okData(Json{{"promotions", Json::array()}}));
    server.route(QStringLiteral("GET"), QStringLiteral("/api/products/facets"),
                 okData(Json{{"therapeutic_classes", Json::array()}, {"brands", Json::array()}}));
    server.route(QStringLiteral("GET"), QStringLiteral("/api/branches"), okData(Json{{"items", Json::array()}}));
  }

  PromotionsScreen *openPromotions(QSize size = {900, 760}, bool bengali = false, Brightness brightness = Brightness::light) {
    return show([&](QWidget *parent) { return new PromotionsScreen(*container, parent); }, size, bengali, brightness);
  }
  PromotionFormSheet *openForm(std::optional<PromotionAdmin> editing = std::nullopt, bool bengali = false,
                               Brightness brightness = Brightness::light, QSize size = {560, 900}) {
    // The close callback writes the sheet's answer into the rig, so the rig has to outlive the
    // sheet.
    return show([&](QWidget *parent) { return new PromotionFormSheet(*container, editing, [this](bool saved) { closed = saved; }, parent); },
                size, bengali, brightness);
  }
  void waitPromotions() {
    // The loading mark goes first; the extra settle leaves time for the cards to be laid out.
    settleStepping([&] { return !shows(QStringLiteral("promotions-loading")); });
    settle(40);
  }
  QStringList cardIds() const {
    // A card dropped with deleteLater stays in the widget tree until its deferred delete runs, so
    // those events are flushed first; otherwise a reload could list old and new cards together.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QStringList ids;
    for (QWidget *card : visibleNamed<QWidget>(QStringLiteral("promotions-card-"))) {
      // Cutting the prefix leaves the id: "promotions-card-p1" gives "p1".
      ids.append(card->objectName().mid(QStringLiteral("promotions-card-").size()));
    }
    return ids;
  }
  QStringList visibleTexts() const {
    QStringList texts;
    for (QLabel *label : visibleNamed<QLabel>(QString())) texts.append(label->text());
    return texts;
  }
};

}  // namespace tavro::promotions_test
