// Pictures of the landing page, the help sheet and the status banners in both languages and brightnesses,
// under build/gallery: an owner's live day with long Bengali names and big amounts, a cashier's, the sample,
// the device's own figures, a failure and the loading state, a gadget shop; the help sheet's list, article,
// failure, loading, no articles and an article on its way; the catalogue card and the device-binding strips.
#include "tests/tavrolinde_mobile/screens/today/today_test_support.h"

#include "tavrolinde_mobile/src/screens/help/help_sheet.h"
#include "tavrolinde_mobile/src/screens/help/help_sheet_p.h"
#include "tavrolinde_mobile/src/state/catalog_bootstrap.h"
#include "tavrolinde_mobile/src/sync/device_binding.h"
#include "tavrolinde_mobile/src/widgets/device_binding_banner.h"
#include "tavrolinde_shared/src/tokens/accessibility_flags.h"

#include <QFileInfo>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace tavro::today_test {
namespace {

// Renders the dashboard, the help sheet and the binding strips in each of their states, in both
// languages and both brightnesses, and saves a picture of each. Every picture gets a rig of its
// own: server routes and provider values are prepared first where the first load depends on them,
// then the widget is shown, the state is waited for, and shoot() writes the image. The checks only
// make sure that the wanted state was reached and the picture taken; how it looks is left to
// whoever opens the gallery. A Scene describes one dashboard state for the loops of the first
// test.
struct Scene {
  // Names the picture file and labels the scene's failed checks.
  const char *name;
  TodayRigOptions options;
  // Runs after the rig is made and before the page opens, so the page's first requests already
  // meet these routes.
  std::function<void(TodayRig &)> prepare;
  // False where the figures never arrive: waiting for a loaded page would then fail the test.
  bool waitLoaded = true;
};

// The pictures show the page at rest: no entrance under way.
class StillMotion {
 public:
  // was_ is initialised before the body runs, so it holds the setting from before the change.
  StillMotion() : was_(AccessibilityFlags::instance().reducedMotion()) { AccessibilityFlags::instance().setReducedMotion(true); }
  // The flag belongs to a process-wide instance; left on, it would carry over into the tests that
  // run afterwards in the same program.
  ~StillMotion() { AccessibilityFlags::instance().setReducedMotion(was_); }

 private:
  bool was_;
};

// Seven scenes in two languages and two brightnesses make 28 pictures.
TEST(TodayGalleryTest, TheLandingPageInEveryState) {
  StillMotion still;
  // The today-owner scene captures this by reference, so it has to be declared before the scenes
  // and live as long as they do.
  const Json twoBranches{{"items", Json::array({branchJson("brn_a", "ধানমন্ডি শাখা (প্রধান কার্যালয়)", true, true), branchJson("brn_b", "Mirpur 10")})}};
  const std::vector<Scene> scenes = {
      {"today-owner", {}, [&](TodayRig &rig) {
         rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/today/metrics"), okData(liveMetrics(true)));
         rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/branches"), okData(twoBranches));
         // Set before the page opens, so the catalogue card is part of the owner's picture.
         rig.container->set(bootstrapStatusProvider, CatalogBootstrapStatus::failed(QStringLiteral("health check failed: HTTP 503")));
       }},
      {"today-cashier", TodayRigOptions{.role = "cashier", .name = "মোছাম্মৎ নুসরাত জাহান", .permissions = QStringList{"pos.operate"}},
       [](TodayRig &rig) {
         Json day = liveMetrics();
         // The redacted answer carries the flag and has no profit field at all, which is different
         // from a profit of zero.
         day["financials_redacted"] = true;
         day.erase("profit_today_minor");
         rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/today/metrics"), okData(day));
       }},
      {"today-mock", TodayRigOptions{.signedIn = false}, [](TodayRig &) {}},
      {"today-cached", {}, [](TodayRig &rig) {
         // A dropped connection is no answer, so the page falls back to the device's own figures;
         // the 500 of the next scene is an answer and leads to the failure panel.
         rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/today/metrics"), LoopbackHttpResponse::connectionReset());
       }},
      {"today-error", {}, [](TodayRig &rig) {
         rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/today/metrics"), refusal(500, "internal", "Down"));
       }},
      {"today-loading", {}, [](TodayRig &rig) {
         // The request stays unanswered, which holds the page in its loading state for as long as
         // the picture takes.
         rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/today/metrics"), LoopbackHttpResponse::stalled());
       }, false},
      {"today-gadget", TodayRigOptions{.vertical = "gadget", .name = "Tanvir"}, [](TodayRig &rig) {
         Json day = liveMetrics();
         day["top_sellers"] = Json::array({Json{{"name", "Samsung Galaxy S24 Ultra 512GB Titanium Black"}, {"revenue_minor", 16'999'900}, {"units_sold", 1}},
                                            Json{{"name", "iPhone 15 Pro Max 256GB"}, {"revenue_minor", 18'500'000}, {"units_sold", 1}}});
         day["money_today"]["methods"] = Json::array({"cash", "card", "bank"});
         rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/today/metrics"), okData(day));
       }},
  };
  for (const Scene &scene : scenes) {
    for (const bool bengali : {false, true}) {
      for (const Brightness brightness : {Brightness::light, Brightness::dark}) {
        TodayRig rig(scene.options);
        scene.prepare(rig);
        rig.open({1100, 1400}, bengali, brightness);
        if (scene.waitLoaded) {
          // A failed ASSERT leaves the whole test, so a scene that doesn't load also stops the
          // pictures after it; a failed shoot() below is reported and the loop goes on.
          ASSERT_TRUE(rig.settleLoaded()) << scene.name;
          // The site configuration arrives separately from the figures. The result of this wait is
          // not checked, so a configuration that is still loading doesn't fail the scene.
          rig.settleStepping([&] { return !rig.container->read(siteConfigProvider).isLoading(); });
        }
        EXPECT_TRUE(rig.shoot(QString::fromLatin1(scene.name), bengali, brightness, 250)) << scene.name;
      }
    }
  }
  EXPECT_TRUE(QFileInfo::exists(test::galleryPath(QStringLiteral("today-owner"), true, Brightness::dark)));
}

// Six states in two languages and two brightnesses make 24 pictures. Each state changes the answer
// of at most one route, and the other routes answer normally.
TEST(TodayGalleryTest, TheHelpSheet) {
  const Json config{{"intro_en", "Your day at a glance: sales, cash, stock that needs attention and who sold what."},
                    {"intro_bn", "এক নজরে আপনার দিন: বিক্রি, নগদ, যে স্টকে নজর দরকার আর কে কত বিক্রি করেছেন।"},
                    {"youtube_url", "https://www.youtube.com/watch?v=abc"},
                    {"youtube_video_id", "abc"}};
  const Json list{{"items", Json::array({Json{{"id", "a1"}, {"slug", "first-sale"}, {"title_en", "Ringing up your first sale"}, {"title_bn", "প্রথম বিক্রি করা"}},
                                         Json{{"id", "a2"}, {"slug", "branches"}, {"title_en", "Reading the figures of one branch or of all branches together"},
                                              {"title_bn", "একটি শাখা বা সব শাখার হিসাব একসাথে দেখা ও বোঝা"}}})}};
  for (const char *state : {"list", "article", "error", "loading", "empty", "article-loading"}) {
    // Wrapped so that == compares the characters; on two plain char pointers it would compare
    // addresses.
    const QLatin1String is(state);
    for (const bool bengali : {false, true}) {
      for (const Brightness brightness : {Brightness::light, Brightness::dark}) {
        TodayRig rig;
        // Stalling the configuration alone is enough to keep the sheet loading, although the
        // article list answers.
        rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/help/config"),
                         is == QLatin1String("loading") ? LoopbackHttpResponse::stalled() : okData(config));
        // A refused list and an empty one are separate states: the first is a 500, the second a
        // success with no items.
        rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/help/articles"),
                         is == QLatin1String("error")   ? refusal(500, "internal", "Down")
                         : is == QLatin1String("empty") ? okData(Json{{"items", Json::array()}})
                                                        : okData(list));
        // The article is fetched by its slug, first-sale, while its row in the list is named after
        // its id, a1.
        rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/help/articles/first-sale"),
                         is == QLatin1String("article-loading")
                             ? LoopbackHttpResponse::stalled()
                             : okData(Json{{"title_en", "Ringing up your first sale"}, {"title_bn", "প্রথম বিক্রি করা"},
                                           {"body_en", "Open New sale, scan or search a product, take the payment and print the receipt. The sale "
                                                       "is stored on this device first and sent to the cloud as soon as it can."},
                                           {"body_bn", "নতুন বিক্রি খুলুন, পণ্য স্ক্যান বা খুঁজুন, পেমেন্ট নিন আর রসিদ প্রিন্ট করুন। বিক্রিটি আগে এই "
                                                       "ডিভাইসে জমা হয়, পরে সুযোগমতো ক্লাউডে যায়।"}}));
        HelpSheet *sheet = rig.show([&](QWidget *parent) { return new HelpSheet(*rig.container, QStringLiteral("getting-started"), bengali, parent); },
                                    {560, 640}, bengali, brightness);
        // With a stalled configuration isLoading() would never turn false, so this state waits for
        // the loading placeholder to appear instead.
        if (is == QLatin1String("loading")) {
          ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("help-sheet-loading")) != nullptr; }));
        } else {
          ASSERT_TRUE(rig.settleStepping([&] { return !sheet->isLoading(); }));
        }
        if (is == QLatin1String("article")) {
          rig.press(QStringLiteral("help-sheet-article-a1"));
          ASSERT_TRUE(rig.settleStepping([&] { return sheet->openArticle().has_value(); }));
        } else if (is == QLatin1String("article-loading")) {
          // The same press as in the article state, but the article's answer stalls, so the wait
          // is for its placeholder and not for an open article.
          rig.press(QStringLiteral("help-sheet-article-a1"));
          ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("help-sheet-article-loading")) != nullptr; }));
        } else if (is == QLatin1String("empty")) {
          ASSERT_TRUE(rig.visible(QStringLiteral("help-sheet-empty")) != nullptr);
        }
        EXPECT_TRUE(rig.shoot(QStringLiteral("help-sheet-") + QString::fromLatin1(state), bengali, brightness));
      }
    }
  }
}

// The help sheet as the landing page's help button opens it, over the page at the size staff see it.
TEST(TodayGalleryTest, TheHelpSheetOverTheLandingPage) {
  const Json config{{"intro_en", "Your day at a glance: sales, cash, stock that needs attention and who sold what."},
                    {"intro_bn", "এক নজরে আপনার দিন: বিক্রি, নগদ, যে স্টকে নজর দরকার আর কে কত বিক্রি করেছেন।"}};
  const Json list{{"items", Json::array({Json{{"id", "a1"}, {"slug", "first-sale"}, {"title_en", "Ringing up your first sale"}, {"title_bn", "প্রথম বিক্রি করা"}}})}};
  for (const bool bengali : {false, true}) {
    for (const Brightness brightness : {Brightness::light, Brightness::dark}) {
      TodayRig rig;
      rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/help/config"), okData(config));
      rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/help/articles"), okData(list));
      // Declared after the rig, so it is destroyed before the container that the opener was given.
      QObject owner;
      // Has to be in place before the help button is clicked below.
      installHelpSheetOpener(*rig.container, &owner);
      rig.open({1280, 720}, bengali, brightness);
      ASSERT_TRUE(rig.settleLoaded());
      rig.click(QStringLiteral("help-action-getting-started"));
      ASSERT_TRUE(rig.settleStepping([&] {
        // The sheet exists only once the click has been handled, so it is looked up anew on every
        // pass and may still be null.
        auto *sheet = rig.visible<HelpSheet>(QStringLiteral("help-sheet"));
        return sheet && !sheet->isLoading();
      }));
      EXPECT_TRUE(rig.shoot(QStringLiteral("help-sheet-open"), bengali, brightness));
      // Takes the window down while the opener's owner and the container still exist.
      rig.closeWindow();
    }
  }
}

TEST(TodayGalleryTest, TheBanners) {
  for (const char *state : {"revoked", "repair"}) {
    for (const bool bengali : {false, true}) {
      for (const Brightness brightness : {Brightness::light, Brightness::dark}) {
        TodayRig rig;
        rig.show([&](QWidget *parent) {
          auto *holder = new QWidget(parent);
          auto *column = new QVBoxLayout(holder);
          // Without margins the strip reaches the edges of the picture.
          column->setContentsMargins(0, 0, 0, 0);
          column->addWidget(new DeviceBindingBanner(*rig.container, [] {}, holder));
          column->addStretch(1);
          return holder;
        }, {720, 160}, bengali, brightness);
        // Set after the banner is mounted, so the strip appears through a change of status. The
        // state named repair stands for repairPending.
        rig.container->notifier(deviceBindingStatusesProvider)
            .set(QStringLiteral("shop"), QLatin1String(state) == QLatin1String("revoked") ? DeviceBindingStatus::revoked
                                                                                           : DeviceBindingStatus::repairPending);
        EXPECT_TRUE(rig.shoot(QStringLiteral("device-binding-") + QString::fromLatin1(state), bengali, brightness));
      }
    }
  }
}

}  // namespace
}  // namespace tavro::today_test
