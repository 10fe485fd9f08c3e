// The gadget entry fields offscreen, driven by keys and clicks: the suggestion field's filtering, choosing
// by click and by Enter, and the region drop-down's items, its "Not set" and its read-only form; with
// their gallery pictures.
#include "tavrolinde_mobile/src/widgets/gadget_region_dropdown.h"
#include "tavrolinde_mobile/src/widgets/gadget_suggest_field.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tests/support/screen_rig.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace tavro::gadget_fields_test {

// The order matters: lists are compared in this order, and the Down key test relies on Black
// coming before Blue.
const QStringList kColours{QStringLiteral("Black"), QStringLiteral("Blue"), QStringLiteral("Gold")};

TEST(GadgetSuggestions, FilterByContainedTextUnlessTheTextNamesAnOption) {
  // Text is trimmed and matched without regard to case, anywhere in the option: "ol" finds Gold.
  // Blank text offers everything, and so does text equal to a whole option, so "BLUE" lists all
  // three colours instead of Blue alone.
  const std::vector<std::pair<QString, QStringList>> cases{
      {QString(), kColours},
      {QStringLiteral("   "), kColours},
      {QStringLiteral("bl"), {QStringLiteral("Black"), QStringLiteral("Blue")}},
      {QStringLiteral(" BL "), {QStringLiteral("Black"), QStringLiteral("Blue")}},
      {QStringLiteral("BLUE"), kColours},
      {QStringLiteral("ol"), {QStringLiteral("Gold")}},
      {QStringLiteral("x"), {}},
  };
  for (const auto &[text, expected] : cases) {
    SCOPED_TRACE(text.toStdString());
    EXPECT_EQ(gadgetSuggestions(kColours, text), expected);
  }
  EXPECT_TRUE(gadgetSuggestions({}, QStringLiteral("b")).isEmpty());
}

// Shows one suggestion field in a rig window and collects what it reports. The key "colour" is the
// object name of the line edit, and with "-suggestions" added that of the list, which is how the
// helpers find them. A test calls suggestField first, then focusField, because the latter uses the
// edit without a null check.
class GadgetFieldsTest : public ::testing::Test {
 protected:
  GadgetFieldsTest() : rig(30, {600, 500}) {}
  // The field inside a page, with a second field to move the focus to.
  GadgetSuggestField *suggestField(QStringList options, bool bn = false) {
    QWidget *page = rig.show(
        [&](QWidget *parent) {
          auto *host = new QWidget(parent);
          auto *column = new QVBoxLayout(host);
          GadgetSuggestField::Props props;
          props.label = QStringLiteral("Color (optional)");
          props.hint = QStringLiteral("e.g. Black");
          // Moves the options out of the captured parameter, so the builder can fill them in only
          // once per call.
          props.options = std::move(options);
          props.key = QStringLiteral("colour");
          props.onChanged = [this](const QString &text) { reported.append(text); };
          column->addWidget(new GadgetSuggestField(std::move(props), host));
          auto *other = new QLineEdit(host);
          other->setObjectName(QStringLiteral("other"));
          column->addWidget(other);
          column->addStretch(1);
          return host;
        },
        {600, 500}, bn);
    return page->findChild<GadgetSuggestField *>();
  }
  // Null when no such list is visible, which the tests read as a closed list.
  QListWidget *list() const { return rig.visible<QListWidget>(QStringLiteral("colour-suggestions")); }
  // Returns the rows in display order, or an empty list when the suggestions are closed.
  QStringList listed() const {
    QStringList texts;
    if (QListWidget *shown = list()) {
      for (int n = 0; n < shown->count(); ++n) texts.append(shown->item(n)->text());
    }
    return texts;
  }
  void focusField() {
    QLineEdit *edit = rig.visible<QLineEdit>(QStringLiteral("colour"));
    edit->setFocus();
    rig.settle(10);
  }

  test::ScreenRig rig;
  QStringList reported;
};

TEST_F(GadgetFieldsTest, TypingFiltersTheListAndEveryEditIsReported) {
  suggestField(kColours);
  focusField();
  // Focus alone opens the list, and the empty text filters nothing.
  EXPECT_EQ(listed(), kColours);
  QTest::keyClicks(rig.visible<QLineEdit>(QStringLiteral("colour")), QStringLiteral("bl"));
  EXPECT_EQ(listed(), (QStringList{QStringLiteral("Black"), QStringLiteral("Blue")}));
  // One report per key, each with the whole text so far, not just the added character.
  EXPECT_EQ(reported, (QStringList{QStringLiteral("b"), QStringLiteral("bl")}));
  // The text is now "blx", which no option contains.
  QTest::keyClicks(rig.visible<QLineEdit>(QStringLiteral("colour")), QStringLiteral("x"));
  EXPECT_EQ(list(), nullptr) << "nothing to offer closes the list";
  rig.visible<QLineEdit>(QStringLiteral("other"))->setFocus();
  EXPECT_TRUE(rig.settleUntil([&] { return rig.visible<QLineEdit>(QStringLiteral("other"))->hasFocus(); }));
  EXPECT_EQ(list(), nullptr);
}

TEST_F(GadgetFieldsTest, AClickedSuggestionBecomesTheTextAndIsReported) {
  suggestField(kColours);
  focusField();
  QTest::keyClicks(rig.visible<QLineEdit>(QStringLiteral("colour")), QStringLiteral("ol"));
  QListWidget *shown = list();
  ASSERT_NE(shown, nullptr);
  // Item views take mouse events on their viewport, and visualItemRect gives viewport coordinates,
  // so the click is sent there. "ol" leaves Gold as the only row, hence item 0.
  QTest::mouseClick(shown->viewport(), Qt::LeftButton, {}, shown->visualItemRect(shown->item(0)).center());
  EXPECT_EQ(rig.visible<QLineEdit>(QStringLiteral("colour"))->text(), QStringLiteral("Gold"));
  EXPECT_EQ(reported.last(), QStringLiteral("Gold"));
  EXPECT_EQ(list(), nullptr);
}

TEST_F(GadgetFieldsTest, EnterTakesTheHighlightedSuggestion) {
  suggestField(kColours);
  focusField();
  QLineEdit *edit = rig.visible<QLineEdit>(QStringLiteral("colour"));
  QTest::keyClicks(edit, QStringLiteral("bl"));
  // "bl" lists Black and Blue with the first row highlighted, so one Down moves to Blue.
  QTest::keyClick(edit, Qt::Key_Down);
  QTest::keyClick(edit, Qt::Key_Return);
  EXPECT_EQ(edit->text(), QStringLiteral("Blue"));
  EXPECT_EQ(reported.last(), QStringLiteral("Blue"));

  // A text that names an option keeps that option highlighted: Enter does not swap it for the first.
  edit->clear();
  // "gold" brings back the full list, whose first row is Black. Enter still gives Gold, in the
  // option's own spelling.
  QTest::keyClicks(edit, QStringLiteral("gold"));
  QTest::keyClick(edit, Qt::Key_Return);
  EXPECT_EQ(edit->text(), QStringLiteral("Gold"));
}

TEST_F(GadgetFieldsTest, WithoutOptionsItIsAPlainField) {
  suggestField({});
  focusField();
  QLineEdit *edit = rig.visible<QLineEdit>(QStringLiteral("colour"));
  QTest::keyClicks(edit, QStringLiteral("Teal"));
  // With no list to take from, Enter leaves the typed text as it is.
  QTest::keyClick(edit, Qt::Key_Return);
  EXPECT_EQ(list(), nullptr);
  EXPECT_EQ(edit->text(), QStringLiteral("Teal"));
  EXPECT_EQ(reported.last(), QStringLiteral("Teal"));
}

TEST_F(GadgetFieldsTest, RegionDropDownListsNotSetThenTheTenRegions) {
  for (const bool bn : {false, true}) {
    SCOPED_TRACE(bn);
    // The callback writes here by reference, so the window is closed at the end of each pass,
    // before this goes out of scope.
    std::vector<std::optional<QString>> chosen;
    QWidget *page = rig.show(
        [&](QWidget *parent) {
          return new GadgetRegionDropdown(QStringLiteral("JPN"), [&](const std::optional<QString> &region) { chosen.push_back(region); },
                                          QStringLiteral("Region (optional)"), QStringLiteral("region"), parent);
        },
        {400, 200}, bn);
    auto *combo = page->findChild<QComboBox *>(QStringLiteral("region"));
    ASSERT_NE(combo, nullptr);
    QStringList items;
    for (int n = 0; n < combo->count(); ++n) items.append(combo->itemText(n));
    // Only the first and last labels change with the language; the codes between them read the
    // same in both.
    const QStringList expected{bn ? QStringLiteral("নির্ধারিত নয়") : QStringLiteral("Not set"), QStringLiteral("USA"), QStringLiteral("JPN"),
                               QStringLiteral("UAE"), QStringLiteral("HK"), QStringLiteral("CN"), QStringLiteral("IN"),
                               QStringLiteral("UK"), QStringLiteral("EU"), QStringLiteral("SG"),
                               bn ? QStringLiteral("গ্লোবাল") : QStringLiteral("Global")};
    EXPECT_EQ(items, expected);
    EXPECT_EQ(combo->currentText(), QStringLiteral("JPN"));
    EXPECT_TRUE(combo->isEnabled());
    // Choosing as a user would: the popup's items are keyed by row.
    combo->setFocus();
    // End and Home move a focused combo box to its last and first rows without opening the popup.
    QTest::keyClick(combo, Qt::Key_End);
    QTest::keyClick(combo, Qt::Key_Home);
    // Two entries for two keys: showing the initial JPN reported nothing.
    ASSERT_EQ(chosen.size(), 2u);
    // The reported value is "Global" in the Bengali pass too, although the row's label is
    // translated there.
    EXPECT_EQ(chosen[0], std::optional<QString>(QStringLiteral("Global")));
    EXPECT_EQ(chosen[1], std::nullopt) << "\"Not set\" reports no region";
    rig.closeWindow();
  }
}

TEST_F(GadgetFieldsTest, RegionDropDownWithoutACallbackIsReadOnly) {
  QWidget *page = rig.show(
      [&](QWidget *parent) {
        return new GadgetRegionDropdown(QStringLiteral("Mars"), {}, QStringLiteral("Region"), QStringLiteral("region"), parent);
      },
      {400, 200});
  // The builder returned the drop-down itself, so the page is cast instead of searched.
  auto *dropdown = qobject_cast<GadgetRegionDropdown *>(page);
  ASSERT_NE(dropdown, nullptr);
  auto *combo = page->findChild<QComboBox *>(QStringLiteral("region"));
  EXPECT_FALSE(combo->isEnabled());
  // Asking for a choosable field does not override the missing callback.
  dropdown->setChoosable(true);
  EXPECT_FALSE(combo->isEnabled()) << "nothing to report to";
  EXPECT_EQ(combo->currentIndex(), 0) << "an unknown region shows as not set";
}

// A field's caption is its owner's: the owner tells it again when the language is switched, as the forms do.
void tellCaptionOnSwitch(QWidget *field, const QString &en, const QString &bn) {
  // The callback outlives this call, so it copies both texts. The language is read when it runs,
  // so one callback serves switches in either direction. It changes the first label found under
  // the field, and does nothing if there is none.
  watchLocale(field, [field, en, bn] {
    if (auto *caption = field->findChild<QLabel *>()) caption->setText(trEnBn(isBengaliContext(field), en, bn));
  });
}

// Takes two pictures for each pairing of language and brightness, eight in all, with a new rig for
// each pairing.
TEST(GadgetFieldsGallery, RendersTheFields) {
  for (const bool bn : {false, true}) {
    for (const Brightness brightness : {Brightness::light, Brightness::dark}) {
      test::ScreenRig rig(30, {520, 360});
      rig.show(
          [&](QWidget *parent) {
            auto *host = new QWidget(parent);
            auto *column = new QVBoxLayout(host);
            column->setContentsMargins(24, 24, 24, 24);
            GadgetSuggestField::Props props;
            props.label = bn ? QStringLiteral("রঙ (ঐচ্ছিক)") : QStringLiteral("Color (optional)");
            props.hint = bn ? QStringLiteral("যেমন কালো") : QStringLiteral("e.g. Black");
            props.options = {QStringLiteral("Black"), QStringLiteral("White"), QStringLiteral("Blue"), QStringLiteral("Silver"),
                             QStringLiteral("Gold"), QStringLiteral("Titanium")};
            props.key = QStringLiteral("colour");
            auto *field = new GadgetSuggestField(std::move(props), host);
            tellCaptionOnSwitch(field, QStringLiteral("Color (optional)"), QStringLiteral("রঙ (ঐচ্ছিক)"));
            column->addWidget(field);
            column->addStretch(1);
            return host;
          },
          {520, 360}, bn, brightness);
      rig.visible<QLineEdit>(QStringLiteral("colour"))->setFocus();
      // "l" keeps Black, Blue, Silver and Gold and drops White and Titanium, so the picture shows
      // a filtered list.
      QTest::keyClicks(rig.visible<QLineEdit>(QStringLiteral("colour")), QStringLiteral("l"));
      ASSERT_TRUE(rig.shoot(QStringLiteral("gadget-suggest-field"), bn, brightness));
      rig.closeWindow();
      rig.show(
          [&](QWidget *parent) {
            auto *host = new QWidget(parent);
            auto *column = new QVBoxLayout(host);
            column->setContentsMargins(24, 24, 24, 24);
            // The callback does nothing, but its presence is what makes this drop-down choosable.
            // The one below gets an empty callback and no region, so it is read-only and unset.
            auto *choosable = new GadgetRegionDropdown(QStringLiteral("Global"), [](const std::optional<QString> &) {},
                                                       bn ? QStringLiteral("রিজিয়ন (ঐচ্ছিক)") : QStringLiteral("Region (optional)"),
                                                       QStringLiteral("region"), host);
            tellCaptionOnSwitch(choosable, QStringLiteral("Region (optional)"), QStringLiteral("রিজিয়ন (ঐচ্ছিক)"));
            column->addWidget(choosable);
            auto *readOnly = new GadgetRegionDropdown(std::nullopt, {}, bn ? QStringLiteral("রিজিয়ন") : QStringLiteral("Region"),
                                                      QStringLiteral("region-read-only"), host);
            tellCaptionOnSwitch(readOnly, QStringLiteral("Region"), QStringLiteral("রিজিয়ন"));
            column->addWidget(readOnly);
            column->addStretch(1);
            return host;
          },
          {420, 220}, bn, brightness);
      ASSERT_TRUE(rig.shoot(QStringLiteral("gadget-region-dropdown"), bn, brightness));
    }
  }
}

}  // namespace tavro::gadget_fields_test
