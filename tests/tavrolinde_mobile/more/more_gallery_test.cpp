// Renders the More hub, the generic lists, the refusal view and the command palette in English and
// Bengali, light and dark, to PNG files under <build>/gallery, so that a person can look at them.
#include "tavrolinde_mobile/src/screens/more/more_screen_p.h"
#include "tavrolinde_mobile/src/screens/shell/home_shell.h"
#include "tavrolinde_mobile/src/widgets/shell_host.h"
#include "tavrolinde_shared/src/tokens/bundled_assets.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"

#include "tests/tavrolinde_mobile/more/more_fixture.h"
#include "tests/support/hold_still.h"
#include "tests/support/render_checks.h"
#include "tests/support/screen_rig.h"

#include <QImage>
#include <gtest/gtest.h>

namespace tavro::more_test {

namespace {

// Eight records cycle through the four statuses with i % 4, so each status shows twice. The times
// lie 3600 seconds apart and the totals grow by 98765 minor units a row, from 1234567890 up to
// 1235259245, which gives long amounts to lay out. The has_more flag is true, so the list also
// draws its load-more footer.
Json salesPage() {
  Json items = Json::array();
  const char *statuses[] = {"paid", "due", "refunded", "partial"};
  for (int i = 0; i < 8; ++i) {
    items.push_back({{"id", std::to_string(9000 + i)},
                     {"sale_no", "S-2026-" + std::to_string(10450 + i)},
                     {"payment_status", statuses[i % 4]},
                     {"completed_at", 1765800000 + i * 3600},
                     {"total_minor", 1234567890LL + i * 98765}});
  }
  return Json{{"ok", true}, {"data", {{"items", items}, {"has_more", true}}}};
}

// The three records differ in what they leave out: a long Bengali name with every field filled, an
// archived supplier with a null contact and a zero balance, and a short one without contact or
// phone whose balance is negative and whose terms are 0 days. With has_more false no load-more
// footer is drawn.
Json suppliersPage() {
  return Json{{"ok", true},
              {"data",
               {{"items",
                 {{{"id", "sp1"}, {"name", "বেক্সিমকো ফার্মাসিউটিক্যালস লিমিটেড (ঢাকা বিভাগীয় পরিবেশক)"},
                   {"contact_name", "মোহাম্মদ রফিকুল ইসলাম"}, {"phone", "01711-223344"},
                   {"opening_balance_minor", 4500000}, {"status", "active"}, {"payment_terms_days", 30}},
                  {{"id", "sp2"}, {"name", "Square Pharmaceuticals Ltd."}, {"contact_name", nullptr}, {"phone", "01811-000000"},
                   {"opening_balance_minor", 0}, {"status", "archived"}},
                  {{"id", "sp3"}, {"name", "Incepta"}, {"status", "active"}, {"payment_terms_days", 0},
                   {"opening_balance_minor", -125050}}}},
                {"has_more", false}}}};
}

// One picture. The prepare step runs before the router moves, so its server routes exist when the
// page opens; the act step runs on the settled page. Either may be an empty function, so the loop
// tests it before the call. The name becomes the picture's name and is used again to load it, so
// it must be unique.
struct Shot {
  const char *name;
  BusinessVertical vertical;
  const char *location;  // empty: the palette or the refusal view over "/home/pos"
  std::function<void(MoreFixture &)> prepare;
  std::function<void(MoreFixture &)> act;
};

void typeInto(MoreFixture &fixture, const char *objectName, const QString &text) {
  auto *field = fixture.find<QLineEdit>(QString::fromLatin1(objectName));
  if (!field) return;
  field->setFocus();
  typeText(field, text);
}

// Waits until the palette can be found, because a caller that types next looks up the palette's
// own search field. The result of the wait is dropped, so a palette that never opens is not
// reported here.
void openPaletteShot(MoreFixture &fixture) {
  openCommandPalette(fixture.page());
  fixture.settleUntil([&] { return fixture.find(QStringLiteral("command-palette")) != nullptr; });
}

}  // namespace

TEST(MoreGallery, RendersTheHubListsRefusalAndPalette) {
  registerBundledFonts();
  // Makes a prepare step that answers GET on the path with the body. The body is copied into the
  // returned function, while the path stays a bare pointer and must therefore be a string literal.
  // The HTTP status is 200 even for the failed list, whose failure is told by "ok": false alone.
  const auto route = [](const char *path, Json body) {
    return [path, body](MoreFixture &f) {
      f.server.route(QStringLiteral("GET"), QString::fromLatin1(path), test::LoopbackHttpResponse::json(200, body));
    };
  };
  const std::vector<Shot> shots = {
      {"more-hub-pharmacy", BusinessVertical::virarozi, "/home/more", {}, {}},
      {"more-hub-motors", BusinessVertical::motors, "/home/more",
       route("/api/vehicles/alerts", Json{{"new_leads", 12}, {"pending_bookings", 3}, {"requested_test_drives", 250}}), {}},
      {"more-hub-search", BusinessVertical::virarozi, "/home/more", {},
       [](MoreFixture &f) {
         // The hub matches texts of the current language only, so the word to type depends on the
         // page's language.
         typeInto(f, "more-module-search", isBengaliContext(f.page()) ? QStringLiteral("সরবরাহ") : QStringLiteral("sup"));
         // The query takes effect only once the debounce has passed. Down then moves the selection
         // from the first result to the second, so the picture shows a selection that a key has
         // moved.
         f.advance(MoreScreen::kSearchDebounce);
         QTest::keyClick(f.find<QLineEdit>(QStringLiteral("more-module-search")), Qt::Key_Down);
       }},
      {"more-hub-no-results", BusinessVertical::virarozi, "/home/more", {},
       [](MoreFixture &f) {
         typeInto(f, "more-module-search", QStringLiteral("zzzz"));
         f.advance(MoreScreen::kSearchDebounce);
       }},
      {"more-list-loading", BusinessVertical::virarozi, "/home/more/sales",
       [](MoreFixture &f) {
         // A stalled answer keeps the list waiting while the picture is taken.
         f.server.route(QStringLiteral("GET"), QStringLiteral("/api/sales"), test::LoopbackHttpResponse::stalled());
       },
       {}},
      {"more-list-failed", BusinessVertical::virarozi, "/home/more/sales",
       route("/api/sales", Json{{"ok", false}, {"error", {{"code", "internal"}, {"message", "x"}}}}), {}},
      {"more-list-empty-create", BusinessVertical::virarozi, "/home/more/purchase-orders",
       route("/api/purchase-orders", Json{{"ok", true}, {"items", Json::array()}}), {}},
      {"more-list-sales", BusinessVertical::virarozi, "/home/more/sales", route("/api/sales", salesPage()), {}},
      {"more-list-suppliers", BusinessVertical::virarozi, "/home/more/suppliers", route("/api/suppliers", suppliersPage()), {}},
      {"more-list-receipts-filters", BusinessVertical::virarozi, "/home/more/goods-receipts",
       route("/api/goods-receipts", Json{{"ok", true}, {"items", Json::array()}}), {}},
      // The refusal as the program shows it: the staff page's route, opened by a cashier.
      {"permission-denied", BusinessVertical::virarozi, "/home/users", {}, {}},
      {"command-palette-empty", BusinessVertical::virarozi, "", {}, openPaletteShot},
      {"command-palette-filtered", BusinessVertical::virarozi, "", {},
       [](MoreFixture &f) {
         openPaletteShot(f);
         typeInto(f, "command-palette-search", isBengaliContext(f.page()) ? QStringLiteral("স্টক") : QStringLiteral("stock"));
         QTest::keyClick(f.find<QLineEdit>(QStringLiteral("command-palette-search")), Qt::Key_Down);
       }},
      {"command-palette-no-match", BusinessVertical::virarozi, "", {},
       [](MoreFixture &f) {
         openPaletteShot(f);
         typeInto(f, "command-palette-search", QStringLiteral("qqqq"));
       }},
  };
  // A new fixture for each picture keeps routes, typed text and open pages from reaching the next
  // one. Fourteen shots in two languages and two brightnesses give 56 files.
  for (const bool bengali : {false, true}) {
    for (const Brightness brightness : {Brightness::light, Brightness::dark}) {
      for (const Shot &shot : shots) {
        // Wrapped in QByteArray so that the characters are compared; == on two plain char pointers
        // would compare addresses.
        const bool cashier = QByteArray(shot.name) == "permission-denied";
        MoreFixture fixture(shot.vertical,
                            cashier ? MoreUser{"cashier", std::optional<QStringList>(QStringList{"pos.operate"})} : MoreUser{},
                            bengali, brightness);
        if (shot.prepare) shot.prepare(fixture);
        // An empty location has the terminating zero as its first character, which selects
        // "/home/pos".
        fixture.router().go(QString::fromLatin1(*shot.location ? shot.location : "/home/pos"));
        fixture.settle(150);
        if (shot.act) shot.act(fixture);
        fixture.settle(200);
        test::holdStill(&fixture.window);
        ASSERT_TRUE(test::saveGalleryRender(&fixture.window, QString::fromLatin1(shot.name), bengali, brightness));
      }
    }
  }
  // Runs after all pictures are saved, because it needs the light and the dark file of a shot
  // together. Only the English pair is compared.
  for (const Shot &shot : shots) {
    const QImage light(test::galleryPath(QString::fromLatin1(shot.name), false, Brightness::light));
    const QImage dark(test::galleryPath(QString::fromLatin1(shot.name), false, Brightness::dark));
    // A QImage is null when its file could not be loaded. Without this check a missing light
    // picture would simply count as different from the dark one.
    ASSERT_FALSE(light.isNull()) << shot.name;
    EXPECT_NE(light, dark) << shot.name;
  }
}

}  // namespace tavro::more_test
