// The owner-defined variants sheet driven as an owner would: option names and values typed, rows priced,
// and the creates answered by a loopback server in the order they were sent.
#include "tests/tavrolinde_mobile/screens/inventory/product_add/gadget_define_sheet_test_support.h"

#include "tavrolinde_mobile/src/screens/inventory/product_add/variant_sheet_widgets_p.h"

#include <QAbstractButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <qcoro/qcorotimer.h>

namespace tavro::gadget_define_test {
namespace {

// Works the variants sheet through its named widgets and checks what the owner reads, what is
// posted and what the sheet answers on closing. A test opens the sheet on a base product, then
// names options and adds values; the sheet turns these into rows, one per combination, and each
// row's widgets are found by its JSON key. The block reason says why submit is disabled, and is
// nullopt once nothing stands in the way. Server replies must be queued before submit(), since
// creates take them in the order sent. posts() and createBodies() keep growing across submits
// within a test, while closed and result hold the outcome. Two further fixtures below add a
// convert callback and a late catalogue prefill.
class GadgetDefineSheetTest : public DefineSheetFixture {};

TEST_F(GadgetDefineSheetTest, CombinationsFollowTheOptionsInOrderAndKeepTheirRowsByKey) {
  GadgetDefineSheet *sheet = openSheet(baseNamed(QStringLiteral("Galaxy A15")));
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(blockReason(), QStringLiteral("Name an option and add its values"));
  EXPECT_TRUE(shown(QStringLiteral("gadget-define-empty")));

  nameOption(0, QStringLiteral("Colour"));
  addValues(0, {QStringLiteral("Black"), QStringLiteral("White")});
  click(QStringLiteral("gadget-define-add-option"));
  nameOption(1, QStringLiteral("Storage"));
  addValues(1, {QStringLiteral("128GB"), QStringLiteral("256GB")});
  // The first option varies slowest: both storage sizes of Black come before White, giving 2 × 2 =
  // 4 rows.
  EXPECT_EQ(rowLabels(), (QStringList{QStringLiteral("Black / 128GB"), QStringLiteral("Black / 256GB"), QStringLiteral("White / 128GB"),
                                      QStringLiteral("White / 256GB")}));
  EXPECT_TRUE(shown(QStringLiteral(R"(gadget-define-row-{"color":"White","storage":"256GB"})")));
  EXPECT_EQ(labelText(QStringLiteral("variant-sheet-summary")), QStringLiteral("4 to create"));

  // A second colour option, however it is spelt, adds nothing.
  click(QStringLiteral("gadget-define-add-option"));
  // "Color" and "Colour" both resolve to the key color, which the first option already holds, so
  // Red makes no rows and the count stays at 4.
  nameOption(2, QStringLiteral("Color"));
  addValues(2, {QStringLiteral("Red")});
  EXPECT_EQ(rowLabels().size(), 4);
  // The add button is gone at three options, even though the third one contributes nothing.
  EXPECT_FALSE(shown(QStringLiteral("gadget-define-add-option")));

  // A row's typed price stays while a value is removed and comes back.
  typeInto(QStringLiteral(R"(gadget-define-selling-{"color":"White","storage":"128GB"})"), QStringLiteral("1400"));
  // A chip's delete button is named by the option's index and the value's text.
  click(QStringLiteral("gadget-define-option-values-1-chip-128GB-delete"));
  settleUntil([&] { return rowLabels() == QStringList{QStringLiteral("Black / 256GB"), QStringLiteral("White / 256GB")}; });
  EXPECT_EQ(rowLabels(), (QStringList{QStringLiteral("Black / 256GB"), QStringLiteral("White / 256GB")}));
  addValues(1, {QStringLiteral("128GB")});
  // The typed price belongs to the row's key and not to its position: White / 128GB was third when
  // 1400 was typed and is fourth now.
  EXPECT_EQ(fieldText(QStringLiteral(R"(gadget-define-selling-{"color":"White","storage":"128GB"})")), QStringLiteral("1400"));
  EXPECT_EQ(rowLabels().last(), QStringLiteral("White / 128GB"));  // values come back at the end of their option
}

// The remove button appears only from two options on, so the last option cannot be removed, and
// the add button disappears at three.
TEST_F(GadgetDefineSheetTest, OptionButtonsFollowTheNumberOfOptions) {
  openSheet(baseNamed(QStringLiteral("AirPods")));
  EXPECT_FALSE(shown(QStringLiteral("gadget-define-option-remove-0")));
  click(QStringLiteral("gadget-define-add-option"));
  EXPECT_TRUE(shown(QStringLiteral("gadget-define-option-remove-0")));
  EXPECT_TRUE(shown(QStringLiteral("gadget-define-option-remove-1")));
  click(QStringLiteral("gadget-define-add-option"));
  EXPECT_FALSE(shown(QStringLiteral("gadget-define-add-option")));
  EXPECT_EQ(sheet()->state().options().size(), 3);

  nameOption(1, QStringLiteral("Size"));
  // Removing an option renumbers those after it: "Size", typed at index 1, is read back at index
  // 0.
  click(QStringLiteral("gadget-define-option-remove-0"));
  // Waits for both the state and the widgets, as the button has to reappear as well as the option
  // go.
  settleUntil([&] { return sheet()->state().options().size() == 2 && shown(QStringLiteral("gadget-define-add-option")); });
  ASSERT_EQ(sheet()->state().options().size(), 2);
  EXPECT_EQ(fieldText(QStringLiteral("gadget-define-option-name-0")), QStringLiteral("Size"));
  EXPECT_TRUE(shown(QStringLiteral("gadget-define-add-option")));
}

// Calls the suggestion function directly, with no sheet. Matching ignores case and outer spaces ("
// COLOR "), and a name that fits no known axis gets no suggestions.
TEST(GadgetDefineSuggestions, FollowTheOptionsAxis) {
  struct Case {
    const char *name;
    const char *first;  // "" for none
  };
  // "Chrome" counts as storage because it contains the letters "rom"; the sheet test that follows
  // shows the same through the widgets.
  const Case cases[] = {{"Colour", "Black"},   {" COLOR ", "Black"}, {"Chrome", "64GB"}, {"SSD", "64GB"},      {"RAM", "2GB"},
                        {"Memory", "2GB"},     {"Market", "Global"}, {"Type", "ANC"},    {"Connectivity", "ANC"}, {"Edition", "ANC"},
                        {"Size", ""},          {"", ""}};
  for (const Case &c : cases) {
    // value(0) gives an empty string for an empty list, so the "" cases need no branch and cannot
    // read out of range.
    const QStringList suggestions = gadgetDefineValueSuggestions(QString::fromUtf8(c.name));
    EXPECT_EQ(suggestions.value(0), QString::fromUtf8(c.first)) << c.name;
  }
}

TEST_F(GadgetDefineSheetTest, ANameWithRomInItIsStorage) {
  openSheet(baseNamed(QStringLiteral("Chromebook")));
  nameOption(0, QStringLiteral("Chrome"));
  EXPECT_TRUE(shown(QStringLiteral("gadget-define-option-values-0-suggest-256GB")));
  // Clicking a suggestion adds the value just as typing it does, and the resulting row has the key
  // storage although the option is called "Chrome".
  click(QStringLiteral("gadget-define-option-values-0-suggest-256GB"));
  settleUntil([&] { return shown(QStringLiteral(R"(gadget-define-row-{"storage":"256GB"})")); });
  EXPECT_TRUE(shown(QStringLiteral(R"(gadget-define-row-{"storage":"256GB"})")));
  // A storage row with one option is labelled by its bare value, without the option name.
  EXPECT_EQ(rowLabels(), QStringList{QStringLiteral("256GB")});
}

TEST_F(GadgetDefineSheetTest, BasePriceSeedsEveryRowButAHandTypedOne) {
  openSheet(baseNamed(QStringLiteral("Galaxy A15")));
  nameOption(0, QStringLiteral("Colour"));
  addValues(0, {QStringLiteral("Black"), QStringLiteral("White"), QStringLiteral("Blue")});
  // Typed before the base price exists, so the order matters: White must already count as
  // hand-typed when 1500 arrives, and so keeps 1400 while Black and Blue take 1500.
  typeInto(QStringLiteral(R"(gadget-define-selling-{"color":"White"})"), QStringLiteral("1400"));
  typeInto(QStringLiteral("gadget-define-base-price"), QStringLiteral("1500"));
  EXPECT_EQ(fieldText(QStringLiteral(R"(gadget-define-selling-{"color":"Black"})")), QStringLiteral("1500"));
  EXPECT_EQ(fieldText(QStringLiteral(R"(gadget-define-selling-{"color":"White"})")), QStringLiteral("1400"));
  EXPECT_EQ(fieldText(QStringLiteral(R"(gadget-define-selling-{"color":"Blue"})")), QStringLiteral("1500"));
  // A value added after the base price was typed picks that price up as well, not just the rows
  // present at the time.
  addValues(0, {QStringLiteral("Gold")});
  EXPECT_EQ(fieldText(QStringLiteral(R"(gadget-define-selling-{"color":"Gold"})")), QStringLiteral("1500"));
  EXPECT_EQ(blockReason(), std::nullopt);
  EXPECT_TRUE(submitButton()->isEnabled());
}

// Walks one sheet through its block reasons in sequence; each step relies on the errors left by
// the one before, so steps cannot be reordered freely.
TEST_F(GadgetDefineSheetTest, BlockReasonsAndRowErrors) {
  openSheet(baseNamed(QStringLiteral("Buds")));
  nameOption(0, QStringLiteral("Type"));
  addValues(0, {QStringLiteral("ANC"), QStringLiteral("Regular"), QStringLiteral("Pro")});
  // The same problem on several rows is named once with a count; with a single bad row, as further
  // down, the text carries no count.
  EXPECT_EQ(blockReason(), QStringLiteral("Enter a selling price — 3 variants below"));
  // "Type" stays in the key exactly as typed, unlike Colour and Storage, which are mapped to
  // lower-case keys.
  EXPECT_EQ(labelText(QStringLiteral(R"(gadget-define-error-{"Type":"ANC"})")), QStringLiteral("Enter a selling price"));
  EXPECT_FALSE(submitButton()->isEnabled());

  typeInto(QStringLiteral("gadget-define-base-price"), QStringLiteral("1000"));
  typeInto(QStringLiteral(R"(gadget-define-barcode-{"Type":"Pro"})"), QStringLiteral("ab"));
  EXPECT_EQ(blockReason(), QStringLiteral("Invalid barcode"));
  click(QStringLiteral("gadget-define-show-list-price"));
  typeInto(QStringLiteral(R"(gadget-define-listprice-{"Type":"ANC"})"), QStringLiteral("900"));
  // Two rows now fail for different reasons, Pro on its barcode and ANC with a list price of 900
  // under its selling price of 1000. No single text fits, so only the number of rows is given.
  EXPECT_EQ(blockReason(), QStringLiteral("Fix 2 variant rows below"));
  typeInto(QStringLiteral(R"(gadget-define-barcode-{"Type":"Pro"})"), QStringLiteral("8801234567890"));
  // With the barcode corrected one faulty row is left, and the summary goes back to naming its
  // problem.
  EXPECT_EQ(blockReason(), QStringLiteral("List price must be at least the selling price"));
  typeInto(QStringLiteral(R"(gadget-define-listprice-{"Type":"ANC"})"), QStringLiteral("."));
  EXPECT_EQ(blockReason(), std::nullopt);  // an unreadable list price is no list price

  // An unticked row raises nothing; unticking every row blocks.
  typeInto(QStringLiteral(R"(gadget-define-selling-{"Type":"Regular"})"), QString());
  // Emptying the field counts as an edit by hand: the base price of 1000 is not put back, and the
  // row lacks a price.
  EXPECT_EQ(blockReason(), QStringLiteral("Enter a selling price"));
  click(QStringLiteral(R"(gadget-define-select-{"Type":"Regular"})"));
  EXPECT_EQ(blockReason(), std::nullopt);
  // Unticking hides the row's fields, but the row itself stays in the list and can be ticked
  // again.
  EXPECT_FALSE(shown(QStringLiteral(R"(gadget-define-selling-{"Type":"Regular"})")));
  click(QStringLiteral(R"(gadget-define-select-{"Type":"ANC"})"));
  click(QStringLiteral(R"(gadget-define-select-{"Type":"Pro"})"));
  EXPECT_EQ(blockReason(), QStringLiteral("Tick at least one variant to create"));
  EXPECT_EQ(summary(), QStringLiteral("0 to create"));
  EXPECT_FALSE(submitButton()->isEnabled());
}

// A name of nothing but spaces counts as no name. Option, value and price are all filled in first,
// so the missing name is the one thing left to block the submit.
TEST_F(GadgetDefineSheetTest, ABlankNameBlocksAndShowsAsUnnamed) {
  openSheet(baseNamed(QStringLiteral("   ")));
  EXPECT_EQ(labelText(QStringLiteral("variant-sheet-subtitle")), QStringLiteral("(unnamed product)"));
  nameOption(0, QStringLiteral("Type"));
  addValues(0, {QStringLiteral("ANC")});
  typeInto(QStringLiteral("gadget-define-base-price"), QStringLiteral("100"));
  EXPECT_EQ(blockReason(), QStringLiteral("This product has no name"));
  EXPECT_FALSE(submitButton()->isEnabled());
}

// 4 colours × 3 sizes make exactly 12 rows, the lowest count that warns. Unticking one leaves 11
// to create and the warning goes, so it follows the ticked rows and not the combinations.
TEST_F(GadgetDefineSheetTest, TheWarningShowsFromTwelvePendingRows) {
  openSheet(baseNamed(QStringLiteral("Case")));
  nameOption(0, QStringLiteral("Colour"));
  addValues(0, {QStringLiteral("Black"), QStringLiteral("White"), QStringLiteral("Blue"), QStringLiteral("Red")});
  click(QStringLiteral("gadget-define-add-option"));
  nameOption(1, QStringLiteral("Size"));
  addValues(1, {QStringLiteral("S"), QStringLiteral("M"), QStringLiteral("L")});
  EXPECT_TRUE(shown(QStringLiteral("variant-high-variant-warning")));
  EXPECT_EQ(labelText(QStringLiteral("variant-high-variant-warning-text")),
            QStringLiteral("You are about to create 12 products at once — confirm this is intended."));
  click(QStringLiteral(R"(gadget-define-select-{"color":"Red","Size":"L"})"));
  EXPECT_FALSE(shown(QStringLiteral("variant-high-variant-warning")));
}

// The limit is checked from both sides: 1100 combinations give no rows at all instead of the first
// 1000, and exactly 1000 are accepted.
TEST_F(GadgetDefineSheetTest, TooManyCombinationsBuildNoRowsAndSayHowMany) {
  openSheet(baseNamed(QStringLiteral("Cable")));
  GadgetDefineState &state = sheet()->state();
  // Typed into the state directly: 11 × 10 × 10 values by hand would take the test minutes.
  QStringList eleven;
  QStringList ten;
  for (int i = 0; i < 11; ++i) eleven.append(QStringLiteral("L%1").arg(i));
  for (int i = 0; i < 10; ++i) ten.append(QStringLiteral("V%1").arg(i));
  // 11 × 10 × 10 = 1100 combinations. Options written straight into the state bypass the sheet's
  // own editing, so recompute() has to follow for the combinations and then rebuild() for the
  // widgets.
  state.options() = {{QStringLiteral("Length"), eleven}, {QStringLiteral("Type"), ten}, {QStringLiteral("Colour"), ten}};
  state.recompute();
  sheet()->rebuild();
  settleUntil([&] { return blockReason() == QStringLiteral("Too many combinations (1100) — at most 1000 can be made at once; remove some values"); });
  EXPECT_EQ(sheet()->rowCount(), 0);
  EXPECT_EQ(blockReason(), QStringLiteral("Too many combinations (1100) — at most 1000 can be made at once; remove some values"));
  // The place where the rows would be shows the same text as the block reason, so the owner reads
  // the cause in both.
  EXPECT_EQ(labelText(QStringLiteral("gadget-define-empty")), *blockReason());
  EXPECT_FALSE(submitButton()->isEnabled());
  // The Bengali wording is checked through the function itself; the two numbers are the
  // combinations found and the limit, and they keep Latin digits.
  EXPECT_EQ(gadgetDefineTooManyText({1100, 1000}, true),
            QStringLiteral("অনেক বেশি কম্বিনেশন (1100 টি) — একসাথে সর্বোচ্চ 1000 টি তৈরি করা যায়; কিছু মান সরিয়ে দিন"));

  // One value fewer and the rows are there.
  click(QStringLiteral("gadget-define-option-values-0-chip-L10-delete"));
  // Dropping L10 leaves 10 × 10 × 10 = 1000, which is allowed. Rows and block reason are both
  // waited for, since this edit goes through the widgets.
  settleUntil([&] { return sheet()->rowCount() == 1000 && blockReason() == QStringLiteral("Enter a selling price — 1000 variants below"); });
  EXPECT_EQ(sheet()->rowCount(), 1000);
  EXPECT_EQ(blockReason(), QStringLiteral("Enter a selling price — 1000 variants below"));
}

// rowCount() counts the rows in the list, builtRowCount() those that have widgets. The test keeps
// the second small while typed values, scrolling and focus still behave as if every row existed.
TEST_F(GadgetDefineSheetTest, AThousandRowsAreListedButOnlyThoseNearTheViewAreMade) {
  openSheet(baseNamed(QStringLiteral("Cable")));
  GadgetDefineState &state = sheet()->state();
  QStringList ten;
  for (int i = 0; i < 10; ++i) ten.append(QStringLiteral("V%1").arg(i));
  state.options() = {{QStringLiteral("Length"), ten}, {QStringLiteral("Type"), ten}, {QStringLiteral("Colour"), ten}};
  state.recompute();
  sheet()->rebuild();
  settleUntil([&] { return sheet()->rowCount() == 1000; });
  ASSERT_EQ(sheet()->rowCount(), 1000);
  // An upper bound and not an exact number, since how many rows are built depends on the size of
  // the view.
  EXPECT_LT(sheet()->builtRowCount(), 60);
  // Typed while the last row has no widgets yet; that row must pick up the price from the state
  // when it is made.
  typeInto(QStringLiteral("gadget-define-base-price"), QStringLiteral("100"));

  // The last row, scrolled to, is made at the foot of the rows, reading its own combination and the base price.
  auto *list = findShown<QScrollArea>(QStringLiteral("gadget-define-list"));
  ASSERT_NE(list, nullptr);
  // Moving the scroll bar is what gets the rows at the foot built, so the lookup of the last row
  // has to come after it and the short settle.
  list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
  settle(20);
  const QString last = state.combos().last().key;
  QWidget *row = findShown<QWidget>(QStringLiteral("gadget-define-row-") + last);
  ASSERT_NE(row, nullptr);
  EXPECT_TRUE(row->isVisibleTo(window()));
  EXPECT_EQ(row->findChild<QLabel *>(QStringLiteral("gadget-define-row-title"))->text(), QStringLiteral("V9 / V9 / V9"));
  // QRect::bottom() is top + height - 1, hence the + 1: the last row must end exactly where the
  // rows' container ends, with no gap and no overhang.
  EXPECT_EQ(row->geometry().bottom() + 1, findShown<QWidget>(QStringLiteral("gadget-define-rows"))->height());
  EXPECT_EQ(fieldText(QStringLiteral("gadget-define-selling-") + last), QStringLiteral("100"));
  // This also puts the focus in the last row, which the check after scrolling back depends on.
  typeInto(QStringLiteral("gadget-define-selling-") + last, QStringLiteral("250"));
  // The state is compared, not just the field, because the text has to outlive the widget it was
  // typed into.
  EXPECT_EQ(state.entry(last).priceText, QStringLiteral("250"));

  // Back at the top the first row shows again; the row being typed into keeps its focus.
  list->verticalScrollBar()->setValue(0);
  settleUntil([&] { return fieldText(QStringLiteral("gadget-define-selling-") + state.combos().first().key) == QStringLiteral("100"); });
  EXPECT_EQ(fieldText(QStringLiteral("gadget-define-selling-") + state.combos().first().key), QStringLiteral("100"));
  // The pointer from before the scroll is used on purpose: a row holding the focus must not be
  // destroyed when it leaves the view, or typing would be cut off.
  EXPECT_TRUE(row->isAncestorOf(QApplication::focusWidget()));
  // Looser than the bound of 60 above, as the focused row stays built along with those near the
  // top; it is still far below 1000.
  EXPECT_LT(sheet()->builtRowCount(), 120);
}

// Three creates with the middle one refused, then a second submit. The run must go on past a
// failure, remember what was made, and reuse one group id so that the variants end up together.
TEST_F(GadgetDefineSheetTest, APartialRunKeepsItsGroupAndTheResubmitSendsOnlyTheRest) {
  // The spaces around the name are trimmed before sending: the bodies carry "Buds 2".
  openSheet(baseNamed(QStringLiteral(" Buds 2 "), QStringLiteral("EB1")));
  nameOption(0, QStringLiteral("Type"));
  addValues(0, {QStringLiteral("ANC"), QStringLiteral("Regular"), QStringLiteral("Pro")});
  // Grouping commas and a single decimal are accepted: "1,250.5" is sent as 125050 minor units.
  typeInto(QStringLiteral("gadget-define-base-price"), QStringLiteral("1,250.5"));
  click(QStringLiteral("gadget-define-show-list-price"));
  // 1250.50 equals the selling price, the lowest list price that passes.
  typeInto(QStringLiteral(R"(gadget-define-listprice-{"Type":"ANC"})"), QStringLiteral("1250.50"));
  typeInto(QStringLiteral(R"(gadget-define-barcode-{"Type":"Pro"})"), QStringLiteral(" 8801234567890 "));
  const QString path = QStringLiteral("/api/products");
  http().enqueue(QStringLiteral("POST"), path, okData(Json{{"id", "prd_1"}, {"name", "Buds 2"}}));
  // The second reply goes to Regular, because creates are sent one after another in row order.
  http().enqueue(QStringLiteral("POST"), path, errorCode(400, "invalid_price", "Price rejected"));
  http().enqueue(QStringLiteral("POST"), path, okData(Json{{"id", "prd_3"}, {"name", "Buds 2"}}));
  submit();

  // Three posts show that the refusal of the second did not stop the third.
  ASSERT_EQ(posts().size(), 3);
  EXPECT_EQ(labelText(QStringLiteral("gadget-define-error")), QStringLiteral("Created 2, the rest failed: Price rejected"));
  EXPECT_EQ(summary(), QStringLiteral("2 created · 1 to create"));
  EXPECT_EQ(cancelText(), QStringLiteral("Done"));
  EXPECT_FALSE(closed);
  const QList<Json> bodies = createBodies();
  // The first body's group id is the reference for the rest. With no existing group given the
  // sheet makes one itself: vgrp_ and 32 lower-case hex digits.
  const std::string group = bodies.at(0).value("variant_group_id", "");
  EXPECT_TRUE(QRegularExpression(QStringLiteral("^vgrp_[0-9a-f]{32}$")).match(QString::fromStdString(group)).hasMatch()) << group;
  EXPECT_EQ(bodies.at(0)["name"], "Buds 2");
  // The base SKU with the value in upper case appended: EB1 and ANC here, EB1 and PRO for "Pro".
  EXPECT_EQ(bodies.at(0)["sku"], "EB1-ANC");
  EXPECT_EQ(bodies.at(0)["variant_label"], "Type: ANC");
  EXPECT_EQ(bodies.at(0)["variant_attrs_json"], R"({"Type":"ANC"})");
  EXPECT_EQ(bodies.at(0)["selling_price_minor"], 125050);
  EXPECT_EQ(bodies.at(0)["compare_at_price_minor"], 125050);  // equal to the selling price is accepted
  EXPECT_EQ(bodies.at(0)["mrp_minor"], 0);
  EXPECT_EQ(bodies.at(0)["is_local"], true);
  EXPECT_EQ(bodies.at(0)["allow_duplicate"], true);
  // Regular has no list price, so the field is left out of the body and not sent as zero.
  EXPECT_FALSE(bodies.at(1).contains("compare_at_price_minor"));
  EXPECT_EQ(bodies.at(2)["barcode"], "8801234567890");
  EXPECT_EQ(bodies.at(2)["sku"], "EB1-PRO");
  for (const Json &body : bodies) EXPECT_EQ(body["variant_group_id"], group);
  // Created rows have no fields left and read "Created"; the failed one is still open.
  EXPECT_FALSE(shown(QStringLiteral(R"(gadget-define-selling-{"Type":"ANC"})")));
  EXPECT_TRUE(shown(QStringLiteral(R"(gadget-define-selling-{"Type":"Regular"})")));
  // A created row is unticked and locked, which keeps it out of the next submit and so prevents a
  // duplicate product.
  auto *ticked = findShown<QAbstractButton>(QStringLiteral(R"(gadget-define-select-{"Type":"Pro"})"));
  EXPECT_FALSE(ticked->isEnabled());
  EXPECT_FALSE(ticked->isChecked());

  // One reply is enough, since Regular is the only row left to send.
  http().enqueue(QStringLiteral("POST"), path, okData(Json{{"id", "prd_2"}, {"name", "Buds 2"}}));
  submit();
  ASSERT_EQ(posts().size(), 4);
  const Json resent = createBodies().at(3);
  EXPECT_EQ(resent["variant_label"], "Type: Regular");
  EXPECT_EQ(resent["variant_group_id"], group);
  ASSERT_TRUE(settleUntil([&] { return closed; }));
  // The answer counts both runs: two from the first and one from the second. With nothing left to
  // create the sheet closes by itself.
  EXPECT_EQ(result, 3);
}

// Both ways out, the close button and the cancel button, must report the two products already
// made, or the caller would not learn of them.
TEST_F(GadgetDefineSheetTest, ClosingAfterAPartialRunStillAnswersWhatWasMade) {
  for (const char *closer : {"gadget-define-close", "variant-sheet-cancel"}) {
    openSheet(baseNamed(QStringLiteral("Buds")));
    nameOption(0, QStringLiteral("Type"));
    addValues(0, {QStringLiteral("ANC"), QStringLiteral("Regular"), QStringLiteral("Pro")});
    typeInto(QStringLiteral("gadget-define-base-price"), QStringLiteral("900"));
    const QString path = QStringLiteral("/api/products");
    http().enqueue(QStringLiteral("POST"), path, okData(Json{{"id", "prd_1"}}));
    http().enqueue(QStringLiteral("POST"), path, errorCode(400, "invalid_price", "Price rejected"));
    http().enqueue(QStringLiteral("POST"), path, okData(Json{{"id", "prd_3"}}));
    submit();
    click(QString::fromLatin1(closer));
    ASSERT_TRUE(settleUntil([&] { return closed; })) << closer;
    EXPECT_EQ(result, 2) << closer;
  }
  // Closed with nothing made: no answer.
  openSheet(baseNamed(QStringLiteral("Buds")));
  click(QStringLiteral("gadget-define-close"));
  ASSERT_TRUE(settleUntil([&] { return closed; }));
  // nullopt means nothing was created, which keeps it distinct from a count.
  EXPECT_EQ(result, std::nullopt);
}

// Two runs on one server: the first joins a given group, the second has no workspace and must stop
// before sending anything.
TEST_F(GadgetDefineSheetTest, AnExistingGroupIsJoinedTrimmedAndNoActiveWorkspaceIsReported) {
  GadgetDefineVariantsOptions options;
  // The padding is deliberate; the id must go out without the spaces, or it would not match the
  // group it is meant to join.
  options.existingGroupId = QStringLiteral("  vgrp_0123456789abcdef0123456789abcdef ");
  openSheet(baseNamed(QStringLiteral("Pixel 8")), std::move(options));
  nameOption(0, QStringLiteral("RAM"));
  addValues(0, {QStringLiteral("8GB")});
  typeInto(QStringLiteral("gadget-define-base-price"), QStringLiteral("60000"));
  http().enqueue(QStringLiteral("POST"), QStringLiteral("/api/products"), okData(Json{{"id", "prd_1"}}));
  submit();
  ASSERT_TRUE(settleUntil([&] { return closed; }));
  EXPECT_EQ(result, 1);
  ASSERT_EQ(posts().size(), 1);
  EXPECT_EQ(createBodies().at(0)["variant_group_id"], "vgrp_0123456789abcdef0123456789abcdef");
  // RAM values stand alone as the label, whereas "Type" is sent as "Type: ANC".
  EXPECT_EQ(createBodies().at(0)["variant_label"], "8GB");

  // Clears the workspace before the second sheet opens. No reply is queued for that run because no
  // request is expected.
  container->set(test::catalogTestWorkspaceProvider, std::nullopt);
  openSheet(baseNamed(QStringLiteral("Pixel 8")));
  nameOption(0, QStringLiteral("RAM"));
  addValues(0, {QStringLiteral("8GB")});
  typeInto(QStringLiteral("gadget-define-base-price"), QStringLiteral("60000"));
  submit();
  EXPECT_EQ(labelText(QStringLiteral("gadget-define-error")), QStringLiteral("Could not create variants: No active workspace"));
  // Still the single post of the first run, so the missing workspace was noticed before any
  // request.
  EXPECT_EQ(posts().size(), 1);
}

// Convert mode: the current product becomes one of the rows.
class GadgetDefineConvertTest : public DefineSheetFixture {
 protected:
  // Builds options whose convert callback records each call and then succeeds or fails. Prices are
  // in minor units, and nullopt stands for a price or stock that is not known.
  GadgetDefineVariantsOptions convertOptions(std::optional<qint64> price, std::optional<qint64> stock) {
    GadgetDefineVariantsOptions options;
    options.convertCurrentPriceMinor = price;
    options.convertCurrentStock = stock;
    options.onConvertCurrent = [this](QString groupId, FreeformVariantPairs pairs,
                                      std::optional<CatalogColourway> colourway) -> QCoro::Task<ProductsResult<void>> {
      // Recorded before the failure check, so that refused attempts are counted too.
      converts.append({groupId, pairs, colourway});
      // The flag is read at call time, which lets a test change the outcome between two submits
      // without reopening the sheet.
      if (failConvert) co_return Err(ProductsError::server(QStringLiteral("Update refused"), 500));
      co_return Ok();
    };
    return options;
  }
  struct Convert {
    QString groupId;
    FreeformVariantPairs pairs;
    std::optional<CatalogColourway> colourway;
  };
  QList<Convert> converts;
  bool failConvert = false;
};

// Covers choosing the row, losing and regaining that choice, and a convert step that fails once
// while the create beside it succeeds.
TEST_F(GadgetDefineConvertTest, TheChosenRowIsThisProductAndTheOthersAreCreated) {
  openSheet(baseNamed(QStringLiteral("Galaxy A15")), convertOptions(125000, 7));
  // The current price seeds the base price field: 125000 minor units read as 1250.00.
  EXPECT_EQ(fieldText(QStringLiteral("gadget-define-base-price")), QStringLiteral("1250.00"));
  nameOption(0, QStringLiteral("Colour"));
  addValues(0, {QStringLiteral("Black")});
  EXPECT_EQ(blockReason(), QStringLiteral("Select the row that is this product"));
  click(QStringLiteral(R"(gadget-define-current-{"color":"Black"})"));
  // Black is the only row and it is this product, so there would be nothing to create; a second
  // value is required.
  EXPECT_EQ(blockReason(), QStringLiteral("Add one more value — this product is already that variant"));
  EXPECT_TRUE(shown(QStringLiteral("gadget-define-this-product-badge")));
  EXPECT_TRUE(labelText(QStringLiteral("gadget-define-radio-legend")).startsWith(QStringLiteral("Select the row that IS this product")));
  // The expected price is produced by Money itself, so the check does not depend on the currency
  // format.
  const QString kept = Money(125000).format(MoneyFormatOptions{});
  bool keptShown = false;
  // The hint is searched for by its text among the visible labels, since hidden ones may hold text
  // that the owner does not see.
  for (QLabel *label : window()->findChildren<QLabel *>()) {
    if (label->isVisibleTo(window()) && label->text() == QStringLiteral("Keeps its ") + kept + QStringLiteral(" price & 7 in stock (edit on the product page)")) keptShown = true;
  }
  EXPECT_TRUE(keptShown);

  addValues(0, {QStringLiteral("White")});
  // New rows take the seeded base price, while the current product's row has no price field, as
  // its price is edited elsewhere.
  EXPECT_EQ(fieldText(QStringLiteral(R"(gadget-define-selling-{"color":"White"})")), QStringLiteral("1250.00"));
  EXPECT_FALSE(shown(QStringLiteral(R"(gadget-define-selling-{"color":"Black"})")));
  // Removing the current row's value leaves no row chosen; bringing it back restores the choice.
  click(QStringLiteral("gadget-define-option-values-0-chip-Black-delete"));
  settleUntil([&] { return blockReason() == QStringLiteral("Select the row that is this product"); });
  EXPECT_EQ(blockReason(), QStringLiteral("Select the row that is this product"));
  addValues(0, {QStringLiteral("Black")});
  EXPECT_EQ(blockReason(), std::nullopt);

  failConvert = true;
  // One reply for White only; Black goes through the convert callback and not through a POST.
  http().enqueue(QStringLiteral("POST"), QStringLiteral("/api/products"), okData(Json{{"id", "prd_w"}}));
  submit();
  ASSERT_EQ(converts.size(), 1);
  // The pairs carry the mapped key color and not the typed option name "Colour".
  EXPECT_EQ(converts.at(0).pairs, (FreeformVariantPairs{{QStringLiteral("color"), QStringLiteral("Black")}}));
  EXPECT_EQ(labelText(QStringLiteral("gadget-define-error")), QStringLiteral("Created 1, the rest failed: Update refused"));
  ASSERT_EQ(posts().size(), 1);
  // The convert step and the create must share one group id, or this product and its new variant
  // would not be grouped.
  EXPECT_EQ(createBodies().at(0)["variant_group_id"], converts.at(0).groupId.toStdString());

  // The failed convert step runs again, into the same group, and nothing else is sent.
  failConvert = false;
  // No reply is queued: White exists already, and only the convert callback should run.
  submit();
  ASSERT_EQ(converts.size(), 2);
  EXPECT_EQ(converts.at(1).groupId, converts.at(0).groupId);
  EXPECT_EQ(posts().size(), 1);
  ASSERT_TRUE(settleUntil([&] { return closed; }));
  // The converted product counts as well: White created plus Black converted makes 2.
  EXPECT_EQ(result, 2);
}

// With neither price nor stock known, the base price starts empty and the chosen row's hint falls
// back to wording without figures.
TEST_F(GadgetDefineConvertTest, WithoutPriceAndStockTheRowKeepsItsOwn) {
  openSheet(baseNamed(QStringLiteral("Galaxy A15")), convertOptions(std::nullopt, std::nullopt));
  EXPECT_EQ(fieldText(QStringLiteral("gadget-define-base-price")), QString());
  nameOption(0, QStringLiteral("Colour"));
  addValues(0, {QStringLiteral("Black"), QStringLiteral("White")});
  click(QStringLiteral(R"(gadget-define-current-{"color":"White"})"));
  bool plainKept = false;
  bool newVariant = false;
  for (QLabel *label : window()->findChildren<QLabel *>()) {
    // Only labels the owner can see count towards either hint.
    if (!label->isVisibleTo(window())) continue;
    plainKept = plainKept || label->text() == QStringLiteral("Keeps its stock & price");
    newVariant = newVariant || label->text() == QStringLiteral("New variant");
  }
  EXPECT_TRUE(plainKept);
  EXPECT_TRUE(newVariant);
}

// A catalogue prefill answered later than the sheet opens.
class GadgetDefinePrefillTest : public DefineSheetFixture {
 protected:
  // Fills the ordered list and the lookup with the same entries, keyed by the colour as given.
  // "Black" gets the id cv_black and the image key img/black, which the request bodies are
  // compared with.
  static CatalogColourwayPrefill prefillOf(const QStringList &colours) {
    CatalogColourwayPrefill prefill;
    for (const QString &colour : colours) {
      const CatalogColourway way{colour, QStringLiteral("cv_") + colour.toLower(), QStringLiteral("img/") + colour.toLower()};
      prefill.colourways.append(way);
      prefill.lookup.insert(colour, way);
    }
    return prefill;
  }
  // The prefill is taken by value, so it lives in the coroutine's frame and is still there after
  // the wait.
  QCoro::Task<std::optional<CatalogColourwayPrefill>> later(CatalogColourwayPrefill prefill, int ms = 80) {
    co_await waitFor(std::chrono::milliseconds(ms));
    co_return prefill;
  }
  // Waits without blocking the event loop, so the sheet can go on working meanwhile. The timer is
  // a local of the coroutine and lives until the await has finished.
  QCoro::Task<void> waitFor(std::chrono::milliseconds ms) {
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(ms);
    co_await timer;
  }
};

// The owner touches nothing before the prefill arrives, so its colours become the first option.
// Later edits show that catalogue links are made per colour.
TEST_F(GadgetDefinePrefillTest, SeedsAnUntouchedSheetAndLinksMatchingColours) {
  GadgetDefineVariantsOptions options;
  options.catalogPrefill = later(prefillOf({QStringLiteral("Black"), QStringLiteral("Mint"), QStringLiteral("Navy"),
                                            QStringLiteral("Silver"), QStringLiteral("Gold")}));
  openSheet(baseNamed(QStringLiteral("Galaxy A15")), std::move(options));
  ASSERT_TRUE(settleUntil([&] { return shown(QStringLiteral("gadget-define-catalog-prefill-note")); }));
  EXPECT_TRUE(labelText(QStringLiteral("gadget-define-catalog-prefill-note")).startsWith(QStringLiteral("5 colours came from")));
  EXPECT_EQ(fieldText(QStringLiteral("gadget-define-option-name-0")), QStringLiteral("Colour"));
  EXPECT_EQ(rowLabels().size(), 5);
  // Four of the five colours are removed so that Black, which the catalogue knows, can be compared
  // with Coral, which it does not.
  click(QStringLiteral("gadget-define-option-values-0-chip-Mint-delete"));
  click(QStringLiteral("gadget-define-option-values-0-chip-Navy-delete"));
  click(QStringLiteral("gadget-define-option-values-0-chip-Silver-delete"));
  click(QStringLiteral("gadget-define-option-values-0-chip-Gold-delete"));
  addValues(0, {QStringLiteral("Coral")});
  typeInto(QStringLiteral("gadget-define-base-price"), QStringLiteral("20000"));
  http().enqueue(QStringLiteral("POST"), QStringLiteral("/api/products"), okData(Json{{"id", "prd_1"}}));
  http().enqueue(QStringLiteral("POST"), QStringLiteral("/api/products"), okData(Json{{"id", "prd_2"}}));
  submit();
  ASSERT_EQ(posts().size(), 2);
  EXPECT_EQ(createBodies().at(0)["catalog_variant_id"], "cv_black");
  EXPECT_EQ(createBodies().at(0)["catalog_image_r2_key"], "img/black");
  // Coral was typed by hand and has no entry in the lookup, so its body carries no catalogue id.
  EXPECT_FALSE(createBodies().at(1).contains("catalog_variant_id"));
}

// The counterpart to the seeding test: once the owner has named an option, a late prefill must not
// overwrite it.
TEST_F(GadgetDefinePrefillTest, ArrivingAfterTheOwnerBeganOnlyShowsTheNote) {
  GadgetDefineVariantsOptions options;
  // 600 ms instead of the default 80 leaves time to type the option name before the answer
  // arrives.
  options.catalogPrefill = later(prefillOf({QStringLiteral("Black"), QStringLiteral("Mint")}), 600);
  openSheet(baseNamed(QStringLiteral("Galaxy A15")), std::move(options), true);
  nameOption(0, QStringLiteral("Type"));
  ASSERT_TRUE(settleUntil([&] { return shown(QStringLiteral("gadget-define-catalog-prefill-note")); }));
  // The sheet is open in Bengali, so the count of two colours appears as a Bengali digit.
  EXPECT_TRUE(labelText(QStringLiteral("gadget-define-catalog-prefill-note")).startsWith(QStringLiteral("২ টি রঙ")));
  EXPECT_EQ(fieldText(QStringLiteral("gadget-define-option-name-0")), QStringLiteral("Type"));
  // The name alone would not prove it: the catalogue's colours must not have been added as values
  // of "Type" either.
  EXPECT_TRUE(sheet()->state().options().first().values.isEmpty());
}

}  // namespace
}  // namespace tavro::gadget_define_test
