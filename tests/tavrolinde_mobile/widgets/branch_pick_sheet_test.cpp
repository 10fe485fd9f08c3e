/*
 * Opens the branch picker over a window, backed by a loopback server that plays the branches
 * endpoint, and checks what is listed and what the returned task yields. A test sets the server's
 * answer, signs in, opens the sheet, waits for a named view and then picks or dismisses. The task
 * is awaited last, because it finishes only once the sheet has an answer: a branch after a pick,
 * nullopt after a dismissal. The closing gallery draws each state and samples pixels of the
 * panel's ground.
 */
#include "tavrolinde_mobile/src/widgets/branch_pick_sheet.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/widgets/modal_overlay.h"

#include "tests/support/await_task.h"
#include "tests/tavrolinde_mobile/state/branches_test_support.h"
#include "tests/tavrolinde_shared/widgets/sheet_test_support.h"
#include "tests/support/find_named.h"
#include "tests/support/screen_rig.h"

#include <QAbstractButton>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

namespace tavro {
namespace {

using branches_test::branchesAnswer;
using branches_test::branchJson;
using branches_test::BranchesServer;
using sheet_test::settle;
using sheet_test::SheetWindow;
using test::awaitTask;
using test::processEventsUntil;

// Holds the server side and the window for one test. The default width of 600 gives the draggable
// sheet, while 1200 gives the dialog; the height of 900 is what the sheet's opening height is
// measured against.
struct PickSheetFixture {
  explicit PickSheetFixture(int width = 600, bool bengali = false) : window(width, 900, Brightness::light, bengali) {}

  // Searched afresh on each call, since the sheet exists only while it is open; the result is null
  // at other times.
  QWidget *sheet() const { return window.window()->findChild<QWidget *>(QStringLiteral("branch-pick-sheet")); }
  template <class W = QWidget>
  W *find(const QString &key) const {
    // Looks inside the sheet only, so a widget of the same name elsewhere in the window cannot
    // match.
    QWidget *body = sheet();
    return body ? test::findNamed<W>(body, key) : nullptr;
  }
  bool waitFor(const QString &key) const {
    // The view is found again at each poll, because the sheet swaps its views as the read moves
    // from loading to a list or an error.
    return processEventsUntil([&] { return find(key) && find(key)->isVisible(); });
  }
  QString text(const QString &key) const {
    // A missing label reads as an empty text, so a comparison with the expected words fails
    // instead of dereferencing null.
    auto *label = find<QLabel>(key);
    return label ? label->text() : QString();
  }

  // Declared before the window so that it is destroyed after it: the sheet in the window works
  // with this container.
  BranchesServer branches;
  SheetWindow window;
};

// The two flags are default and active, in that order. The inactive branch sits in the middle and
// the default one comes last, so the tests can tell filtering from reordering.
Json threeBranches() {
  Json items = Json::array();
  items.push_back(branchJson("brn_b", "Banani", false, true));
  items.push_back(branchJson("brn_old", "Closed shop", false, false));
  items.push_back(branchJson("brn_a", "Gulshan", true, true));
  return items;
}

TEST(BranchPickSheetTest, PickingARowGivesThatBranch) {
  PickSheetFixture f;
  f.branches.server.route(QStringLiteral("GET"), QStringLiteral("/api/branches"), branchesAnswer(threeBranches()));
  f.branches.signIn();
  auto result = showBranchPickSheet(f.window.window(), f.branches.container);
  ASSERT_NE(f.window.overlay(), nullptr);
  EXPECT_EQ(f.window.overlay()->presentation(), ModalPresentation::draggableSheet);
  // 60 % of the fixture's 900 pixels is 540.
  EXPECT_EQ(f.window.panelGeometry().height(), 540) << "opens at 60 % of the window";
  EXPECT_EQ(f.text(QStringLiteral("branch-pick-title")), QStringLiteral("Pick a branch"));
  ASSERT_TRUE(f.waitFor(QStringLiteral("branch-pick-brn_a")));

  EXPECT_NE(f.find(QStringLiteral("branch-pick-brn_b")), nullptr);
  EXPECT_EQ(f.find(QStringLiteral("branch-pick-brn_old")), nullptr) << "inactive branches are not offered";
  // The pattern takes in the brn_ ids alone, so the title, the empty view and the retry button,
  // which share the branch-pick- prefix, are not counted as rows.
  const auto rows = f.sheet()->findChildren<QAbstractButton *>(QRegularExpression(QStringLiteral("^branch-pick-brn_")));
  ASSERT_EQ(rows.size(), 2);
  // The order of the found children says nothing about the screen, so their positions are compared
  // as well.
  EXPECT_LT(rows[0]->y(), rows[1]->y());
  EXPECT_EQ(rows[0]->objectName(), QStringLiteral("branch-pick-brn_b")) << "in server order";
  // Only the default branch has the second line.
  QWidget *defaultRow = f.find(QStringLiteral("branch-pick-brn_a"));
  // This name is the same in whichever row carries the line, so it is looked up within a row and
  // not within the sheet.
  auto *line = defaultRow->findChild<QLabel *>(QStringLiteral("branch-pick-row-default"));
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->text(), QStringLiteral("Default"));
  EXPECT_EQ(f.find(QStringLiteral("branch-pick-brn_b"))->findChild<QLabel *>(QStringLiteral("branch-pick-row-default")),
            nullptr);

  QTest::mouseClick(static_cast<QAbstractButton *>(defaultRow), Qt::LeftButton);
  EXPECT_EQ(awaitTask(std::move(result)), (std::optional<BranchPick>(BranchPick{QStringLiteral("brn_a"), QStringLiteral("Gulshan")})));
}

TEST(BranchPickSheetTest, AllBranchesInactiveShowsNoBranches) {
  PickSheetFixture f;
  Json items = Json::array();
  // The branch is marked default yet inactive: being the default does not keep an inactive branch
  // in the list.
  items.push_back(branchJson("brn_old", "Closed shop", true, false));
  f.branches.server.route(QStringLiteral("GET"), QStringLiteral("/api/branches"), branchesAnswer(items));
  f.branches.signIn();
  auto result = showBranchPickSheet(f.window.window(), f.branches.container);
  ASSERT_TRUE(f.waitFor(QStringLiteral("branch-pick-empty")));
  EXPECT_EQ(f.text(QStringLiteral("branch-pick-empty")), QStringLiteral("No branches."));
  f.window.overlay()->closePanel();
  EXPECT_EQ(awaitTask(std::move(result)), std::nullopt);
}

TEST(BranchPickSheetTest, SampleBranchesAreNeverOfferedAndRetryReadsAgain) {
  PickSheetFixture f;
  // The queued answer serves one request and comes before the standing route, so the first read
  // fails with 500 and the retry gets the three branches.
  f.branches.server.enqueue(QStringLiteral("GET"), QStringLiteral("/api/branches"),
                            test::LoopbackHttpResponse::json(500, "{}"));
  f.branches.server.route(QStringLiteral("GET"), QStringLiteral("/api/branches"), branchesAnswer(threeBranches()));
  f.branches.signIn();
  auto result = showBranchPickSheet(f.window.window(), f.branches.container);
  ASSERT_TRUE(f.waitFor(QStringLiteral("branch-pick-error")));
  EXPECT_EQ(f.text(QStringLiteral("branch-pick-error")), QStringLiteral("Could not load branches."));
  EXPECT_TRUE(f.sheet()->findChildren<QAbstractButton *>(QRegularExpression(QStringLiteral("^branch-pick-brn_"))).isEmpty())
      << "the failed read's sample list is not pickable";

  auto *retry = f.find<QPushButton>(QStringLiteral("branch-pick-retry"));
  ASSERT_NE(retry, nullptr);
  QTest::mouseClick(retry, Qt::LeftButton);
  ASSERT_TRUE(f.waitFor(QStringLiteral("branch-pick-brn_a")));
  // One failed read and one retry make two, which also shows that the sheet did not ask again by
  // itself.
  EXPECT_EQ(f.branches.server.requestCount(), 2);
  QTest::mouseClick(f.find<QAbstractButton>(QStringLiteral("branch-pick-brn_b")), Qt::LeftButton);
  EXPECT_EQ(awaitTask(std::move(result))->id, QStringLiteral("brn_b"));
}

TEST(BranchPickSheetTest, WithoutAWorkspaceItSaysSoAndDismissingGivesNothing) {
  PickSheetFixture f;
  // There was no sign-in, so there is no workspace to read for: the error view appears without a
  // request, as the count at the end confirms.
  auto result = showBranchPickSheet(f.window.window(), f.branches.container);
  ASSERT_TRUE(f.waitFor(QStringLiteral("branch-pick-error")));
  QTest::keyClick(f.window.overlay()->panel(), Qt::Key_Escape);
  EXPECT_EQ(awaitTask(std::move(result)), std::nullopt);
  EXPECT_EQ(f.branches.server.requestCount(), 0);
}

TEST(BranchPickSheetTest, LanguageFollowsASwitchWhileTheSheetIsOpen) {
  PickSheetFixture f(600, true);
  f.branches.server.route(QStringLiteral("GET"), QStringLiteral("/api/branches"), branchesAnswer(threeBranches()));
  f.branches.signIn();
  auto result = showBranchPickSheet(f.window.window(), f.branches.container);
  ASSERT_TRUE(f.waitFor(QStringLiteral("branch-pick-brn_a")));
  EXPECT_EQ(f.text(QStringLiteral("branch-pick-title")), QStringLiteral("শাখা বাছাই করুন"));
  // Counted after the list has appeared, so that any later request could come only from the
  // language switch.
  const int asked = f.branches.server.requestCount();
  f.window.tokens().setBengali(false);
  settle();
  EXPECT_EQ(f.text(QStringLiteral("branch-pick-title")), QStringLiteral("Pick a branch"));
  // The row is looked up again after the switch, as drawing the list anew may replace the row
  // widgets.
  auto *line = f.find(QStringLiteral("branch-pick-brn_a"))->findChild<QLabel *>(QStringLiteral("branch-pick-row-default"));
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->text(), QStringLiteral("Default"));
  EXPECT_EQ(f.branches.server.requestCount(), asked) << "the list is drawn again, not read again";
  f.window.overlay()->closePanel();
  awaitTask(std::move(result));
}

TEST(BranchPickSheetTest, AWideWindowShowsADialog) {
  PickSheetFixture f(1200);
  f.branches.server.route(QStringLiteral("GET"), QStringLiteral("/api/branches"), branchesAnswer(threeBranches()));
  f.branches.signIn();
  auto result = showBranchPickSheet(f.window.window(), f.branches.container);
  EXPECT_EQ(f.window.overlay()->presentation(), ModalPresentation::dialog);
  EXPECT_EQ(f.window.panelGeometry().width(), 560);
  ASSERT_TRUE(f.waitFor(QStringLiteral("branch-pick-brn_b")));
  // The point lies in the overlay's corner, outside the dialog, so the click counts as a
  // dismissal.
  QTest::mouseClick(f.window.overlay(), Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_EQ(awaitTask(std::move(result)), std::nullopt);
}

// The sheet over a page in each of its states (the branches, still loading, none to pick, the read failed),
// as a dialog on a desktop window and as a sheet on a phone's, in both languages and brightnesses.
TEST(BranchPickSheetGallery, RendersTheListAndItsStatesInTheirHost) {
  // The answer is a function so that each picture gets a response of its own.
  struct Shot {
    const char *name;
    const char *shows;  // the state's view, waited for before the picture
    std::function<test::LoopbackHttpResponse()> answer;
  };
  const auto longNames = [] {
    Json items = Json::array();
    items.push_back(branchJson("brn_a", "ধানমন্ডি প্রধান শাখা, সাত মসজিদ রোড", true, true));
    items.push_back(branchJson("brn_b", "Banani 11 — Kamal Ataturk Avenue", false, true));
    items.push_back(branchJson("brn_c", "উত্তরা সেক্টর ৭ শাখা", false, true));
    return branchesAnswer(items);
  };
  // A stalled response never completes, which holds the loading view in place for its picture; the
  // other three lead to a list, an empty list and a failed read.
  const Shot shots[] = {
      {"branch-pick-sheet", "branch-pick-brn_a", longNames},
      {"branch-pick-sheet-loading", "branch-pick-loading", [] { return test::LoopbackHttpResponse::stalled(); }},
      {"branch-pick-sheet-empty", "branch-pick-empty", [] { return branchesAnswer(Json::array()); }},
      {"branch-pick-sheet-failed", "branch-pick-error", [] { return test::LoopbackHttpResponse::json(500, "{}"); }},
  };
  const std::pair<const char *, QSize> sizes[] = {{"wide", {1280, 720}}, {"narrow", {400, 820}}};
  // Four states in two sizes, two languages and two brightnesses make 32 pictures, each with a new
  // server and window so that nothing carries over.
  for (const Shot &shot : shots) {
    for (const auto &[width, size] : sizes) {
      for (const bool bengali : {false, true}) {
        for (const Brightness brightness : {Brightness::light, Brightness::dark}) {
          BranchesServer branches;
          branches.server.route(QStringLiteral("GET"), QStringLiteral("/api/branches"), shot.answer());
          branches.signIn();
          test::ScreenRig rig(30);
          QWidget *page = rig.show([](QWidget *parent) { return new QWidget(parent); }, size, bengali, brightness);
          auto result = showBranchPickSheet(page, branches.container);
          ASSERT_TRUE(rig.settleUntil([&] {
            QWidget *view = rig.visible(QString::fromLatin1(shot.shows));
            return view != nullptr;
          })) << shot.name;
          EXPECT_TRUE(rig.shoot(QStringLiteral("%1-%2").arg(QString::fromLatin1(shot.name), QString::fromLatin1(width)), bengali,
                                brightness));
          // One ground over the whole panel, the page's, handle and all, inside the panel's rounded corners.
          const QWidget *panel = test::findNamed<ModalOverlay>(rig.window(), QStringLiteral("app-modal-barrier"))->panel();
          // The panel's place is mapped to the window, because the grabbed picture covers the
          // whole window.
          const QRect place(panel->mapTo(rig.window(), QPoint(0, 0)), panel->size());
          const QImage shown = rig.window()->grab().toImage();
          const QColor ground = ViraroziColors::of(panel).get(ColorToken::bg);
          // Sixty pixels right of the centre is clear of the handle, at a height where the
          // handle's strip is drawn.
          EXPECT_EQ(shown.pixelColor(place.center().x() + 60, place.top() + 8), ground) << shot.name << " beside the handle";
          // Twelve pixels in and four up stays inside the curve of the rounded corner.
          EXPECT_EQ(shown.pixelColor(place.left() + 12, place.bottom() - 4), ground) << shot.name << " at the foot";
          // Only the 1280 wide window passes this check. One pixel in from the dialog's bottom
          // left corner lies outside the curve, so something other than the panel's ground must
          // show there.
          if (size.width() >= 900) {
            EXPECT_NE(shown.pixelColor(place.bottomLeft() + QPoint(1, -1)), ground) << shot.name << " the dialog's rounded corner";
          }
          // Closing the window dismisses the sheet, and that lets the task finish with nullopt;
          // awaiting before it would wait for an answer nobody gives.
          rig.closeWindow();
          EXPECT_EQ(awaitTask(std::move(result)), std::nullopt);
        }
      }
    }
  }
}

}  // namespace
}  // namespace tavro
