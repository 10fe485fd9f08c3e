// The prescriptions review queue and a prescription under review opened in English and switched to Bengali
// while they show, over a loopback server as the cloud API: the queue scrolled, empty and failed; a
// prescription pending review scrolled, and one that failed to load. None of them may keep an English text
// the page has in Bengali, lose where it was scrolled, or ask the server again.
#include "tests/tavrolinde_mobile/screens/rx/rx_test_support.h"

#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tests/support/live_language_check.h"

#include <QScrollArea>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace tavro::rx_test {
namespace rx_pages_language_test {

// Statuses repeat every four rows, so rx_3 is expired and rx_4 is pending_review again; a list of
// at least four rows therefore draws each status text. A count of 0 still gives an items array, an
// empty one, which is what the empty state is tested with.
Json queue(int count) {
  Json items = Json::array();
  const char *statuses[] = {"pending_review", "validated", "voided", "expired"};
  for (int i = 0; i < count; ++i) {
    Json item{{"id", "rx_" + std::to_string(i)}, {"status", statuses[i % 4]}, {"created_at", "1736848800000"}};
    if (i % 3 != 0) item["doctor_name"] = "Dr. Farhana Rahman";
    items.push_back(item);
  }
  return Json{{"items", items}};
}

// One item has a drug class and the other is an antibiotic, so the page has warnings of both kinds
// to translate. The second item has no qty_text, and the empty key list leaves the page without a
// scan.
Json detail() {
  return Json{{"id", "rx_1"},
              {"customer_name", "Rahim Uddin"},
              {"customer_phone", "+8801711223344"},
              {"doctor_name", "Dr. Farhana Rahman"},
              {"status", "pending_review"},
              {"ocr_status", "completed"},
              {"image_r2_keys", Json::array()},
              {"notes", "Bring the old strip"},
              {"items", Json::array({Json{{"id", "i1"}, {"generic_text", "Clonazepam 0.5 mg"}, {"qty_text", "10"}},
                                     Json{{"id", "i2"}, {"generic_text", "Amoxicillin 500 mg"}}})},
              {"ncd_warnings", Json::array({Json{{"prescription_item_id", "i1"}, {"ncd_class", "A"}, {"is_antibiotic", false}},
                                            Json{{"prescription_item_id", "i2"}, {"is_antibiotic", true}}})}};
}

struct PageCase {
  const char *page;
  // Called three times per case, each time on a fresh rig, so it must hold all it needs by value
  // and keep nothing between calls.
  std::function<void(RxRig &rig, bool bengali)> open;
  // What shows once the page is ready.
  const char *shown;
  // The scroll area scrolled before the switch and how far, none when empty.
  const char *scrolled = nullptr;
  int place = 0;
};

// Each state is opened three times: once in English and once in Bengali as references, and once in
// English to be switched while it shows. The switched page is then compared with both references.
TEST(RxPagesLanguageTest, ALanguageSwitchTurnsTheOpenPageBengaliWhereItWasScrolled) {
  // The locale belongs to the whole process. Restoring it in a destructor also covers the early
  // return of a failed ASSERT, which would otherwise leave Bengali on for later tests.
  struct RestoreLocale {
    QLocale saved = QLocale();
    ~RestoreLocale() { setAppLocale(saved); }
  } restore;
  const auto openQueue = [](const LoopbackHttpResponse &answer) {
    // The answer is copied into the inner lambda because the argument is a temporary that is gone
    // by the time a case runs.
    return [answer](RxRig &rig, bool bengali) {
      rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/prescriptions"), answer);
      rig.openQueue({900, 500}, bengali);
    };
  };
  const auto openDetail = [](const LoopbackHttpResponse &answer) {
    return [answer](RxRig &rig, bool bengali) {
      rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/prescriptions/rx_1"), answer);
      rig.openDetail(QStringLiteral("rx_1"), {900, 500}, bengali);
    };
  };
  const PageCase cases[] = {
      {"review queue scrolled", openQueue(okData(queue(14))), "rx-queue-row-rx_13", "rx-queue-body", 120},
      {"review queue empty", openQueue(okData(queue(0))), "rx-queue-empty"},
      {"review queue failed", openQueue(refusal(500, "server_error", "Database is resting")), "rx-queue-error"},
      {"prescription pending review scrolled", openDetail(okData(detail())), "rx-detail-validate", "rx-detail-body", 100},
      {"prescription that failed to load", openDetail(refusal(500, "server_error", "Database is resting")), "rx-detail-error"},
  };
  for (const PageCase &c : cases) {
    SCOPED_TRACE(c.page);
    // Only EXPECT is used in here: an ASSERT returns without a value, which a lambda that returns
    // the texts can't do.
    const auto opened = [&](RxRig &rig, bool bengali) {
      c.open(rig, bengali);
      EXPECT_TRUE(rig.settleUntil([&] { return rig.visible(QString::fromLatin1(c.shown)) != nullptr; })) << c.shown;
      if (c.scrolled) {
        auto *area = rig.visible<QScrollArea>(QString::fromLatin1(c.scrolled));
        EXPECT_NE(area, nullptr);
        if (area) {
          // A scroll bar clamps its value to its range. With a maximum of 80, a place of 120 would
          // become 80, and the last check would blame the language switch for it.
          EXPECT_GE(area->verticalScrollBar()->maximum(), c.place) << "it scrolls";
          area->verticalScrollBar()->setValue(c.place);
        }
      }
      return test::settledTextsIn(rig.window());
    };
    RxRig english;
    const QSet<QString> englishTexts = opened(english, false);
    RxRig bengali;
    const QSet<QString> bengaliTexts = opened(bengali, true);
    RxRig rig;
    opened(rig, false);
    // Counted once the page is ready, so any later rise comes from the switch.
    const int asked = rig.server.requestCount();
    setAppLocale(localeOf(AppLanguage::bn));
    const QStringList left = test::englishLeftAfterSwitch(englishTexts, bengaliTexts, test::settledTextsIn(rig.window()));
    EXPECT_TRUE(left.isEmpty()) << left.join(QLatin1Char('\n')).toStdString();
    // The control for the check above: English texts passed off as the switched page must be
    // reported, or the comparison could not find anything at all.
    EXPECT_FALSE(test::englishLeftAfterSwitch(englishTexts, bengaliTexts, englishTexts).isEmpty());
    EXPECT_EQ(rig.server.requestCount(), asked) << "nothing is asked again";
    EXPECT_NE(rig.visible(QString::fromLatin1(c.shown)), nullptr) << "the same state shows";
    if (c.scrolled) {
      auto *area = rig.visible<QScrollArea>(QString::fromLatin1(c.scrolled));
      ASSERT_NE(area, nullptr);
      EXPECT_EQ(area->verticalScrollBar()->value(), c.place) << "where it was scrolled";
    }
    // Back to English, so that the next case doesn't start out in Bengali.
    setAppLocale(localeOf(AppLanguage::en));
  }
}

}  // namespace rx_pages_language_test
}  // namespace tavro::rx_test
