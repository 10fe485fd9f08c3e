// A serialized product's units register and the dossier it opens, over real unit rows and the loopback
// server's dossier, removal and purge.
#include "tavrolinde_mobile/src/screens/inventory/edit_unit_sheet_p.h"
#include "tavrolinde_mobile/src/screens/inventory/product_unit_detail_sheet_p.h"
#include "tavrolinde_mobile/src/widgets/product_units_section.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/widgets/token_pill.h"
#include "tests/tavrolinde_mobile/screens/units/units_test_support.h"

#include <QComboBox>
#include <QGraphicsOpacityEffect>
#include <QToolButton>
#include "tavrolinde_shared/src/widgets/button_spinner.h"

#include <gtest/gtest.h>

namespace tavro::units_register_test {

using namespace units_test;

// Drives a product's units register as a user would, by pressing chips, pager buttons and tiles,
// and checks the words and widgets that result. A test puts rows in the rig's database and answers
// on its loopback server, then calls show(), which builds the section with hooks that note each
// opening and open the real sheets. Rows changed afterwards by SQL are followed by refresh(), a
// retry or a new show() when the test wants them read. The derived fixtures reuse this path, one
// with fewer permissions and one with helpers that open the dossier from its tile. Screens change
// over time, so most checks on them wait by polling.
class UnitsRegisterTest : public ::testing::Test {
 protected:
  // The permissions go straight into the rig, because they have to be settled when it is built.
  // Leaving them out keeps the rig's default, under which the tests below see costs, margins and
  // edit buttons. The phone p1 is added here because each unit in these tests belongs to it.
  explicit UnitsRegisterTest(std::optional<QStringList> permissions = std::nullopt) : rig(std::move(permissions)) {
    rig.addPhone(QStringLiteral("p1"));
  }
  // Builds a new section over the current rows and remembers it in the section field. The hooks
  // stand between the tiles and the sheets: they record what was asked for and then open the real
  // sheet, so a test can check both the request and its result.
  ProductUnitsSection *show() {
    Product product;
    product.id = QStringLiteral("p1");
    product.name = QStringLiteral("Galaxy S23 Ultra");
    ProductUnitsSectionHooks hooks;
    // The hooks live on inside the widget after this function has returned, so they capture the
    // container's plain pointer, which the rig owns, and not a reference to a local.
    ProviderContainer *container = rig.container.get();
    // The changed callback is handed on to the sheet, and this is how a removal or purge made
    // there gets the register to read again. The sheet takes product before unit, the reverse of
    // the hook's own order.
    hooks.openDetail = [container, this](QWidget *context, const ProductUnit &unit, const Product &of, UnitsChangedCallback changed) {
      ++detailOpened;
      fireAndForget(showProductUnitDetailSheet(context, *container, std::move(changed), of, unit), QStringLiteral("test"));
    };
    hooks.openEdit = [container, this](QWidget *context, const UsedStockUnit &unit, UnitsChangedCallback changed) {
      // The id is noted before the sheet opens, so it is there even when the sheet is slow to
      // appear. It also shows which unit the button was tied to.
      editOpened.append(unit.unit.id);
      fireAndForget(showEditUnitSheet(context, *container, unit, std::move(changed)), QStringLiteral("test"));
    };
    section = rig.show([&](QWidget *parent) { return new ProductUnitsSection(*rig.container, product, hooks, parent); }, {1000, 2200});
    return section;
  }
  // The index is also passed as the unit's place in time, so a higher number was received later
  // and is listed earlier. A second batch in the same database needs its own prefix, or its ids
  // would repeat those of the first.
  void addMany(int n, const QString &status = QStringLiteral("in_stock"), const QString &prefix = QStringLiteral("u")) {
    for (int i = 0; i < n; ++i) rig.addUnit(prefix + QString::number(i), QStringLiteral("p1"), {{"status", status}}, i);
  }
  // Counts the tiles by the start of their object name and takes visible ones only, so tiles that
  // are hidden and kept for reuse do not count.
  int tiles() const { return int(rig.visibleNamed(QStringLiteral("product-unit-row-")).size()); }
  QString pagerText() const { return rig.textOf(QStringLiteral("units-pager-text")); }
  // The label is the chip's English name without its number: the chip that reads "Sold 0" is found
  // as units-chip-Sold.
  void chip(const QString &label) { rig.clickButton(QStringLiteral("units-chip-") + label); }

  UnitsRig rig;
  // Null until show() has run, and replaced by each later call.
  ProductUnitsSection *section = nullptr;
  // Together with editOpened this tells a tap on the tile from a press on its edit button.
  int detailOpened = 0;
  QStringList editOpened;
};

TEST_F(UnitsRegisterTest, PagesOfTwentyFiveWithThePagerBounds) {
  // 60 units make pages of 25, 25 and 10, so there is a first, a middle and a short last page to
  // walk through.
  addMany(60);
  show();
  EXPECT_EQ(pagerText(), QStringLiteral("Page 1 of 3 · 60 devices"));
  EXPECT_EQ(tiles(), 25);
  EXPECT_FALSE(rig.visible<QPushButton>(QStringLiteral("units-pager-previous"))->isEnabled());
  rig.clickButton(QStringLiteral("units-pager-next"));
  rig.clickButton(QStringLiteral("units-pager-next"));
  EXPECT_EQ(pagerText(), QStringLiteral("Page 3 of 3 · 60 devices"));
  EXPECT_EQ(tiles(), 10);
  EXPECT_FALSE(rig.visible<QPushButton>(QStringLiteral("units-pager-next"))->isEnabled());
  // Newest first: the last received unit heads page 1, the first received ends page 3.
  EXPECT_EQ(rig.visibleNamed(QStringLiteral("product-unit-row-")).last()->objectName(), QStringLiteral("product-unit-row-u0"));

  // A chip returns to page 1 of its own list.
  addMany(3, QStringLiteral("sold"), QStringLiteral("s"));
  // The sold rows were written straight to the database, so the section is told to read again
  // before their chip is pressed. At this point the register is still on page 3.
  section->refresh();
  rig.settle(20);
  chip(QStringLiteral("Sold"));
  // Page 3 does not exist in a list of 3 units. Keeping the old page number across the chip would
  // show an empty page.
  EXPECT_EQ(section->page(), 1);
  EXPECT_EQ(pagerText(), QStringLiteral("Page 1 of 1 · 3 devices"));
}

// 25 units must fill one page exactly and the 26th must open a second. A count worked out as 25 /
// 25 + 1 would wrongly give two pages for the first case.
TEST_F(UnitsRegisterTest, PageCountAtTheBoundaries) {
  for (const auto &[count, text] : std::vector<std::pair<int, QString>>{{25, QStringLiteral("Page 1 of 1 · 25 devices")},
                                                                       {26, QStringLiteral("Page 1 of 2 · 26 devices")}}) {
    // Both rounds use the ids u0, u1 and so on, so the rows of the round before have to go first.
    rig.db().execute(QStringLiteral("DELETE FROM product_units"));
    addMany(count);
    show();
    EXPECT_EQ(pagerText(), text);
    rig.closeWindow();
  }
}

TEST_F(UnitsRegisterTest, EmptyChipsAreFadedAndDeadUnlessSelected) {
  addMany(2);
  show();
  auto *sold = rig.visible<QPushButton>(QStringLiteral("units-chip-Sold"));
  ASSERT_NE(sold, nullptr);
  EXPECT_EQ(sold->text(), QStringLiteral("Sold 0"));
  EXPECT_FALSE(sold->isEnabled());
  // The fading is a graphics effect set on the button. A live chip must have none at all, which is
  // why the In stock chip is checked for a null effect below, not for an opacity of 1.
  auto *fade = qobject_cast<QGraphicsOpacityEffect *>(sold->graphicsEffect());
  ASSERT_NE(fade, nullptr);
  EXPECT_DOUBLE_EQ(fade->opacity(), 0.4);
  auto *inStock = rig.visible<QPushButton>(QStringLiteral("units-chip-In stock"));
  EXPECT_TRUE(inStock->isEnabled());
  EXPECT_EQ(inStock->graphicsEffect(), nullptr);

  // The selected chip stays live even at 0.
  rig.db().execute(QStringLiteral("UPDATE product_units SET status = 'sold'"));
  // In stock is the chip selected at the start. Once both units are sold its count falls to 0, but
  // it must not go dead like the others, or the user would stand on a disabled filter.
  section->refresh();
  rig.settle(20);
  // Looked up again because the refresh may have replaced the chips, and the old pointer must not
  // be relied on.
  inStock = rig.visible<QPushButton>(QStringLiteral("units-chip-In stock"));
  EXPECT_EQ(inStock->text(), QStringLiteral("In stock 0"));
  EXPECT_TRUE(inStock->isEnabled());
}

TEST_F(UnitsRegisterTest, EmptyBoxTellsFilteredFromNothingYet) {
  show();
  EXPECT_EQ(rig.textOf(QStringLiteral("product-units-section-empty")),
            QStringLiteral("No units yet — use Add stock (IMEI/serial) to receive devices"));
  // With nothing to page through there is no pager, not one that says page 0.
  EXPECT_EQ(rig.visible(QStringLiteral("units-pager")), nullptr);
  // Two sold units exist, but the In stock chip is still selected and matches none of them. The
  // box must then blame the filter and not tell the user to receive stock.
  addMany(2, QStringLiteral("sold"));
  section->refresh();
  // The result of the wait is dropped on purpose of the check that follows: EXPECT_EQ prints the
  // text that was really there if the wait runs out.
  rig.settleUntil([&] { return rig.textOf(QStringLiteral("product-units-section-empty")) == QStringLiteral("No devices match these filters."); });
  EXPECT_EQ(rig.textOf(QStringLiteral("product-units-section-empty")), QStringLiteral("No devices match these filters."));
}

TEST_F(UnitsRegisterTest, SourceChoiceNarrowsEveryCountAndTheTitle) {
  addMany(3);
  // With the three new units this makes five in the title, which counts sold units too. Choosing
  // used stock must leave two, one under In stock and one under Sold.
  rig.addUnit(QStringLiteral("used1"), QStringLiteral("p1"), {{"is_used", 1}}, 10);
  rig.addUnit(QStringLiteral("used2"), QStringLiteral("p1"), {{"is_used", 1}, {"status", "sold"}}, 11);
  show();
  EXPECT_EQ(rig.textOf(QStringLiteral("product-units-section-title")), QStringLiteral("Units / devices (5)"));
  auto *source = rig.visible<QComboBox>(QStringLiteral("units-scope-Source"));
  ASSERT_NE(source, nullptr);
  source->setCurrentIndex(2);
  // Qt sends activated only when a user picks an entry, not for setCurrentIndex, so the test sends
  // the signal itself.
  emit source->activated(2);
  rig.settleUntil([&] { return rig.textOf(QStringLiteral("product-units-section-title")) == QStringLiteral("Units / devices (2)"); });
  EXPECT_EQ(rig.textOf(QStringLiteral("product-units-section-title")), QStringLiteral("Units / devices (2)"));
  EXPECT_EQ(rig.visible<QPushButton>(QStringLiteral("units-chip-In stock"))->text(), QStringLiteral("In stock 1"));
  EXPECT_EQ(rig.visible<QPushButton>(QStringLiteral("units-chip-Sold"))->text(), QStringLiteral("Sold 1"));
  EXPECT_EQ(section->query().usedOnly, std::optional<bool>(true));
  // The box is fetched afresh, to show that the choice is still on display after the register has
  // told its counts again.
  EXPECT_EQ(rig.visible<QComboBox>(QStringLiteral("units-scope-Source"))->currentIndex(), 2);
}

TEST_F(UnitsRegisterTest, ADraftListsUnderDraftWithItsEditButton) {
  // The region has spaces around it and must come out trimmed in the variant line, as "Black ·
  // 128GB · JP".
  rig.addUnit(QStringLiteral("d1"), QStringLiteral("p1"),
              {{"is_draft", 1}, {"color", "Black"}, {"storage", "128GB"}, {"attrs_json", R"({"region":" JP "})"},
               {"selling_price_minor", 5000000}, {"cost_minor", 4000000}, {"warranty_days", 30}, {"battery_health_pct", 87},
               {"condition_grade", "like_new"}});
  rig.addUnit(QStringLiteral("s1"), QStringLiteral("p1"), {{"status", "sold"}}, 1);
  show();
  // The draft is not counted as in stock and the other unit is sold, so the opening list is empty
  // although the product has two units.
  EXPECT_EQ(tiles(), 0);
  EXPECT_EQ(rig.visible<QPushButton>(QStringLiteral("units-chip-Draft"))->text(), QStringLiteral("Draft 1"));
  chip(QStringLiteral("Draft"));
  ASSERT_EQ(tiles(), 1);
  EXPECT_EQ(rig.textOf(QStringLiteral("product-unit-variant")), QStringLiteral("Black · 128GB · JP"));
  EXPECT_EQ(rig.textOf(QStringLiteral("product-unit-cost")), QStringLiteral("Cost Tk 40,000"));
  // 5000000 less 4000000 leaves 1000000, shown as Tk 10,000. The share is taken of the selling
  // price, 1000000 / 5000000 = 20.0%; taken of the cost it would be 25.0%.
  EXPECT_EQ(rig.textOf(QStringLiteral("product-unit-margin")), QStringLiteral("+Tk 10,000 (20.0%)"));
  auto *pill = rig.visible<TokenPill>(QStringLiteral("product-unit-status"));
  ASSERT_NE(pill, nullptr);
  EXPECT_EQ(pill->text(), QStringLiteral("Draft"));
  EXPECT_EQ(pill->look().foreground, ColorToken::warning);
  ASSERT_NE(rig.visible(QStringLiteral("product-unit-edit-d1")), nullptr);
  rig.clickButton(QStringLiteral("product-unit-edit-d1"));
  EXPECT_EQ(editOpened, QStringList{QStringLiteral("d1")});
  EXPECT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("edit-unit-sheet")) != nullptr; }));
  // The edit button sits on a tile that itself opens the dossier, so a press on it must not count
  // as a tap on the tile as well.
  EXPECT_EQ(detailOpened, 0);

  // A sold unit never has the edit button.
  rig.closeWindow();
  show();
  chip(QStringLiteral("Sold"));
  ASSERT_EQ(tiles(), 1);
  EXPECT_EQ(rig.visible(QStringLiteral("product-unit-edit-s1")), nullptr);
}

TEST_F(UnitsRegisterTest, ATileShowingAnotherUnitAfterAChipChangeKeepsNothingOfTheUnitBefore) {
  // The register shows each page on the tiles it already has: nothing of the draft may stay on the tile that
  // then shows the sold unit, and the draft's lines come back with it.
  rig.addUnit(QStringLiteral("d1"), QStringLiteral("p1"),
              {{"is_draft", 1}, {"color", "Black"}, {"storage", "128GB"}, {"selling_price_minor", 5000000}, {"cost_minor", 5500000},
               {"warranty_days", 30}, {"battery_health_pct", 87}, {"condition_grade", "like_new"}});
  rig.addUnit(QStringLiteral("s1"), QStringLiteral("p1"), {{"status", "sold"}}, 1);
  show();
  // Collects the texts a user can see on the single tile. If there is not exactly one tile it
  // returns a line with the number found, so a comparison fails with a readable reason.
  const auto tileTexts = [&] {
    QStringList texts;
    const QList<QWidget *> rows = rig.visibleNamed(QStringLiteral("product-unit-row-"));
    if (rows.size() != 1) return QStringList{QStringLiteral("%1 tiles").arg(rows.size())};
    for (QLabel *label : rows.first()->findChildren<QLabel *>()) {
      // A reused tile may keep labels it has hidden. Testing visibility against the tile itself
      // leaves those out, whatever the state of the window around it.
      if (label->isVisibleTo(rows.first())) texts.append(label->text());
    }
    return texts;
  };
  chip(QStringLiteral("Draft"));
  const QStringList draft = tileTexts();
  EXPECT_TRUE(draft.contains(QStringLiteral("Black · 128GB"))) << draft.join(u'|').toStdString();
  EXPECT_TRUE(draft.contains(QStringLiteral("Warranty 30 days"))) << draft.join(u'|').toStdString();
  // This draft costs 5500000 and sells at 5000000, so it makes a loss and its margin line takes
  // the danger colour.
  EXPECT_EQ(rig.visible(QStringLiteral("product-unit-margin"))->palette().color(QPalette::WindowText),
            ViraroziColors::of(section).get(ColorToken::danger));

  chip(QStringLiteral("Sold"));
  ASSERT_NE(rig.visible(QStringLiteral("product-unit-row-s1")), nullptr);
  EXPECT_EQ(rig.visible(QStringLiteral("product-unit-row-d1")), nullptr);
  for (const QString &text : tileTexts()) {
    // Words from each optional line of the draft: variant, warranty, battery, grade, price and
    // margin. The sold unit was given none of these values, so any of them on its tile was left
    // there by the draft.
    for (const char *stale : {"Black", "Warranty", "Battery", "Like new", "Tk 50,000", "loss"}) {
      EXPECT_FALSE(text.contains(QLatin1String(stale), Qt::CaseInsensitive)) << text.toStdString();
    }
  }
  EXPECT_EQ(rig.visible(QStringLiteral("product-unit-variant")), nullptr);
  EXPECT_EQ(rig.visible(QStringLiteral("product-unit-margin")), nullptr);
  EXPECT_EQ(rig.visible<TokenPill>(QStringLiteral("product-unit-status"))->text(), QStringLiteral("Sold"));
  EXPECT_EQ(rig.visible(QStringLiteral("product-unit-edit-s1")), nullptr);
  EXPECT_EQ(rig.visible(QStringLiteral("product-unit-edit-d1")), nullptr);

  chip(QStringLiteral("Draft"));
  // The same texts in the same order as before, so a line hidden for the sold unit must be shown
  // again and not merely left off.
  EXPECT_EQ(tileTexts(), draft);
  rig.clickButton(QStringLiteral("product-unit-edit-d1"));
  EXPECT_EQ(editOpened, QStringList{QStringLiteral("d1")}) << "the button edits the unit the tile shows now";
}

TEST_F(UnitsRegisterTest, AFailingReadSaysSoAndRetryHeals) {
  addMany(2);
  // Done before show(), so the first read is the one that fails.
  rig.db().execute(QStringLiteral("ALTER TABLE product_units RENAME TO product_units_away"));
  show();
  ASSERT_NE(rig.visible(QStringLiteral("product-units-section-failed")), nullptr);
  // A failed read must not pass for an empty register, since the empty text would tell the user to
  // receive devices that may already be there.
  EXPECT_EQ(rig.textOf(QStringLiteral("product-units-section-empty")), QString());
  rig.db().execute(QStringLiteral("ALTER TABLE product_units_away RENAME TO product_units"));
  rig.clickButton(QStringLiteral("product-units-section-retry"));
  EXPECT_TRUE(rig.settleUntil([&] { return tiles() == 2; }));
  EXPECT_EQ(rig.visible(QStringLiteral("product-units-section-failed")), nullptr);
}

TEST_F(UnitsRegisterTest, ALanguageSwitchRetellsThePageReadWithoutReadingAgain) {
  addMany(30);
  show();
  rig.clickButton(QStringLiteral("units-pager-next"));
  ASSERT_EQ(tiles(), 5);
  // Were the switch to read the store again, the register would turn into the failure box.
  rig.db().execute(QStringLiteral("ALTER TABLE product_units RENAME TO product_units_away"));
  // The locale is set on the window and has to reach the section inside it. The page, its tiles
  // and the totals must all come from what was read earlier, now with Bengali digits.
  section->window()->setLocale(QLocale(QLocale::Bengali, QLocale::Bangladesh));
  EXPECT_TRUE(rig.settleUntil([&] { return pagerText() == QStringLiteral("পৃষ্ঠা ২ / ২ · ৩০টি ডিভাইস"); })) << pagerText().toStdString();
  EXPECT_EQ(tiles(), 5);
  EXPECT_EQ(section->page(), 2);
  EXPECT_EQ(rig.visible(QStringLiteral("product-units-section-failed")), nullptr);

  // A failure read before the switch is told again in the new language, and Retry still reads.
  rig.clickButton(QStringLiteral("units-pager-previous"));
  // The table is still away, so going back a page is a real read that fails, and its failure box
  // is first told in Bengali.
  ASSERT_NE(rig.visible(QStringLiteral("product-units-section-failed")), nullptr);
  EXPECT_EQ(rig.visible<QPushButton>(QStringLiteral("product-units-section-retry"))->text(), QStringLiteral("আবার চেষ্টা"));
  section->window()->setLocale(QLocale(QLocale::English));
  EXPECT_TRUE(rig.settleUntil([&] {
    auto *retry = rig.visible<QPushButton>(QStringLiteral("product-units-section-retry"));
    return retry && retry->text() == QStringLiteral("Retry");
  }));
  rig.db().execute(QStringLiteral("ALTER TABLE product_units_away RENAME TO product_units"));
  rig.clickButton(QStringLiteral("product-units-section-retry"));
  // 25 tiles mean that Retry read page 1, the page asked for when the read failed, and not page 2,
  // which holds 5.
  EXPECT_TRUE(rig.settleUntil([&] { return tiles() == 25; }));
}

class UnitsRegisterPermissionsTest : public UnitsRegisterTest {
 protected:
  // The rig is a member of the base fixture and is built there, so the list has to be passed up
  // and cannot be set afterwards.
  UnitsRegisterPermissionsTest() : UnitsRegisterTest(QStringList{QStringLiteral("inventory.view")}) {}
};

TEST_F(UnitsRegisterPermissionsTest, WithoutRightsNoCostMarginOrEdit) {
  rig.addUnit(QStringLiteral("u1"), QStringLiteral("p1"), {{"selling_price_minor", 5000000}, {"cost_minor", 4000000}});
  show();
  // The tile itself must still be listed. Otherwise the three checks for missing widgets would
  // also pass on an empty register. The prices are the ones that show a cost and a margin for a
  // user with full rights.
  ASSERT_EQ(tiles(), 1);
  EXPECT_EQ(rig.visible(QStringLiteral("product-unit-cost")), nullptr);
  EXPECT_EQ(rig.visible(QStringLiteral("product-unit-margin")), nullptr);
  EXPECT_EQ(rig.visible(QStringLiteral("product-unit-edit-u1")), nullptr);
}

TEST_F(UnitsRegisterPermissionsTest, TheDossierOffersNoActionsButStillTellsWhyItCannotBePurged) {
  rig.addUnit(QStringLiteral("u1"), QStringLiteral("p1"));
  // The answer says both that a purge is allowed and what blocks it. The blocker has to win: the
  // note appears and the button does not.
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/product-units/u1"),
                   LoopbackHttpResponse::json(200, Json{{"ok", true},
                                                        {"data", {{"purge", {{"allowed", true}, {"blocker", "unit_from_goods_receipt"}, {"detail", "GRN-1"}}}}}}));
  show();
  QWidget *tile = rig.visible(QStringLiteral("product-unit-row-u1"));
  rig.tap(tile);
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("unit-detail-purge-blocked")) != nullptr; }));
  // Waits for something that must not happen, so a button that comes late is still caught. A run
  // that passes uses up the whole wait.
  EXPECT_FALSE(rig.settleUntil([&] {
    return rig.visible(QStringLiteral("unit-detail-remove")) != nullptr || rig.visible(QStringLiteral("unit-detail-purge")) != nullptr;
  }, 40)) << "a blocked unit offered its removal";
  EXPECT_EQ(rig.visible(QStringLiteral("unit-detail-remove")), nullptr);
  EXPECT_EQ(rig.visible(QStringLiteral("unit-detail-purge")), nullptr);
}

// The dossier opened from a tile, against the loopback server.
class UnitDossierTest : public UnitsRegisterTest {
 protected:
  // Sets what the server answers for one unit's dossier. It has to be called before open(), which
  // waits for that request to arrive.
  void dossier(const QString &unitId, int status, const Json &body) {
    rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/product-units/") + unitId, LoopbackHttpResponse::json(status, body));
  }
  // Goes from the register to a dossier that has settled, through the tile as a user would. The
  // default list leaves out drafts and sold units, so those need the label of their chip; without
  // it their tile is not found and the assertion stops here.
  void open(const QString &unitId, const QString &chipLabel = QString()) {
    show();
    if (!chipLabel.isEmpty()) chip(chipLabel);
    auto *tile = rig.visible(QStringLiteral("product-unit-row-") + unitId);
    ASSERT_NE(tile, nullptr);
    rig.tap(tile);
    ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("unit-detail-sheet")) != nullptr; }));
    // The dossier rebuilds the sheet once its answer is in: act only after that.
    ASSERT_TRUE(rig.settleUntil([&] { return !rig.calls(QStringLiteral("GET"), QStringLiteral("/api/product-units/") + unitId).isEmpty(); }));
    // The server's log shows that the request has arrived, not that the sheet has taken in the
    // answer. This gives the rebuild time to finish, so that widgets found afterwards are the
    // lasting ones.
    rig.settle(150);
  }
  QString value(const QString &key) const { return rig.textOf(QStringLiteral("unit-detail-value-") + key); }
};

TEST_F(UnitDossierTest, ASoldUnitShowsItsBuyerAndARefundNote) {
  rig.addUnit(QStringLiteral("s1"), QStringLiteral("p1"), {{"status", "sold"}, {"imei", "356938035643809"}, {"sold_at", "2026-11-20T10:00:00.000Z"}});
  dossier(QStringLiteral("s1"), 200,
          Json{{"ok", true},
               {"data", {{"sale", {{"customer", {{"name", " Rahim Uddin "}, {"phone", "01711000000"}}}, {"sold_at", 1798718400},
                                  {"sale_no", "INV-77"}, {"line_total_minor", "5000000"}, {"status", "refunded"}}},
                         {"provenance", {{"source", "grn"}, {"supplier_name", "Star Tech"}}},
                         {"warranty", {{"days", 0}}},
                         {"purge", {{"allowed", true}}}}}});
  open(QStringLiteral("s1"), QStringLiteral("Sold"));
  EXPECT_EQ(rig.textOf(QStringLiteral("unit-detail-identifier")), QStringLiteral("356938035643809"));
  EXPECT_EQ(value(QStringLiteral("customer")), QStringLiteral("Rahim Uddin"));
  EXPECT_EQ(value(QStringLiteral("phone")), QStringLiteral("01711000000"));
  EXPECT_EQ(value(QStringLiteral("sold-by")), QStringLiteral("—"));
  EXPECT_EQ(value(QStringLiteral("invoice")), QStringLiteral("INV-77"));
  EXPECT_EQ(value(QStringLiteral("price")), QStringLiteral("Tk 50,000"));
  EXPECT_EQ(rig.textOf(QStringLiteral("unit-detail-note-sold-to")), QStringLiteral("This sale was refunded."));
  EXPECT_EQ(value(QStringLiteral("source")), QStringLiteral("Supplier receipt"));
  EXPECT_EQ(value(QStringLiteral("supplier")), QStringLiteral("Star Tech"));
  // Zero days of warranty are told as no warranty, not as one of 0 days.
  EXPECT_EQ(value(QStringLiteral("status")), QStringLiteral("No warranty recorded"));
  EXPECT_EQ(rig.visible(QStringLiteral("unit-detail-remove")), nullptr) << "a sold unit cannot be removed";
  EXPECT_NE(rig.visible(QStringLiteral("unit-detail-purge")), nullptr) << "but a wrong entry can still be purged";
  EXPECT_EQ(rig.visible(QStringLiteral("unit-detail-offline-note")), nullptr);
}

TEST_F(UnitDossierTest, AnInStockUnitShowsWhereItIsWithCostsAndTheBlockedNote) {
  rig.addUnit(QStringLiteral("u1"), QStringLiteral("p1"), {{"selling_price_minor", 5000000}, {"cost_minor", 5500000}, {"warranty_days", 90}, {"is_used", 1}});
  // The answer names no source and no number of warranty days. Both must then come from the local
  // row, which has is_used set and 90 days.
  dossier(QStringLiteral("u1"), 200,
          Json{{"ok", true},
               {"data", {{"location", {{"branch_name", "Dhanmondi"}}}, {"hold", {{"held", true}}}, {"can_view_cost", true},
                         {"warranty", {{"state", "active"}}},
                         {"purge", {{"allowed", false}, {"blocker", "unit_from_goods_receipt"}, {"detail", "GRN-12"}}}}}});
  open(QStringLiteral("u1"));
  EXPECT_EQ(value(QStringLiteral("branch")), QStringLiteral("Dhanmondi"));
  // 5000000 less 5500000 is a loss of 500000, and 500000 / 5000000 gives 10.0% of the selling
  // price. The minus is the true minus sign, U+2212, not a hyphen.
  EXPECT_EQ(value(QStringLiteral("margin")), QStringLiteral("\u2212Tk 5,000 loss (10.0%)"));
  EXPECT_EQ(rig.textOf(QStringLiteral("unit-detail-note-where-it-is")), QStringLiteral("Reserved by an online order."));
  // The server calls the warranty active, but the unit is still in stock, so the line says that
  // its days start with the sale.
  EXPECT_EQ(value(QStringLiteral("status")), QStringLiteral("90-day warranty — starts when sold"));
  EXPECT_EQ(value(QStringLiteral("source")), QStringLiteral("Used / trade-in"));
  EXPECT_EQ(value(QStringLiteral("purchase-cost")), QStringLiteral("Tk 55,000"));
  EXPECT_NE(rig.visible(QStringLiteral("unit-detail-remove")), nullptr);
  EXPECT_EQ(rig.visible(QStringLiteral("unit-detail-purge")), nullptr);
  EXPECT_EQ(rig.textOf(QStringLiteral("unit-detail-purge-blocked")),
            QStringLiteral("Received on goods receipt GRN-12 — a supplier bill, so it can't be deleted here. Correct it on the purchasing side."));
}

TEST_F(UnitDossierTest, OfflineShowsTheLocalFactsOnly) {
  rig.addUnit(QStringLiteral("u1"), QStringLiteral("p1"), {{"selling_price_minor", 5000000}, {"cost_minor", 4000000}, {"is_draft", 1}});
  dossier(QStringLiteral("u1"), 503, Json{{"ok", false}});
  open(QStringLiteral("u1"), QStringLiteral("Draft"));
  EXPECT_EQ(rig.textOf(QStringLiteral("unit-detail-offline-note")), QStringLiteral("Sale and history details need a connection."));
  EXPECT_EQ(value(QStringLiteral("branch")), QStringLiteral("Main branch"));
  // The local row has both a price and a cost, yet neither margin nor purchase cost is shown,
  // because no answer came to say that this user may see costs.
  EXPECT_EQ(rig.visible(QStringLiteral("unit-detail-value-margin")), nullptr);
  EXPECT_EQ(rig.visible(QStringLiteral("unit-detail-value-purchase-cost")), nullptr);
  // Whether a unit can be purged is known from the server's answer alone, so without one the
  // button is not offered.
  EXPECT_EQ(rig.visible(QStringLiteral("unit-detail-purge")), nullptr);
  EXPECT_EQ(value(QStringLiteral("source")), QStringLiteral("New stock"));
  EXPECT_EQ(rig.textOf(QStringLiteral("unit-detail-note-where-it-is")), QStringLiteral("Held back as a draft — not listed for sale yet."));
}

TEST_F(UnitDossierTest, RemoveSendsTheAttestationClosesAndRefreshes) {
  rig.addUnit(QStringLiteral("u1"), QStringLiteral("p1"));
  dossier(QStringLiteral("u1"), 200, Json{{"ok", true}, {"data", Json::object()}});
  // The route is a function because it must also change the local row, and do so when the request
  // arrives. Changed earlier, the unit would have been missing from the In stock list that open()
  // taps.
  rig.server.route(QStringLiteral("DELETE"), QStringLiteral("/api/product-units/u1"), [this](const LoopbackHttpRequest &) {
    // The server writes it off: the register shows that only once it reads again.
    rig.db().execute(QStringLiteral("UPDATE product_units SET status = 'written_off' WHERE id = 'u1'"));
    return LoopbackHttpResponse::json(200, Json{{"ok", true}, {"data", {{"id", "u1"}}}});
  });
  open(QStringLiteral("u1"));
  rig.clickButton(QStringLiteral("unit-detail-remove"));
  ASSERT_TRUE(rig.confirmPin(QStringLiteral("unit-detail-remove-")));
  ASSERT_TRUE(rig.waitSnack(QStringLiteral("Device removed from stock")));
  EXPECT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("unit-detail-sheet")) == nullptr; }));
  const auto sent = rig.calls(QStringLiteral("DELETE"), QStringLiteral("/api/product-units/u1"));
  // One confirmation must send one request, as a repeat would ask the server to remove the unit
  // twice.
  ASSERT_EQ(sent.size(), 1);
  const Json body = sent.first().bodyJson();
  // The request carries a hash of the PIN, not the PIN, along with the user who vouches for the
  // removal and the reason.
  EXPECT_EQ(body.value("manager_pin_hash", std::string()), UnitsRig::pinHash().toStdString());
  EXPECT_EQ(body.value("manager_user_id", std::string()), kRigUser.toStdString());
  EXPECT_EQ(body.value("reason", std::string()), "Damaged");
  // The register read its page again.
  EXPECT_TRUE(rig.settleUntil([&] {
    auto *chip = rig.visible<QPushButton>(QStringLiteral("units-chip-Written off"));
    return tiles() == 0 && chip && chip->text() == QStringLiteral("Written off 1");
  }));
}

// While the removal runs the button keeps its words, cannot be pressed again, and a ring stands where its bin was.
TEST_F(UnitDossierTest, TheRemoveButtonTurnsARingWhileTheRemovalRuns) {
  rig.addUnit(QStringLiteral("u1"), QStringLiteral("p1"));
  dossier(QStringLiteral("u1"), 200, Json{{"ok", true}, {"data", Json::object()}});
  // The gate holds the answer back until release(), which keeps the removal running for as long as
  // the checks on the button need.
  const auto gate = test::LoopbackHttpGate::create();
  LoopbackHttpResponse answer = LoopbackHttpResponse::json(200, Json{{"ok", true}, {"data", {{"id", "u1"}}}});
  answer.gate = gate;
  rig.server.route(QStringLiteral("DELETE"), QStringLiteral("/api/product-units/u1"), answer);
  open(QStringLiteral("u1"));
  rig.clickButton(QStringLiteral("unit-detail-remove"));
  ASSERT_TRUE(rig.confirmPin(QStringLiteral("unit-detail-remove-")));
  // Once the request is at the server, the removal is known to be under way and held there, so the
  // disabled button seen next belongs to it.
  ASSERT_TRUE(rig.settleUntil([&] { return !rig.calls(QStringLiteral("DELETE"), QStringLiteral("/api/product-units/u1")).isEmpty(); }));
  QPushButton *remove = nullptr;
  ASSERT_TRUE(rig.settleUntil([&] {
    remove = rig.visible<QPushButton>(QStringLiteral("unit-detail-remove"));
    return remove && !remove->isEnabled();
  }));
  EXPECT_EQ(remove->text(), QStringLiteral("Remove from stock"));
  const auto rings = remove->findChildren<ButtonSpinner *>();
  // One ring and no more, so a rebuild of the sheet must not stack a second on the same button.
  ASSERT_EQ(rings.size(), 1);
  EXPECT_TRUE(rings.first()->isVisibleTo(remove));
  // Lets the held answer go, so that the removal ends inside the test and its closing message can
  // be checked.
  gate->release();
  EXPECT_TRUE(rig.waitSnack(QStringLiteral("Device removed from stock")));
}

TEST_F(UnitDossierTest, ARefusedRemovalSaysWhy) {
  rig.addUnit(QStringLiteral("u1"), QStringLiteral("p1"));
  dossier(QStringLiteral("u1"), 200, Json{{"ok", true}, {"data", Json::object()}});
  open(QStringLiteral("u1"));
  // The server's own message is just "no", so the text a user sees must have been chosen by the
  // code.
  const auto refusal = [](const char *code) {
    return LoopbackHttpResponse::json(422, Json{{"ok", false}, {"error", {{"code", code}, {"message", "no"}}}});
  };
  // A dropped connection, two known codes and an error without a code. The last must fall back to
  // the general text and not show the server's "boom".
  const std::vector<std::pair<LoopbackHttpResponse, QString>> cases{
      {LoopbackHttpResponse::connectionReset(), QStringLiteral("You need a connection to edit a device")},
      {refusal("unit_not_deletable"), QStringLiteral("Only in-stock devices can be removed")},
      {refusal("manager_pin_invalid"), QStringLiteral("Manager PIN incorrect")},
      {LoopbackHttpResponse::json(500, Json{{"ok", false}, {"error", {{"message", "boom"}}}}), QStringLiteral("Couldn't remove the device")},
  };
  for (const auto &[answer, text] : cases) {
    SCOPED_TRACE(text.toStdString());
    // Queued for a single use, so each round gets its own refusal in turn.
    rig.server.enqueue(QStringLiteral("DELETE"), QStringLiteral("/api/product-units/u1"), answer);
    rig.clickButton(QStringLiteral("unit-detail-remove"));
    ASSERT_TRUE(rig.confirmPin(QStringLiteral("unit-detail-remove-")));
    EXPECT_TRUE(rig.waitSnack(text)) << rig.snack().toStdString();
    EXPECT_NE(rig.visible(QStringLiteral("unit-detail-sheet")), nullptr);
    // The button is disabled while a removal runs. The next round can press it only when it is
    // live again, which also shows that a refusal does not leave it stuck.
    ASSERT_TRUE(rig.settleUntil([&] {
      auto *button = rig.visible<QPushButton>(QStringLiteral("unit-detail-remove"));
      return button && button->isEnabled();
    }));
  }
}

TEST_F(UnitDossierTest, PurgeDeletesTheLocalRowOrShowsTheServersMessage) {
  rig.addUnit(QStringLiteral("u1"), QStringLiteral("p1"));
  dossier(QStringLiteral("u1"), 200, Json{{"ok", true}, {"data", {{"purge", {{"allowed", true}}}}}});
  // The queued answers are used up first, in order, and the standing route answers after them:
  // 409, then 422, then 200 for the third press.
  rig.server.enqueue(QStringLiteral("DELETE"), QStringLiteral("/api/product-units/u1/purge"),
                     LoopbackHttpResponse::json(409, Json{{"ok", false}, {"error", {{"code", "unit_has_sales"}, {"message", "Unit has sales history"}}}}));
  rig.server.enqueue(QStringLiteral("DELETE"), QStringLiteral("/api/product-units/u1/purge"),
                     LoopbackHttpResponse::json(422, Json{{"ok", false}, {"error", {{"code", "unit_locked"}}}}));
  rig.server.route(QStringLiteral("DELETE"), QStringLiteral("/api/product-units/u1/purge"),
                   LoopbackHttpResponse::json(200, Json{{"ok", true}, {"data", {{"id", "u1"}}}}));
  open(QStringLiteral("u1"));
  // In the order of the queue: the 409 brings its own message, which is shown as it stands, while
  // the 422 has only a code and gets the general text.
  for (const QString &text : {QStringLiteral("Unit has sales history"), QStringLiteral("Could not delete the device")}) {
    rig.clickButton(QStringLiteral("unit-detail-purge"));
    ASSERT_TRUE(rig.confirmPin(QStringLiteral("unit-detail-purge-")));
    EXPECT_TRUE(rig.waitSnack(text)) << text.toStdString() << " / " << rig.snack().toStdString();
    ASSERT_TRUE(rig.settleUntil([&] {
      auto *button = rig.visible<QPushButton>(QStringLiteral("unit-detail-purge"));
      return button && button->isEnabled();
    }));
  }
  // Neither refusal may touch the local row. It has to stay until the server has agreed.
  EXPECT_EQ(rig.count(QStringLiteral("SELECT COUNT(*) FROM product_units")), 1);
  rig.clickButton(QStringLiteral("unit-detail-purge"));
  ASSERT_TRUE(rig.confirmPin(QStringLiteral("unit-detail-purge-")));
  ASSERT_TRUE(rig.waitSnack(QStringLiteral("Device deleted")));
  // Checked without a wait, so the row must be gone by the time the message shows. A removal
  // differs: it keeps the row and lists it as written off.
  EXPECT_EQ(rig.count(QStringLiteral("SELECT COUNT(*) FROM product_units")), 0);
  // With its last unit deleted, the register must say that there are no units yet, not that none
  // match the filter.
  EXPECT_TRUE(rig.settleUntil([&] {
    return rig.textOf(QStringLiteral("product-units-section-empty")) == QStringLiteral("No units yet — use Add stock (IMEI/serial) to receive devices");
  }));
}

}  // namespace tavro::units_register_test
