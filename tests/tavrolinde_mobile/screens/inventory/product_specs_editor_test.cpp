/*
 * Drives the specification editor in a shown window with real key, mouse and focus events and
 * compares what it reports. Each test starts with open, which stacks the editor above a spare line
 * edit; from then on edits arrive in emitted as whole sheets, and a request to go to the
 * description raises a counter. Widgets are looked up by object names that carry section and row
 * indexes, and those indexes shift when a row is removed. Pending events run before a lookup, so
 * names match the current rows.
 */
#include "tavrolinde_mobile/src/screens/inventory/product_specs_editor_p.h"

#include "tavrolinde_mobile/src/screens/inventory/product_edit/website_page_model_p.h"
#include "tavrolinde_shared/src/tokens/app_theme.h"
#include "tavrolinde_shared/src/tokens/preset.h"
#include "tavrolinde_shared/src/tokens/theme_builder.h"
#include "tests/support/find_named.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace tavro {
namespace {

// The window is a value member and owns the editor and the spare field through Qt parentage, so
// the two raw pointers are not deleted here. They stay null until open has run.
class ProductSpecsEditorTest : public ::testing::Test {
 protected:
  // Run this once, before any helper: it gives host its layout, and a widget takes just one. The
  // ASSERT at the end leaves this method alone, so a test goes on after a failed activation.
  void open(const QList<SpecSection> &sections) {
    host.resize(640, 900);
    applyThemeTo(&host, buildTheme(presetBySlug(QStringLiteral("emerald-trust")), Brightness::light));
    auto *layout = new QVBoxLayout(&host);
    editor = new ProductSpecsEditor(
        sections, [this](const QList<SpecSection> &s) { emitted.append(s); }, [this] { ++wentToDescription; }, &host);
    layout->addWidget(editor);
    // A second field to move the focus to, as a user tabbing away would.
    other = new QLineEdit(&host);
    layout->addWidget(other);
    host.show();
    host.activateWindow();
    // Qt delivers focus events to fields in the active window. Without this wait, leaving a value
    // might not reach the editor and the prose checks would not run.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
  }
  template <class W = QWidget>
  W *find(const QString &name) {
    // Children added to a shown widget are shown on the next turn of the event loop.
    QCoreApplication::processEvents();
    // Outside a running event loop, processEvents does not carry out deleteLater. Without this
    // call a removed row could still be found under its old name.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return test::findNamed<W>(&host, name);
  }
  QLineEdit *field(const QString &name) { return find<QLineEdit>(name); }
  // False covers both a hidden widget and a missing one, so a test that needs the widget gone has
  // to compare find with nullptr. isVisibleTo looks at visibility up to host and does not depend
  // on whether the window is covered.
  bool shown(const QString &name) {
    QWidget *widget = find(name);
    return widget && widget->isVisibleTo(&host);
  }
  void click(const QString &name) {
    auto *button = find<QAbstractButton>(name);
    ASSERT_NE(button, nullptr) << name.toStdString();
    QTest::mouseClick(button, Qt::LeftButton);
  }
  // Types into a value and leaves the field, which is when prose is checked.
  void typeValueAndLeave(const QString &name, const QString &text) {
    // setText replaces whatever the field holds, where keyClicks would add to it. The name must
    // belong to an existing row, since the result is used without a null check.
    QLineEdit *value = field(name);
    value->setFocus();
    value->setText(text);
    other->setFocus();
    QCoreApplication::processEvents();
  }
  QWidget host;
  ProductSpecsEditor *editor = nullptr;
  QLineEdit *other = nullptr;
  // One entry per report, each the complete sheet and not a difference, so last() is the editor's
  // latest state.
  QList<QList<SpecSection>> emitted;
  int wentToDescription = 0;
};

TEST_F(ProductSpecsEditorTest, StartingFromNothingGivesOneBlankSectionWithOneBlankRow) {
  open({});
  EXPECT_TRUE(shown(QStringLiteral("product-specs-start")));
  EXPECT_FALSE(shown(QStringLiteral("product-specs-add-section")));
  click(QStringLiteral("product-specs-start"));
  ASSERT_EQ(emitted.size(), 1);
  // The blank section is reported at once, before anything is typed, and by a single report for
  // the single press.
  EXPECT_EQ(emitted.last(), (QList<SpecSection>{{QString(), {SpecRow{}}}}));
  EXPECT_FALSE(shown(QStringLiteral("product-specs-start")));
  EXPECT_TRUE(shown(QStringLiteral("product-specs-add-section")));
  // Typing reports the whole list as typed, untrimmed.
  QTest::keyClicks(field(QStringLiteral("product-specs-section-0")), QStringLiteral(" Display "));
  QTest::keyClicks(field(QStringLiteral("product-specs-label-0-0")), QStringLiteral("Size"));
  // The section title keeps its outer spaces here, and the value nobody typed is reported as an
  // empty string rather than left out.
  EXPECT_EQ(emitted.last(), (QList<SpecSection>{{QStringLiteral(" Display "), {{QStringLiteral("Size"), QString()}}}}));
}

TEST_F(ProductSpecsEditorTest, SectionAndRowLimitsHideTheirAddButtons) {
  // Starts one below both caps: 11 sections of at most 12, and 39 rows of at most 40 in section 0.
  // One press on each add button then reaches the limit.
  QList<SpecSection> eleven;
  for (int i = 0; i < 11; ++i) eleven.append({QStringLiteral("S%1").arg(i), {{QStringLiteral("L"), QStringLiteral("V")}}});
  QList<SpecRow> rows39(39, SpecRow{QStringLiteral("L"), QStringLiteral("V")});
  eleven[0].rows = rows39;
  open(eleven);
  EXPECT_TRUE(shown(QStringLiteral("product-specs-add-section")));
  EXPECT_TRUE(shown(QStringLiteral("product-specs-add-row-0")));
  click(QStringLiteral("product-specs-add-row-0"));
  EXPECT_EQ(emitted.last()[0].rows.size(), 40);
  EXPECT_FALSE(shown(QStringLiteral("product-specs-add-row-0")));
  // Section 1 still has one row, so its button must stay: the row cap is counted per section.
  EXPECT_TRUE(shown(QStringLiteral("product-specs-add-row-1")));
  click(QStringLiteral("product-specs-add-section"));
  EXPECT_EQ(emitted.last().size(), 12);
  EXPECT_FALSE(shown(QStringLiteral("product-specs-add-section")));
  // Index 11 is the twelfth section. Removing it leaves eleven, so the add button has to return.
  click(QStringLiteral("product-specs-remove-section-11"));
  EXPECT_TRUE(shown(QStringLiteral("product-specs-add-section")));
}

TEST_F(ProductSpecsEditorTest, TitleAndEmptySectionNoticesFollowTheText) {
  // A label without a value still counts as an empty section; typing a value is what clears the
  // notice.
  open({{QStringLiteral("Display"), {{QStringLiteral("Size"), QString()}}}});
  EXPECT_TRUE(shown(QStringLiteral("product-specs-empty-section-0")));
  EXPECT_FALSE(shown(QStringLiteral("product-specs-title-warning-0")));
  QTest::keyClicks(field(QStringLiteral("product-specs-value-0-0")), QStringLiteral("6.1 in"));
  EXPECT_FALSE(shown(QStringLiteral("product-specs-empty-section-0")));

  struct Case {
    QString title;
    const char *startsWith;  // "" no notice
  };
  // The second title is one word of 49 characters and the third is nine words in 44, so a long
  // single word and a title of many words are both tried.
  const QList<Case> cases = {
      {QStringLiteral("Description"), "A section name is a heading"},
      {QString(49, QLatin1Char('x')), "That reads as a sentence"},
      {QStringLiteral("one two three four five six seven eight nine"), "That reads as a sentence"},
      {QStringLiteral("Battery"), ""},
  };
  QLineEdit *title = field(QStringLiteral("product-specs-section-0"));
  for (const Case &c : cases) {
    title->setText(c.title);
    // The notice is used in the Battery case as well, so it has to exist in the tree while hidden.
    // The lookup also runs pending events, letting the notice catch up with the new title.
    auto *notice = find<WebsitePageNotice>(QStringLiteral("product-specs-title-warning-0"));
    EXPECT_EQ(notice->isVisibleTo(&host), *c.startsWith != '\0') << c.title.toStdString();
    if (*c.startsWith) { EXPECT_TRUE(notice->text().startsWith(QString::fromUtf8(c.startsWith))) << c.title.toStdString(); }
  }
  title->setText(QStringLiteral("Details"));
  click(QStringLiteral("product-specs-go-to-description-0"));
  EXPECT_EQ(wentToDescription, 1);
}

TEST_F(ProductSpecsEditorTest, ProseIsCheckedWhenTheValueLosesFocusAndFlagsFollowTheirRows) {
  open({{QStringLiteral("Box"), {{QStringLiteral("A"), QString()}, {QStringLiteral("B"), QString()}, {QStringLiteral("C"), QString()}}}});
  const QString prose = QStringLiteral("It comes with a charger. Also a case");
  QLineEdit *value2 = field(QStringLiteral("product-specs-value-0-2"));
  value2->setFocus();
  value2->setText(prose);
  EXPECT_FALSE(shown(QStringLiteral("product-specs-prose-0-2"))) << "typing does not check";
  other->setFocus();
  QCoreApplication::processEvents();
  EXPECT_TRUE(shown(QStringLiteral("product-specs-prose-0-2")));
  // A run of 121 letters has no sentence break and is still flagged, so the check does not look
  // for sentences alone.
  typeValueAndLeave(QStringLiteral("product-specs-value-0-0"), QString(121, QLatin1Char('v')));
  EXPECT_TRUE(shown(QStringLiteral("product-specs-prose-0-0")));

  // Before this press rows 0 and 2 are flagged and row 1 is not. Flags tied to an index would
  // leave the notice at 0 and none at 1, the reverse of what is expected below.
  click(QStringLiteral("product-specs-remove-row-0-0"));
  // The row that was row 2 is now row 1 and keeps its notice; its neighbour has none.
  EXPECT_EQ(field(QStringLiteral("product-specs-value-0-1"))->text(), prose);
  EXPECT_TRUE(shown(QStringLiteral("product-specs-prose-0-1")));
  EXPECT_FALSE(shown(QStringLiteral("product-specs-prose-0-0")));
  // With two rows left, index 2 must be gone and not just hidden, which shown could not tell
  // apart.
  EXPECT_EQ(find(QStringLiteral("product-specs-value-0-2")), nullptr);

  click(QStringLiteral("product-specs-prose-keep-0-1"));
  EXPECT_FALSE(shown(QStringLiteral("product-specs-prose-0-1")));
  typeValueAndLeave(QStringLiteral("product-specs-value-0-1"), prose + QStringLiteral(" too"));
  EXPECT_TRUE(shown(QStringLiteral("product-specs-prose-0-1"))) << "it comes back at the next focus loss with prose";
  // Moving sends the request and closes the notice, but the editor does not take the text out of
  // the row itself.
  click(QStringLiteral("product-specs-prose-move-0-1"));
  EXPECT_EQ(wentToDescription, 1);
  EXPECT_FALSE(shown(QStringLiteral("product-specs-prose-0-1")));
  EXPECT_EQ(field(QStringLiteral("product-specs-value-0-1"))->text(), prose + QStringLiteral(" too")) << "the text stays in the row";

  // Removing the last row leaves the titled section with its empty notice and "Add row".
  click(QStringLiteral("product-specs-remove-row-0-1"));
  // Row 1 went first, so row 0 kept its index for this press. The report then has a section with
  // no rows at all, unlike a loaded one, which gets a blank row.
  click(QStringLiteral("product-specs-remove-row-0-0"));
  EXPECT_EQ(emitted.last(), (QList<SpecSection>{{QStringLiteral("Box"), {}}}));
  EXPECT_TRUE(shown(QStringLiteral("product-specs-empty-section-0")));
  EXPECT_TRUE(shown(QStringLiteral("product-specs-add-row-0")));
}

TEST_F(ProductSpecsEditorTest, TheHostsEchoNeverResetsTheFields) {
  open({{QStringLiteral("Display"), {{QStringLiteral("Size"), QStringLiteral("6.1")}}}});
  QLineEdit *label = field(QStringLiteral("product-specs-label-0-0"));
  label->setFocus();
  // The cursor stands after "Si", so typing x gives "Sixze" with the cursor at 3. Had the echo set
  // the text again, the cursor would have jumped to the end at 5.
  label->setCursorPosition(2);
  QTest::keyClicks(label, QStringLiteral("x"));
  ASSERT_FALSE(emitted.isEmpty());
  editor->setSections(emitted.last());
  EXPECT_EQ(field(QStringLiteral("product-specs-label-0-0")), label) << "the same field";
  EXPECT_EQ(label->cursorPosition(), 3);
  EXPECT_EQ(label->text(), QStringLiteral("Sixze"));
  // Same titles and row counts with other texts are not taken over; another shape is.
  editor->setSections({{QStringLiteral("Display"), {{QStringLiteral("Other"), QStringLiteral("Thing")}}}});
  EXPECT_EQ(label->text(), QStringLiteral("Sixze"));
  // One row becomes two, so the shape differs and the new texts are taken over. The old label
  // pointer may be stale from here on, which is why the result is read through readBack.
  editor->setSections({{QStringLiteral("Display"), {{QStringLiteral("Other"), QStringLiteral("Thing")}, {QStringLiteral("Two"), QStringLiteral("2")}}}});
  EXPECT_EQ(editor->readBack(), (QList<SpecSection>{{QStringLiteral("Display"), {{QStringLiteral("Other"), QStringLiteral("Thing")}, {QStringLiteral("Two"), QStringLiteral("2")}}}}));
  // A loaded section without rows gets one blank row to type into.
  editor->setSections({{QStringLiteral("Warranty"), {}}});
  EXPECT_EQ(editor->readBack(), (QList<SpecSection>{{QStringLiteral("Warranty"), {SpecRow{}}}}));
}

TEST_F(ProductSpecsEditorTest, FieldLengthsFollowTheirCaps) {
  open({{QString(70, QLatin1Char('t')), {{QString(), QString()}}}});
  QLineEdit *title = field(QStringLiteral("product-specs-section-0"));
  title->setFocus();
  // Moves to the end without selecting. With the text selected, the key would replace it instead
  // of trying to add a 71st character.
  title->end(false);
  QTest::keyClicks(title, QStringLiteral("z"));
  EXPECT_EQ(title->text().size(), 70);
  QLineEdit *label = field(QStringLiteral("product-specs-label-0-0"));
  // insert obeys the field's length limit, so 150 characters are cut to 120 here and 600 to 512
  // below.
  label->insert(QString(150, QLatin1Char('l')));
  EXPECT_EQ(label->text().size(), 120);
  QLineEdit *value = field(QStringLiteral("product-specs-value-0-0"));
  value->insert(QString(600, QLatin1Char('v')));
  EXPECT_EQ(value->text().size(), 512);
}

}  // namespace
}  // namespace tavro
