// The purchasing pages opened in English and switched to Bengali while they show, over a loopback server as the
// cloud API: the reorder suggestions (with a quantity stepped and a tick taken off) and a purchase order, each
// also in its failed state. None of them may keep an English text the page has in Bengali, lose what the user
// changed, or ask the server again.
#include "tavrolinde_mobile/src/screens/purchasing/po_detail_screen.h"
#include "tavrolinde_mobile/src/screens/purchasing/reorder_suggestions_card.h"
#include "tavrolinde_mobile/src/screens/purchasing/reorder_suggestions_screen.h"

#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tests/support/live_language_check.h"
#include "tests/tavrolinde_mobile/screens/purchasing/purchase_paper_rig.h"

#include <QCheckBox>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <gtest/gtest.h>

#include <functional>

namespace tavro::purchasing_pages_language_test {

using namespace purchase_paper_test;

Json reorderAnswer() {
  Json lines = Json::array();
  for (const char *id : {"p1", "p2"}) {
    lines.push_back(Json{{"product_id", id}, {"name", std::string("Product ") + id}, {"sku", std::string("SKU-") + id}, {"on_hand", 4},
                         {"in_transit_qty", 6}, {"reorder_level", 20}, {"pack_size", 12}, {"suggested_qty", 24}, {"days_of_stock", 5.0}});
  }
  return Json{{"groups", Json::array({Json{{"supplier_id", "sup_square"}, {"supplier_name", "Square Pharmaceuticals"}, {"line_count", 2},
                                           {"lines", lines}},
                                      Json{{"supplier_id", nullptr}, {"line_count", 1},
                                           {"lines", Json::array({Json{{"product_id", "p9"}, {"name", "Loose item"}, {"on_hand", 0},
                                                                       {"reorder_level", 5}, {"suggested_qty", 5}}})}}})},
              {"params", Json::object()}};
}

Json orderAnswer() {
  return Json{{"id", "po_1"}, {"po_no", "PO-000123"}, {"supplier_id", "sup_square"}, {"supplier_name", "Square Pharmaceuticals"},
              {"branch_id", "brn_gulshan"}, {"status", "rejected"}, {"subtotal_minor", 375000}, {"vat_minor", 65250},
              {"total_minor", 440250}, {"expected_date", 1'797'000'000}, {"rejection_reason", "Too dear"},
              {"submitted_by_user_id", "usr_9"}, {"submitted_at", 1'796'000'000}, {"notes", "Deliver before noon"},
              {"lines", Json::array({Json{{"id", "pol_1"}, {"product_id", "prd_1"}, {"product_name", "Napa 500"}, {"product_sku", "NAPA-500"},
                                          {"qty_ordered", 300}, {"qty_received", 0}, {"unit_cost_minor", 1250}, {"line_total_minor", 375000}}})}};
}

struct PageCase {
  const char *page;
  // Serves and opens the page, and waits until `shown` shows.
  std::function<void(PaperRig &rig, bool bengali)> open;
  const char *shown;
  // What the user changes before the switch, and what must still hold after it.
  std::function<void(PaperRig &rig)> change;
  std::function<void(PaperRig &rig)> kept;
};

void openReorder(PaperRig &rig, bool bengali, const LoopbackHttpResponse &answer) {
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/branches"),
                   dataAnswer(Json{{"items", Json::array({Json{{"id", "brn_gulshan"}, {"name", "Gulshan"}}})}}));
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/reorder-suggestions"), answer);
  rig.router->go(QStringLiteral("/home/purchasing"));
  rig.router->push(QStringLiteral("/home/purchasing/reorder"));
  rig.show([&](QWidget *parent) { return new ReorderSuggestionsScreen(*rig.container, rig.router.get(), parent); }, {1000, 800}, bengali);
}

void openOrder(PaperRig &rig, bool bengali, const LoopbackHttpResponse &answer) {
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/purchase-orders/po_1"), answer);
  rig.router->go(QStringLiteral("/home/purchasing"));
  rig.router->push(QStringLiteral("/home/purchasing/orders/po_1"));
  rig.show([&](QWidget *parent) { return new PoDetailScreen(*rig.container, rig.router.get(), QStringLiteral("po_1"), parent); }, {1000, 500},
           bengali);
}

TEST(PurchasingPagesLanguageTest, ALanguageSwitchTurnsTheOpenPageBengaliWithWhatTheUserChanged) {
  struct RestoreLocale {
    QLocale saved = QLocale();
    ~RestoreLocale() { setAppLocale(saved); }
  } restore;
  const auto nothing = [](PaperRig &) {};
  const PageCase cases[] = {
      {"reorder suggestions",
       [](PaperRig &rig, bool bengali) { openReorder(rig, bengali, dataAnswer(reorderAnswer())); },
       "reorder-group-unassigned",
       [](PaperRig &rig) {
         rig.click(QStringLiteral("reorder-qty-plus-p1"));
         rig.click(QStringLiteral("reorder-check-p2"));
       },
       [](PaperRig &rig) {
         EXPECT_EQ(rig.visible<QPushButton>(QStringLiteral("reorder-qty-value-p1"))->text(), QStringLiteral("36"));
         EXPECT_FALSE(rig.visible<QCheckBox>(QStringLiteral("reorder-check-p2"))->isChecked());
         EXPECT_EQ(rig.visible<QPushButton>(QStringLiteral("reorder-draft-sup_square"))->text(), QStringLiteral("খসড়া PO তৈরি (1)"));
       }},
      {"reorder suggestions that failed",
       [](PaperRig &rig, bool bengali) { openReorder(rig, bengali, refusedAnswer(500, "server_error", "Down")); },
       "reorder-error", nothing, nothing},
      {"purchase order",
       [](PaperRig &rig, bool bengali) { openOrder(rig, bengali, dataAnswer(orderAnswer())); },
       "po-detail-body",
       [](PaperRig &rig) { rig.visible<QScrollArea>(QStringLiteral("po-detail-body"))->verticalScrollBar()->setValue(80); },
       [](PaperRig &rig) {
         EXPECT_EQ(rig.visible<QScrollArea>(QStringLiteral("po-detail-body"))->verticalScrollBar()->value(), 80) << "where it was scrolled";
       }},
      {"purchase order that failed",
       [](PaperRig &rig, bool bengali) { openOrder(rig, bengali, refusedAnswer(404, "not_found", "No such order")); },
       "po-detail-error", nothing, nothing},
  };
  for (const PageCase &c : cases) {
    SCOPED_TRACE(c.page);
    const auto opened = [&](PaperRig &rig, bool bengali) {
      c.open(rig, bengali);
      EXPECT_TRUE(rig.settleUntil([&] { return rig.visible(QString::fromLatin1(c.shown)) != nullptr; }));
      c.change(rig);
      return test::settledTextsIn(rig.window());
    };
    PaperRig english;
    const QSet<QString> englishTexts = opened(english, false);
    PaperRig bengali;
    const QSet<QString> bengaliTexts = opened(bengali, true);
    PaperRig rig;
    opened(rig, false);
    const qsizetype asked = rig.server.requests().size();
    setAppLocale(localeOf(AppLanguage::bn));
    const QStringList left = test::englishLeftAfterSwitch(englishTexts, bengaliTexts, test::settledTextsIn(rig.window()));
    EXPECT_TRUE(left.isEmpty()) << left.join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(test::englishLeftAfterSwitch(englishTexts, bengaliTexts, englishTexts).isEmpty());
    EXPECT_EQ(rig.server.requests().size(), asked) << "nothing is asked again";
    c.kept(rig);
    setAppLocale(localeOf(AppLanguage::en));
  }
}

}  // namespace tavro::purchasing_pages_language_test
