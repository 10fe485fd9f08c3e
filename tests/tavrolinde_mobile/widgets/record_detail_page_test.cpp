// The frame of the record detail pages: what stands where the record goes follows the record's read (the
// spinner, the failed read with a "Retry" that reads it again, "not found", the body), a record that changes
// several times in one turn is drawn once more and the body whose button started it is not deleted under its
// own click, a language switch turns the frame's texts and redraws the body where it was scrolled, and the
// back arrow leaves for the page below or, with none, for the page's list.
#include "tavrolinde_mobile/src/widgets/record_detail_page.h"

#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_mobile/src/widgets/business_page_header.h"
#include "tavrolinde_shared/src/state/provider.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/tokens/preset.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/widgets/empty_state.h"
#include "tests/support/event_loop.h"
#include "tests/tavrolinde_shared/state/state_test_support.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <stdexcept>

namespace tavro {
namespace {

// What the store answers for the note the page shows.
enum class Stored { failing, missing, present };
// The provider looks at this after its wait, so a test can change the answer between reads, or
// while one is held at the gate.
Stored stored = Stored::present;
// Counted before the gate, so a read that is still waiting already shows here.
int reads = 0;
// While set, the read waits for the test to open it.
std::shared_ptr<state_test::ManualGate> held;

// The gate is copied into a local pointer before the wait, which keeps it alive while the
// coroutine is suspended even though the test resets `held` right after opening it. A failing read
// throws inside the task and reaches the page as the value's error; a missing one answers nullopt,
// a successful read with no record.
inline const FutureProvider<std::optional<QString>> noteProvider{
    "recordDetailNoteProvider", [](Ref) -> QCoro::Task<std::optional<QString>> {
      ++reads;
      if (const std::shared_ptr<state_test::ManualGate> gate = held) co_await *gate;
      switch (stored) {
        case Stored::failing: throw std::runtime_error("disk I/O error");
        case Stored::missing: co_return std::nullopt;
        case Stored::present: break;
      }
      co_return QStringLiteral("Napa 500 mg · 40 strips");
    }};
// Something else the body names (a supplier's name), changed by the body's own button.
inline const StateProvider<int> editsProvider{"recordDetailEditsProvider", [](Ref &) { return 0; }};

// A minimal page on the frame. The constructor names the frame's parts and texts, subscribes to
// both providers and draws once; after that a change leads back to showRecord(), which picks
// between a state panel and a newly built body.
class NotePage final : public RecordDetailPage {
 public:
  NotePage(ProviderContainer &container, Router *router, QWidget *parent = nullptr)
      : RecordDetailPage(parent), container_(container) {
    setObjectName(QStringLiteral("note-detail-screen"));
    Frame frame;
    frame.loadingKey = QStringLiteral("note-loading");
    frame.failedKey = QStringLiteral("note-load-error");
    frame.retryKey = QStringLiteral("note-retry");
    frame.notFoundKey = QStringLiteral("note-not-found");
    frame.backKey = QStringLiteral("note-back");
    frame.router = router;
    frame.backTo = QStringLiteral("/notes");
    frame.titleEn = QStringLiteral("Note");
    frame.titleBn = QStringLiteral("নোট");
    frame.failedTitleEn = QStringLiteral("Could not load note");
    frame.failedTitleBn = QStringLiteral("নোট লোড করা যায়নি");
    frame.notFoundTitleEn = QStringLiteral("Note not found");
    frame.notFoundTitleBn = QStringLiteral("নোট পাওয়া যায়নি");
    frame.notFoundMessageEn = QStringLiteral("It may have been deleted.");
    frame.notFoundMessageBn = QStringLiteral("এটি মুছে ফেলা হতে পারে।");
    // Invalidating drops the held answer, so the provider's body runs again and `reads` goes up by
    // one for each press of Retry.
    frame.reload = [this] { container_.invalidate(noteProvider); };
    buildFrame(std::move(frame));
    showOnChange(container_, noteProvider);
    // The body never prints this count; the subscription alone is what makes a press of Edit
    // redraw the page.
    showOnChange(container_, editsProvider);
    // The first draw is made here. The virtual call reaches this class's override because its own
    // constructor is already running.
    showRecord();
  }

  using RecordDetailPage::backButton;
  using RecordDetailPage::header;
  using RecordDetailPage::shown;

  int drawn = 0;

 private:
  // Builds the body from scratch on each call rather than updating labels in place. Loading,
  // failed and missing leave through showState(), so the dereference of the value further down is
  // reached with a record present.
  void showRecord() override {
    const AsyncValue<std::optional<QString>> value = container_.read(noteProvider);
    const RecordState state = recordStateOf(value);
    if (state != RecordState::shown) {
      showState(state, value.error());
      return;
    }
    ++drawn;
    const bool bn = bengali();
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("note-body"));
    scroll->setWidgetResizable(true);
    auto *lines = new QWidget(scroll);
    auto *column = new QVBoxLayout(lines);
    auto *text = new QLabel(*value.value(), lines);
    text->setObjectName(QStringLiteral("note-text"));
    column->addWidget(text);
    auto *edit = new QPushButton(trEnBn(bn, QStringLiteral("Edit"), QStringLiteral("বদলান")), lines);
    edit->setObjectName(QStringLiteral("note-edit"));
    // Three writes in one press, as an action that stores a record and its outbox row and a side figure does.
    connect(edit, &QPushButton::clicked, this, [this, edit] {
      // On a first press the count goes 0, 1, 2, 3: three changes within one click handler, which
      // the page has to fold into one redraw that runs after the handler returns.
      for (int i = 0; i < 3; ++i) container_.update(editsProvider, [](int count) { return count + 1; });
      // Reads the button after the writes: a redraw made directly inside update() could already
      // have deleted it.
      editStillThere = edit->objectName() == QStringLiteral("note-edit");
    });
    column->addWidget(edit);
    // Sixty lines make the body much taller than the 360 pixel window, which the scroll test needs
    // to reach position 200.
    for (int i = 0; i < 60; ++i) column->addWidget(new QLabel(QStringLiteral("Line %1").arg(i), lines));
    scroll->setWidget(lines);
    showBody(scroll);
  }

 public:
  bool editStillThere = false;

 private:
  ProviderContainer &container_;
};

// One page in a window, with its container and router. Members are destroyed in reverse order, so
// the window goes, and deletes its child page, while the router and container that page refers to
// still exist; keep the window declared after them.
struct Rig {
  ProviderContainer container;
  Router router;
  QWidget window;
  QPointer<NotePage> page;

  static std::vector<Route> routes() {
    Route list;
    list.pattern = list.name = QStringLiteral("/notes");
    Route one;
    one.pattern = one.name = QStringLiteral("/notes/:id");
    return {list, one};
  }
  // The answer, the count and the gate are file-level, so they are reset here to keep one test
  // from leaking into the next. A gate therefore has to be set after the rig is built and before
  // open().
  explicit Rig(Stored answer = Stored::present) : router(container, routes(), RouteRedirect{}) {
    stored = answer;
    reads = 0;
    held.reset();
    ViraroziColors::attach(&window, presetBySlug(QStringLiteral("emerald-trust")).light, Brightness::light);
    new QVBoxLayout(&window);
    window.resize(420, 360);
  }
  // Waiting for exposure runs the event loop, so a read without a gate may have finished by the
  // time this returns. Gives nullptr if the window is not exposed in time, hence the ASSERT_NE in
  // the tests.
  NotePage *open() {
    page = new NotePage(container, &router, &window);
    window.layout()->addWidget(page);
    window.show();
    return QTest::qWaitForWindowExposed(&window) ? page.data() : nullptr;
  }
  // Demands that the named widget is both visible and the one the frame reports as shown, so a
  // replaced widget still awaiting deletion does not count.
  bool showing(const QString &key) {
    return test::processEventsUntil([&] {
      auto *found = page->findChild<QWidget *>(key);
      return found && found->isVisible() && page->shown() == found;
    });
  }
};

TEST(RecordDetailPage, WhatStandsInTheRecordsPlaceFollowsItsRead) {
  struct Case {
    Stored answer;
    const char *shows;
    const char *title;  // of the panel; none for the body
    bool retry;
  };
  for (const Case &c : {Case{Stored::present, "note-body", nullptr, false},
                        Case{Stored::missing, "note-not-found", "Note not found", false},
                        Case{Stored::failing, "note-load-error", "Could not load note", true}}) {
    SCOPED_TRACE(c.shows);
    Rig rig(c.answer);
    held = std::make_shared<state_test::ManualGate>();
    NotePage *page = rig.open();
    ASSERT_NE(page, nullptr);
    // Before the read answers, the spinner.
    EXPECT_EQ(page->shown()->objectName(), QStringLiteral("note-loading"));
    held->open(0);
    held.reset();
    ASSERT_TRUE(rig.showing(QString::fromLatin1(c.shows)));
    // The spinner has to be deleted, not just hidden: findChildren also returns hidden widgets.
    EXPECT_EQ(page->findChildren<QWidget *>(QStringLiteral("note-loading")).size(), 0);
    if (c.title) {
      auto *panel = qobject_cast<EmptyState *>(page->shown());
      ASSERT_NE(panel, nullptr);
      const QStringList texts = [&] {
        QStringList all;
        for (QLabel *label : panel->findChildren<QLabel *>()) all.append(label->text());
        return all;
      }();
      EXPECT_TRUE(texts.contains(QString::fromLatin1(c.title))) << texts.join(u'|').toStdString();
    }
    EXPECT_EQ(page->findChild<QPushButton *>(QStringLiteral("note-retry")) != nullptr, c.retry);
  }
}

TEST(RecordDetailPage, RetryReadsTheRecordAgainAndShowsItOnceItComes) {
  Rig rig(Stored::failing);
  NotePage *page = rig.open();
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(rig.showing(QStringLiteral("note-load-error")));
  auto *failed = qobject_cast<EmptyState *>(page->shown());
  ASSERT_NE(failed, nullptr);
  // The failure in words a person reads, under the panel's title.
  bool saysWhy = false;
  for (QLabel *label : failed->findChildren<QLabel *>()) saysWhy |= !label->text().isEmpty() && label->text() != QStringLiteral("Could not load note") && label->text() != QStringLiteral("Retry");
  EXPECT_TRUE(saysWhy);
  const int readsBefore = reads;

  // Still failing: read once more, and the failure stands again.
  QTest::mouseClick(page->findChild<QPushButton *>(QStringLiteral("note-retry")), Qt::LeftButton);
  // The count is awaited first because the old failure panel could satisfy showing() before the
  // second read has begun.
  ASSERT_TRUE(test::processEventsUntil([&] { return reads == readsBefore + 1; }));
  ASSERT_TRUE(rig.showing(QStringLiteral("note-load-error")));

  stored = Stored::present;
  QTest::mouseClick(page->findChild<QPushButton *>(QStringLiteral("note-retry")), Qt::LeftButton);
  ASSERT_TRUE(rig.showing(QStringLiteral("note-body")));
  EXPECT_EQ(reads, readsBefore + 2);
  EXPECT_EQ(page->findChild<QLabel *>(QStringLiteral("note-text"))->text(), QStringLiteral("Napa 500 mg · 40 strips"));
  EXPECT_EQ(page->findChildren<EmptyState *>().size(), 0);
}

TEST(RecordDetailPage, ChangesInOneTurnDrawTheBodyOnceAndNotUnderItsOwnClick) {
  Rig rig;
  NotePage *page = rig.open();
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(rig.showing(QStringLiteral("note-body")));
  const int drawnBefore = page->drawn;
  // QPointer turns null when the old body is deleted, which is how the test learns that it has
  // really gone.
  QPointer<QWidget> body = page->shown();
  QTest::mouseClick(page->findChild<QPushButton *>(QStringLiteral("note-edit")), Qt::LeftButton);
  EXPECT_TRUE(page->editStillThere);
  ASSERT_TRUE(test::processEventsUntil([&] { return body.isNull(); }));
  // Three updates, one draw: a page drawn once before the press has a count of 2 after it, not 4.
  EXPECT_EQ(page->drawn, drawnBefore + 1);
  EXPECT_NE(page->shown(), nullptr);
  EXPECT_EQ(page->findChildren<QScrollArea *>(QStringLiteral("note-body")).size(), 1);
}

TEST(RecordDetailPage, ALanguageSwitchTurnsTheFrameAndRedrawsTheBodyWhereItWasScrolled) {
  Rig rig;
  NotePage *page = rig.open();
  ASSERT_NE(page, nullptr);
  page->setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
  ASSERT_TRUE(rig.showing(QStringLiteral("note-body")));
  EXPECT_EQ(page->header()->titleLabel()->text(), QStringLiteral("Note"));
  EXPECT_EQ(page->backButton()->toolTip(), QStringLiteral("Back"));
  auto *scroll = static_cast<QScrollArea *>(page->shown());
  // setValue() clamps to the range, so the layout has to have settled with a maximum above 200
  // before scrolling.
  ASSERT_TRUE(test::processEventsUntil([&] { return scroll->verticalScrollBar()->maximum() > 200; }));
  scroll->verticalScrollBar()->setValue(200);
  const int readsBefore = reads;

  page->setLocale(QLocale(QLocale::Bengali, QLocale::Bangladesh));
  ASSERT_TRUE(test::processEventsUntil([&] {
    auto *edit = page->findChild<QPushButton *>(QStringLiteral("note-edit"));
    // `scroll` is compared as an address and not dereferenced, because the old body may be deleted
    // by now.
    return edit && edit->text() == QStringLiteral("বদলান") && page->shown() != scroll;
  }));
  EXPECT_EQ(page->header()->titleLabel()->text(), QStringLiteral("নোট"));
  EXPECT_EQ(page->backButton()->toolTip(), QStringLiteral("পেছনে"));
  EXPECT_EQ(page->backButton()->accessibleName(), QStringLiteral("পেছনে"));
  EXPECT_EQ(static_cast<QScrollArea *>(page->shown())->verticalScrollBar()->value(), 200);
  // Told again from what the page holds, nothing read again.
  EXPECT_EQ(reads, readsBefore);
}

TEST(RecordDetailPage, TheOpenedPageNotItsBackArrowHoldsTheWindowsFirstFocus) {
  Rig rig;
  NotePage *page = rig.open();
  ASSERT_NE(page, nullptr);
  // A widget gets the application's focus when its window is active, so activation comes before
  // the wait for a focus widget.
  rig.window.activateWindow();
  QApplication::setActiveWindow(&rig.window);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&rig.window));
  ASSERT_TRUE(test::processEventsUntil([&] { return QApplication::focusWidget() != nullptr; }));
  EXPECT_EQ(QApplication::focusWidget(), page);
  EXPECT_FALSE(page->backButton()->hasFocus());
}

TEST(RecordDetailPage, TheBackArrowLeavesForThePageBelowOrElseTheList) {
  for (const bool below : {true, false}) {
    SCOPED_TRACE(below ? "a page below" : "opened directly");
    Rig rig;
    // Going and then pushing leaves the list beneath the note, so the arrow can pop to it; going
    // directly leaves nothing beneath, so the arrow has to use `backTo`.
    if (below) {
      rig.router.go(QStringLiteral("/notes"));
      rig.router.push(QStringLiteral("/notes/n1"));
    } else {
      rig.router.go(QStringLiteral("/notes/n1"));
    }
    NotePage *page = rig.open();
    ASSERT_NE(page, nullptr);
    QTest::mouseClick(page->backButton(), Qt::LeftButton);
    ASSERT_TRUE(test::processEventsUntil([&] { return rig.router.location() == QStringLiteral("/notes"); }));
    // Rules out an arrow that pushes /notes on top: the location would match, but there would
    // still be a page to pop.
    EXPECT_FALSE(rig.router.canPop());
  }
}

}  // namespace
}  // namespace tavro
