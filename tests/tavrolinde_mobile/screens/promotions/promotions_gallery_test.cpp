// Renders the promotions page and form in English and Bengali, light and dark, to PNG files under
// <build>/gallery: the list with a promotion of each status, loading and empty, the end dialog, the form for a percent, a fixed
// and a product promotion with its search hits.
#include "tests/tavrolinde_mobile/screens/promotions/promotions_test_support.h"

#include <gtest/gtest.h>

namespace tavro::promotions_test {
namespace {

// Every picture gets its own rig, so routes, typed text and open dialogs don't carry over from one
// to the next. A test first sets the server's answers, then opens the page or form, brings it to
// the wanted state, and shoots. The sample list here serves both as the list answer and, through
// promotionOf, as the form's input. The tests assert that the state was reached and that shoot
// succeeded; they compare no pixels. A failed ASSERT ends its test, leaving the remaining
// languages and brightnesses undrawn.
Json galleryPromotions() {
  // Values are in hundredths: 1250 is 12.5% and the fixed 200 is Tk 2, as the names say. The order
  // matters too, since the form test takes entries 0 and 1 by index.
  return Json::array({promotionJson("p1", "শীতের সর্দি-কাশির ওষুধে ১২.৫% ছাড়", "active", "category", "Cough & cold", "percent", 1250),
                      promotionJson("p2", "Napa 500 — Tk 2 off every strip at the Dhanmondi counter", "paused", "product", "prd_napa",
                                    "fixed", 200, "brn_1", "Napa 500mg Tablet (Beximco Pharmaceuticals)"),
                      promotionJson("p3", "Eid storewide 10% off", "ended", "all", nullptr, "percent", 1000)});
}

TEST(PromotionsGallery, RendersTheListAndTheEndDialog) {
  for (const bool bn : {false, true}) {
    for (const Brightness brightness : {Brightness::light, Brightness::dark}) {
      PromotionsRig rig;
      // p2 carries brn_1, so the list needs this answer to show a branch name instead of the bare
      // id.
      rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/branches"),
                       okData(Json{{"items", Json::array({Json{{"id", "brn_1"}, {"name", "ধানমন্ডি শাখা"}}})}}));
      rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/promotions"), okData(Json{{"promotions", galleryPromotions()}}));
      rig.openPromotions({900, 820}, bn, brightness);
      rig.waitPromotions();
      ASSERT_EQ(rig.cardIds().size(), 3);
      ASSERT_TRUE(rig.shoot(QStringLiteral("promotions-screen"), bn, brightness));
      // The plain list is shot before this press, because the dialog would cover it. p1 is active;
      // an ended promotion such as p3 has no end button.
      rig.press(QStringLiteral("promo-end-p1"));
      ASSERT_TRUE(rig.settleUntil([&] { return rig.shows(QStringLiteral("promotions-end-confirm")); }));
      ASSERT_TRUE(rig.shoot(QStringLiteral("promotions-end-dialog"), bn, brightness));
    }
  }
}

TEST(PromotionsGallery, RendersTheLoadingAndEmptyList) {
  for (const bool bn : {false, true}) {
    for (const Brightness brightness : {Brightness::light, Brightness::dark}) {
      {
        PromotionsRig rig;
        // A stalled answer keeps the load pending, so the loading state stays up long enough to be
        // drawn.
        rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/promotions"), LoopbackHttpResponse::stalled());
        rig.openPromotions({900, 820}, bn, brightness);
        ASSERT_TRUE(rig.settleUntil([&] { return rig.shows(QStringLiteral("promotions-loading")); }));
        ASSERT_TRUE(rig.shoot(QStringLiteral("promotions-loading"), bn, brightness));
      }
      PromotionsRig rig;
      rig.openPromotions({900, 820}, bn, brightness);
      ASSERT_TRUE(rig.settleUntil([&] { return rig.shows(QStringLiteral("promotions-empty")); }));
      ASSERT_TRUE(rig.shoot(QStringLiteral("promotions-empty"), bn, brightness));
    }
  }
}

// The form as a manager opens it from a promotion's card, over the list at the size staff see it.
TEST(PromotionsGallery, RendersTheFormOpenedFromACard) {
  for (const bool bn : {false, true}) {
    for (const Brightness brightness : {Brightness::light, Brightness::dark}) {
      PromotionsRig rig;
      rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/branches"),
                       okData(Json{{"items", Json::array({Json{{"id", "brn_1"}, {"name", "ধানমন্ডি শাখা"}}})}}));
      rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/promotions"), okData(Json{{"promotions", galleryPromotions()}}));
      // The path holds p2's branch id, so a change of branch in the sample list has to be made
      // here as well.
      rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/branches/brn_1"),
                       okData(Json{{"branch", Json{{"id", "brn_1"}, {"name", "ধানমন্ডি শাখা"}, {"is_active", true}}}}));
      rig.openPromotions({1280, 720}, bn, brightness);
      rig.waitPromotions();
      // p2 is paused and so still has an edit button, which p3, being ended, lacks.
      rig.press(QStringLiteral("promo-edit-p2"));
      ASSERT_TRUE(rig.settleUntil([&] { return rig.shows(QStringLiteral("promo-form-name")); }));
      ASSERT_TRUE(rig.shoot(QStringLiteral("promotion-form-open"), bn, brightness));
    }
  }
}

TEST(PromotionsGallery, RendersTheForm) {
  for (const bool bn : {false, true}) {
    for (const Brightness brightness : {Brightness::light, Brightness::dark}) {
      {
        PromotionsRig rig;
        rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/products/facets"),
                         okData(Json{{"therapeutic_classes", Json::array({"Antibiotic", "Analgesic", "Antacid", "Antihistamine"})},
                                     {"brands", Json::array({"Square", "Beximco"})}}));
        rig.openForm(promotionOf(galleryPromotions()[0]), bn, brightness);
        // The facets come from the server after the form opens. Six matches the answer above, four
        // classes and two brands, so the picture waits for the full set.
        ASSERT_TRUE(rig.settleUntil([&] { return rig.visibleNamed<QPushButton>(QStringLiteral("promotions-form-facet")).size() == 6; }));
        ASSERT_TRUE(rig.shoot(QStringLiteral("promotion-form-percent"), bn, brightness));
      }
      {
        PromotionsRig rig;
        rig.openForm(promotionOf(galleryPromotions()[1]), bn, brightness);
        // Emptying the name before submitting makes the picture show how the form looks after a
        // submit without one.
        rig.type(QStringLiteral("promo-form-name"), QString());
        rig.press(QStringLiteral("promo-form-submit"));
        ASSERT_TRUE(rig.shoot(QStringLiteral("promotion-form-fixed"), bn, brightness));
      }
      {
        PromotionsRig rig;
        rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/products"),
                         okData(Json{{"items", Json::array({Json{{"id", "prd_1"}, {"name", "Napa 500mg Tablet"}},
                                                            Json{{"id", "prd_2"}, {"name", "Napa Extra 665mg Tablet"}},
                                                            Json{{"id", "prd_3"}, {"name", "নাপা সিরাপ ৬০ মিলি"}}})}}));
        rig.openForm(std::nullopt, bn, brightness);
        rig.press(QStringLiteral("promotions-form-scope-product"));
        rig.type(QStringLiteral("promo-form-product-search"), QStringLiteral("napa"));
        // Moves the rig's own timers on, so the delayed search goes out without the test sleeping
        // for real.
        rig.timers.advance(std::chrono::milliseconds(300));
        // Waits for the last of the three hits, so that the picture isn't taken on an unfinished
        // list.
        ASSERT_TRUE(rig.settleUntil([&] { return rig.shows(QStringLiteral("promo-form-hit-prd_3")); }));
        ASSERT_TRUE(rig.shoot(QStringLiteral("promotion-form-product-search"), bn, brightness));
      }
    }
  }
}

}  // namespace
}  // namespace tavro::promotions_test
