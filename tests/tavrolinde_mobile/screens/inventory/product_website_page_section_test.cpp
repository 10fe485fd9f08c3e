/*
 * Runs the product's website page section against a loopback HTTP server and fake timers, checking
 * what it sends, shows and asks again. A test sets up the answers first, then opens the section,
 * which loads the product detail; edits go through checklist rows, and a save's PATCH body is read
 * back from the server's record. A save is preceded by a read of the storefront version, and later
 * timed reads look for a different one, which drives the status text. Derived fixtures vary the
 * vertical or the slug, and the gallery tests at the end go through the page in both languages and
 * both brightnesses.
 */
#include "tavrolinde_mobile/src/screens/inventory/product_edit/product_website_page_section_p.h"

#include "tavrolinde_mobile/src/deeplink/storefront_address.h"
#include "tavrolinde_mobile/src/widgets/unsaved_changes_guard.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/widgets/page_body.h"
#include "tests/support/find_named.h"
#include "tests/tavrolinde_mobile/screens/inventory/periphery_test_support.h"

#include <QFrame>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace tavro::periphery_test {
namespace {

using test::LoopbackHttpResponse;
using namespace std::chrono_literals;

// The detail and patch paths contain p1, the id the tests pass to the section. The helpers count
// requests by these paths, so id and paths have to change together.
const QString kDetailPath = QStringLiteral("/api/products/p1/detail");
const QString kVersionPath = QStringLiteral("/api/public/tenants/storefront-version");
const QString kPatchPath = QStringLiteral("/api/products/p1");

// Successful answers carry their payload under "data" beside "ok": true; the failing answers in
// the tests set "ok" to false.
LoopbackHttpResponse okData(const Json &data) { return LoopbackHttpResponse::json(200, Json{{"ok", true}, {"data", data}}); }

LoopbackHttpResponse version(const char *value) { return okData(Json{{"version", value}}); }

// The base product: one photo and nothing stored for features, questions or specifications. Tests
// change their own copy. The fields ending in _json hold JSON written as a string, so a test
// assigns escaped text to them and not an array.
Json gadgetDetail() {
  return Json{{"id", "p1"},
              {"name", "Galaxy A15"},
              {"description", ""},
              {"images", Json::array({Json{{"key", "k1"}, {"url", "https://img/1.jpg"}}})},
              {"key_features_json", nullptr},
              {"faq_json", nullptr},
              {"specs_json", nullptr}};
}

class WebsitePageSectionTest : public ::testing::Test {
 protected:
  // The business type is derived from the vertical, so the two cannot disagree in a derived
  // fixture.
  explicit WebsitePageSectionTest(BusinessVertical vertical = BusinessVertical::gadget,
                                  QString slug = QStringLiteral("shop"))
      : rig(RigOptions{.vertical = vertical, .workspaceSlug = std::move(slug),
                       .workspaceBusinessType = businessVerticalWireName(vertical)}) {}

  // The detail answer is queued before the section is created, because the first read goes out as
  // soon as it opens.
  ProductWebsitePageSection *open(const Json &detail, bool bn = false, Brightness brightness = Brightness::light,
                                  QSize size = {720, 900}) {
    rig.server.enqueue(QStringLiteral("GET"), kDetailPath, okData(detail));
    return openLoaded(bn, brightness, size);
  }
  // Queues no answer itself, so the caller must have done so. That makes it the way in for a
  // failing load, where open would put a good detail in the queue.
  ProductWebsitePageSection *openLoaded(bool bn = false, Brightness brightness = Brightness::light, QSize size = {720, 900}) {
    openSection(bn, brightness, size);
    // The null check turns a section that was not found into a failed wait instead of a crash
    // inside the predicate.
    EXPECT_TRUE(rig.settleUntil([this] { return section && !section->isLoading(); }));
    rig.settle();
    return section;
  }
  // The section on the product page's ground, its first read just sent.
  void openSection(bool bn, Brightness brightness, QSize size) {
    QScrollArea *scrolled = rig.open<QScrollArea>(
                     [this, bn](QWidget *parent) {
                       auto *scroll = new QScrollArea(parent);
                       scroll->setWidgetResizable(true);
                       // Created without a parent; setWidget below hands it to the scroll area,
                       // and the layout hands the section to the page.
                       auto *page = new QWidget;
                       auto *column = new QVBoxLayout(page);
                       column->addWidget(new ProductWebsitePageSection(*rig.container, QStringLiteral("p1"), bn));
                       // Takes up spare height, so the section stays at the top instead of being
                       // stretched to the window.
                       column->addStretch(1);
                       scroll->setWidget(page);
                       // On the page's ground, as the product page that holds the section shows it.
                       scroll->setFrameShape(QFrame::NoFrame);
                       letPageGroundShow(page);
                       return scroll;
                     },
                     size, bn, brightness);
    section = test::findNamed<ProductWebsitePageSection>(scrolled, QStringLiteral("product-website-page-section"));
  }
  // Judges visibility within the window's widget tree, not the viewport: a control scrolled out of
  // view still counts as shown.
  bool shown(const QString &name) {
    QWidget *widget = rig.find(name);
    return widget && widget->isVisibleTo(rig.window());
  }
  // Gives null when no editor of that name exists, and callers use the result directly, so the
  // editor has to be present.
  PageTextEdit *text(const QString &name) { return rig.find<PageTextEdit>(name); }
  // The page is taller than the window: a control is scrolled into view before it is clicked.
  void clickInView(QWidget *widget, QPoint at = {}) {
    ASSERT_NE(widget, nullptr);
    rig.settle(10);  // rows just opened are laid out first
    // A layout that lands after the scroll moves the widget again: scroll until it shows.
    rig.settleUntil([&] {
      // The predicate scrolls again on each poll and then tests the visible region, so a late
      // layout change is corrected by the next round.
      if (auto *scroll = rig.window()->findChild<QScrollArea *>()) scroll->ensureWidgetVisible(widget, 0, 0);
      return !widget->visibleRegion().isEmpty();
    });
    ASSERT_FALSE(widget->visibleRegion().isEmpty()) << widget->objectName().toStdString();
    // A null point, which is what the default gives, means the centre. Since (0, 0) is null as
    // well, the exact corner cannot be requested.
    QTest::mouseClick(widget, Qt::LeftButton, {}, at.isNull() ? widget->rect().center() : at);
  }
  void press(const QString &name) {
    clickInView(rig.find(name));
    rig.settle(10);
  }
  // The argument completes the row's object name, as in faq, keyPoints, specs or description. The
  // editor names differ in spelling: the row is keyPoints while its text field ends in key-points.
  void openRow(const char *row) {
    clickInView(rig.find(QStringLiteral("product-website-page-row-") + QString::fromLatin1(row)), QPoint(4, 4));
    rig.settle(10);
  }
  QPushButton *saveButton() { return rig.find<QPushButton>(QStringLiteral("product-website-page-save")); }
  QString status() { return rig.find<WebsitePageStatusStrip>(QStringLiteral("product-website-page-status"))->text(); }
  // Presses Save and waits for the PATCH to be answered.
  Json saveAndWait() {
    // Counted before the click, so that an earlier save in the same test does not satisfy the
    // wait.
    const int patches = int(rig.server.requestsTo(QStringLiteral("PATCH"), kPatchPath).size());
    EXPECT_TRUE(saveButton()->isEnabled());
    clickInView(saveButton());
    // Both conditions are needed. The request arriving does not mean its answer was handled, and
    // isSaving being false could also describe the moment before the save began.
    EXPECT_TRUE(rig.settleUntil([&] { return !section->isSaving() && rig.server.requestsTo(QStringLiteral("PATCH"), kPatchPath).size() > patches; }));
    rig.settle(20);
    return rig.server.requestsTo(QStringLiteral("PATCH"), kPatchPath).last().bodyJson();
  }
  // Fits text that is expected to be flagged, because it ends by requiring the notice. The
  // notice's name comes from the field's: product-specs-value-0-0 becomes product-specs-prose-0-0.
  // The specs row must be open, and section 0 must exist to receive the focus.
  void typeValueAndLeave(const QString &name, const QString &value) {
    QLineEdit *field = rig.find<QLineEdit>(name);
    rig.window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(rig.window()));
    field->setFocus();
    field->setText(value);
    rig.find<QLineEdit>(QStringLiteral("product-specs-section-0"))->setFocus();
    rig.settleUntil([&] { return shown(QString(name).replace(QStringLiteral("value"), QStringLiteral("prose"))); });
    ASSERT_TRUE(shown(QString(name).replace(QStringLiteral("value"), QStringLiteral("prose"))));
  }
  // Counts from the start of the test and includes the read made before a save, so one save
  // followed by one probe gives 2.
  int versionReads() { return int(rig.server.requestsTo(QStringLiteral("GET"), kVersionPath).size()); }
  // Moves the fake time on and lets a probe's read, if one starts, be answered.
  void advance(std::chrono::milliseconds by) {
    const int before = versionReads();
    rig.timers.advance(by);
    // The result is ignored on purpose: many steps expect no read, and then this wait simply runs
    // to its limit. The caller compares versionReads afterwards.
    rig.settleUntil([&] { return versionReads() > before; }, 300);
    rig.settle(30);
  }

  PeripheryRig rig;
  // A QPointer turns null when the section is deleted, which one test does by hand and which can
  // also happen when another page is opened.
  QPointer<ProductWebsitePageSection> section;
};

TEST_F(WebsitePageSectionTest, AGadgetSaveIsWatchedUntilTheStorefrontPublishesIt) {
  // Three answers for three reads: v1 before the save, v1 at the first probe, v2 at the second.
  // The change from v1 to v2 is what counts as published.
  rig.server.enqueue(QStringLiteral("GET"), kVersionPath, {version("v1"), version("v1"), version("v2")});
  rig.server.route(QStringLiteral("PATCH"), kPatchPath, okData(Json{{"id", "p1"}}));
  open(gadgetDetail());
  EXPECT_EQ(status(), QStringLiteral("Live on your website"));
  EXPECT_FALSE(saveButton()->isEnabled()) << "nothing to save yet";
  openRow("description");
  QTest::keyClicks(text(QStringLiteral("product-website-page-description")), QStringLiteral("A phone for students."));
  EXPECT_TRUE(saveButton()->isEnabled());
  EXPECT_TRUE(UnsavedChangesGuard::pageHasUnsavedChanges(rig.window())) << "leaving asks while the page is unsaved";

  const Json body = saveAndWait();
  // A gadget's body names all four fields even though just the description was edited; those
  // without content go out as null.
  EXPECT_EQ(body, (Json{{"description", "A phone for students."}, {"key_features_json", nullptr}, {"faq_json", nullptr}, {"specs_json", nullptr}}));
  const test::LoopbackHttpRequest before = rig.server.requestsTo(QStringLiteral("GET"), kVersionPath).first();
  EXPECT_EQ(before.query.queryItemValue(QStringLiteral("host")), storefrontHost(QStringLiteral("shop"), QStringLiteral("gadget")).value_or(QString()));
  // The order matters: a version read after the PATCH might already be the new one, and the probes
  // would have nothing older to compare with.
  EXPECT_LT(before.sequence, rig.server.requestsTo(QStringLiteral("PATCH"), kPatchPath).first().sequence) << "read before the save";
  EXPECT_FALSE(UnsavedChangesGuard::pageHasUnsavedChanges(rig.window()));
  EXPECT_FALSE(section->isDirty());
  EXPECT_EQ(status(), QStringLiteral("Saved. Publishing to your website…"));

  // Stops 1 ms short of 20 s, so the next step shows that the probe fires at exactly that moment
  // and not before.
  advance(19999ms);
  EXPECT_EQ(versionReads(), 1);
  advance(1ms);
  EXPECT_EQ(versionReads(), 2) << "first probe at 20 s";
  EXPECT_EQ(status(), QStringLiteral("Saved. Publishing to your website…"));
  advance(20000ms);
  EXPECT_EQ(versionReads(), 3) << "second probe at 40 s";
  EXPECT_EQ(status(), QStringLiteral("Published."));
  // "Published." stays for 2500 ms: still there after 2499, replaced one millisecond later.
  advance(2499ms);
  EXPECT_EQ(status(), QStringLiteral("Published."));
  advance(1ms);
  EXPECT_EQ(status(), QStringLiteral("Live on your website"));
  // Another 200 s without a read shows that finding the new version stopped the probe for good.
  advance(200000ms);
  EXPECT_EQ(versionReads(), 3) << "the probe has ended";
}

TEST_F(WebsitePageSectionTest, FourEqualReadsEndUnconfirmedAndASecondSaveRestartsTheProbe) {
  // The version is v7 at every read, so no probe can find a change and the whole schedule runs
  // out.
  rig.server.route(QStringLiteral("GET"), kVersionPath, version("v7"));
  rig.server.route(QStringLiteral("PATCH"), kPatchPath, okData(Json::object()));
  open(gadgetDetail());
  openRow("description");
  QTest::keyClicks(text(QStringLiteral("product-website-page-description")), QStringLiteral("First"));
  saveAndWait();
  // By 30 s there was one read before the save and one probe at 20 s, with the next due at 40 s.
  advance(30000ms);
  EXPECT_EQ(versionReads(), 2);
  // A second save 30 s in: the pending probe is cancelled and counting starts again from its answer.
  QTest::keyClicks(text(QStringLiteral("product-website-page-description")), QStringLiteral(" edit"));
  saveAndWait();
  EXPECT_EQ(versionReads(), 3) << "the read before the second save";
  // Each pair is a step and the total reads after it. Added up, the probes fall 20, 40, 70 and 110
  // s after the second save. The first save's pending probe was due 10 s into the first step, so
  // the expected 3 there proves that it was cancelled.
  const QList<std::pair<std::chrono::milliseconds, int>> steps = {{19999ms, 3}, {1ms, 4}, {20000ms, 5}, {30000ms, 6}, {39999ms, 6}, {1ms, 7}};
  for (const auto &[by, reads] : steps) {
    // Checked before the step, because the seventh read ends the publishing phase and changes the
    // text.
    EXPECT_EQ(status(), QStringLiteral("Saved. Publishing to your website…"));
    advance(by);
    EXPECT_EQ(versionReads(), reads);
  }
  EXPECT_EQ(status(), QStringLiteral("Changes appear on your website within about two minutes."));
  advance(300000ms);
  EXPECT_EQ(versionReads(), 7);
}

TEST_F(WebsitePageSectionTest, ABlockedProductShowsWhyInPlaceOfThePhasesAndIsStillProbed) {
  rig.server.route(QStringLiteral("GET"), kVersionPath, version("v1"));
  LoopbackHttpResponse slow = okData(Json::object());
  // The delay keeps the save open long enough for the saving phase to be seen; an immediate answer
  // could pass between two polls.
  slow.delayMs = 300;
  rig.server.route(QStringLiteral("PATCH"), kPatchPath, slow);
  Json detail = gadgetDetail();
  detail["storefront_block"] = "no_price";
  open(detail);
  const QString reason = QStringLiteral("It has no selling price. Add one to publish it.");
  EXPECT_EQ(status(), reason);
  EXPECT_FALSE(shown(QStringLiteral("product-website-page-view")));
  openRow("description");
  QTest::keyClicks(text(QStringLiteral("product-website-page-description")), QStringLiteral("Text"));
  clickInView(saveButton());
  ASSERT_TRUE(rig.settleUntil([this] { return section->phase() == WebsitePagePhase::saving; }));
  EXPECT_EQ(status(), reason);
  ASSERT_TRUE(rig.settleUntil([this] { return section->phase() == WebsitePagePhase::publishing; }));
  EXPECT_EQ(status(), reason);
  advance(20000ms);
  // One read before the save and one probe at 20 s: the block replaces the text on the strip but
  // leaves the probe running.
  EXPECT_EQ(versionReads(), 2);
}

TEST_F(WebsitePageSectionTest, TypingDuringASaveIsKeptAndStaysUnsaved) {
  rig.server.route(QStringLiteral("GET"), kVersionPath, version("v1"));
  LoopbackHttpResponse slow = okData(Json::object());
  slow.delayMs = 400;
  rig.server.route(QStringLiteral("PATCH"), kPatchPath, slow);
  Json detail = gadgetDetail();
  detail["key_features_json"] = "[\"Fast charging\"]";
  detail["faq_json"] = "[{\"q\":\"Charger?\",\"a\":\"Yes\"}]";
  open(detail);
  openRow("faq");
  // Adds a blank pair after the stored one. It should be missing from the body and vanish from the
  // page once the save is answered.
  press(QStringLiteral("product-website-page-faq-add"));
  openRow("keyPoints");
  PageTextEdit *points = text(QStringLiteral("product-website-page-key-points"));
  points->moveCursor(QTextCursor::End);
  // Leaves a blank line, then a point with outer spaces, then an open last line. The body should
  // hold the points trimmed and without blank lines, while the field keeps them as typed.
  QTest::keyClick(points, Qt::Key_Return);
  QTest::keyClick(points, Qt::Key_Return);
  QTest::keyClicks(points, QStringLiteral("  Two-year warranty  "));
  QTest::keyClick(points, Qt::Key_Return);

  // saveAndWait would not do here, since it returns after the answer and the test has to type
  // while the save is still out.
  clickInView(saveButton());
  // Once the request has arrived its body is fixed, so the text typed next cannot be part of it.
  ASSERT_TRUE(rig.settleUntil([&] { return !rig.server.requestsTo(QStringLiteral("PATCH"), kPatchPath).isEmpty(); }));
  // The key points change while the answer is on its way; the questions do not.
  QTest::keyClicks(points, QStringLiteral("Water resistant"));
  ASSERT_TRUE(rig.settleUntil([this] { return !section->isSaving(); }));
  rig.settle(20);

  const Json body = rig.server.requestsTo(QStringLiteral("PATCH"), kPatchPath).last().bodyJson();
  EXPECT_EQ(body["key_features_json"], "[\"Fast charging\",\"Two-year warranty\"]");
  EXPECT_EQ(body["faq_json"], "[{\"q\":\"Charger?\",\"a\":\"Yes\"}]");
  EXPECT_EQ(points->toPlainText(), QStringLiteral("Fast charging\n\n  Two-year warranty  \nWater resistant")) << "the typing is not replaced";
  // What was sent no longer matches the field, so the answer must not mark the page as saved or
  // drop its leave warning.
  EXPECT_TRUE(section->isDirty());
  EXPECT_TRUE(saveButton()->isEnabled());
  EXPECT_TRUE(UnsavedChangesGuard::pageHasUnsavedChanges(rig.window()));
  // The untouched questions were rebuilt from what was sent: the blank pair is gone.
  EXPECT_EQ(rig.find(QStringLiteral("product-website-page-faq-q-1")), nullptr);
  EXPECT_EQ(rig.find<QLineEdit>(QStringLiteral("product-website-page-faq-q-0"))->text(), QStringLiteral("Charger?"));

  // Saved again without typing, every part is rebuilt and the page is clean.
  slow.delayMs = 0;
  // Routed again without the delay, since nothing is typed during this save.
  rig.server.route(QStringLiteral("PATCH"), kPatchPath, slow);
  saveAndWait();
  // Now the field matched what was sent, so it is rebuilt from it: the blank line is gone, the
  // warranty line is trimmed, and three points remain.
  EXPECT_EQ(points->toPlainText(), QStringLiteral("Fast charging\nTwo-year warranty\nWater resistant"));
  EXPECT_FALSE(section->isDirty());
}

TEST_F(WebsitePageSectionTest, ALanguageSwitchTurnsThePageBengaliKeepingWhatWasTypedAndFlagged) {
  // Puts the application locale back when the test ends, even through a failed ASSERT. Otherwise
  // later tests in the same process would start in Bengali.
  struct RestoreLocale {
    QLocale saved = QLocale();
    ~RestoreLocale() { setAppLocale(saved); }
  } restore;
  rig.server.route(QStringLiteral("GET"), kVersionPath, version("v1"));
  rig.server.route(QStringLiteral("PATCH"), kPatchPath, okData(Json::object()));
  Json detail = gadgetDetail();
  detail["faq_json"] = "[{\"q\":\"Charger?\",\"a\":\"Yes\"}]";
  detail["specs_json"] = "[{\"section\":\"Display\",\"rows\":[{\"label\":\"Size\",\"value\":\"6.5 in\"}]}]";
  open(detail);
  openRow("description");
  text(QStringLiteral("product-website-page-description"))->setPlainText(QStringLiteral("A phone for students."));
  openRow("faq");
  press(QStringLiteral("product-website-page-faq-add"));
  rig.find<QLineEdit>(QStringLiteral("product-website-page-faq-q-1"))->setText(QStringLiteral("Warranty?"));
  text(QStringLiteral("product-website-page-faq-a-1"))->setPlainText(QStringLiteral("One year"));
  openRow("specs");
  typeValueAndLeave(QStringLiteral("product-specs-value-0-0"), QStringLiteral("It is a very good phone. Everyone likes it"));
  // Taken after the editing, so any request caused by the language switch would raise the count.
  const int asked = rig.server.requestCount();

  setAppLocale(localeOf(AppLanguage::bn));
  // Waits for the new button text and the notice together, since the flag must also survive on the
  // widgets present after the switch.
  EXPECT_TRUE(rig.settleUntil([&] {
    return saveButton()->text() == QStringLiteral("ওয়েবসাইট পেজ সংরক্ষণ করুন") && shown(QStringLiteral("product-specs-prose-0-0"));
  })) << "the page turned and the flagged sentence stays flagged";
  EXPECT_EQ(rig.find<QPushButton>(QStringLiteral("product-specs-add-section"))->text(), QStringLiteral("সেকশন যোগ করুন"));
  EXPECT_EQ(rig.find<QPushButton>(QStringLiteral("product-specs-prose-keep-0-0"))->text(), QStringLiteral("এখানেই রাখুন"));
  EXPECT_TRUE(shown(QStringLiteral("product-specs-prose-0-0"))) << "the flagged sentence stays flagged";
  EXPECT_EQ(section->openRow(), ChecklistRowId::specs);
  EXPECT_TRUE(section->isDirty());
  EXPECT_EQ(rig.server.requestCount(), asked) << "nothing is asked again";

  // The body shows that typed text outlived the switch in three places: the description, the
  // second question pair and the flagged specification value.
  const Json body = saveAndWait();
  EXPECT_EQ(body["description"], "A phone for students.");
  EXPECT_EQ(body["faq_json"], "[{\"q\":\"Charger?\",\"a\":\"Yes\"},{\"q\":\"Warranty?\",\"a\":\"One year\"}]");
  EXPECT_EQ(body["specs_json"], "[{\"section\":\"Display\",\"rows\":[{\"label\":\"Size\",\"value\":\"It is a very good phone. Everyone likes it\"}]}]");
}

class SupermarketWebsitePageTest : public WebsitePageSectionTest {
 protected:
  SupermarketWebsitePageTest() : WebsitePageSectionTest(BusinessVertical::supermarket) {}
};

// The stored product has a specification sheet that this vertical does not offer. Its key is
// absent from the body, which differs from sending null as a clearing value.
TEST_F(SupermarketWebsitePageTest, OnlyPhotoAndDescriptionAndTheBodyHoldsOnlyTheDescription) {
  rig.server.route(QStringLiteral("GET"), kVersionPath, version("v1"));
  rig.server.route(QStringLiteral("PATCH"), kPatchPath, okData(Json::object()));
  Json detail = gadgetDetail();
  detail["description"] = "  Gentle soap  ";
  detail["specs_json"] = "[{\"section\":\"Size\",\"rows\":[{\"label\":\"Weight\",\"value\":\"100 g\"}]}]";
  open(detail);
  QList<ChecklistRowId> ids;
  for (const ChecklistRowState &row : section->checklist()) ids.append(row.id);
  EXPECT_EQ(ids, (QList<ChecklistRowId>{ChecklistRowId::photo, ChecklistRowId::description}));
  EXPECT_FALSE(shown(QStringLiteral("product-website-page-row-keyPoints")));
  EXPECT_EQ(rig.find<WebsitePageProgress>(QStringLiteral("product-website-page-progress"))->text(), QStringLiteral("This page is ready to show shoppers."));
  openRow("description");
  PageTextEdit *description = text(QStringLiteral("product-website-page-description"));
  description->moveCursor(QTextCursor::End);
  QTest::keyClicks(description, QStringLiteral("!"));
  // The stored text has two spaces on each side and the mark is typed after them. Trimming takes
  // the leading pair, but the two before the mark are now inside the text and stay.
  EXPECT_EQ(saveAndWait(), (Json{{"description", "Gentle soap  !"}}));
  description->selectAll();
  QTest::keyClick(description, Qt::Key_Delete);
  // Three spaces trim down to nothing, and the body then carries null instead of an empty string.
  QTest::keyClicks(description, QStringLiteral("   "));
  EXPECT_EQ(saveAndWait(), (Json{{"description", nullptr}})) << "a blank description clears it";
  EXPECT_EQ(rig.server.requestsTo(QStringLiteral("PATCH"), kPatchPath).size(), 2);
}

TEST_F(WebsitePageSectionTest, AnAdoptedGadgetSavesNoSpecificationSheet) {
  rig.server.route(QStringLiteral("GET"), kVersionPath, version("v1"));
  rig.server.route(QStringLiteral("PATCH"), kPatchPath, okData(Json::object()));
  Json detail = gadgetDetail();
  // With the two catalog fields set, the section offers no specification sheet of its own: the
  // editor is not created, and specs_json is left out of the body even though a sheet is stored.
  detail["catalog_product_id"] = "cat-9";
  detail["catalog_source"] = "mobile";
  detail["specs_json"] = "[{\"section\":\"Display\",\"rows\":[{\"label\":\"Size\",\"value\":\"6.1\"}]}]";
  open(detail);
  EXPECT_FALSE(section->offers().ownSpecSheet);
  EXPECT_EQ(rig.find(QStringLiteral("product-specs-editor")), nullptr);
  openRow("faq");
  // With no stored questions the list begins through the start button; tests that have a stored
  // question use the add button.
  press(QStringLiteral("product-website-page-faq-start"));
  QTest::keyClicks(rig.find<QLineEdit>(QStringLiteral("product-website-page-faq-q-0")), QStringLiteral("Box?"));
  // A question without an answer blocks the save, while the fully blank pair in another test is
  // dropped without blocking.
  EXPECT_TRUE(shown(QStringLiteral("product-website-page-blocked-faqHalf")));
  EXPECT_FALSE(saveButton()->isEnabled()) << "a half-filled pair blocks the save";
  QTest::keyClicks(rig.find<QPlainTextEdit>(QStringLiteral("product-website-page-faq-a-0")), QStringLiteral("Charger and case"));
  const Json body = saveAndWait();
  EXPECT_EQ(body, (Json{{"description", nullptr}, {"key_features_json", nullptr}, {"faq_json", "[{\"q\":\"Box?\",\"a\":\"Charger and case\"}]"}}));
}

TEST_F(WebsitePageSectionTest, TheSpecRescueMovesTheTextAndUndoesItExactly) {
  Json detail = gadgetDetail();
  // The section titled Description is the one to rescue. Its first row becomes "Weight: 180 g",
  // the second has no label and gives its value alone, and a line break joins them. Display must
  // not change.
  detail["specs_json"] =
      "[{\"section\":\"Description\",\"rows\":[{\"label\":\"Weight\",\"value\":\"180 g\"},{\"label\":\"\",\"value\":\"Great for students\"}]},"
      "{\"section\":\"Display\",\"rows\":[{\"label\":\"Size\",\"value\":\"6.1\"}]}]";
  open(detail);
  // The complete sheet as loaded, kept to show that undo restores sections, rows and their order
  // exactly.
  const QList<SpecSection> before = section->specSheet();
  EXPECT_TRUE(shown(QStringLiteral("product-website-page-rescue")));
  EXPECT_FALSE(section->isDirty());
  press(QStringLiteral("product-website-page-rescue-move"));
  rig.settleUntil([&] { return text(QStringLiteral("product-website-page-description"))->toPlainText() == QStringLiteral("Weight: 180 g\nGreat for students"); });
  EXPECT_EQ(text(QStringLiteral("product-website-page-description"))->toPlainText(), QStringLiteral("Weight: 180 g\nGreat for students"));
  EXPECT_EQ(section->specSheet(), QList<SpecSection>{before[1]});
  EXPECT_EQ(section->openRow(), ChecklistRowId::description);
  EXPECT_TRUE(shown(QStringLiteral("product-website-page-rescue-done")));
  EXPECT_FALSE(shown(QStringLiteral("product-website-page-rescue")));
  EXPECT_TRUE(section->isDirty());
  EXPECT_TRUE(rig.server.requestsTo(QStringLiteral("PATCH"), kPatchPath).isEmpty()) << "nothing is saved";
  openRow("specs");
  // Display was section 1 and is now section 0, so the open editor has taken over the shortened
  // sheet.
  EXPECT_EQ(rig.find<QLineEdit>(QStringLiteral("product-specs-section-0"))->text(), QStringLiteral("Display"));

  press(QStringLiteral("product-website-page-rescue-undo"));
  rig.settleUntil([&] { return section->specSheet() == before; });
  EXPECT_EQ(section->specSheet(), before);
  EXPECT_EQ(text(QStringLiteral("product-website-page-description"))->toPlainText(), QString());
  EXPECT_EQ(rig.find<QLineEdit>(QStringLiteral("product-specs-section-0"))->text(), QStringLiteral("Description"));
  EXPECT_TRUE(shown(QStringLiteral("product-website-page-rescue"))) << "offered again after the undo";

  press(QStringLiteral("product-website-page-rescue-keep"));
  rig.settleUntil([&] { return !shown(QStringLiteral("product-website-page-rescue")); });
  EXPECT_FALSE(shown(QStringLiteral("product-website-page-rescue")));
  // After the undo Display is section 1 again, hence the index. The edit shows that a later change
  // does not bring the dismissed offer back.
  QTest::keyClicks(rig.find<QLineEdit>(QStringLiteral("product-specs-value-1-0")), QStringLiteral(" in"));
  EXPECT_FALSE(shown(QStringLiteral("product-website-page-rescue"))) << "kept as is for the life of the section";
}

TEST_F(WebsitePageSectionTest, ErrorsBlockersAndTheOfflineCard) {
  rig.server.route(QStringLiteral("GET"), kVersionPath, LoopbackHttpResponse::json(500, Json{{"ok", false}}));
  rig.server.enqueue(QStringLiteral("PATCH"), kPatchPath,
                     LoopbackHttpResponse::json(403, Json{{"ok", false}, {"error", {{"code", "forbidden"}, {"message", "No"}}}}));
  Json detail = gadgetDetail();
  // One character over the limit: 2001 blocks the save, and a single Backspace down to 2000 lifts
  // the block.
  detail["description"] = QString(2001, QLatin1Char('d')).toStdString();
  open(detail);
  EXPECT_TRUE(shown(QStringLiteral("product-website-page-blocked-descriptionTooLong")));
  openRow("description");
  PageTextEdit *description = text(QStringLiteral("product-website-page-description"));
  EXPECT_EQ(description->toPlainText().size(), 2001) << "a stored text over the limit is kept";
  description->moveCursor(QTextCursor::End);
  QTest::keyClick(description, Qt::Key_Backspace);
  EXPECT_FALSE(shown(QStringLiteral("product-website-page-blocked-descriptionTooLong")));
  clickInView(saveButton());
  // Waits for the error as well as the end of saving, because isSaving alone is also false before
  // the save starts.
  ASSERT_TRUE(rig.settleUntil([this] { return !section->isSaving() && shown(QStringLiteral("product-website-page-error")); }));
  EXPECT_FALSE(rig.find<WebsitePageNotice>(QStringLiteral("product-website-page-error"))->text().isEmpty());
  // A refused save returns to idle, so no publishing text appears, and the edit stays unsaved for
  // another try.
  EXPECT_EQ(section->phase(), WebsitePagePhase::idle);
  EXPECT_TRUE(section->isDirty());
  EXPECT_TRUE(saveButton()->isEnabled()) << "the user can press Save again";
  QTest::keyClick(description, Qt::Key_Backspace);
  EXPECT_FALSE(shown(QStringLiteral("product-website-page-error"))) << "an edit clears the error";

  // A failing load leaves only the offline card.
  rig.server.enqueue(QStringLiteral("GET"), kDetailPath, LoopbackHttpResponse::json(500, Json{{"ok", false}}));
  // open cannot be used here, because it would queue a successful detail behind the failing one.
  openLoaded();
  EXPECT_TRUE(shown(QStringLiteral("product-website-page-offline")));
  EXPECT_FALSE(shown(QStringLiteral("product-website-page")));
}

TEST_F(WebsitePageSectionTest, LeavingWhileASaveWaitsChangesNothingAndStartsNoProbe) {
  rig.server.route(QStringLiteral("GET"), kVersionPath, version("v1"));
  LoopbackHttpResponse slow = okData(Json::object());
  // Holds the answer back so that the section can be deleted while its save is still out.
  slow.delayMs = 300;
  rig.server.route(QStringLiteral("PATCH"), kPatchPath, slow);
  open(gadgetDetail());
  openRow("description");
  QTest::keyClicks(text(QStringLiteral("product-website-page-description")), QStringLiteral("Text"));
  clickInView(saveButton());
  ASSERT_TRUE(rig.settleUntil([&] { return !rig.server.requestsTo(QStringLiteral("PATCH"), kPatchPath).isEmpty(); }));
  // Deletes the section as leaving the page would. The QPointer is null from here on, so the
  // remaining checks go through the rig alone.
  delete section.data();
  // The save still out keeps its timers until its late answer is read; after that none may be left.
  EXPECT_TRUE(rig.settleUntil([&] { return rig.timers.pendingTimerCount() == 0; })) << "a timer outlived the left section";
  EXPECT_EQ(rig.timers.pendingTimerCount(), 0);
  // 120 s lies beyond the last probe of a normal save, which comes at 110 s, so a probe left
  // behind would have fired. The expected single read is the one made before the save.
  rig.timers.advance(120s);
  EXPECT_FALSE(rig.settleUntil([&] { return versionReads() > 1; }, 50)) << "a probe ran after leaving";
  EXPECT_EQ(versionReads(), 1);
}

TEST_F(WebsitePageSectionTest, ViewOnYourWebsiteOpensTheProductsStorefrontPage) {
  open(gadgetDetail());
  press(QStringLiteral("product-website-page-view"));
  // One press gives one launch, and its address has to name the shop, the vertical and the
  // product.
  ASSERT_EQ(rig.urlLauncher->launched.size(), 1);
  EXPECT_EQ(rig.urlLauncher->launched.first(),
            storefrontProductAddress(QStringLiteral("shop"), QStringLiteral("gadget"), QStringLiteral("p1")).value_or(QUrl()));
}

class NoSlugWebsitePageTest : public WebsitePageSectionTest {
 protected:
  NoSlugWebsitePageTest() : WebsitePageSectionTest(BusinessVertical::gadget, QString()) {}
};

// Without a slug no version read is made, so there is nothing to compare and the status goes
// straight to the two-minute text. No version answer is set up for that reason, and pressing the
// view button launches nothing.
TEST_F(NoSlugWebsitePageTest, SavesWithoutProbingAndTheViewButtonDoesNothing) {
  rig.server.route(QStringLiteral("PATCH"), kPatchPath, okData(Json::object()));
  open(gadgetDetail());
  openRow("description");
  QTest::keyClicks(text(QStringLiteral("product-website-page-description")), QStringLiteral("Text"));
  saveAndWait();
  EXPECT_EQ(status(), QStringLiteral("Changes appear on your website within about two minutes."));
  EXPECT_EQ(versionReads(), 0);
  press(QStringLiteral("product-website-page-view"));
  EXPECT_TRUE(rig.urlLauncher->launched.isEmpty());
}

class PharmacyWebsitePageTest : public WebsitePageSectionTest {
 protected:
  PharmacyWebsitePageTest() : WebsitePageSectionTest(BusinessVertical::virarozi) {}
};

// In this vertical the section shows its loading card while the detail is read, then hides itself
// completely once the answer is in.
TEST_F(PharmacyWebsitePageTest, TheLoadingCardThenNothing) {
  LoopbackHttpResponse slow = okData(gadgetDetail());
  // The delay gives the loading card time to be seen before the answer hides the section.
  slow.delayMs = 200;
  rig.server.enqueue(QStringLiteral("GET"), kDetailPath, slow);
  // Opened directly, without the scroll area, so the fixture's own pointer stays null and helpers
  // that use it do not apply. The local pointer below takes its place.
  rig.open<ProductWebsitePageSection>([this](QWidget *parent) { return new ProductWebsitePageSection(*rig.container, QStringLiteral("p1"), false, parent); });
  auto *pharmacy = rig.find<ProductWebsitePageSection>(QStringLiteral("product-website-page-section"));
  EXPECT_TRUE(shown(QStringLiteral("product-website-page-loading")));
  ASSERT_TRUE(rig.settleUntil([&] { return !pharmacy->isLoading(); }));
  EXPECT_FALSE(pharmacy->isVisibleTo(rig.window()));
}

// Builds its own rig, because the fixture's constructor has no way to sign out. The card must come
// from the missing sign-in, since not one request reaches the server.
TEST(SignedOutWebsitePage, ShowsTheOfflineCardAndSendsNothing) {
  PeripheryRig rig(RigOptions{.vertical = BusinessVertical::gadget, .signedIn = false});
  rig.open<ProductWebsitePageSection>([&rig](QWidget *parent) { return new ProductWebsitePageSection(*rig.container, QStringLiteral("p1"), true, parent); });
  rig.settle();
  auto *offline = rig.find(QStringLiteral("product-website-page-offline"));
  ASSERT_NE(offline, nullptr);
  EXPECT_TRUE(offline->isVisibleTo(rig.window()));
  EXPECT_EQ(rig.server.requestCount(), 0);
}

}  // namespace
}  // namespace tavro::periphery_test

namespace tavro::periphery_test {
namespace {

class WebsitePageGalleryTest : public WebsitePageSectionTest {
 protected:
  // Goes through four combinations of language and brightness under one name. The detail is built
  // per language and queued anew each time, because every pass opens a fresh section. arrange runs
  // after loading and before the shot, so it can rely on the rows being there.
  void shoot(const QString &name, const std::function<void(bool bn)> &arrange, const std::function<Json(bool bn)> &detail,
             QSize size = {760, 1500}) {
    for (const bool bn : {false, true}) {
      for (const Brightness brightness : {Brightness::light, Brightness::dark}) {
        rig.server.enqueue(QStringLiteral("GET"), kDetailPath, okData(detail(bn)));
        openLoaded(bn, brightness, size);
        arrange(bn);
        ASSERT_TRUE(rig.shoot(name, bn, brightness)) << name.toStdString();
      }
    }
  }
};

TEST_F(WebsitePageGalleryTest, ThePageWithEachEditorOpen) {
  rig.server.route(QStringLiteral("GET"), kVersionPath, version("v1"));
  rig.server.route(QStringLiteral("PATCH"), kPatchPath, okData(Json::object()));
  const auto words = [](bool bn) {
    return bn ? QStringLiteral("দারুণ ক্যামেরা আর সারা দিনের ব্যাটারি। শিক্ষার্থীদের জন্য সেরা দামে, এক বছরের অফিশিয়াল ওয়ারেন্টিসহ।")
              : QStringLiteral("A bright 6.5-inch screen and a battery that lasts all day. Great value for students, with a one-year official warranty.");
  };
  shoot(
      QStringLiteral("website-page-description"),
      [&](bool bn) {
        openRow("description");
        text(QStringLiteral("product-website-page-description"))->setPlainText(words(bn));
        openRow("keyPoints");
        text(QStringLiteral("product-website-page-key-points"))
            ->setPlainText(bn ? QStringLiteral("দ্রুত চার্জিং\n৫০০০ mAh ব্যাটারি\nদুই বছরের ওয়ারেন্টি\n১\n২\n৩\n৪\n৫\n৬")
                              : QStringLiteral("Fast charging\n5000 mAh battery\nTwo-year warranty\n1\n2\n3\n4\n5\n6"));
        // The key points were filled in between, so the description is opened again to be the open
        // row when the shot is taken.
        openRow("description");
      },
      [](bool) { return gadgetDetail(); });
  shoot(
      QStringLiteral("website-page-specs"),
      [&](bool bn) {
        openRow("specs");
        // Section 1, row 1 is the Type row, loaded without a value. The sentence typed there is
        // flagged when the focus moves to the first title, so the shot includes a prose notice.
        typeValueAndLeave(QStringLiteral("product-specs-value-1-1"),
                          bn ? QStringLiteral("এটি খুব ভালো ফোন। সবাই পছন্দ করে") : QStringLiteral("It is a very good phone. Everyone likes it"));
      },
      [](bool bn) {
        Json detail = gadgetDetail();
        // The sheet brings several notices into one shot: a first section whose title is a
        // heading, and a last section whose one label has no value.
        detail["specs_json"] =
            bn ? "[{\"section\":\"বিবরণ\",\"rows\":[{\"label\":\"ওজন\",\"value\":\"১৮০ গ্রাম\"}]},"
                 "{\"section\":\"ডিসপ্লে\",\"rows\":[{\"label\":\"মাপ\",\"value\":\"৬.৫ ইঞ্চি\"},{\"label\":\"ধরন\",\"value\":\"\"}]},"
                 "{\"section\":\"বাক্সে যা থাকে\",\"rows\":[{\"label\":\"চার্জার\",\"value\":\"\"}]}]"
               : "[{\"section\":\"Description\",\"rows\":[{\"label\":\"Weight\",\"value\":\"180 g\"}]},"
                 "{\"section\":\"Display\",\"rows\":[{\"label\":\"Size\",\"value\":\"6.5 in\"},{\"label\":\"Type\",\"value\":\"\"}]},"
                 "{\"section\":\"In the box\",\"rows\":[{\"label\":\"Charger\",\"value\":\"\"}]}]";
        return detail;
      });
  shoot(
      QStringLiteral("website-page-faq-blocked"),
      [&](bool bn) {
        openRow("faq");
        press(QStringLiteral("product-website-page-faq-add"));
        // The second pair gets a question and no answer, which is what blocks the save in this
        // shot.
        rig.find<QLineEdit>(QStringLiteral("product-website-page-faq-q-1"))
            ->setText(bn ? QStringLiteral("ওয়ারেন্টি কত দিনের?") : QStringLiteral("How long is the warranty?"));
      },
      [](bool bn) {
        Json detail = gadgetDetail();
        // The product is also blocked from the storefront and has no photos, so these states
        // appear together with the half-filled pair.
        detail["storefront_block"] = "listed_off";
        detail["images"] = Json::array();
        detail["faq_json"] = bn ? "[{\"q\":\"চার্জার আছে?\",\"a\":\"হ্যাঁ, ২৫W চার্জার বাক্সেই থাকে।\"}]"
                                : "[{\"q\":\"Does it come with a charger?\",\"a\":\"Yes, a 25 W charger is in the box.\"}]";
        return detail;
      });
}

TEST_F(WebsitePageGalleryTest, LoadingCard) {
  // The detail read gets no answer, which holds the loading card in place. It is a route and not a
  // queued answer because the section is opened four times.
  rig.server.route(QStringLiteral("GET"), kDetailPath, LoopbackHttpResponse::stalled());
  for (const bool bn : {false, true}) {
    for (const Brightness brightness : {Brightness::light, Brightness::dark}) {
      // openLoaded would wait for loading to end, which does not happen here, so the section is
      // opened without that wait.
      openSection(bn, brightness, {720, 300});
      ASSERT_TRUE(rig.settleUntil([this] { return shown(QStringLiteral("product-website-page-loading")); }));
      ASSERT_TRUE(rig.shoot(QStringLiteral("website-page-loading"), bn, brightness));
    }
  }
}

TEST_F(WebsitePageGalleryTest, OfflineCard) {
  for (const bool bn : {false, true}) {
    for (const Brightness brightness : {Brightness::light, Brightness::dark}) {
      // Each pass consumes one failing answer, so it is queued inside the loop, before the section
      // that will read it is opened.
      rig.server.enqueue(QStringLiteral("GET"), kDetailPath, LoopbackHttpResponse::json(503, Json{{"ok", false}}));
      openLoaded(bn, brightness, {720, 300});
      ASSERT_TRUE(shown(QStringLiteral("product-website-page-offline")));
      ASSERT_TRUE(rig.shoot(QStringLiteral("website-page-offline"), bn, brightness));
    }
  }
}

}  // namespace
}  // namespace tavro::periphery_test
