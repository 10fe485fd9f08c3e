// Renders the website analytics page to build/gallery for a person to look at: the whole page with the globe
// and a selected country outlined, every section loading, every section failed, and the geography with no
// countries; in English and Bengali, light and dark.
#include "tavrolinde_mobile/src/screens/reports/analytics/geo_section.h"
#include "tavrolinde_mobile/src/screens/reports/analytics/storefront_analytics_screen_p.h"

#include "tests/tavrolinde_mobile/screens/reports/analytics/analytics_test_support.h"

#include <QScrollArea>
#include <QScrollBar>

#include <gtest/gtest.h>

namespace tavro::analytics_test {
namespace storefront_analytics_gallery_test {

// Renders five states of the page, in two languages and two brightnesses, as twenty images. serve
// routes fixed answers for the six analytics endpoints on a rig's loopback server, and openPage
// builds the page on that rig. Every state has its own rig, so no route or selection carries over
// into the next shot. Within a state the order matters: the routes come first because the opened
// page sends its requests unprompted, then the page, then a wait where the shot needs loaded
// widgets, and the shot last.
void serve(AnalyticsRig &rig, bool countries) {
  const auto answer = [&rig](const char *path, Json data) { rig.server.route(QStringLiteral("GET"), QString::fromLatin1(path), okData(data)); };
  // By the badge's rule sessions rise by 8'110 / 40'100 = +20.2%, conversion falls by 0.3 / 2.6 =
  // -11.5% and the equal orders give 0.0%, so the data holds a rise, a fall and a flat figure.
  answer("/api/analytics/overview",
         Json{{"sessions", 48'210}, {"unique_visitors", 35'102}, {"page_views", 151'877}, {"product_views", 80'113}, {"searches", 19'204},
              {"add_to_carts", 4'388}, {"begin_checkouts", 1'937}, {"orders", 1'109}, {"revenue_minor", 98'765'432'150}, {"conversion_rate_pct", 2.3},
              {"returning_rate_pct", 27.4},
              {"previous", Json{{"sessions", 40'100}, {"unique_visitors", 35'500}, {"orders", 1'109}, {"revenue_minor", 80'000'000'000}, {"conversion_rate_pct", 2.6}}}});
  Json series = Json::array();
  // Days 3, 10, 17 and 24 are zero and leave gaps among the bars. The others run from 1'000'000 to
  // 8'500'000 without randomness, so the picture repeats: for i = 1, 7'919 % 31 = 14 gives
  // 4'500'000.
  for (int i = 0; i < 30; ++i) series.push_back(Json{{"gross_minor", i % 7 == 3 ? 0 : 1'000'000 + (i * 7'919 % 31) * 250'000}});
  answer("/api/analytics/sales", Json{{"series", series}, {"total_gross_minor", 98'765'432'150}, {"orders", 1'109}, {"aov_minor", 89'058'550}});
  answer("/api/analytics/funnel",
         Json{{"steps", Json::array({Json{{"step", "sessions"}, {"value", 48'210}, {"rate_of_sessions_pct", 100}},
                                     Json{{"step", "product_views"}, {"value", 30'110}, {"rate_of_sessions_pct", 62.5}},
                                     Json{{"step", "add_to_carts"}, {"value", 4'388}, {"rate_of_sessions_pct", 9.1}},
                                     Json{{"step", "begin_checkouts"}, {"value", 1'937}, {"rate_of_sessions_pct", 4.0}},
                                     Json{{"step", "purchases"}, {"value", 1'109}, {"rate_of_sessions_pct", 2.3}}})},
              {"conversion_rate_pct", 2.3}});
  // The long Bengali name tries the row's width. The second product carries no name, so its row
  // falls back to the removed-product title with part of its id.
  answer("/api/analytics/top-products",
         Json{{"rows", Json::array({Json{{"product_id", "p1"}, {"name", QString::fromUtf8("নাপা এক্সট্রা ৫০০ মিগ্রা ট্যাবলেট — পরিবার প্যাক, দীর্ঘ নামের পণ্য").toStdString()},
                                         {"views", 12'040}, {"purchases", 731}, {"view_to_buy_pct", 6.07}},
                                    Json{{"product_id", "prd_9f2c41d07ab3"}, {"views", 3'120}, {"purchases", 88}, {"view_to_buy_pct", 2.82}},
                                    Json{{"product_id", "p3"}, {"name", "Seclo 20 (Omeprazole)"}, {"views", 1'022}, {"purchases", 12}, {"view_to_buy_pct", 1.17}}})}});
  answer("/api/analytics/search-terms", Json{{"rows", Json::array({Json{{"term", "napa"}, {"searches", 4'210}},
                                                                    Json{{"term", QString::fromUtf8("বেবি ডায়াপার নতুন জন্মানো শিশুর জন্য").toStdString()}, {"searches", 977}},
                                                                    Json{{"term", "vitamin c"}, {"searches", 12}}})}});
  // The lower-case xk is a country with a list row but no outline on the globe. Without countries
  // the rows array is present but empty, which is a successful answer and not a failure.
  answer("/api/analytics/traffic",
         countries ? Json{{"rows", Json::array({Json{{"key", "BD"}, {"count", 39'120}, {"views", 120'300}, {"purchases", 1'000}},
                                                Json{{"key", "IN"}, {"count", 3'100}, {"views", 9'800}, {"purchases", 41}},
                                                Json{{"key", "AE"}, {"count", 2'200}, {"views", 8'100}, {"purchases", 40}},
                                                Json{{"key", "US"}, {"count", 1'900}, {"views", 6'000}, {"purchases", 20}},
                                                Json{{"key", "xk"}, {"count", 12}, {"views", 30}, {"purchases", 0}}})}}
                   : Json{{"rows", Json::array()}});
}

// The page keeps using the rig's container and router, so the rig has to outlive it.
StorefrontAnalyticsScreen *openPage(AnalyticsRig &rig, bool bn, Brightness brightness, QSize size) {
  return rig.openWith([&](QWidget *parent) { return new StorefrontAnalyticsScreen(*rig.container, rig.router.get(), parent); }, bn, brightness, size);
}

TEST(StorefrontGallery, TheWholePageLoadingFailedAndWithoutCountries) {
  // A failed ASSERT leaves the whole test, and the remaining languages and brightnesses then go
  // unrendered; a failed EXPECT lets them go on.
  for (const bool bn : {false, true}) {
    for (const Brightness brightness : {Brightness::light, Brightness::dark}) {
      {
        AnalyticsRig rig;
        serve(rig, true);
        // The height of 3000 brings the geography into reach without scrolling; it requests its
        // data once it is in reach.
        openPage(rig, bn, brightness, {900, 3000});
        ASSERT_TRUE(rig.waitFor(QStringLiteral("sa-geo-row-IN")));
        // The outlines load apart from the traffic rows, so a visible row does not yet mean a
        // visible globe.
        rig.settleUntil([&] { return rig.shows(QStringLiteral("sa-globe")); });
        rig.click(QStringLiteral("sa-geo-row-IN"));
        rig.timers.advance(std::chrono::milliseconds(1500));  // the globe eases to India
        EXPECT_TRUE(rig.shoot(QStringLiteral("storefront-analytics"), bn, brightness));
      }
      {
        AnalyticsRig rig;
        serve(rig, true);
        // Routing a path again replaces the answer that serve gave it, so this loop has to follow
        // serve.
        for (const char *path : {"overview", "sales", "funnel", "top-products", "search-terms", "traffic"}) {
          rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/analytics/") + QString::fromLatin1(path), LoopbackHttpResponse::stalled());
        }
        openPage(rig, bn, brightness, {900, 1400});
        // No wait comes before this shot: with all six answers stalled, nothing can take the place
        // of the loading state.
        EXPECT_TRUE(rig.shoot(QStringLiteral("storefront-analytics-loading"), bn, brightness));
      }
      {
        AnalyticsRig rig;
        serve(rig, true);
        for (const char *path : {"overview", "sales", "funnel", "top-products", "search-terms", "traffic"}) {
          rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/analytics/") + QString::fromLatin1(path),
                           LoopbackHttpResponse::json(500, Json{{"ok", false}, {"error", {{"code", "boom"}, {"message", "down"}}}}));
        }
        openPage(rig, bn, brightness, {900, 1400});
        // The six sections share one error name, so the count tells when the last of them, the
        // geography included, has failed.
        rig.settleUntil([&] { return rig.shown(QStringLiteral("sa-section-error")).size() == 6; });
        EXPECT_TRUE(rig.shoot(QStringLiteral("storefront-analytics-failed"), bn, brightness));
      }
      {
        AnalyticsRig rig;
        serve(rig, false);
        openPage(rig, bn, brightness, {900, 1100});
        auto *list = rig.visible<QScrollArea>(QStringLiteral("sa-list"));
        // The maximum is the one of this moment, while the sections above may still be loading. It
        // is enough to bring the geography into reach.
        list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
        ASSERT_TRUE(rig.waitFor(QStringLiteral("sa-geo-empty")));
        rig.settle();
        // Answers that arrived in the meantime can have changed the content's height, so the end
        // is looked up again before the shot.
        list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
        EXPECT_TRUE(rig.shoot(QStringLiteral("storefront-analytics-geo-empty"), bn, brightness));
      }
      {
        // A website no visitor has reached yet: the overview says so instead of a row of zeros.
        AnalyticsRig rig;
        // The traffic answer without countries stays in force; the five other paths are replaced
        // below.
        serve(rig, false);
        const auto answer = [&rig](const char *path, Json data) {
          rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/analytics/") + QString::fromLatin1(path), okData(std::move(data)));
        };
        // Sessions, orders and page views are all zero here, and the overview then shows its empty
        // body in place of the tiles.
        answer("overview", Json{{"sessions", 0}, {"orders", 0}, {"page_views", 0}, {"product_views", 0}, {"searches", 0}});
        answer("sales", Json{{"series", Json::array({Json{{"gross_minor", 0}}, Json{{"gross_minor", 0}}})}, {"orders", 0}});
        answer("funnel", Json{{"steps", Json::array({Json{{"step", "sessions"}, {"value", 0}}})}});
        answer("top-products", Json{{"rows", Json::array()}});
        answer("search-terms", Json{{"rows", Json::array()}});
        openPage(rig, bn, brightness, {900, 1400});
        ASSERT_TRUE(rig.waitFor(QStringLiteral("sa-overview-empty")));
        EXPECT_TRUE(rig.shoot(QStringLiteral("storefront-analytics-overview-empty"), bn, brightness));
      }
    }
  }
}

}  // namespace storefront_analytics_gallery_test
}  // namespace tavro::analytics_test
