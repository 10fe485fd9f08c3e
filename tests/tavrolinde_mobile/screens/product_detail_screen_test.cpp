// The product page over seeded rows of a real database file: which cards and banners a product gets, the
// figures of its tiles, its lots' cost and margin for staff who may see costs, the specification card from
// the loopback server, and the lot flags sent to it under the manager PIN.
#include "tavrolinde_mobile/src/net/catalog_specs_client.h"
#include "tavrolinde_mobile/src/net/human_error_text.h"
#include "tavrolinde_mobile/src/pos/batch_eligibility.h"
#include "tavrolinde_mobile/src/screens/inventory/product_detail/product_batches_section_p.h"
#include "tavrolinde_mobile/src/screens/inventory/product_detail/product_detail_parts_p.h"
#include "tavrolinde_mobile/src/screens/inventory/product_detail_screen_p.h"
#include "tavrolinde_mobile/src/state/batch_actions.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/widgets/app_snack_bar.h"
#include "tests/support/live_language_check.h"
#include "tests/tavrolinde_mobile/screens/receiving_test_support.h"

#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QPushButton>
#include <QLabel>

#include <gtest/gtest.h>

namespace tavro::product_detail_screen_test {

using receiving_test::ReceivingRig;
using receiving_test::RigOptions;
using test::LoopbackHttpResponse;
using Json = nlohmann::ordered_json;

// Opens the page of `id` and waits until the product (or its absence) is shown.
ProductDetailScreen *openPage(ReceivingRig &rig, const QString &id, QSize size = {1000, 800}, bool bengali = false) {
  // The container and router come from the rig, so the page reads the rows a test added before
  // this call. A test can open several pages in turn on one rig, and the lookups that follow are
  // meant for the latest one.
  auto *screen = rig.show([&](QWidget *parent) { return new ProductDetailScreen(*rig.container, rig.router.get(), id, parent); },
                          size, bengali);
  // Either object ends the wait, so an id without a product need not run to the time-out. The
  // result is not checked here: if neither object appears, the caller's own expectations fail.
  rig.settleUntil([&] { return rig.find(QStringLiteral("product-detail-body")) || rig.find(QStringLiteral("product-detail-not-found")); });
  // One more round after the body appears, so that work it started, such as loading the lots, can
  // land before a test reads the page.
  rig.settle();
  return screen;
}

// Joins the texts of all labels in the current notice with spaces, so tests look for a phrase with
// contains() and need not know which label holds it. With no notice up the result is empty, which
// the failure test uses as its sign that nothing has been said yet.
QString snackText(ReceivingRig &rig) {
  QWidget *notice = AppSnackBarMessenger::of(rig.window()).currentNotice();
  if (!notice) return QString();
  QStringList texts;
  for (QLabel *label : notice->findChildren<QLabel *>()) texts.append(label->text());
  return texts.join(QChar(u' '));
}

// One table drives all the combinations. Many rows come in pairs that differ in one value, so a
// banner is tested on both sides of its rule: 7 of 10 against 10 of 10, or a price of 1000 against
// 1001.
TEST(ProductDetailScreenTest, EachProductGetsTheCardsAndBannersItsRowsCallFor) {
  struct Case {
    const char *name;
    std::vector<std::pair<QString, QVariant>> columns;
    qint64 stock;  // in one lot; negative: no lot
    BusinessVertical vertical = BusinessVertical::virarozi;
    std::optional<LicenseGrade> branchGrade;
    QStringList shown;    // object names that must be visible
    QStringList hidden;   // object names that must not be
    QString onHand;       // the on-hand tile's text, when checked
  };
  // The pack-price rows turn on the MRP divided by the pack size: 10000 / 10 = 1000, so a selling
  // price of 1000 looks like a piece price typed for a pack and raises the banner, while 1001 does
  // not. A compare-at price also keeps it away. The loose-only banner needs stock above zero but
  // below one pack, and a listed product. The weight row holds 46787 grams, shown as 46.787 kg.
  const QList<Case> cases = {
      {"service", {{"stock_tracked", 0}}, -1, BusinessVertical::virarozi, {},
       {"product-detail-service-no-stock", "product-detail-on-hand-note"}, {"product-batches-section"}, QStringLiteral("—")},
      {"serialized", {{"inventory_mode", "serialized"}}, -1, BusinessVertical::gadget, {},
       {"product-units-section-p1"}, {"product-batches-section", "product-detail-service-no-stock"}, {}},
      {"grade B in a grade-C branch", {{"min_license_grade", "B"}}, 5, BusinessVertical::virarozi, LicenseGrade::c,
       {"product-detail-license-grade-banner", "product-batches-section"}, {}, QStringLiteral("5 tablets")},
      {"surgical grade B", {{"min_license_grade", "B"}, {"catalog_source", "surgical"}}, 5, BusinessVertical::virarozi,
       LicenseGrade::c, {}, {"product-detail-license-grade-banner"}, {}},
      {"grade A in an A branch", {{"min_license_grade", "A"}}, 5, BusinessVertical::virarozi, LicenseGrade::a, {},
       {"product-detail-license-grade-banner"}, {}},
      {"pack priced per piece", {{"form", "tablet"}, {"pack_size", 10}, {"mrp_minor", 10000}, {"selling_price_minor", 1000}}, 20,
       BusinessVertical::virarozi, {}, {"product-detail-pack-price-banner"}, {}, {}},
      {"pack at 10.01", {{"form", "tablet"}, {"pack_size", 10}, {"mrp_minor", 10000}, {"selling_price_minor", 1001}}, 20,
       BusinessVertical::virarozi, {}, {}, {"product-detail-pack-price-banner"}, {}},
      {"pack with compare-at", {{"form", "tablet"}, {"pack_size", 10}, {"mrp_minor", 10000}, {"selling_price_minor", 1000},
                                 {"compare_at_price_minor", 1200}},
       20, BusinessVertical::virarozi, {}, {}, {"product-detail-pack-price-banner"}, {}},
      {"7 of 10 listed", {{"form", "tablet"}, {"pack_size", 10}}, 7, BusinessVertical::virarozi, {},
       {"product-detail-loose-only-banner"}, {}, {}},
      {"10 of 10", {{"form", "tablet"}, {"pack_size", 10}}, 10, BusinessVertical::virarozi, {}, {}, {"product-detail-loose-only-banner"}, {}},
      {"0 of 10", {{"form", "tablet"}, {"pack_size", 10}}, 0, BusinessVertical::virarozi, {}, {}, {"product-detail-loose-only-banner"}, {}},
      {"7 of 10 unlisted", {{"form", "tablet"}, {"pack_size", 10}, {"listed", 0}}, 7, BusinessVertical::virarozi, {}, {},
       {"product-detail-loose-only-banner"}, {}},
      {"loose tomatoes in grams", {{"sold_by", "weight"}, {"weight_uom", "kg"}}, 46787, BusinessVertical::supermarket, {},
       {"product-batches-section"}, {}, QStringLiteral("46.787 kg")},
  };
  // A new rig for each row, since every row reuses the ids p1 and b1 and must not see the stock or
  // branch of the row before.
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    RigOptions options;
    options.vertical = c.vertical;
    ReceivingRig rig(options);
    // Rows without a grade leave the rig's own branch as it is, so the grade banner is tested just
    // where a row names one.
    if (c.branchGrade) rig.bindBranch(QStringLiteral("brn_1"), *c.branchGrade);
    rig.addProduct(QStringLiteral("p1"), QStringLiteral("Napa Extend"), c.columns);
    // A stock of 0 still adds a lot, so the "0 of 10" row is a product with an empty lot and not
    // one without lots.
    if (c.stock >= 0) rig.addBatch(QStringLiteral("b1"), QStringLiteral("p1"), c.stock);
    openPage(rig, QStringLiteral("p1"));
    for (const QString &name : c.shown) EXPECT_NE(rig.visible(name), nullptr) << name.toStdString();
    for (const QString &name : c.hidden) EXPECT_EQ(rig.visible(name), nullptr) << name.toStdString();
    // An empty text in the table means the tile is not compared, not that it should be blank.
    if (!c.onHand.isEmpty()) { EXPECT_EQ(rig.textOf(QStringLiteral("product-detail-on-hand")), c.onHand); }
    // A service is never out of stock, even with nothing on hand.
    if (QString::fromLatin1(c.name) == QLatin1String("service")) {
      // The service has no lot at all, so a pill worked out from the on-hand figure alone would
      // say it is out of stock.
      auto *availability = rig.visible<TokenPill>(QStringLiteral("product-detail-availability"));
      ASSERT_NE(availability, nullptr);
      EXPECT_EQ(availability->text(), QStringLiteral("In stock"));
      EXPECT_EQ(rig.textOf(QStringLiteral("product-detail-on-hand-note")),
                noStockExplanation(QStringLiteral("virarozi"), false));
    }
    // The match is on the start of the name and is case-sensitive, so it picks the grade-C branch
    // row and leaves out "surgical grade B", which must not have this banner.
    if (QString::fromLatin1(c.name).startsWith(QLatin1String("grade B"))) {
      EXPECT_EQ(rig.textOf(QStringLiteral("product-detail-license-grade-banner-text")),
                QStringLiteral("Min license grade B exceeds this branch's grade (C)."));
    }
    // The sentence is built from the row's own figures, 7 on hand and a pack of 10. Its start is
    // compared, which leaves the advice after it free to change.
    if (QString::fromLatin1(c.name) == QLatin1String("7 of 10 listed")) {
      EXPECT_TRUE(rig.textOf(QStringLiteral("product-detail-loose-only-banner-text"))
                      .startsWith(QStringLiteral("You have 7 in stock, which is less than one full pack of 10.")));
    }
  }
}

TEST(ProductDetailScreenTest, TilesShowThePiecePriceTheSavingAndTheirColumns) {
  // Three products, one for each rule: p1 is a pack of 10 with a price per piece, p2 has a
  // compare-at price above its selling price, and p3 has one equal to it.
  ReceivingRig rig;
  rig.addProduct(QStringLiteral("p1"), QStringLiteral("Seclo 20"),
                 {{"form", "tablet"}, {"pack_size", 10}, {"selling_price_minor", 3505}, {"mrp_minor", 3600}});
  rig.addProduct(QStringLiteral("p2"), QStringLiteral("Napa"), {{"selling_price_minor", 9000}, {"compare_at_price_minor", 12000}});
  rig.addProduct(QStringLiteral("p3"), QStringLiteral("Ace"), {{"selling_price_minor", 10000}, {"compare_at_price_minor", 10000}});
  openPage(rig, QStringLiteral("p1"));
  // The pack costs 3505, so a tablet is 350.5 minor units. The note reads 3.50, which shows that
  // the half is not rounded up to 3.51.
  EXPECT_EQ(rig.textOf(QStringLiteral("product-detail-selling-price-note")), QStringLiteral("Tk 3.50 per tablet"));
  EXPECT_EQ(rig.textOf(QStringLiteral("product-detail-pack-size")), QStringLiteral("10 tablets"));
  openPage(rig, QStringLiteral("p2"));
  auto *off = rig.visible<TokenPill>(QStringLiteral("product-detail-percent-off"));
  ASSERT_NE(off, nullptr);
  // (12000 - 9000) / 12000 = 25%: the saving is measured against the compare-at price, not the
  // selling price, which would give 33%.
  EXPECT_EQ(off->text(), QStringLiteral("25% off"));
  openPage(rig, QStringLiteral("p3"));
  // A compare-at price equal to the selling price is no saving, so it gets no tile and not a "0%
  // off".
  EXPECT_EQ(rig.visible(QStringLiteral("product-detail-compare-at")), nullptr);
  // The price tiles' labels in each language, for a pack and for a single piece.
  struct Label {
    const char *id;
    bool bengali;
    const char *price;
    const char *mrp;
  };
  // p1 has a pack size of 10 and p2 has none. That alone decides between the pack wording and the
  // plain one, and it must hold in both languages.
  for (const Label &l : {Label{"p1", false, "Pack price", "Pack MRP"}, Label{"p1", true, "প্যাকের দাম", "প্যাকের এমআরপি"},
                         Label{"p2", false, "Selling price", "MRP"}, Label{"p2", true, "বিক্রয় মূল্য", "এমআরপি"}}) {
    openPage(rig, QString::fromLatin1(l.id), {1000, 800}, l.bengali);
    // Takes the first label that findChild returns in the tile as its title, so the check depends
    // on the title coming before the amount among the tile's children. A missing tile gives an
    // empty text and fails the comparison instead of crashing.
    const auto title = [&](const char *tile) {
      QWidget *box = rig.visible(QString::fromLatin1(tile));
      return box ? box->findChild<QLabel *>()->text() : QString();
    };
    EXPECT_EQ(title("product-detail-selling-price-tile"), QString::fromUtf8(l.price)) << l.id << l.bengali;
    EXPECT_EQ(title("product-detail-mrp-tile"), QString::fromUtf8(l.mrp)) << l.id << l.bengali;
  }
  // The pairs lie between and beyond the steps: 500 gives two columns, 600 three and 1000 four. A
  // very narrow 200 still gets two, and 1200 gets no fifth.
  for (const auto &[width, columns] : std::vector<std::pair<int, int>>{{500, 2}, {600, 3}, {1000, 4}, {1200, 4}, {200, 2}}) {
    EXPECT_EQ(productStatsColumns(width), columns) << width;
  }
}

// A language switched while the page is open: no English text is left where the page has a Bengali one, a
// quantity being typed and the place scrolled to stay, and nothing is asked of the server again.
TEST(ProductDetailScreenTest, ALanguageSwitchTurnsTheOpenPageBengali) {
  // The application locale outlives a test, so the destructor puts it back on every way out,
  // including a failed ASSERT that returns early. Without this a failure here would leave later
  // tests reading Bengali texts.
  struct RestoreLocale {
    QLocale saved = QLocale();
    ~RestoreLocale() { setAppLocale(saved); }
  } restore;
  // Four kinds of page, because each one builds different sections with texts of their own, and a
  // section that missed the switch would go unnoticed if it was not on the page.
  const struct {
    const char *name;
    BusinessVertical vertical;
    std::vector<std::pair<QString, QVariant>> columns;
    qint64 stock;  // in one lot; negative: no lot
    QString shown;  // an object name the switched page still shows
  } cases[] = {
      {"lots and banners", BusinessVertical::virarozi, {{"form", "tablet"}, {"pack_size", 10}, {"min_license_grade", "B"}}, 7,
       QStringLiteral("product-detail-loose-only-banner")},
      {"a gadget with quick stock", BusinessVertical::gadget, {}, 4, QStringLiteral("product-detail-serialize-card")},
      {"serialized units", BusinessVertical::gadget, {{"inventory_mode", "serialized"}}, -1, QStringLiteral("product-units-section-p1")},
      {"a service", BusinessVertical::virarozi, {{"stock_tracked", 0}}, -1, QStringLiteral("product-detail-service-no-stock")},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    // True just for the gadget with a lot. The serialized gadget has stock -1 and no quick-add
    // button to press, so the typing steps are skipped for it.
    const bool gadgetStock = c.vertical == BusinessVertical::gadget && c.stock >= 0;
    // Prepares a rig and returns the texts on its page. The English, Bengali and switched pages
    // all go through it with the same rows, so their text sets differ by language and not by data.
    const auto opened = [&](ReceivingRig &rig, bool bengali) {
      rig.bindBranch(QStringLiteral("brn_1"), LicenseGrade::c);
      rig.addProduct(QStringLiteral("p1"), QStringLiteral("Napa Extend"), c.columns);
      if (c.stock >= 0) rig.addBatch(QStringLiteral("b1"), QStringLiteral("p1"), c.stock, 4000);
      // The window is lower than the usual 800, which leaves more of the page to scroll, as the
      // scroll check below needs.
      openPage(rig, QStringLiteral("p1"), {1000, 520}, bengali);
      // Opens the quick-add field before the texts are collected, so the field's own texts are
      // part of the comparison too.
      if (gadgetStock) rig.click(QStringLiteral("quick-add-stock-p1"));
      return test::settledTextsIn(rig.window());
    };
    // Two reference pages come first, one opened in each language. They tell which English texts
    // have a Bengali form, so a product name or another text that is the same in both is not
    // counted as left behind.
    ReceivingRig english(RigOptions{.vertical = c.vertical});
    const QSet<QString> englishTexts = opened(english, false);
    ReceivingRig bengali(RigOptions{.vertical = c.vertical});
    const QSet<QString> bengaliTexts = opened(bengali, true);
    ReceivingRig rig(RigOptions{.vertical = c.vertical});
    opened(rig, false);
    // The quantity is typed after the texts were collected and before the switch. It is input that
    // no row holds, so a page that rebuilt its fields without carrying it over would lose it.
    if (gadgetStock) rig.type(QStringLiteral("quick-add-stock-qty-p1"), QStringLiteral("12"));
    QScrollBar *bar = rig.visible<QScrollArea>(QStringLiteral("product-detail-scroll"))->verticalScrollBar();
    // Half way down, because a page that jumps to the top or to the end on a rebuild would then
    // show another value.
    bar->setValue(bar->maximum() / 2);
    // Read back from the bar, so that the later comparison uses the position the bar really took.
    const int scrolled = bar->value();
    // Counted just before the switch, so the requests made while the page opened do not matter.
    const int asked = rig.server.requestCount();
    setAppLocale(localeOf(AppLanguage::bn));
    const QStringList left = test::englishLeftAfterSwitch(englishTexts, bengaliTexts, test::settledTextsIn(rig.window()));
    EXPECT_TRUE(left.isEmpty()) << left.join(QLatin1Char('\n')).toStdString();
    // Checks the check itself: with the English texts passed as the result of the switch,
    // leftovers must be found. Otherwise the expectation above could pass because the helper never
    // reports anything.
    EXPECT_FALSE(test::englishLeftAfterSwitch(englishTexts, bengaliTexts, englishTexts).isEmpty());
    EXPECT_NE(rig.visible(c.shown), nullptr);
    // The scroll area is looked up again and not taken from the pointer above, so the check also
    // holds if the switch replaced the widget.
    EXPECT_EQ(rig.visible<QScrollArea>(QStringLiteral("product-detail-scroll"))->verticalScrollBar()->value(), scrolled);
    if (gadgetStock) { EXPECT_EQ(rig.visible<QLineEdit>(QStringLiteral("quick-add-stock-qty-p1"))->text(), QStringLiteral("12")); }
    EXPECT_EQ(rig.server.requestCount(), asked) << "nothing is asked again";
    // The guard runs at the end of the test, not after each row, so the next row needs English set
    // again here.
    setAppLocale(localeOf(AppLanguage::en));
  }
}

TEST(ProductDetailScreenTest, AMissingIdShowsProductNotFound) {
  ReceivingRig rig;
  // A null string stands for the missing id: the page must reach its not-found state without a row
  // to look up.
  openPage(rig, QString());
  auto *empty = rig.visible(QStringLiteral("product-detail-not-found"));
  ASSERT_NE(empty, nullptr);
  bool titled = false;
  // The empty state may hold several labels, so any one of them may carry the title.
  for (QLabel *label : empty->findChildren<QLabel *>()) titled = titled || label->text() == QLatin1String("Product not found");
  EXPECT_TRUE(titled);
}

// The rows check the figures on the page, and the plain calls after the loop check the same
// arithmetic without a page, including the recalled lot and weighed goods.
TEST(ProductBatchesSectionTest, CostSummaryAndLotLinesFollowTheSellableLots) {
  struct Lot {
    qint64 stock;
    qint64 cost;
    QString expiry = QStringLiteral("2027-06-30");
  };
  struct Case {
    const char *name;
    qint64 price;
    QList<Lot> lots;
    QString value, average, range, margin;
    bool mixed;
    std::optional<QString> coverage;
  };
  // Worked for "two costs": 1 x 1000 + 3 x 1200 = 4600, over 4 units 1150, and (1500 - 1150) /
  // 1500 = 23.3%. The loss is (10000 - 12000) / 10000 = -20.0%. In the last row the lot with cost
  // 0 counts as not costed: value and average come from the 2 costed units alone, and the note
  // names 2 of 5. It does not make the costs mixed either.
  const QList<Case> cases = {
      {"two costs", 1500, {{1, 1000}, {3, 1200}}, "Tk 46", "Tk 11.50", "Tk 10 – Tk 12", "23.3%", true, {}},
      {"a loss", 10000, {{4, 12000}}, "Tk 480", "Tk 120", "Tk 120", "-20.0%", false, {}},
      {"no price", 0, {{4, 1000}}, "Tk 40", "Tk 10", "Tk 10", "—", false, {}},
      {"no-expiry and uncosted", 1500, {{2, 1000, QStringLiteral("2100-01-01")}, {3, 0}}, "Tk 20", "Tk 10", "Tk 10", "33.3%", false,
       QStringLiteral("These figures cover 2 of 5 units — the rest were received without a purchase cost.")},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    ReceivingRig rig;
    rig.addProduct(QStringLiteral("p1"), QStringLiteral("Napa"), {{"selling_price_minor", c.price}, {"mrp_minor", 20000}});
    // Each lot gets its own id, b0, b1 and so on, and all belong to p1, so the summary has to
    // combine them.
    for (int i = 0; i < c.lots.size(); ++i) {
      rig.addBatch(QStringLiteral("b%1").arg(i), QStringLiteral("p1"), c.lots[i].stock, c.lots[i].cost, c.lots[i].expiry);
    }
    openPage(rig, QStringLiteral("p1"));
    EXPECT_EQ(rig.textOf(QStringLiteral("batch-cost-stat-value")), c.value);
    EXPECT_EQ(rig.textOf(QStringLiteral("batch-cost-stat-avg")), c.average);
    EXPECT_EQ(rig.textOf(QStringLiteral("batch-cost-stat-range")), c.range);
    EXPECT_EQ(rig.textOf(QStringLiteral("batch-cost-stat-margin")), c.margin);
    // The note about mixed costs depends on the costed lots differing, as 1000 and 1200 do.
    EXPECT_EQ(rig.visible(QStringLiteral("batch-cost-mixed-note")) != nullptr, c.mixed);
    // Rows without a coverage text expect an empty one: when all units have a cost there is
    // nothing to explain.
    EXPECT_EQ(rig.textOf(QStringLiteral("batch-cost-coverage-note")), c.coverage.value_or(QString()));
    // Without a price a lot has no margin line at all, while the summary keeps its tile and shows
    // a dash.
    if (c.price == 0) { EXPECT_EQ(rig.visible(QStringLiteral("batch-margin")), nullptr); }
    if (QString::fromLatin1(c.name) == QLatin1String("a loss")) {
      auto *margin = rig.visible<QLabel>(QStringLiteral("batch-margin"));
      ASSERT_NE(margin, nullptr);
      // 12000 - 10000 = 2000 a unit, 20.0% of the price. The lot line drops the minus sign because
      // the word LOSS carries it, whereas the summary shows -20.0%.
      EXPECT_EQ(margin->text(), QStringLiteral("Tk 20/unit LOSS (20.0%)"));
      // Compared with the theme's own token and not a fixed colour, so the test holds when the
      // palette changes.
      EXPECT_EQ(margin->palette().color(QPalette::WindowText), ViraroziColors::of(margin).get(ColorToken::dangerStrong));
    }
    // The lot dated 2100-01-01 stands for one without an expiry and must read as a dash, not as
    // that date.
    if (QString::fromLatin1(c.name).startsWith(QLatin1String("no-expiry"))) {
      bool dash = false;
      // Both lots have a label with this object name, so all of them are searched and one dash is
      // enough.
      for (QLabel *label : rig.window()->findChildren<QLabel *>(QStringLiteral("batch-expiry"))) dash = dash || label->text() == QStringLiteral("Expires —");
      // Collected for the failure message, which then shows what the lots said instead.
      QStringList seen;
      for (QLabel *label : rig.window()->findChildren<QLabel *>(QStringLiteral("batch-expiry"))) seen.append(label->text());
      EXPECT_TRUE(dash) << seen.join(QStringLiteral(" / ")).toStdString();
    }
  }
  // Two lots at 10 and 12 with 1 and 3 units at 15: the figures alone.
  Batch a;
  // The lots expire on 1 January 2027 and the summary is asked as of 14 December 2026, so neither
  // is left out for its date.
  a.stockQty = 1;
  a.costMinor = 1000;
  a.expiryDate = QDateTime(QDate(2027, 1, 1), QTime(0, 0), Qt::UTC);
  // Copied once the expiry is set, so the lots differ just in the fields changed after the copy.
  Batch b = a;
  b.stockQty = 3;
  b.costMinor = 1200;
  Batch recalled = a;
  // The recalled lot must not count. With its 1 unit at 1000 the value would be 5600 and the
  // average 1120, so both figures below would give it away.
  recalled.isRecalled = true;
  const BatchCostSummary summary = summarizeBatchCosts({a, b, recalled}, 1500, QDateTime(QDate(2026, 12, 14), QTime(0, 0), Qt::UTC));
  EXPECT_EQ(summary.stockValueMinor, 4600);
  EXPECT_EQ(summary.averageCostMinor, 1150);
  // Tenths of a percent as a whole number: 350 / 1500 is 23.33%, kept as 233.
  EXPECT_EQ(summary.marginTenths, 233);

  // Loose tomatoes: 46.787 kg and 2.5 kg bought at Tk 80 and Tk 90 a kilogram, sold at Tk 120.
  Batch loose = a;
  // Weighed stock is counted in grams while the cost is for a kilogram, so a lot's value is grams
  // x cost / 1000: 46787 x 8000 / 1000 = 374296.
  loose.stockQty = 46787;
  loose.costMinor = 8000;
  Batch later = loose;
  later.stockQty = 2500;
  later.costMinor = 9000;
  // The last argument says the stock is weighed. Without it the grams would be taken for units.
  const BatchCostSummary weighed = summarizeBatchCosts({loose, later}, 12000, QDateTime(QDate(2026, 12, 14), QTime(0, 0), Qt::UTC), true);
  EXPECT_EQ(weighed.stockValueMinor, 374296 + 22500) << "Tk 3,742.96 and Tk 225.00, never a thousand times more";
  // 396796 / 49.287 = 8050.7, rounded to 8051. The average is again for a kilogram, so it compares
  // directly with the price of 12000.
  EXPECT_EQ(weighed.averageCostMinor, 8051) << "Tk 3,967.96 over 49.287 kg";
}

// Napa is priced by the strip of 10 and its lots are costed by the tablet: every margin sets the strip's
// price against ten tablets' cost, and a lot bought above the price reads as a loss.
TEST(ProductBatchesSectionTest, AStripsPriceIsSetAgainstItsTabletsCost) {
  // Every lot's margin label has the same object name, so it is looked up inside the tile of the
  // lot asked for. The result is null when the tile or its margin line is absent, and callers must
  // check that first.
  const auto marginOf = [](ReceivingRig &rig, const char *lot) {
    auto *tile = rig.window()->findChild<ProductBatchTile *>(QStringLiteral("batch-tile-") + QString::fromLatin1(lot));
    QLabel *margin = tile ? tile->findChild<QLabel *>(QStringLiteral("batch-margin")) : nullptr;
    return margin;
  };
  // Adds the product before its lots and names the lots b0, b1 and so on in the order given. Each
  // pair is a count of tablets and the cost of one tablet.
  const auto seed = [](ReceivingRig &rig, const QList<std::pair<qint64, qint64>> &lots) {
    // The pack size of 10 and the strip level of the unit hierarchy agree. The hierarchy also
    // holds the word "strip", which the lot lines show after the slash.
    rig.addProduct(QStringLiteral("p1"), QStringLiteral("Napa 500 mg"),
                   {{"form", "Tablet"}, {"uom", "tablet"}, {"pack_size", 10}, {"selling_price_minor", 951}, {"mrp_minor", 951},
                    {"uom_hierarchy_json",
                     R"({"base_uom":"tablet","levels":[{"name":"strip","contains_uom":"tablet","conversion_factor":10},{"name":"tablet"}]})"}});
    for (int i = 0; i < lots.size(); ++i) rig.addBatch(QStringLiteral("b%1").arg(i), QStringLiteral("p1"), lots[i].first, lots[i].second);
  };
  {
    SCOPED_TRACE("one lot at Tk 0.70 a tablet");
    ReceivingRig rig;
    seed(rig, {{200, 70}});
    openPage(rig, QStringLiteral("p1"));
    // A strip costs 10 x 70 = 700, so the profit is 951 - 700 = 251, and 251 / 951 = 26.4%.
    // Setting 951 against a single tablet's 70 would give over 92%.
    EXPECT_EQ(rig.textOf(QStringLiteral("batch-cost-stat-margin")), QStringLiteral("26.4%"));
    EXPECT_EQ(rig.textOf(QStringLiteral("batch-cost-stat-avg")), QStringLiteral("Tk 0.70")) << "a tablet's cost stays a tablet's";
    QLabel *margin = marginOf(rig, "b0");
    ASSERT_NE(margin, nullptr);
    EXPECT_EQ(margin->text(), QStringLiteral("Tk 2.51/strip profit (26.4%)"));
    EXPECT_EQ(margin->palette().color(QPalette::WindowText), ViraroziColors::of(margin).get(ColorToken::successStrong));
  }
  {
    SCOPED_TRACE("a second lot bought at Tk 1.00 a tablet, above the strip's price");
    ReceivingRig rig;
    // The two lots fall on either side of the break-even cost of 95.1 a tablet, so the page must
    // show a profit overall and a loss on one lot at the same time.
    seed(rig, {{200, 70}, {50, 100}});
    openPage(rig, QStringLiteral("p1"));
    // 200 x 70 + 50 x 100 = 19000. The value is counted in tablets, so the pack size plays no part
    // in it.
    EXPECT_EQ(rig.textOf(QStringLiteral("batch-cost-stat-value")), QStringLiteral("Tk 190"));
    // 19000 / 250 = 76 a tablet and 760 a strip, so (951 - 760) / 951 = 20.1%. The average is
    // weighted by stock: a plain mean of 70 and 100 would give 85 and a much lower margin.
    EXPECT_EQ(rig.textOf(QStringLiteral("batch-cost-stat-margin")), QStringLiteral("20.1%")) << "Tk 9.51 against Tk 7.60 a strip on average";
    QLabel *loss = marginOf(rig, "b1");
    ASSERT_NE(loss, nullptr);
    // Ten tablets cost 1000 against a price of 951, a loss of 49, and 49 / 951 = 5.2%.
    EXPECT_EQ(loss->text(), QStringLiteral("Tk 0.49/strip LOSS (5.2%)"));
    EXPECT_EQ(loss->palette().color(QPalette::WindowText), ViraroziColors::of(loss).get(ColorToken::dangerStrong));
  }
  {
    SCOPED_TRACE("in Bengali");
    ReceivingRig rig;
    seed(rig, {{200, 70}});
    openPage(rig, QStringLiteral("p1"), {1000, 800}, true);
    QLabel *margin = marginOf(rig, "b0");
    ASSERT_NE(margin, nullptr);
    // Compares the part after the amount: the strip's Bengali name, the word for profit and the
    // percentage in Bengali digits, the same 26.4% as in English.
    EXPECT_TRUE(margin->text().contains(QStringLiteral("/পাতা লাভ (২৬.৪%)"))) << margin->text().toStdString();
  }
  // The figures alone: the summary's pack is worked from the stock value, not the rounded average tablet.
  Batch a;
  // One tablet at 69 and one at 70 make an average of 69.5, chosen because rounding it changes the
  // margin of a whole strip.
  a.stockQty = 1;
  a.costMinor = 69;
  a.expiryDate = QDateTime(QDate(2027, 1, 1), QTime(0, 0), Qt::UTC);
  Batch b = a;
  b.costMinor = 70;
  // The last two arguments say the stock is not weighed and that the price is for 10 pieces.
  const BatchCostSummary summary = summarizeBatchCosts({a, b}, 951, QDateTime(QDate(2026, 12, 14), QTime(0, 0), Qt::UTC), false, 10);
  EXPECT_EQ(summary.averageCostMinor, 70) << "Tk 0.695 a tablet, rounded";
  // 139 x 10 / 2 = 695 a strip gives 256 / 951 = 26.9%. Taking the rounded 70 first would make it
  // 700 and 26.4%, so rounding must come last.
  EXPECT_EQ(summary.marginTenths, 269) << "(951 - 695) / 951, not (951 - 700) / 951";
  // The three figures are the pack's cost, the profit and the margin in tenths of a percent. A
  // pack of one piece leaves the cost as it is, and a loss makes both later figures negative.
  EXPECT_EQ(packMarginAt(70, 10, 951), (PackMargin{700, 251, 264}));
  EXPECT_EQ(packMarginAt(120, 1, 100), (PackMargin{120, -20, -200}));
  // A cost of 0 means the cost is not known, so there is no margin rather than a full one. A price
  // of 0 gives none either, as the margin is a share of the price.
  EXPECT_EQ(packMarginAt(0, 10, 951), std::nullopt);
  EXPECT_EQ(packMarginAt(70, 10, 0), std::nullopt);
}

TEST(ProductBatchesSectionTest, WithoutReportsViewNoCostIsShown) {
  RigOptions options;
  options.role = QStringLiteral("cashier");
  // The list holds the right to sell and not the one to view reports, on which the costs depend.
  options.permissions = QStringList{QStringLiteral("pos.sell")};
  ReceivingRig rig(options);
  rig.addProduct(QStringLiteral("p1"), QStringLiteral("Napa"));
  // The lot has a cost of 1000, so there is a figure to hide and the checks below are not met
  // merely by an uncosted lot.
  rig.addBatch(QStringLiteral("b1"), QStringLiteral("p1"), 4, 1000);
  openPage(rig, QStringLiteral("p1"));
  // The lot itself must still be listed. This also proves that the section was built before the
  // absence of the costs is checked.
  EXPECT_NE(rig.visible(QStringLiteral("batch-tile-b1")), nullptr);
  EXPECT_EQ(rig.visible(QStringLiteral("batch-cost-summary")), nullptr);
  EXPECT_EQ(rig.visible(QStringLiteral("batch-cost-line")), nullptr);
}

TEST(ProductDetailScreenTest, TheSpecificationCardShowsOnlyAListOfSections) {
  ReceivingRig rig;
  rig.addProduct(QStringLiteral("p1"), QStringLiteral("Galaxy A15"));
  rig.addProduct(QStringLiteral("p2"), QStringLiteral("Galaxy A25"));
  // The catalogue path is built from the source and id that the detail answers below carry.
  // value() throws if no path can be made from them, so a wrong setup stops the test here.
  const QString catalogPath = specsPathFor(QStringLiteral("gadget"), QStringLiteral("cat_1"), BusinessVertical::virarozi).value();
  // The page needs two answers in turn: the product's detail names the catalogue entry, and that
  // entry is then fetched for its specifications.
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/products/p1/detail"),
                   LoopbackHttpResponse::json(200, Json{{"ok", true}, {"data", {{"catalog_product_id", "cat_1"}, {"catalog_source", "gadget"}}}}));
  // Queued and not routed, because p1 and p2 point to the same catalogue path but must get
  // different answers. Here the specifications are plain text, which is not a list of sections.
  rig.server.enqueue(QStringLiteral("GET"), catalogPath,
                     LoopbackHttpResponse::json(200, Json{{"ok", true}, {"data", {{"product", {{"specifications", "6.5 inch"}}}}}}));
  openPage(rig, QStringLiteral("p1"));
  // Waits for the catalogue request first. Otherwise the missing card could just mean that the
  // page had not asked yet.
  rig.settleUntil([&] { return !rig.server.requestsTo(QStringLiteral("GET"), catalogPath).isEmpty(); });
  // Expected to run out: the short wait gives a wrongly made card time to appear after the answer
  // came in.
  EXPECT_FALSE(rig.settleUntil([&] { return rig.visible(QStringLiteral("product-detail-specs-card")) != nullptr; }, 100)) << "a specs card showed";
  EXPECT_EQ(rig.visible(QStringLiteral("product-detail-specs-card")), nullptr);

  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/products/p2/detail"),
                   LoopbackHttpResponse::json(200, Json{{"ok", true}, {"data", {{"catalog_product_id", "cat_1"}, {"catalog_source", "gadget"}}}}));
  // The accepted form: an array of sections, each with a title and an array of rows made of a
  // label and a value.
  const Json sections = Json::array({{{"title", "Display"}, {"rows", Json::array({{{"label", "Size"}, {"value", "6.5 inch"}}})}}});
  rig.server.enqueue(QStringLiteral("GET"), catalogPath,
                     LoopbackHttpResponse::json(200, Json{{"ok", true}, {"data", {{"product", {{"specifications", sections}}}}}}));
  // Another product with the same catalogue entry, so the difference in outcome comes from the
  // form of the answer alone.
  openPage(rig, QStringLiteral("p2"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("product-detail-specs-title")) != nullptr; }));
  EXPECT_EQ(rig.textOf(QStringLiteral("product-detail-specs-title")), QStringLiteral("From the shared catalogue"));
}

// GoogleTest makes a new fixture for each test, so each one starts with its own rig, database and
// open page, and with a lot that is not recalled.
class BatchFlagsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The rows go in before the page opens, since the tile is built from them. Routes for the
    // PATCH are added by each test afterwards, as the page sends none until a flag is pressed.
    rig.addProduct(QStringLiteral("p1"), QStringLiteral("Insulin"));
    rig.addBatch(QStringLiteral("b1"), QStringLiteral("p1"), 4, 1000);
    openPage(rig, QStringLiteral("p1"));
  }
  // Reads the stored flag itself, 0 or 1, through the query helper, so the tests see what was
  // saved and not what the button shows.
  qint64 recalledLocally() { return rig.count(QStringLiteral("SELECT is_recalled FROM batches WHERE id = 'b1'")); }
  // The requests received so far, read anew on each call. The tests use the size to tell whether a
  // press sent anything.
  QList<test::LoopbackHttpRequest> patches() { return rig.server.requestsTo(QStringLiteral("PATCH"), QStringLiteral("/api/batches/b1")); }
  // Presses the recall button and enters the PIN; `submit` false cancels the dialog instead.
  void pressRecall(bool submit = true) {
    // The press itself sends nothing. It opens the PIN dialog, and the request follows once that
    // is submitted.
    rig.click(QStringLiteral("batch-toggle-recall"));
    // A failed ASSERT leaves this helper and not the test that called it, so a missing dialog is
    // reported here and the later expectations then fail as well.
    ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("batch-flag-pin")) != nullptr; }));
    if (!submit) {
      // The Cancel button is found by its English text among the visible buttons, so this needs
      // the page to be in English.
      for (QPushButton *button : rig.window()->findChildren<QPushButton *>()) {
        if (button->isVisible() && (button->text() == QLatin1String("Cancel"))) {
          QTest::mouseClick(button, Qt::LeftButton);
          // Stops at once, because the click closes the dialog and the pointers left in the list
          // may belong to widgets that are gone.
          break;
        }
      }
      rig.settle();
      return;
    }
    QTest::keyClicks(rig.visible<QLineEdit>(QStringLiteral("batch-flag-pin")), QStringLiteral("2468"));
    rig.click(QStringLiteral("batch-flag-submit"));
  }

  ReceivingRig rig;
};

TEST_F(BatchFlagsTest, TheLocalRowChangesOnlyAfterTheServerAgreedAndTheBodyHoldsOnlyTheChangedKey) {
  // Starts at -1, a value the column never holds here, so a handler that was not reached cannot
  // pass for a row that was still 0.
  qint64 seenDuringRequest = -1;
  // The handler runs after the request has left and before it is answered, which is the one moment
  // when a row written too early would show as 1.
  rig.server.route(QStringLiteral("PATCH"), QStringLiteral("/api/batches/b1"), [&](const test::LoopbackHttpRequest &) {
    seenDuringRequest = recalledLocally();
    return LoopbackHttpResponse::json(200, Json{{"ok", true}, {"data", {{"id", "b1"}}}});
  });
  pressRecall();
  ASSERT_TRUE(rig.settleUntil([&] { return recalledLocally() == 1; }));
  // Exactly one request: the flag is not sent twice on the way to success.
  ASSERT_EQ(patches().size(), 1);
  // Whole-body equality, so an extra key, such as the other flag with its old value, fails the
  // test.
  EXPECT_EQ(patches()[0].bodyJson(), (Json{{"is_recalled", true}}));
  EXPECT_EQ(seenDuringRequest, 0);
  // The notice comes after the row is saved, so it gets a wait of its own.
  EXPECT_TRUE(rig.settleUntil([&] { return snackText(rig).contains(QStringLiteral("Batch updated")); }));
  // The page reloaded from the store: the lot now offers to clear its recall.
  ASSERT_TRUE(rig.settleUntil([&] {
    auto *button = rig.visible<QPushButton>(QStringLiteral("batch-toggle-recall"));
    return button && button->text() == QLatin1String("Unmark recalled");
  }));
}

TEST_F(BatchFlagsTest, AServerFailureKeepsTheRowAndSaysWhy) {
  // The same 500 answers every attempt, so the client's retries run out and the failure reaches
  // the page.
  rig.server.route(QStringLiteral("PATCH"), QStringLiteral("/api/batches/b1"),
                   LoopbackHttpResponse::json(500, Json{{"ok", false}, {"error", {{"code", "internal"}, {"message", "boom"}}}}));
  pressRecall();
  // Either the notice is already up or the client is holding back a retry on a timer. If neither
  // is true, the loop below would have nothing to move forward.
  ASSERT_TRUE(rig.settleUntil([&] { return !snackText(rig).isEmpty(); }) || rig.timers.nextDueMicros());
  // The API client's retries wait on the fake timers.
  for (int i = 0; i < 10 && snackText(rig).isEmpty(); ++i) {
    if (const std::optional<qint64> due = rig.timers.nextDueMicros()) rig.timers.advance(std::chrono::microseconds(*due - rig.clock.nowMicros()));
    rig.settle(100);
  }
  const QString shown = snackText(rig);
  EXPECT_FALSE(shown.isEmpty());
  // The wording of the failure is left open. What matters is that something is said and that it is
  // not the success text.
  EXPECT_NE(shown, QStringLiteral("Batch updated"));
  // The row is written after the server agrees, so a refusal needs nothing undone: the flag never
  // left 0.
  EXPECT_EQ(recalledLocally(), 0);
  auto *button = rig.visible<QPushButton>(QStringLiteral("batch-toggle-recall"));
  ASSERT_NE(button, nullptr);
  // The tile must leave its busy state on failure too, or the flag could not be tried again
  // without reopening the page.
  EXPECT_TRUE(button->isEnabled());
}

TEST_F(BatchFlagsTest, ASecondPressWhileBusyAndACancelledPinSendNothing) {
  pressRecall(false);
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("batch-flag-pin")) == nullptr; }));
  // Nothing is sent after the PIN went.
  EXPECT_FALSE(rig.settleUntil([&] { return !patches().isEmpty(); }, 100)) << "a cancelled PIN sent the flag";
  EXPECT_TRUE(patches().isEmpty()) << "a cancelled PIN sends nothing";
  // An answer that never arrives keeps the first press in flight, so the tile stays busy for the
  // rest of the test.
  rig.server.route(QStringLiteral("PATCH"), QStringLiteral("/api/batches/b1"), LoopbackHttpResponse::stalled());
  pressRecall();
  ASSERT_TRUE(rig.server.waitForRequests(patches().size() + 1) || !patches().isEmpty());
  auto *tile = rig.find<ProductBatchTile>(QStringLiteral("batch-tile-b1"));
  ASSERT_NE(tile, nullptr);
  EXPECT_TRUE(tile->isBusy());
  // The busy state belongs to the whole tile, so the button of the other flag is held back as
  // well.
  EXPECT_FALSE(rig.visible<QPushButton>(QStringLiteral("batch-toggle-cold-chain"))->isEnabled());
  // Calls the tile directly, because a disabled button takes no clicks and would hide whether
  // toggle() has a guard of its own. The task must also finish while the first request is still
  // open.
  test::awaitTask(tile->toggle(std::nullopt, true));
  // Watches for both ways a second press could get through, another request or another PIN dialog,
  // and expects the wait to run out.
  EXPECT_FALSE(rig.settleUntil([&] { return patches().size() > 1 || rig.visible(QStringLiteral("batch-flag-pin")) != nullptr; }, 100))
      << "a second press while busy went through";
  EXPECT_EQ(patches().size(), 1);
  EXPECT_EQ(rig.visible(QStringLiteral("batch-flag-pin")), nullptr) << "no second dialog while busy";
}

}  // namespace tavro::product_detail_screen_test

namespace tavro::product_detail_screen_test {

TEST(ProductBatchesSectionTest, TilesAreMadeAsTheyScrollIntoView) {
  ReceivingRig rig;
  rig.addProduct(QStringLiteral("p1"), QStringLiteral("Napa"));
  // The number is padded to three digits, so 7 becomes b007 and the last lot is b119, which is
  // looked up by that name at the end.
  for (int i = 0; i < 120; ++i) rig.addBatch(QStringLiteral("b%1").arg(i, 3, 10, QChar(u'0')), QStringLiteral("p1"), 5, 1000);
  openPage(rig, QStringLiteral("p1"), {1000, 700});
  auto *section = rig.find<ProductBatchesSection>(QStringLiteral("product-batches-section"));
  ASSERT_NE(section, nullptr);
  // Opening the page must make at least one step of tiles but not all 120, or the lots below the
  // view would be built for nothing.
  EXPECT_LT(section->tileCount(), 120);
  EXPECT_GE(section->tileCount(), ProductBatchesSection::kTilesPerStep);
  EXPECT_EQ(rig.textOf(QStringLiteral("product-batches-title")), QStringLiteral("Batches (120)")) << "the header counts every lot";
  auto *scroll = rig.find<QScrollArea>(QStringLiteral("product-detail-scroll"));
  // Tiles made at the end of the page make it longer, so the bar's maximum is read anew on each
  // round. The limit of 100 rounds ends the loop if no more tiles come, and the count below then
  // fails.
  for (int step = 0; step < 100 && section->tileCount() < 120; ++step) {
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    rig.settle(20);
  }
  EXPECT_EQ(section->tileCount(), 120);
  // The tile that is made last exists, so the steps reached the end of the list and did not repeat
  // lots to fill the count.
  EXPECT_NE(rig.find(QStringLiteral("batch-tile-b119")), nullptr);
}

}  // namespace tavro::product_detail_screen_test
