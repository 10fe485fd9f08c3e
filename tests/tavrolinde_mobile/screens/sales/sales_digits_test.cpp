// A sale's item row in Bengali writes its quantity in Bengali digits; its warranty window keeps ASCII digits in
// both languages, as the warranty text's own rule has them (and a printed receipt keeps its own rule).
#include "tavrolinde_mobile/src/screens/sales/sale_detail_sheet_p.h"

#include "tests/tavrolinde_mobile/screens/sales_history_screen_test_support.h"

#include <QLabel>

#include <algorithm>

#include <gtest/gtest.h>

namespace tavro::sales_history_screen_test {
namespace {

// Shows one sale with one item line in the detail sheet and compares the row's quantity and
// warranty texts for Bengali and English. The line comes from lineJson, goes into both the sale
// handed to the sheet and the detail reply, and is read back from the labels by object name. The
// digit check covers 0 to 9 alone, so Bengali digits pass it, which QChar::isDigit would not
// allow.
bool hasLatinDigit(const QString &text) {
  return std::any_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

Json lineJson(const char *id, double qty, const char *uom) {
  Json line = Json::object();
  line["id"] = id;
  line["name"] = "Rice";
  line["qty"] = qty;
  line["uom"] = uom;
  line["unit_price_minor"] = 1000;
  // The cast drops any fraction. 2.5 gives exactly 2500, so nothing is lost for the quantities
  // used here.
  line["line_total_minor"] = qint64(qty * 1000);
  return line;
}

TEST(SalesItemRowDigits, TheQuantityFollowsTheLanguagesDigitsAndTheWarrantyWindowKeepsAsciiDigits) {
  // The warranty column is just the beginning of the text, because a date follows it. Its 365 is
  // in ASCII digits in the Bengali rows too.
  const struct {
    bool bengali;
    double qty;
    const char *quantity;
    const char *warrantyStart;
  } cases[] = {
      {true, 12, "পরিমাণ ১২ একক", "ওয়ারেন্টি: 365 দিন ("},
      {true, 2.5, "পরিমাণ ২.৫ একক", "ওয়ারেন্টি: 365 দিন ("},
      {false, 12, "Qty 12 units", "Warranty: 365 days (until "},
  };
  for (const auto &c : cases) {
    SalesHistoryRig rig(RigOptions{BusinessVertical::gadget});
    Json sale = saleJson(QStringLiteral("sal_1"), 3000);
    Json line = lineJson("ln_1", c.qty, "tablet");
    line["warranty_days"] = 365;
    Json items = Json::array({line});
    sale["items"] = items;
    sale["payments"] = Json::array({Json{{"provider", "cash"}, {"amount_minor", sale["total_minor"]}}});
    rig.answerDetail(sale);
    SaleDetailSheet *sheet = rig.show([&](QWidget *parent) { return new SaleDetailSheet(*rig.container, Sale::fromJson(sale), nullptr, {}, {}, parent); },
                                      {560, 900}, c.bengali);
    // The rows to be checked come from the detail reply, so it must have arrived. The settle after
    // it lets them be laid out.
    ASSERT_TRUE(rig.settleUntil([&] { return sheet->detail().has_value(); }));
    rig.settle();
    // value(0) gives null for an empty list, so a missing row fails at the next line instead of
    // crashing.
    QWidget *row = rig.visibleNamed(QStringLiteral("sale-detail-item-ln_1")).value(0);
    ASSERT_NE(row, nullptr);
    const QString quantity = row->findChild<QLabel *>(QStringLiteral("sale-detail-item-qty"))->text();
    const QString warranty = row->findChild<QLabel *>(QStringLiteral("sale-detail-item-warranty"))->text();
    EXPECT_EQ(quantity, QString::fromUtf8(c.quantity)) << c.qty;
    EXPECT_TRUE(warranty.startsWith(QString::fromUtf8(c.warrantyStart))) << warranty.toStdString();
    if (c.bengali) {
      EXPECT_FALSE(hasLatinDigit(quantity)) << quantity.toStdString();
    }
  }
}

}  // namespace
}  // namespace tavro::sales_history_screen_test
