// The invoice scan review's matching, walk, adoption and kept typing, against a loopback server as the cloud
// API with the fake clock and timers, a real encrypted store in a temporary folder and real widgets
// offscreen: a line bound to a candidate or a picked product, the walk over the unmatched lines with its
// skip and its end, one adoption or walk at a time, the duplicate question, and the draft written half a
// second after the last edit, restored on the next visit, deleted by the confirm.
#include "tavrolinde_mobile/src/screens/purchasing/invoice_scan_adopt.h"
#include "tavrolinde_mobile/src/screens/purchasing/invoice_scan_line_card_p.h"
#include "tavrolinde_mobile/src/screens/purchasing/invoice_scan_resolve_queue.h"
#include "tavrolinde_mobile/src/screens/purchasing/invoice_scan_review_screen_p.h"

#include "platform/secure_store.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tests/tavrolinde_mobile/screens/receiving_test_support.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace tavro::invoice_scan_assist_test {

using receiving_test::ReceivingRig;
using receiving_test::RigOptions;
using test::LoopbackHttpRequest;
using test::LoopbackHttpResponse;
using Json = nlohmann::ordered_json;

// Wraps data in the success envelope, {"ok": true, "data": ...} with status 200. A refusal has
// "ok": false and an "error" object instead, as the failed search further down builds by hand.
LoopbackHttpResponse ok(const Json &data) { return LoopbackHttpResponse::json(200, Json{{"ok", true}, {"data", data}}); }

// The real store, counting the writes it is asked for.
class CountingStore final : public SecureStore {
 public:
  using SecureStore::SecureStore;
  // The count goes up before the write is handed on, so a write the store then refuses is counted
  // too.
  QCoro::Task<void> write(QString key, QString value) override {
    ++writes;
    return SecureStore::write(std::move(key), std::move(value));
  }
  // Counts writes to any key, not just the draft's, so a test takes the value before its edits and
  // compares against that rather than against zero.
  int writes = 0;
};

// The default pack size of 10 agrees with the "10's" printed on matchedLine(). Pass another size
// to make a candidate disagree with a printed pack.
Json candidate(const char *id, const char *name, double confidence, qint64 pack = 10) {
  return Json{{"product_id", id}, {"name", name}, {"confidence", confidence}, {"pack_size", pack}, {"dosage_form", "tablet"}};
}
// A line the reading has already matched: "preselect" is true, so the row is bound as soon as the
// review opens. The batch number is left empty, which gives the draft tests a field to type into.
Json matchedLine(const char *name) {
  const Json best = candidate("prd_napa", "Napa 500mg", 0.876);
  return Json{{"name", name}, {"pack", "10's"}, {"qty", 3}, {"unit_price_minor", 12550}, {"batch_no", ""}, {"expiry", "2027-06-30"}, {"expiry_printed", true},
              {"match", {{"best", best}, {"candidates", Json::array({best})}, {"preselect", true}, {"margin", 0.4}}}};
}
// A line that starts unbound. Without candidates it carries no "match" at all; with them the first
// becomes "best", so their order matters, and "preselect" false leaves the choice to the user. It
// prints no pack, and its one free piece lets a test see the bonus being cleared.
Json unmatchedLine(const char *name, qint64 price = 5000, Json candidates = Json::array()) {
  Json line{{"name", name}, {"qty", 2}, {"unit_price_minor", price}, {"bonus_qty", 1}};
  if (!candidates.empty()) line["match"] = Json{{"best", candidates[0]}, {"candidates", candidates}, {"preselect", false}, {"margin", 0.02}};
  return line;
}
// A catalogue entry as the product search answers it. The default price of 12550 minor units is
// what a row without a cost takes over, shown as 125.50.
Json product(const char *id, const char *name, qint64 price = 12550) {
  return Json{{"id", id}, {"name", name}, {"selling_price_minor", price}, {"pack_size", 1}, {"dosage_form", "tablet"}};
}

// Fixture that joins the store, the rig, the server routes and the screen. A test fills reading
// and products first, then calls open(); the server answers from those two members at the time of
// the request, so a change made between two visits shows in the second one.
class InvoiceScanAssistTest : public ::testing::Test {
 protected:
  // Without a storeFolder the store lives in this fixture's own temporary folder. The store has to
  // exist before the rig, because options() puts it into the container's overrides.
  explicit InvoiceScanAssistTest(std::optional<QString> storeFolder = std::nullopt, BusinessVertical vertical = BusinessVertical::virarozi)
      : store(std::make_shared<CountingStore>(storeFolder.value_or(folder.path()))), rig(options(store, vertical)) {
    std::vector<Route> routes;
    for (const char *pattern : {"/home/purchasing", "/home/purchasing/invoice-scans", "/home/purchasing/invoice-scans/new",
                                "/home/purchasing/invoice-scans/:id", "/home/purchasing/receipts/:id"}) {
      Route route;
      route.pattern = QString::fromLatin1(pattern);
      route.name = route.pattern;
      routes.push_back(route);
    }
    // The router needs the rig's container, so it is made here in the body, after the rig, and
    // before open() hands it to the screen.
    rig.router = std::make_unique<Router>(*rig.container, routes, RouteRedirect{});
    rig.router->go(QStringLiteral("/home/purchasing"));
    rig.router->push(QStringLiteral("/home/purchasing/invoice-scans/new"));
    rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/branches"),
                     ok(Json{{"items", Json::array({Json{{"id", "brn_main"}, {"name", "Main Branch"}, {"is_default", true}}})}, {"has_more", false}}));
    // Answered through a lambda, not a fixed response, so that a test can replace the lines after
    // the fixture is built and still have them served.
    rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/invoice-scans/isc_1"), [this](const LoopbackHttpRequest &) { return ok(reading); });
    rig.server.route(QStringLiteral("POST"), QStringLiteral("/api/invoice-scans/isc_1/confirm"), ok(Json{{"goods_receipt_id", "grn_77"}}));
    // Stands in for both product requests. With "ids" it answers the entry with exactly that id;
    // otherwise it returns the whole catalogue, ignoring "q" and "limit". Whatever is narrowed by
    // name or cut at 15 is therefore the client's own work.
    rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/products"), [this](const LoopbackHttpRequest &request) {
      const QString ids = request.query.queryItemValue(QStringLiteral("ids"));
      Json items = Json::array();
      for (const Json &item : products) {
        // An entry without an id reads as an empty string here, which cannot equal a non-empty
        // "ids", so it is left out of a fetch by id.
        if (ids.isEmpty() || QString::fromStdString(item.value("id", std::string())) == ids) items.push_back(item);
      }
      return ok(Json{{"items", items}});
    });
  }
  // Static because it runs in the constructor's initializer list, where the rig it configures does
  // not exist yet.
  static RigOptions options(std::shared_ptr<SecureStore> store, BusinessVertical vertical) {
    RigOptions options;
    options.vertical = vertical;
    options.extra.push_back(overrideWithValue(secureStoreProvider, store));
    return options;
  }

  // Opens the scan "isc_1" as the list does and waits for its review.
  InvoiceScanReviewScreen *open(bool bengali = false) {
    // The member is set anew at each visit. After rig.closeWindow() a test opens again before it
    // reads screen, row() or key().
    screen = rig.show([&](QWidget *parent) { return new InvoiceScanReviewScreen(*rig.container, rig.router.get(), QStringLiteral("isc_1"), parent); },
                      {}, bengali);
    rig.settleUntil([&] { return screen->phase() == InvoiceScanPhase::review; });
    rig.settle();
    return screen;
  }
  // Looks up by present position and refers to the live row. Removing a line shifts the later ones
  // down by one, so a test that removes lines keeps the key beforehand, and one that compares
  // before and after takes a copy.
  const InvoiceScanReviewRow &row(int i) const { return screen->rows().at(i); }
  // Widgets belonging to a line carry this key at or near the end of their object name, which is
  // how a test reaches the button or field of one particular row.
  QString key(int i) const { return row(i).grid.rowKey; }
  // False for a widget that is not shown as well as for one that is disabled. A check that
  // something is present but closed needs rig.find() instead.
  bool shownEnabled(const QString &name) const {
    auto *widget = rig.visible(name);
    return widget && widget->isEnabled();
  }
  // Counts the searches by name, told by their "q". Product requests without it are left out, so
  // the number shows how many lines were looked up.
  int searches() const {
    int n = 0;
    for (const LoopbackHttpRequest &request : rig.server.requestsTo(QStringLiteral("GET"), QStringLiteral("/api/products"))) {
      n += request.query.hasQueryItem(QStringLiteral("q")) ? 1 : 0;
    }
    return n;
  }
  // Empty while no progress label is shown, so a test can wait for the text to become non-empty or
  // to reach a given step.
  QString adoptProgress() const {
    auto *label = rig.visible<QLabel>(QStringLiteral("invoice-scan-adopt-progress"));
    return label ? label->text() : QString();
  }
  // Types at the cursor and keeps what the field holds: "N", "X" and "9" in three calls give
  // "NX9". The assertion ends just this helper, not the calling test.
  void typeInto(const QString &name, const QString &text) {
    auto *field = rig.visible<QLineEdit>(name);
    ASSERT_NE(field, nullptr) << name.toStdString();
    field->setFocus();
    QTest::keyClicks(field, text);
  }
  // Reads the draft directly from the store, past the screen. No value means that no draft is kept
  // for this scan.
  std::optional<QString> entry() { return test::awaitTask(store->read(invoiceScanDraftKey(QStringLiteral("isc_1")))); }

  // Declared first because the store's constructor takes its path, and destroyed last, so the
  // files outlive the store member and the rig.
  QTemporaryDir folder;
  std::shared_ptr<CountingStore> store;
  ReceivingRig rig;
  InvoiceScanReviewScreen *screen = nullptr;
  // The default scan has one line that is already matched, which is enough for the draft tests;
  // the matching and walk tests replace "lines" before open().
  Json reading{{"id", "isc_1"}, {"status", "extracted"}, {"lines", Json::array({matchedLine("NAPA 500MG TAB")})}};
  // Empty by default, so a search finds no namesake and adoption goes straight to the sheet
  // without the duplicate question.
  Json products = Json::array();
};

// --- Matching ----------------------------------------------------------------------------------------------

TEST_F(InvoiceScanAssistTest, ACandidateOrAPickedProductBindsTheRow) {
  // Both candidates have a pack size of 1, and the second is the less likely one, so choosing it
  // shows that the row follows the tap and not "best".
  const Json seclo = Json::array({candidate("prd_s20", "Seclo 20", 0.58, 1), candidate("prd_s40", "Seclo 40", 0.52, 1)});
  reading["lines"] = Json::array({unmatchedLine("SECLO 20 CAP", 5000, seclo), unmatchedLine("HANDWRITTEN", 0), unmatchedLine("COSTED", 700)});
  products = Json::array({product("prd_hw", "Handwritten Item", 12550)});
  open();
  ASSERT_EQ(screen->rows().size(), 3);
  // Checked before binding, so that the empty text afterwards proves a clearing.
  EXPECT_EQ(row(0).bonusText, QStringLiteral("1"));

  rig.click(QStringLiteral("invoice-scan-candidate-") + key(0) + QStringLiteral("-prd_s40"));
  rig.settle();
  EXPECT_EQ(row(0).grid.productId, QStringLiteral("prd_s40"));
  // The confidence is that of the chosen candidate, 0.52, not the 0.58 of the best one.
  EXPECT_EQ(row(0).matchConfidence, 0.52);
  EXPECT_TRUE(row(0).bonusText.isEmpty()) << "any binding clears the free quantity";
  EXPECT_FALSE(row(0).bonusTyped);
  // The label and its value are joined before comparing, so the test does not depend on which of
  // the two widgets holds which part. 0.52 is shown as 52%.
  EXPECT_EQ(rig.textOf(QStringLiteral("invoice-scan-extracted-label-") + key(0)) + rig.textOf(QStringLiteral("invoice-scan-extracted-") + key(0)),
            QStringLiteral("Extracted: SECLO 20 CAP  · 52% match"));

  // Picked by hand on a row without a cost: the product's selling price becomes the cost.
  rig.click(QStringLiteral("invoice-scan-product-") + key(1));
  // The hits come from the server, so the row of the wanted product has to be waited for before it
  // can be clicked.
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("product-pick-hit-prd_hw")) != nullptr; }));
  rig.click(QStringLiteral("product-pick-hit-prd_hw"));
  ASSERT_TRUE(rig.settleUntil([&] { return row(1).grid.isMatched(); }));
  rig.settle();
  EXPECT_EQ(row(1).grid.rateMinor, 12550);
  // 12550 minor units are written with two decimals. The row's text and the field on the card are
  // both checked, as the binding has to reach the two of them.
  EXPECT_EQ(row(1).costText, QStringLiteral("125.50"));
  EXPECT_EQ(rig.find<QLineEdit>(QStringLiteral("invoice-scan-cost-") + key(1))->text(), QStringLiteral("125.50"));
  // A product picked by hand was not scored by the reading, so there is no percentage to show.
  EXPECT_FALSE(row(1).matchConfidence);

  // A row with a cost keeps it; the sheet dismissed changes nothing.
  rig.click(QStringLiteral("invoice-scan-product-") + key(2));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("product-pick-hit-prd_hw")) != nullptr; }));
  // A copy on purpose: row() refers to the live row, and comparing that with itself would prove
  // nothing.
  const InvoiceScanReviewRow before = row(2);
  // The key goes to whichever widget has the focus, or to the window if none has it.
  QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : rig.window(), Qt::Key_Escape);
  rig.settleUntil([&] { return rig.visible(QStringLiteral("product-pick-hit-prd_hw")) == nullptr; });
  EXPECT_EQ(row(2).grid, before.grid);
  rig.click(QStringLiteral("invoice-scan-product-") + key(2));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("product-pick-hit-prd_hw")) != nullptr; }));
  rig.click(QStringLiteral("product-pick-hit-prd_hw"));
  ASSERT_TRUE(rig.settleUntil([&] { return row(2).grid.isMatched(); }));
  // The line was read at 700, so the product's selling price of 12550 does not replace it.
  EXPECT_EQ(row(2).grid.rateMinor, 700);
}

// Follows one row through three bindings: converted, undone, converted again. The undo has to
// bring back the printed quantity and cost exactly, or the next conversion would start from
// numbers already converted.
TEST_F(InvoiceScanAssistTest, ACandidateUndoesThePackAndAppliesItAgainOnlyWhereTheNewProductAgrees) {
  // Printed per strip of 10 and read against a strip of 10: 3 packs arrive as 30 pieces.
  const Json choices = Json::array({candidate("prd_ten", "Strip of 10", 0.8, 10), candidate("prd_twelve", "Strip of 12", 0.7, 12),
                                    candidate("prd_ten_b", "Other strip of 10", 0.6, 10)});
  // Three printed packs at 12550 each. "preselect" binds the first choice on opening, so the
  // conversion is in place before anything is clicked.
  Json line{{"name", "NAPA 500MG TAB"}, {"pack", "10's"}, {"qty", 3}, {"unit_price_minor", 12550}, {"bonus_qty", 1},
            {"match", {{"best", choices[0]}, {"candidates", choices}, {"preselect", true}, {"margin", 0.1}}}};
  reading["lines"] = Json::array({line});
  open();
  ASSERT_TRUE(row(0).grid.appliedConversion);
  EXPECT_EQ(row(0).grid.qty, 30);
  rig.click(QStringLiteral("invoice-scan-candidate-") + key(0) + QStringLiteral("-prd_twelve"));
  EXPECT_FALSE(row(0).grid.appliedConversion) << "12 does not agree with the printed 10";
  // Back from 30 pieces to the 3 printed packs, and with them the cost per pack of 12550.
  EXPECT_EQ(row(0).grid.qty, 3);
  EXPECT_EQ(row(0).grid.rateMinor, 12550);
  EXPECT_EQ(row(0).matchConfidence, 0.7);
  rig.click(QStringLiteral("invoice-scan-candidate-") + key(0) + QStringLiteral("-prd_ten_b"));
  ASSERT_TRUE(row(0).grid.appliedConversion);
  EXPECT_EQ(row(0).grid.qty, 30);
  // 12550 for a strip of 10 makes 1255 a piece, while 3 packs become 30 pieces; the line total of
  // 37650 stays the same.
  EXPECT_EQ(row(0).grid.rateMinor, 1255);
  EXPECT_TRUE(row(0).bonusText.isEmpty());
}

// The queue is tested on plain rows, without the screen: these functions take a list of keys with
// their matched flags and give back a count, a state or a label.
TEST(InvoiceScanResolveQueue, StartsFromTwoAndLabelsItsProgress) {
  const QList<ResolvableRow> one{{QStringLiteral("row-1"), true}, {QStringLiteral("row-2"), false}};
  // One unmatched row counts as zero, not one. A walk is worth offering from two on, and the count
  // and the start agree on that limit.
  EXPECT_EQ(resolvableCount(one), 0);
  EXPECT_FALSE(startResolveQueue(one));
  const QList<ResolvableRow> five{{QStringLiteral("row-1"), false}, {QStringLiteral("row-2"), true}, {QStringLiteral("row-3"), false},
                                  {QStringLiteral("row-4"), false}, {QStringLiteral("row-5"), false}, {QStringLiteral("row-6"), false}};
  EXPECT_EQ(resolvableCount(five), 5);
  std::optional<ResolveQueueState> walk = startResolveQueue(five);
  ASSERT_TRUE(walk);
  // The keys are taken in row order with the matched row-2 left out. The list is fixed at the
  // start, which keeps the total in the label steady.
  EXPECT_EQ(walk->keys, (QList<QString>{"row-1", "row-3", "row-4", "row-5", "row-6"}));
  // The position counts from zero and the label from one, so 2 reads as "3 of 5".
  walk->position = 2;
  EXPECT_EQ(resolveProgressLabel(walk, false), QStringLiteral("Resolving 3 of 5"));
  EXPECT_EQ(resolveProgressLabel(walk, true), QStringLiteral("৫টির মধ্যে ৩টি সমাধান হচ্ছে"));
  // Without a walk there is no label at all, which is how a single adoption shows no progress.
  EXPECT_FALSE(resolveProgressLabel(std::nullopt, false));
  QList<ResolvableRow> later = five;
  later[4].matched = true;  // row-5 matched meanwhile
  // The walk stands on row-4. Row-5 is passed over as matched, so the next is row-6. The advanced
  // state comes back as a result and walk itself stays at position 2, which is why it can be used
  // again below.
  EXPECT_EQ(advanceResolveQueue(*walk, later)->keys.at(advanceResolveQueue(*walk, later)->position), QStringLiteral("row-6"));
  later[5].matched = true;
  // Nothing unmatched is left after row-4, so the walk ends. Row-1, row-3 and row-4 are still
  // unmatched, but an advance does not turn back to them.
  EXPECT_FALSE(advanceResolveQueue(*walk, later));
}

// --- The walk ----------------------------------------------------------------------------------------------

TEST_F(InvoiceScanAssistTest, ResolveButtonCountsTheUnmatchedLines) {
  // One matched and one unmatched line: below the two that a walk needs.
  reading["lines"] = Json::array({matchedLine("NAPA"), unmatchedLine("ONE")});
  open();
  EXPECT_EQ(rig.visible(QStringLiteral("invoice-scan-resolve-all")), nullptr) << "a single line is resolved from its card";
  EXPECT_TRUE(shownEnabled(QStringLiteral("invoice-scan-adopt-") + key(1)));
  // An added line has no product yet and counts as unmatched, which brings the number to two.
  rig.click(QStringLiteral("invoice-scan-add-line"));
  rig.settle();
  auto *button = rig.visible<QPushButton>(QStringLiteral("invoice-scan-resolve-all"));
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->text(), QStringLiteral("Resolve 2 unmatched"));
  rig.closeWindow();
  open(true);
  // The new visit starts again from the reading with its one unmatched line, so a line has to be
  // added once more to reach two.
  rig.click(QStringLiteral("invoice-scan-add-line"));
  rig.settle();
  EXPECT_EQ(rig.visible<QPushButton>(QStringLiteral("invoice-scan-resolve-all"))->text(), QStringLiteral("২টি অমিল লাইন সমাধান করুন"));
}

// Rows 0, 2, 3, 4 and 5 make a queue of five; the matched row 1 is not in it. The list is then
// changed under the running walk, to show that the queue goes by row keys and not by positions.
TEST_F(InvoiceScanAssistTest, WalkVisitsTheUnmatchedRowsInOrderPassingOverThoseGoneOrMatched) {
  reading["lines"] = Json::array({unmatchedLine("FIRST"), matchedLine("NAPA"), unmatchedLine("SECOND"), unmatchedLine("THIRD"),
                                  unmatchedLine("FOURTH"), unmatchedLine("FIFTH")});
  open();
  EXPECT_EQ(rig.visible<QPushButton>(QStringLiteral("invoice-scan-resolve-all"))->text(), QStringLiteral("Resolve 5 unmatched"));
  rig.click(QStringLiteral("invoice-scan-resolve-all"));
  ASSERT_TRUE(rig.settleUntil([&] { return !adoptProgress().isEmpty(); }));
  EXPECT_EQ(adoptProgress(), QStringLiteral("Resolving 1 of 5"));
  // The first line has been looked up by name; the catalogue is empty, so its sheet opened without
  // a question.
  EXPECT_EQ(searches(), 1);
  // One walk at a time: the card actions and the button are closed, and a second start does nothing.
  EXPECT_FALSE(rig.find(QStringLiteral("invoice-scan-resolve-all"))->isEnabled());
  EXPECT_FALSE(rig.find(QStringLiteral("invoice-scan-adopt-") + key(2))->isEnabled());
  // Called directly because the disabled button cannot be clicked: the guard has to be in the
  // screen itself. Both calls return at once instead of waiting for the open sheet.
  test::awaitTask(screen->startWalk());
  test::awaitTask(screen->adoptForRow(key(2)));
  rig.settle();
  EXPECT_EQ(searches(), 1);

  // Meanwhile the third line is removed and the fourth matched by hand; a line added now is never visited.
  const QString third = key(3);
  // Taken before the removal, since afterwards this row sits at index 4 and index 5 goes to the
  // added line.
  const QString fifth = key(5);
  rig.click(QStringLiteral("invoice-scan-remove-") + third);
  InvoiceMatchCandidateDto byHand;
  byHand.productId = QStringLiteral("prd_x");
  byHand.name = QStringLiteral("X");
  byHand.confidence = 0.7;
  // With the third line gone, index 3 is now the fourth line, "FOURTH".
  screen->chooseCandidate(key(3), byHand);
  rig.click(QStringLiteral("invoice-scan-add-line"));
  rig.settle();
  rig.click(QStringLiteral("invoice-scan-adopt-skip"));
  ASSERT_TRUE(rig.settleUntil([&] { return adoptProgress() == QStringLiteral("Resolving 2 of 5"); }));
  ASSERT_TRUE(screen->walk());
  EXPECT_EQ(screen->walk()->keys.at(screen->walk()->position), key(2));
  rig.click(QStringLiteral("invoice-scan-adopt-skip"));
  // Jumps from 2 to 5: the removed third and the matched fourth are passed over, yet they keep
  // their places in the numbering.
  ASSERT_TRUE(rig.settleUntil([&] { return adoptProgress() == QStringLiteral("Resolving 5 of 5"); }));
  EXPECT_EQ(screen->walk()->keys.at(screen->walk()->position), fifth);
  // Skipping the last ends the walk and leaves the line unmatched.
  rig.click(QStringLiteral("invoice-scan-adopt-skip"));
  // Both are waited for, as the walk and the adoption inside it are separate states, and the
  // button opens again after the two have ended.
  ASSERT_TRUE(rig.settleUntil([&] { return !screen->walk() && !screen->assisting(); }));
  rig.settle();
  EXPECT_EQ(rig.visible(QStringLiteral("invoice-scan-adopt-sheet")), nullptr);
  EXPECT_FALSE(screen->rows().last().grid.isMatched());
  // One search for each line visited: "FIRST", "SECOND" and "FIFTH". The two passed over were not
  // looked up.
  EXPECT_EQ(searches(), 3);
  EXPECT_TRUE(shownEnabled(QStringLiteral("invoice-scan-resolve-all")));
  // The three skipped lines and the one added during the walk. A new walk would take in the added
  // line too.
  EXPECT_EQ(rig.visible<QPushButton>(QStringLiteral("invoice-scan-resolve-all"))->text(), QStringLiteral("Resolve 4 unmatched"));
}

TEST_F(InvoiceScanAssistTest, ClosingTheSheetOrTheDialogEndsTheWalk) {
  reading["lines"] = Json::array({unmatchedLine("FIRST"), unmatchedLine("SECOND"), unmatchedLine("THIRD")});
  open();
  rig.click(QStringLiteral("invoice-scan-resolve-all"));
  ASSERT_TRUE(rig.settleUntil([&] { return adoptProgress() == QStringLiteral("Resolving 1 of 3"); }));
  // Close differs from skip: it gives up the whole walk, so no search for the second line follows.
  rig.click(QStringLiteral("invoice-scan-adopt-close"));
  ASSERT_TRUE(rig.settleUntil([&] { return !screen->assisting(); }));
  EXPECT_FALSE(screen->walk());
  EXPECT_EQ(searches(), 1);

  // Matches the line "SECOND" when case is ignored. The first line still opens its sheet, and the
  // question comes at the second.
  products = Json::array({product("prd_2", "second")});
  rig.click(QStringLiteral("invoice-scan-resolve-all"));
  // The new walk begins at the first line again, since the one that was closed matched nothing.
  ASSERT_TRUE(rig.settleUntil([&] { return adoptProgress() == QStringLiteral("Resolving 1 of 3"); }));
  rig.click(QStringLiteral("invoice-scan-adopt-skip"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("invoice-scan-adopt-duplicate")) != nullptr; }));
  // Dismissing the question is neither "use existing" nor "create new": the walk ends and the line
  // stays as it was.
  QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : rig.window(), Qt::Key_Escape);
  ASSERT_TRUE(rig.settleUntil([&] { return !screen->assisting(); }));
  EXPECT_FALSE(screen->walk());
  EXPECT_FALSE(row(1).grid.isMatched());
}

// --- Adoption ----------------------------------------------------------------------------------------------

TEST_F(InvoiceScanAssistTest, NamesAreComparedByTheirKey) {
  // The key drops the byte order mark and the outer spaces, turns each run of spaces, tabs and
  // line breaks into one space, and lowers the case.
  EXPECT_EQ(invoiceScanNameKey(QStringLiteral("\uFEFF  Napa \t Extra\n500 MG  ")), QStringLiteral("napa extra 500 mg"));
  // A product of the same name in other case and spacing, one named only by its brand, one ranked 16th.
  reading["lines"] = Json::array({unmatchedLine("  NAPA   extra "), unmatchedLine("Ace Plus"), unmatchedLine("Late")});
  // Has no "name" at all, so the comparison has to fall back to "brand_name".
  Json brandOnly{{"id", "prd_ace"}, {"brand_name", "ACE  PLUS"}};
  products = Json::array({product("prd_other", "Napa"), product("prd_napa_x", "napa Extra"), brandOnly});
  // Fifteen fillers, as many as the comparison looks at. Once the three products ahead of them are
  // erased below, "late" stands 16th.
  for (int i = 0; i < 15; ++i) products.push_back(product(("prd_f" + std::to_string(i)).c_str(), "filler"));
  products.push_back(product("prd_late", "late"));
  open();
  rig.click(QStringLiteral("invoice-scan-adopt-") + key(0));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("invoice-scan-adopt-duplicate")) != nullptr; }));
  EXPECT_EQ(rig.textOf(QStringLiteral("invoice-scan-adopt-duplicate-title")), QStringLiteral("Already in your products?"));
  EXPECT_EQ(rig.textOf(QStringLiteral("invoice-scan-adopt-duplicate-body")),
            QStringLiteral("\"napa Extra\" already exists. Creating it again makes a second, separate product for one shelf."));
  const QList<LoopbackHttpRequest> sent = rig.server.requestsTo(QStringLiteral("GET"), QStringLiteral("/api/products"));
  // The query is the printed name with its ends trimmed; the inner spaces and the case go out as
  // printed. The stricter key serves just to compare the answers.
  EXPECT_EQ(sent.last().query.queryItemValue(QStringLiteral("q")), QStringLiteral("NAPA   extra"));
  EXPECT_EQ(sent.last().query.queryItemValue(QStringLiteral("limit")), QStringLiteral("15"));
  // "Use existing": bound without a confidence, scrolled to and its first empty field (the batch) focused.
  rig.click(QStringLiteral("invoice-scan-adopt-use-existing"));
  ASSERT_TRUE(rig.settleUntil([&] { return row(0).grid.isMatched() && !screen->assisting(); }));
  rig.settle();
  EXPECT_EQ(row(0).grid.productId, QStringLiteral("prd_napa_x"));
  EXPECT_FALSE(row(0).matchConfidence);
  EXPECT_EQ(QApplication::focusWidget(), rig.find(QStringLiteral("invoice-scan-batch-") + key(0)));

  rig.click(QStringLiteral("invoice-scan-adopt-") + key(1));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("invoice-scan-adopt-duplicate")) != nullptr; }));
  // Eleven characters are the nine of "ACE  PLUS", with its two spaces, and the two quotation
  // marks. The product is shown as it is stored, not by its key.
  EXPECT_EQ(rig.textOf(QStringLiteral("invoice-scan-adopt-duplicate-body")).left(11), QStringLiteral("\"ACE  PLUS\""));
  rig.click(QStringLiteral("invoice-scan-adopt-use-existing"));
  ASSERT_TRUE(rig.settleUntil([&] { return row(1).grid.isMatched() && !screen->assisting(); }));

  // Only the first 15 of the server's answer are compared: the 16th is not offered, the sheet opens.
  products.erase(products.begin(), products.begin() + 3);
  rig.click(QStringLiteral("invoice-scan-adopt-") + key(2));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("invoice-scan-adopt-sheet")) != nullptr; }));
  EXPECT_EQ(rig.visible(QStringLiteral("invoice-scan-adopt-duplicate")), nullptr);
  EXPECT_EQ(rig.textOf(QStringLiteral("invoice-scan-adopt-line-name")), QStringLiteral("Late"));
  EXPECT_EQ(rig.visible(QStringLiteral("invoice-scan-adopt-skip")), nullptr) << "no skip outside a walk";
  EXPECT_NE(rig.visible(QStringLiteral("invoice-scan-adopt-form")), nullptr);
  rig.click(QStringLiteral("invoice-scan-adopt-close"));
  ASSERT_TRUE(rig.settleUntil([&] { return !screen->assisting(); }));
  EXPECT_FALSE(row(2).grid.isMatched());
}

TEST_F(InvoiceScanAssistTest, ABlankNameAsksNothingAndAFailedSearchStillOpensTheSheet) {
  reading["lines"] = Json::array({unmatchedLine("")});
  open();
  rig.click(QStringLiteral("invoice-scan-adopt-") + key(0));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("invoice-scan-adopt-sheet")) != nullptr; }));
  // An empty name gives nothing to compare, so the sheet opens without asking the server.
  EXPECT_EQ(searches(), 0);
  EXPECT_EQ(rig.visible(QStringLiteral("invoice-scan-adopt-duplicate")), nullptr);
  EXPECT_EQ(rig.textOf(QStringLiteral("invoice-scan-adopt-title")), QStringLiteral("Add to inventory"));
  EXPECT_EQ(rig.visible(QStringLiteral("invoice-scan-adopt-line-name")), nullptr);
  EXPECT_EQ(rig.visible(QStringLiteral("invoice-scan-adopt-progress")), nullptr);
  rig.click(QStringLiteral("invoice-scan-adopt-close"));
  ASSERT_TRUE(rig.settleUntil([&] { return !screen->assisting(); }));

  // The server refuses the search: the banner says so and the sheet opens anyway.
  reading["lines"] = Json::array({unmatchedLine("NEW ITEM")});
  rig.closeWindow();
  open();
  // Set after open(), so the review has loaded and the refusal meets the search for a namesake.
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/products"),
                   LoopbackHttpResponse::json(400, Json{{"ok", false}, {"error", {{"code", "bad_query"}, {"message", "no"}}}}));
  rig.click(QStringLiteral("invoice-scan-adopt-") + key(0));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("invoice-scan-adopt-sheet")) != nullptr; }));
  // The failure does not block the adoption; the message leaves a duplicate to be caught by the
  // server when the product is created.
  EXPECT_EQ(screen->error(), QStringLiteral("Could not check your existing products — retry, or create and the server will catch a duplicate."));
}

// --- The typing kept on the device ------------------------------------------------------------------------

TEST_F(InvoiceScanAssistTest, EditsAreWrittenOnceHalfASecondAfterTheLastAndTheConfirmDeletesThem) {
  open();
  // The reading names no supplier, so one is set for the confirm at the end. It comes before the
  // baseline count is taken.
  screen->setSupplier(QStringLiteral("sup_acme"), QStringLiteral("Acme"));
  const int before = store->writes;
  // Three edits 200 ms apart span more than half a second in total. A timer started by the first
  // edit and not restarted would have fired by now.
  for (const char *typed : {"N", "X", "9"}) {
    typeInto(QStringLiteral("invoice-scan-batch-") + key(0), QString::fromLatin1(typed));
    rig.timers.advance(std::chrono::milliseconds(200));
    rig.settle(20);
  }
  EXPECT_EQ(store->writes, before) << "nothing yet: the last edit is 200 ms old";
  // 200 ms have passed since the last edit, so this makes 499, one short of the limit.
  rig.timers.advance(std::chrono::milliseconds(299));
  // A wait that is meant to run out: the write goes through a task, so the event loop gets a
  // moment in which a premature one would show.
  EXPECT_FALSE(rig.settleUntil([&] { return store->writes != before; }, 20)) << "written 499 ms after the last edit";
  EXPECT_EQ(store->writes, before);
  rig.timers.advance(std::chrono::milliseconds(1));
  rig.settleUntil([&] { return store->writes == before + 1; });
  // Exactly one more than before: the three edits were gathered into a single write.
  EXPECT_EQ(store->writes, before + 1);
  ASSERT_TRUE(entry());
  const Json saved = Json::parse(entry()->toStdString());
  EXPECT_EQ(saved["rows"][0]["batchNo"], "NX9");
  // The time stamp comes from the rig's fake clock, so it can be compared exactly.
  EXPECT_EQ(saved["savedAt"], rig.clock.nowMillis());

  // Every edit undone: the next save deletes the entry.
  auto *batch = rig.visible<QLineEdit>(QStringLiteral("invoice-scan-batch-") + key(0));
  // With everything selected, one Backspace empties the field and puts the row back to what the
  // reading gave.
  batch->selectAll();
  QTest::keyClick(batch, Qt::Key_Backspace);
  rig.timers.advance(std::chrono::milliseconds(500));
  rig.settleUntil([&] { return !entry(); });
  EXPECT_FALSE(entry());

  // The entry was just deleted, so another is made here; otherwise its absence after the confirm
  // would prove nothing.
  typeInto(QStringLiteral("invoice-scan-batch-") + key(0), QStringLiteral("B1"));
  rig.timers.advance(std::chrono::milliseconds(500));
  rig.settleUntil([&] { return entry().has_value(); });
  ASSERT_TRUE(entry());
  ASSERT_TRUE(screen->canConfirm());
  rig.click(QStringLiteral("invoice-scan-confirm"));
  // The fake timers are not advanced after the click, so the deletion comes from the confirm and
  // not from a delayed save.
  ASSERT_TRUE(rig.settleUntil([&] { return !entry().has_value(); }));
}

// Two visits to the same scan through one store. The typed fields come back from the entry, while
// the product match is built again from the server's reading.
TEST_F(InvoiceScanAssistTest, TheTypingComesBackWhenTheScanIsOpenedAgain) {
  open();
  typeInto(QStringLiteral("invoice-scan-batch-") + key(0), QStringLiteral("KEPT-1"));
  // Looked up inside this row's card because the field's name carries no row key, unlike the batch
  // and quantity fields.
  auto *vat = screen->card(key(0))->findChild<QLineEdit *>(QStringLiteral("grn-line-vat"));
  ASSERT_NE(vat, nullptr);
  vat->setFocus();
  QTest::keyClicks(vat, QStringLiteral("12"));
  rig.timers.advance(std::chrono::milliseconds(500));
  rig.settleUntil([&] { return entry().has_value(); });
  ASSERT_TRUE(entry());
  // The notice belongs to a visit that found an entry on opening, not to the one in which the
  // typing was saved.
  EXPECT_EQ(rig.visible(QStringLiteral("invoice-scan-draft-restored")), nullptr);
  rig.closeWindow();  // leaving keeps the entry
  ASSERT_TRUE(entry());

  open();
  ASSERT_TRUE(rig.settleUntil([&] { return screen->draftRestored(); }));
  rig.settle();
  EXPECT_EQ(row(0).grid.batchText, QStringLiteral("KEPT-1"));
  EXPECT_EQ(rig.find<QLineEdit>(QStringLiteral("invoice-scan-batch-") + key(0))->text(), QStringLiteral("KEPT-1"));
  EXPECT_EQ(row(0).vatText, QStringLiteral("12"));
  EXPECT_TRUE(row(0).grid.isMatched()) << "the match comes fresh from the reading";
  EXPECT_EQ(rig.textOf(QStringLiteral("invoice-scan-draft-restored")),
            QStringLiteral("Restored what you had typed on this device. Product matches come fresh from the server."));
  EXPECT_EQ(rig.visible(QStringLiteral("invoice-scan-draft-unavailable")), nullptr);
}

// The same fixture over a store that cannot write. Its folder path is taken by an ordinary file,
// so no folder can be made there and saving fails for real, without a faked error.
class InvoiceScanRefusingStoreTest : public InvoiceScanAssistTest {
 protected:
  InvoiceScanRefusingStoreTest() : InvoiceScanAssistTest(blockedFolder()) {}
  static QString blockedFolder() {
    // Static, so the folder outlives the store of each test. The function is static as well, since
    // it runs before any member of the fixture exists.
    static QTemporaryDir parent;
    const QString path = QDir(parent.path()).filePath(QStringLiteral("plug"));
    QFile plug(path);  // a file where the store's folder would go
    // Opening for writing is what creates the file; it is closed when plug goes out of scope.
    plug.open(QIODevice::WriteOnly);
    return path;
  }
};

TEST_F(InvoiceScanRefusingStoreTest, AStoreRefusingWritesIsToldAndTheReviewGoesOn) {
  open();
  typeInto(QStringLiteral("invoice-scan-batch-") + key(0), QStringLiteral("B-1"));
  rig.timers.advance(std::chrono::milliseconds(500));
  // The failure shows after the usual delay, when the save is tried, and not while typing.
  ASSERT_TRUE(rig.settleUntil([&] { return screen->draftSaveFailed(); }));
  rig.settle();
  EXPECT_EQ(rig.textOf(QStringLiteral("invoice-scan-draft-unavailable")),
            QStringLiteral("This device is not letting us save your typing, so this pass will not survive an app restart. Confirm in smaller batches."));
  // An edit after the failed save still reaches the row: losing the draft does not stop the
  // review.
  typeInto(QStringLiteral("invoice-scan-qty-") + key(0), QStringLiteral("5"));
  EXPECT_EQ(row(0).qtyText, QStringLiteral("35"));
}

}  // namespace tavro::invoice_scan_assist_test

namespace tavro::invoice_scan_assist_test {

// A motors shop's add-product form: a name and a price make a product.
class InvoiceScanAdoptFormTest : public InvoiceScanAssistTest {
 protected:
  // No folder is passed, so the store works normally; the vertical is the one thing that differs
  // from the base fixture.
  InvoiceScanAdoptFormTest() : InvoiceScanAssistTest(std::nullopt, BusinessVertical::motors) {
    // Creation answers with this id and name whatever the form sends. It does not add the product
    // to the catalogue, so a test decides through products whether the new id can be found
    // afterwards.
    rig.server.route(QStringLiteral("POST"), QStringLiteral("/api/products"), ok(Json{{"id", "prd_new"}, {"name", "Helmet Pro"}}));
  }
  // Fills the sheet's form and saves it; the form hands the new id back.
  void createInTheSheet() {
    // The price field marks the form as ready. As in typeInto(), a failed assertion leaves just
    // this helper, so callers wait for the outcome themselves.
    ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("product-add-price")) != nullptr; }));
    rig.settle(100);
    typeInto(QStringLiteral("product-add-price"), QStringLiteral("99"));
    rig.click(QStringLiteral("product-add-save"));
  }
};

// Creation gives back an id, and the row is bound to the product fetched by that id. The first
// half lets the fetch succeed; the second makes it come back empty in the middle of a walk.
TEST_F(InvoiceScanAdoptFormTest, ACreatedProductIsFetchedByItsIdBeforeItIsBound) {
  reading["lines"] = Json::array({unmatchedLine("Helmet Pro"), unmatchedLine("Visor"), unmatchedLine("Gloves")});
  // Differs from the line in case and spacing alone, so the duplicate question appears and "create
  // new" has to be chosen against it.
  products = Json::array({product("prd_helmet", "helmet  pro")});
  open();
  rig.click(QStringLiteral("invoice-scan-adopt-") + key(0));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("invoice-scan-adopt-duplicate")) != nullptr; }));
  rig.click(QStringLiteral("invoice-scan-adopt-create-new"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("invoice-scan-adopt-form")) != nullptr; }));
  // Added after the search for a namesake and before the save, in time for the fetch by id.
  products.push_back(product("prd_new", "Helmet Pro"));
  createInTheSheet();
  ASSERT_TRUE(rig.settleUntil([&] { return row(0).grid.isMatched(); }));
  // Bound to the product just created, not to the existing "prd_helmet" the question offered.
  EXPECT_EQ(row(0).grid.productId, QStringLiteral("prd_new"));
  const QList<LoopbackHttpRequest> sent = rig.server.requestsTo(QStringLiteral("GET"), QStringLiteral("/api/products"));
  // Name searches go to the same path, so the fetch is picked out by its "ids" item.
  const auto fetched = std::find_if(sent.begin(), sent.end(), [](const LoopbackHttpRequest &r) { return r.query.hasQueryItem(QStringLiteral("ids")); });
  ASSERT_NE(fetched, sent.end());
  EXPECT_EQ(fetched->query.queryItemValue(QStringLiteral("ids")), QStringLiteral("prd_new"));
  EXPECT_EQ(fetched->query.queryItemValue(QStringLiteral("limit")), QStringLiteral("1"));

  // Made but not found again: the message, the line unmatched, and the walk stopped at it.
  products = Json::array();
  // A walk is refused while an adoption is running, so the first one has to finish before the
  // button is clicked.
  rig.settleUntil([&] { return !screen->assisting(); });
  rig.click(QStringLiteral("invoice-scan-resolve-all"));
  // The first line is bound by now, which leaves "Visor" and "Gloves". With the catalogue empty,
  // "Visor" goes straight to its sheet.
  ASSERT_TRUE(rig.settleUntil([&] { return adoptProgress() == QStringLiteral("Resolving 1 of 2"); }));
  createInTheSheet();
  ASSERT_TRUE(rig.settleUntil([&] { return !screen->assisting(); }));
  EXPECT_EQ(screen->error(), QStringLiteral("The product was created but could not be attached to this line — pick it by hand."));
  EXPECT_FALSE(row(1).grid.isMatched());
  // The walk ends here instead of advancing, so the line that needs a pick by hand is not left
  // behind.
  EXPECT_FALSE(screen->walk());
  EXPECT_EQ(rig.visible(QStringLiteral("invoice-scan-adopt-sheet")), nullptr) << "the walk did not go on to the next line";
}

}  // namespace tavro::invoice_scan_assist_test
