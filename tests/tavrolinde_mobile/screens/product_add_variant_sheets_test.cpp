// The two catalogue variant sheets, driven as the owner would: the gadget adopt sheet and the laptop
// configuration picker, opened over the add-product screen.
#include "tests/tavrolinde_mobile/screens/product_add_gadget_test_support.h"

#include "tavrolinde_mobile/src/screens/inventory/product_add/gadget_adopt_sheet.h"
#include "tavrolinde_mobile/src/screens/inventory/product_add/laptop_variant_picker.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"

namespace tavro::product_add_test {
namespace {

// The flag is needed beside the optional because an empty value has two meanings: with done false
// the sheet is still open, with done true it was closed without an answer.
template <class T>
struct SheetAnswer {
  bool done = false;
  std::optional<T> value;
};

// Both parameters are taken by value so that the coroutine frame owns them. The coroutine is
// suspended while the sheet is open, long after the caller's expression has ended, and references
// to the caller's temporaries would dangle by then.
template <class T>
QCoro::Task<void> keepSheetAnswer(QCoro::Task<std::optional<T>> task, std::shared_ptr<SheetAnswer<T>> out) {
  out->value = co_await std::move(task);
  // Set last, so that whoever sees done can read a value that is already in place.
  out->done = true;
}

// A price of 0 stands for no catalogue price, and the row then falls back to the sheet's default
// price, if there is one. An empty regular price means the catalogue has no list price for the
// variant.
GadgetCatalogVariant catalogVariant(const char *id, const char *colour, qint64 price = 0, std::optional<qint64> regular = std::nullopt) {
  GadgetCatalogVariant variant;
  variant.id = QString::fromLatin1(id);
  variant.option1Label = QStringLiteral("Color");
  variant.option1Value = QString::fromLatin1(colour);
  variant.priceMinor = price;
  variant.regularPriceMinor = regular;
  return variant;
}

// Fills only the first option slot, which is enough for the row to have a name of its own; a price
// of 0 again means unpriced.
LaptopCatalogVariant configuration(QString id, qint64 price = 0) {
  LaptopCatalogVariant variant;
  variant.id = std::move(id);
  variant.optionLabels[0] = QStringLiteral("Processor");
  variant.optionValues[0] = QStringLiteral("Core i5");
  variant.priceMinor = price;
  return variant;
}

// The sheets open over `screen`, so a test must call open() first. openAdopt and openLaptop return
// while the sheet is still showing; the test then works its controls by name, closes or submits
// it, and waits for done before it reads the value.
class ProductAddVariantSheetsTest : public GadgetProductAddFixture {
 protected:
  std::shared_ptr<SheetAnswer<QList<GadgetVariantSelection>>> openAdopt(std::optional<qint64> defaultPrice,
                                                                        QList<GadgetCatalogVariant> variants) {
    // Shared between the test and the waiting coroutine, so the slot stays alive for whichever of
    // the two lets go last.
    auto answer = std::make_shared<SheetAnswer<QList<GadgetVariantSelection>>>();
    fireAndForget(keepSheetAnswer(showGadgetAdoptVariantsSheet(screen, defaultPrice, QStringLiteral("Nova 5"), std::move(variants)), answer),
                  QStringLiteral("test"));
    settle(30);
    return answer;
  }
  std::shared_ptr<SheetAnswer<QList<LaptopVariantSelection>>> openLaptop(QList<LaptopCatalogVariant> configurations) {
    auto answer = std::make_shared<SheetAnswer<QList<LaptopVariantSelection>>>();
    fireAndForget(keepSheetAnswer(showLaptopVariantPicker(screen, QStringLiteral("Orbit Book"), std::move(configurations)), answer),
                  QStringLiteral("test"));
    settle(30);
    return answer;
  }
  QString text(const QString &key) const {
    auto *edit = findShown<QLineEdit>(key);
    // The marker keeps a missing field from passing as an empty one, since several tests expect
    // empty text.
    return edit ? edit->text() : QStringLiteral("<none>");
  }
  // Replaces the text by key presses, as a user would, because QLineEdit::setText does not emit
  // textEdited and skips the validator. The old text must be selected first, or the Backspace
  // would remove one character only.
  void setText(const QString &key, const QString &value) {
    QLineEdit *edit = findShown<QLineEdit>(key);
    ASSERT_TRUE(edit) << key.toStdString();
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, value);
  }
  bool enabled(const QString &key) const {
    auto *button = findShown<QPushButton>(key);
    // A missing button reads as disabled, so only a true answer shows that the button exists.
    return button && button->isEnabled();
  }
  QString label(const QString &key) const {
    auto *shownLabel = findShown<QLabel>(key);
    // findShown falls back to a hidden widget when none is showing, hence the second visibility
    // check. A hidden error label thus reads as no error, even if it still holds an old text.
    return shownLabel && shownLabel->isVisibleTo(window()) ? shownLabel->text() : QString();
  }
};

// The selling price comes from the catalogue first and from the default second: v1 shows its own
// 150000 as 1500.00, and v2, without a price, shows the default 125000 as 1250.00. The second half
// opens the sheet without a default, so v2 blocks the submit until a price is typed.
TEST_F(ProductAddVariantSheetsTest, RowsStartFromTheCatalogueOrTheDefaultPrice) {
  open();
  auto answer = openAdopt(125000, {catalogVariant("v1", "Black", 150000), catalogVariant("v2", "White"),
                                   catalogVariant("v3", "Blue", 0, 200000)});
  EXPECT_EQ(text(QStringLiteral("gadget-adopt-selling-v1")), QStringLiteral("1500.00"));
  EXPECT_EQ(text(QStringLiteral("gadget-adopt-selling-v2")), QStringLiteral("1250.00"));
  EXPECT_EQ(text(QStringLiteral("gadget-adopt-mrp-v3")), QStringLiteral("2000.00"));
  EXPECT_TRUE(findShown<QCheckBox>(QStringLiteral("gadget-adopt-show-list-price"))->isChecked())
      << "a catalogue list price turns the list prices on";
  EXPECT_EQ(label(QStringLiteral("variant-sheet-subtitle")), QStringLiteral("Nova 5"));
  click(QStringLiteral("gadget-adopt-close"));
  ASSERT_TRUE(settleUntil([&] { return answer->done; }));
  EXPECT_FALSE(answer->value.has_value()) << "closing answers nothing";

  // Without a default price an unpriced variant waits for one.
  answer = openAdopt(std::nullopt, {catalogVariant("v1", "Black", 150000), catalogVariant("v2", "White")});
  EXPECT_EQ(text(QStringLiteral("gadget-adopt-selling-v2")), QString());
  EXPECT_EQ(label(QStringLiteral("gadget-adopt-error-v2")), QStringLiteral("Enter a selling price"));
  EXPECT_FALSE(findShown<QCheckBox>(QStringLiteral("gadget-adopt-show-list-price"))->isChecked());
  EXPECT_FALSE(enabled(QStringLiteral("gadget-adopt-submit")));
  // In minor units 0.005 is half a paisa. It rounds up to 1, which counts as a price; rounding
  // down would leave 0 and keep the error.
  setText(QStringLiteral("gadget-adopt-selling-v2"), QStringLiteral("0.005"));
  EXPECT_EQ(label(QStringLiteral("gadget-adopt-error-v2")), QString()) << "0.005 rounds up to one paisa";
  setText(QStringLiteral("gadget-adopt-barcode-v2"), QStringLiteral("ab"));
  EXPECT_EQ(label(QStringLiteral("gadget-adopt-error-v2")), QStringLiteral("Invalid barcode"));
  // The blanks around the digits are deliberate: the answer below must hold the trimmed "8901234".
  setText(QStringLiteral("gadget-adopt-barcode-v2"), QStringLiteral(" 8901234 "));
  // Rows start as listed, as the untouched v1 shows at the end, so one click takes v2 off the
  // list.
  click(QStringLiteral("gadget-adopt-listed-v2"));
  click(QStringLiteral("gadget-adopt-submit"));
  ASSERT_TRUE(settleUntil([&] { return answer->done; }));
  ASSERT_TRUE(answer->value.has_value());
  ASSERT_EQ(answer->value->size(), 2);
  const GadgetVariantSelection &second = answer->value->at(1);
  EXPECT_EQ(second.variant.id, QStringLiteral("v2"));
  EXPECT_EQ(second.sellingPriceMinor, 1);
  EXPECT_EQ(second.barcode, QStringLiteral("8901234"));
  EXPECT_EQ(second.listed, false);
  EXPECT_EQ(answer->value->at(0).listed, true);
}

TEST_F(ProductAddVariantSheetsTest, AListPriceCountsOnlyWhileShownAndNotBelowTheSellingPrice) {
  struct Case {
    const char *name;
    const char *list;
    const char *selling;
    bool switchOn;
    bool error;
    // The list price expected in the answer. It is not compared in the error case, where the sheet
    // cannot be submitted.
    std::optional<qint64> returned;
  };
  const QList<Case> cases{
      {"below the selling price", "1000.00", "1200.00", true, true, std::nullopt},
      {"equal to the selling price", "1200", "1200", true, false, 120000},
      {"typed while the switch is off", "1000.00", "1200.00", false, false, std::nullopt},
      {"unreadable counts as absent", ".", "1200", true, false, std::nullopt},
  };
  open();
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // The regular price of 100 is there to make the sheet open with the list price switch on, so
    // that the field can be typed into. Its amount does not matter, as each case overwrites it.
    auto answer = openAdopt(std::nullopt, {catalogVariant("v1", "Black", 0, 100)});
    EXPECT_FALSE(shown(QStringLiteral("gadget-adopt-select-all"))) << "one variant: no bulk controls";
    setText(QStringLiteral("gadget-adopt-selling-v1"), QString::fromLatin1(c.selling));
    setText(QStringLiteral("gadget-adopt-mrp-v1"), QString::fromLatin1(c.list));
    // Switched off only after typing, so the field holds a conflicting price while hidden; that
    // price must neither raise the error nor reach the answer.
    if (!c.switchOn) click(QStringLiteral("gadget-adopt-show-list-price"));
    EXPECT_EQ(shown(QStringLiteral("gadget-adopt-mrp-v1")), c.switchOn);
    EXPECT_EQ(label(QStringLiteral("gadget-adopt-error-v1")),
              c.error ? QStringLiteral("List price must be at least the selling price") : QString());
    EXPECT_EQ(enabled(QStringLiteral("gadget-adopt-submit")), !c.error);
    if (c.error) {
      // An error disables the submit button, which leaves closing as the way to end the sheet
      // before the next case opens another.
      click(QStringLiteral("gadget-adopt-close"));
    } else {
      click(QStringLiteral("gadget-adopt-submit"));
    }
    ASSERT_TRUE(settleUntil([&] { return answer->done; }));
    if (!c.error) {
      ASSERT_TRUE(answer->value.has_value());
      EXPECT_EQ(answer->value->at(0).compareAtPriceMinor, c.returned);
    }
  }
}

// Applying the bulk price needs both a price and at least one ticked row, and the test meets these
// conditions one at a time. The price then reaches the ticked rows only: 999 is returned as 99900
// for three rows, while v2 keeps its 1500.00.
TEST_F(ProductAddVariantSheetsTest, BulkControlsPriceTheTickedRowsAndTheAnswerKeepsCatalogueOrder) {
  open();
  QList<GadgetCatalogVariant> five;
  for (const char *id : {"v1", "v2", "v3", "v4", "v5"}) five.append(catalogVariant(id, id, 150000));
  auto answer = openAdopt(std::nullopt, five);
  EXPECT_EQ(label(QStringLiteral("gadget-adopt-selected-count")), QStringLiteral("5 of 5 selected"));
  // All rows start ticked, so there is nothing left to select.
  EXPECT_FALSE(enabled(QStringLiteral("gadget-adopt-select-all")));
  EXPECT_TRUE(enabled(QStringLiteral("gadget-adopt-select-none")));
  EXPECT_FALSE(enabled(QStringLiteral("gadget-adopt-apply-price"))) << "an empty bulk price";

  click(QStringLiteral("gadget-adopt-select-none"));
  EXPECT_FALSE(enabled(QStringLiteral("gadget-adopt-select-none")));
  EXPECT_FALSE(enabled(QStringLiteral("gadget-adopt-submit")));
  setText(QStringLiteral("gadget-adopt-bulk-price"), QStringLiteral("999"));
  EXPECT_FALSE(enabled(QStringLiteral("gadget-adopt-apply-price"))) << "no row ticked";
  // Ticked out of order on purpose: the answer must read v1, v3, v5, which would fail if it
  // followed the order of the clicks.
  for (const char *id : {"v5", "v1", "v3"}) click(QStringLiteral("gadget-adopt-toggle-") + QString::fromLatin1(id));
  EXPECT_EQ(label(QStringLiteral("gadget-adopt-selected-count")), QStringLiteral("3 of 5 selected"));
  ASSERT_TRUE(enabled(QStringLiteral("gadget-adopt-apply-price")));
  click(QStringLiteral("gadget-adopt-apply-price"));
  EXPECT_EQ(text(QStringLiteral("gadget-adopt-selling-v3")), QStringLiteral("999")) << "shown at once";
  // v2 is ticked just to look at its price and unticked again below, so that the answer still has
  // three rows.
  click(QStringLiteral("gadget-adopt-toggle-v2"));
  EXPECT_EQ(text(QStringLiteral("gadget-adopt-selling-v2")), QStringLiteral("1500.00")) << "an unticked row kept its price";
  click(QStringLiteral("gadget-adopt-toggle-v2"));
  EXPECT_EQ(label(QStringLiteral("variant-sheet-summary")), QStringLiteral("3 selected"));
  click(QStringLiteral("gadget-adopt-submit"));
  ASSERT_TRUE(settleUntil([&] { return answer->done; }));
  ASSERT_TRUE(answer->value.has_value());
  QStringList ids;
  for (const GadgetVariantSelection &selection : *answer->value) {
    ids.append(selection.variant.id);
    EXPECT_EQ(selection.sellingPriceMinor, 99900);
  }
  EXPECT_EQ(ids, (QStringList{QStringLiteral("v1"), QStringLiteral("v3"), QStringLiteral("v5")}));
}

// The warning starts at twelve ticked rows, not at twelve offered ones: unticking a single row
// brings the count to eleven and hides it. Both sheets are held to the same limit.
TEST_F(ProductAddVariantSheetsTest, TwelveTickedRowsWarnBeforeSoManyProducts) {
  open();
  QList<GadgetCatalogVariant> twelve;
  QList<LaptopCatalogVariant> configurations;
  for (int i = 1; i <= 12; ++i) {
    // The qPrintable buffer lives only until the end of this statement, which is enough because
    // catalogVariant copies the id into a QString.
    twelve.append(catalogVariant(qPrintable(QStringLiteral("v%1").arg(i)), "Black", 150000));
    configurations.append(configuration(QStringLiteral("c%1").arg(i), 9000000));
  }
  auto adopt = openAdopt(std::nullopt, twelve);
  EXPECT_TRUE(shown(QStringLiteral("variant-high-variant-warning")));
  click(QStringLiteral("gadget-adopt-toggle-v4"));
  EXPECT_FALSE(shown(QStringLiteral("variant-high-variant-warning"))) << "eleven shows nothing";
  click(QStringLiteral("gadget-adopt-close"));
  // The first sheet has to be finished before the laptop picker opens over the same screen.
  ASSERT_TRUE(settleUntil([&] { return adopt->done; }));

  auto laptop = openLaptop(configurations);
  EXPECT_EQ(label(QStringLiteral("laptop-variant-high-variant-warning")),
            QStringLiteral("You are about to create 12 variants at once — confirm this is intended."));
  EXPECT_EQ(findShown<QPushButton>(QStringLiteral("laptop-variant-picker-submit"))->text(), QStringLiteral("Add 12 variants"));
  click(QStringLiteral("laptop-variant-toggle-c1"));
  EXPECT_EQ(label(QStringLiteral("laptop-variant-high-variant-warning")), QString());
  EXPECT_EQ(findShown<QPushButton>(QStringLiteral("laptop-variant-picker-submit"))->text(), QStringLiteral("Add 11 variants"));
  click(QStringLiteral("laptop-variant-picker-cancel"));
  ASSERT_TRUE(settleUntil([&] { return laptop->done; }));
  EXPECT_FALSE(laptop->value.has_value());
}

// Unlike the gadget sheet, which fills in the catalogue's list price, this picker leaves every
// list price for the owner to type. A configuration without options still needs a name in its row,
// and without a price it blocks the submit for as long as it is ticked.
TEST_F(ProductAddVariantSheetsTest, TheLaptopPickerStartsWithoutListPricesAndNamesBareConfigurations) {
  open();
  // Only the id is set, so the row has neither option values nor a price to show.
  LaptopCatalogVariant bare;
  bare.id = QStringLiteral("bare");
  auto answer = openLaptop({configuration(QStringLiteral("c1"), 9000000), bare, configuration(QStringLiteral("c3"), 11000000)});
  auto *toggle = findShown<QCheckBox>(QStringLiteral("laptop-variant-show-list-price"));
  ASSERT_TRUE(toggle);
  EXPECT_FALSE(toggle->isChecked());
  EXPECT_FALSE(shown(QStringLiteral("laptop-variant-listprice-c1")));
  QStringList rowTexts;
  // The texts are gathered from the labels inside the row's toggle, as they are checked for their
  // wording and not for their place in the row.
  for (QLabel *shownLabel : findShown<QWidget>(QStringLiteral("laptop-variant-toggle-bare"))->findChildren<QLabel *>()) {
    rowTexts.append(shownLabel->text());
  }
  EXPECT_TRUE(rowTexts.contains(QStringLiteral("Stock variants"))) << rowTexts.join(QLatin1Char('|')).toStdString();
  EXPECT_TRUE(rowTexts.contains(QStringLiteral("Catalog: no price")));
  EXPECT_EQ(label(QStringLiteral("laptop-variant-error-bare")), QStringLiteral("Enter a selling price"));
  EXPECT_FALSE(enabled(QStringLiteral("laptop-variant-picker-submit")));
  // An unticked row is left out of the check, so its missing price no longer matters.
  click(QStringLiteral("laptop-variant-toggle-bare"));
  EXPECT_TRUE(enabled(QStringLiteral("laptop-variant-picker-submit"))) << "unticking the unpriced row";

  click(QStringLiteral("laptop-variant-show-list-price"));
  EXPECT_EQ(text(QStringLiteral("laptop-variant-listprice-c1")), QString()) << "list prices start empty";
  // 120000 typed is 12000000 in minor units, above the row's selling price of 11000000, so it is
  // accepted. The c1 field stays empty and must come back as no list price, not as zero.
  setText(QStringLiteral("laptop-variant-listprice-c3"), QStringLiteral("120000"));
  click(QStringLiteral("laptop-variant-picker-submit"));
  ASSERT_TRUE(settleUntil([&] { return answer->done; }));
  ASSERT_TRUE(answer->value.has_value());
  // The unticked bare row is dropped, so c3, the third configuration offered, is at index 1 of the
  // answer.
  ASSERT_EQ(answer->value->size(), 2);
  EXPECT_EQ(answer->value->at(0).variant.id, QStringLiteral("c1"));
  EXPECT_EQ(answer->value->at(0).compareAtPriceMinor, std::nullopt);
  EXPECT_EQ(answer->value->at(1).sellingPriceMinor, 11000000);
  EXPECT_EQ(answer->value->at(1).compareAtPriceMinor, 12000000);
}

}  // namespace
}  // namespace tavro::product_add_test
