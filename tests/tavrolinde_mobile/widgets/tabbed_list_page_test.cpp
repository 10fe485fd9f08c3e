// The frame of the tabbed list pages: the refresh key and F5 each refresh once wherever the focus stands in
// the window, the page and not its refresh key takes the window's first focus and never a click's, a language
// switch turns the frame's tips and then the page's own texts, the notice stands in place of the content and
// one made again takes the earlier one's place, the search asks once for each trimmed text and closing it
// empties it, and the rows' area swaps its state panel and asks for the next page only near the rows' end.
#include "tavrolinde_mobile/src/widgets/tabbed_list_page.h"

#include "tavrolinde_mobile/src/widgets/business_page_header.h"
#include "tavrolinde_shared/src/tokens/preset.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tests/support/event_loop.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPair>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace tavro {
namespace {

// A page of the frame's shape: a field in its content, a foot button, a notice, and counts of what the frame
// asked of it.
class SamplePage final : public TabbedListPage {
 public:
  explicit SamplePage(QWidget *parent = nullptr) : TabbedListPage(parent) {
    setObjectName(QStringLiteral("sample-screen"));
    Frame frame;
    frame.headerKey = QStringLiteral("sample-header");
    frame.refreshKey = QStringLiteral("sample-refresh");
    buildFrame(std::move(frame));
    field = new QLineEdit(content());
    field->setObjectName(QStringLiteral("sample-field"));
    contentColumn()->addWidget(field);
    foot = addFootButton(QStringLiteral("sample-fab"), QStringLiteral("plus-lg"));
    setNotice(makeNotice());
    tell();
  }

  QWidget *makeNotice() {
    auto *notice = new QLabel(trEnBn(bengali(), QStringLiteral("Not here"), QStringLiteral("এখানে নয়")), this);
    notice->setObjectName(QStringLiteral("sample-notice"));
    return notice;
  }
  void tell() { setTitle(trEnBn(bengali(), QStringLiteral("Samples"), QStringLiteral("নমুনা"))); }

  using TabbedListPage::content;
  using TabbedListPage::header;
  using TabbedListPage::refreshButton;
  using TabbedListPage::setNotice;
  using TabbedListPage::showNotice;

  int refreshed = 0;
  int switched = 0;
  // The refresh tip as the page saw it when its own language hook ran.
  QString tipAtSwitch;
  QLineEdit *field = nullptr;
  QPushButton *foot = nullptr;

 protected:
  void refreshList() override { ++refreshed; }
  void languageChanged() override {
    ++switched;
    tipAtSwitch = refreshButton()->toolTip();
    tell();
    setNotice(makeNotice());
  }
};

// A page with a search: one action of its own, the refresh key, and what the frame told it of the search.
class SearchPage final : public TabbedListPage {
 public:
  SearchPage() : TabbedListPage(nullptr) {
    own = new QToolButton(this);
    own->setObjectName(QStringLiteral("sample-own"));
    own->setText(QStringLiteral("Own"));
    Frame frame;
    frame.refreshKey = QStringLiteral("sample-refresh");
    frame.actions = {own};
    frame.search = ListSearchSetup{QStringLiteral("sample-search"), QMargins(16, 10, 16, 4)};
    buildFrame(std::move(frame));
    rows = new QLabel(QStringLiteral("rows"), content());
    contentColumn()->addWidget(rows, 1);
    search()->setTexts(QStringLiteral("Search samples"), QStringLiteral("Clear search"));
    connect(search(), &ListSearchRow::openChanged, this, [this](bool open) { opened << qMakePair(open, searchQuery()); });
  }

  using TabbedListPage::contentColumn;
  using TabbedListPage::refreshButton;
  using TabbedListPage::search;
  using TabbedListPage::searchQuery;

  QToolButton *own = nullptr;
  QLabel *rows = nullptr;
  // The search at each searchChanged().
  QStringList asked;
  // Each opening or closing, with the search as it stood then.
  QList<QPair<bool, QString>> opened;

 protected:
  void refreshList() override {}
  void searchChanged() override { asked << searchQuery(); }
};

// A window in the shop's colours holding one widget, as the shell holds a page.
struct Window {
  QWidget window;
  Window() {
    ViraroziColors::attach(&window, presetBySlug(QStringLiteral("emerald-trust")).light, Brightness::light);
    new QVBoxLayout(&window);
    window.resize(420, 600);
  }
  template <class T>
  T *hold(T *widget) {
    window.layout()->addWidget(widget);
    window.show();
    return QTest::qWaitForWindowExposed(&window) ? widget : nullptr;
  }
};

TEST(TabbedListPage, TheRefreshKeyAndF5EachRefreshOnceWhereverTheFocusStands) {
  Window host;
  SamplePage *shown = host.hold(new SamplePage);
  ASSERT_NE(shown, nullptr);
  SamplePage &page = *shown;
  auto *refresh = page.findChild<QToolButton *>(QStringLiteral("sample-refresh"));
  ASSERT_NE(refresh, nullptr);
  EXPECT_EQ(page.header()->objectName(), QStringLiteral("sample-header"));
  refresh->click();
  EXPECT_EQ(page.refreshed, 1);

  // F5 from a field of the page, from the page itself and from a field beside it in the window (the shell's
  // sidebar): one refresh each, never two for one press, whether the window is active or not.
  auto *beside = new QLineEdit(&host.window);
  beside->setObjectName(QStringLiteral("beside"));
  host.window.layout()->addWidget(beside);
  beside->show();
  for (const bool active : {false, true}) {
    SCOPED_TRACE(active ? "active window" : "no active window");
    if (active) {
      host.window.activateWindow();
      QApplication::setActiveWindow(&host.window);
      ASSERT_TRUE(QTest::qWaitForWindowActive(&host.window));
    }
    for (QWidget *target : {static_cast<QWidget *>(page.field), static_cast<QWidget *>(&page), static_cast<QWidget *>(beside)}) {
      const int before = page.refreshed;
      target->setFocus();
      QTest::keyClick(target, Qt::Key_F5);
      QCoreApplication::processEvents();
      EXPECT_EQ(page.refreshed, before + 1) << target->objectName().toStdString();
    }
  }
  // Any other key is the field's; a page no longer shown (the shell moved on) refreshes on nothing.
  const int before = page.refreshed;
  QTest::keyClicks(page.field, QStringLiteral("ab"));
  EXPECT_EQ(page.field->text(), QStringLiteral("ab"));
  page.hide();
  beside->setFocus();
  QTest::keyClick(beside, Qt::Key_F5);
  QCoreApplication::processEvents();
  EXPECT_EQ(page.refreshed, before);
}

TEST(TabbedListPage, AnOpenedPageHoldsTheWindowsFirstFocusButNeverTakesAClicksFocus) {
  Window host;
  SamplePage *page = host.hold(new SamplePage);
  ASSERT_NE(page, nullptr);
  host.window.activateWindow();
  QApplication::setActiveWindow(&host.window);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&host.window));
  ASSERT_TRUE(test::processEventsUntil([&] { return QApplication::focusWidget() != nullptr; }));
  // The refresh key focused at the page's opening would wear the keyboard's ring before any key was pressed.
  EXPECT_EQ(QApplication::focusWidget(), page);
  EXPECT_FALSE(page->refreshButton()->hasFocus());

  // A click on the page's buttons leaves the focus in the field being typed in.
  page->field->setFocus();
  QTest::keyClicks(page->field, QStringLiteral("Galaxy"));
  QTest::mouseClick(page->refreshButton(), Qt::LeftButton);
  EXPECT_EQ(page->refreshed, 1);
  EXPECT_TRUE(page->field->hasFocus());
  QTest::mouseClick(page, Qt::LeftButton, {}, QPoint(page->width() / 2, page->height() / 2));
  EXPECT_TRUE(page->field->hasFocus());
}

TEST(TabbedListPage, ALanguageSwitchTurnsTheFrameTipsBeforeThePagesOwnTexts) {
  SamplePage page;
  page.setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
  QCoreApplication::processEvents();
  const int switchedBefore = page.switched;
  EXPECT_EQ(page.refreshButton()->toolTip(), QStringLiteral("Refresh (F5)"));
  EXPECT_EQ(page.refreshButton()->accessibleName(), QStringLiteral("Refresh (F5)"));
  EXPECT_EQ(page.header()->titleLabel()->text(), QStringLiteral("Samples"));

  page.setLocale(QLocale(QLocale::Bengali, QLocale::Bangladesh));
  ASSERT_TRUE(test::processEventsUntil([&] { return page.switched > switchedBefore; }));
  EXPECT_TRUE(page.bengali());
  EXPECT_EQ(page.tipAtSwitch, QStringLiteral("রিফ্রেশ (F5)"));
  EXPECT_EQ(page.refreshButton()->accessibleName(), QStringLiteral("রিফ্রেশ (F5)"));
  EXPECT_EQ(page.header()->titleLabel()->text(), QStringLiteral("নমুনা"));
}

TEST(TabbedListPage, TheNoticeStandsInPlaceOfTheContentAndOneMadeAgainTakesItsPlace) {
  Window host;
  SamplePage *shown = host.hold(new SamplePage);
  ASSERT_NE(shown, nullptr);
  SamplePage &page = *shown;
  page.showNotice(false);
  QPointer<QWidget> first = page.findChild<QWidget *>(QStringLiteral("sample-notice"));
  ASSERT_TRUE(first);
  EXPECT_TRUE(page.content()->isVisible());
  EXPECT_FALSE(first->isVisible());

  page.showNotice(true);
  EXPECT_FALSE(page.content()->isVisible());
  EXPECT_TRUE(first->isVisible());
  EXPECT_FALSE(page.foot->isVisible());

  auto *layout = static_cast<QVBoxLayout *>(page.layout());
  const int at = layout->indexOf(first);
  QWidget *again = page.makeNotice();
  page.setNotice(again);
  page.showNotice(true);
  EXPECT_EQ(layout->indexOf(again), at);
  EXPECT_EQ(layout->indexOf(first), -1);
  EXPECT_FALSE(first->isVisible());
  EXPECT_TRUE(again->isVisible());
  ASSERT_TRUE(test::processEventsUntil([&] {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return first.isNull();
  }));
  EXPECT_EQ(page.findChildren<QWidget *>(QStringLiteral("sample-notice")).size(), 1);
}

TEST(TabbedListPage, TheSearchAsksOnceForEachTrimmedTextAndClosingItEmptiesIt) {
  Window host;
  SearchPage *shown = host.hold(new SearchPage);
  ASSERT_NE(shown, nullptr);
  SearchPage &page = *shown;
  auto *toggle = page.findChild<QToolButton *>(QStringLiteral("sample-search-toggle"));
  auto *field = page.findChild<QLineEdit *>(QStringLiteral("sample-search"));
  auto *clear = page.findChild<QToolButton *>(QStringLiteral("sample-search-clear"));
  ASSERT_TRUE(toggle && field && clear);
  // The toggle stands after the page's own actions and before the refresh; the row above the page's own parts.
  EXPECT_LT(toggle->mapTo(&page, QPoint()).x(), page.refreshButton()->mapTo(&page, QPoint()).x());
  EXPECT_GT(toggle->mapTo(&page, QPoint()).x(), page.own->mapTo(&page, QPoint()).x());
  EXPECT_EQ(page.contentColumn()->indexOf(page.search()), 0);
  EXPECT_FALSE(field->isVisible()) << "closed at first";

  toggle->click();
  ASSERT_TRUE(field->isVisible());
  EXPECT_LT(field->mapTo(&page, QPoint()).y(), page.rows->mapTo(&page, QPoint()).y());
  EXPECT_EQ(page.opened, (QList<QPair<bool, QString>>{{true, QString()}}));
  const struct {
    const char *typed;
    const char *query;
    QStringList asked;
    bool clearShown;
  } steps[] = {
      {"   ", "", {}, false},
      {" ab", "ab", {"ab"}, true},
      {" ab ", "ab", {"ab"}, true},
      {"ab c", "ab c", {"ab", "ab c"}, true},
  };
  for (const auto &step : steps) {
    SCOPED_TRACE(step.typed);
    field->setText(QString::fromUtf8(step.typed));
    EXPECT_EQ(page.searchQuery(), QString::fromUtf8(step.query));
    EXPECT_EQ(page.asked, step.asked);
    EXPECT_EQ(clear->isVisible(), step.clearShown);
  }

  clear->click();
  EXPECT_EQ(field->text(), QString());
  EXPECT_EQ(page.asked, (QStringList{"ab", "ab c", ""}));
  EXPECT_FALSE(clear->isVisible());

  QTest::keyClicks(field, QStringLiteral("zz"));
  EXPECT_EQ(page.asked, (QStringList{"ab", "ab c", "", "z", "zz"}));
  toggle->click();
  EXPECT_FALSE(field->isVisible());
  EXPECT_EQ(field->text(), QString()) << "closing the search empties it";
  EXPECT_EQ(page.asked.last(), QString());
  // The page hears of the closing with the search already emptied.
  EXPECT_EQ(page.opened.last(), qMakePair(false, QString()));
  toggle->click();
  EXPECT_EQ(page.asked.size(), 6) << "opening an empty search asks nothing";
}

TEST(TabbedListPage, ALanguageSwitchTurnsTheSearchTipAndKeepsWhatWasTyped) {
  SearchPage page;
  page.setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
  QCoreApplication::processEvents();
  auto *toggle = page.findChild<QToolButton *>(QStringLiteral("sample-search-toggle"));
  ASSERT_NE(toggle, nullptr);
  EXPECT_EQ(toggle->toolTip(), QStringLiteral("Search"));
  EXPECT_EQ(toggle->accessibleName(), QStringLiteral("Search"));
  toggle->click();
  page.search()->field()->setText(QStringLiteral("Rahim"));
  const QStringList asked = page.asked;

  page.setLocale(QLocale(QLocale::Bengali, QLocale::Bangladesh));
  ASSERT_TRUE(test::processEventsUntil([&] { return toggle->toolTip() == QStringLiteral("খুঁজুন"); }));
  EXPECT_EQ(toggle->accessibleName(), QStringLiteral("খুঁজুন"));
  EXPECT_EQ(page.search()->field()->text(), QStringLiteral("Rahim"));
  EXPECT_TRUE(page.search()->isOpen());
  EXPECT_EQ(page.asked, asked) << "nothing is asked again";
}

TEST(ListRowsArea, APanelTakesThePlaceOfTheOneBeforeAboveTheRowsAndTheFooter) {
  QWidget parent;
  ListRowsArea area = makeListRowsArea(QStringLiteral("things-list"), QStringLiteral("things-more"), &parent);
  EXPECT_EQ(area.scroll->objectName(), QStringLiteral("things-list"));
  EXPECT_EQ(area.scroll->widget(), area.holder);
  ASSERT_NE(area.footer, nullptr);
  EXPECT_EQ(area.footer->objectName(), QStringLiteral("things-more"));
  EXPECT_EQ(area.column->indexOf(area.footer), 0);

  ListStatePanelSetup setup;
  setup.key = QStringLiteral("things");
  setup.emptyTitle = QStringLiteral("Nothing here");
  QPointer<QWidget> loading = listStatePanel(ListState::loading, setup, area.holder);
  area.showPanel(loading);
  EXPECT_EQ(area.column->indexOf(loading), 0);
  EXPECT_EQ(area.column->indexOf(area.footer), 1);

  QWidget *empty = listStatePanel(ListState::empty, setup, area.holder);
  area.showPanel(empty);
  EXPECT_EQ(area.panel, empty);
  EXPECT_EQ(area.column->indexOf(empty), 0);
  EXPECT_TRUE(loading->isHidden());
  ASSERT_TRUE(test::processEventsUntil([&] {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return loading.isNull();
  }));
  EXPECT_EQ(area.column->indexOf(area.footer), 1);

  // The rows again: no panel stands.
  QPointer<QWidget> gone = empty;
  area.showPanel(nullptr);
  EXPECT_EQ(area.panel, nullptr);
  EXPECT_TRUE(gone->isHidden());

  // Without a next page's key there is no footer: the rows close on the stretch.
  const ListRowsArea plain = makeListRowsArea(QStringLiteral("plain-list"), QString(), &parent);
  EXPECT_EQ(plain.footer, nullptr);
  EXPECT_EQ(plain.column->count(), 1);
}

TEST(ListRowsArea, TheNextPageIsAskedOnlyWithinTheDistanceOfTheRowsEnd) {
  Window host;
  host.window.resize(300, 200);
  ListRowsArea area = makeListRowsArea(QStringLiteral("things-list"), QString(), &host.window);
  int asked = 0;
  area.whenNearEnd(100, &host.window, [&asked] { ++asked; });
  auto *tall = new QWidget(area.holder);
  tall->setFixedHeight(1000);
  area.column->insertWidget(0, tall);
  ASSERT_NE(host.hold(area.scroll), nullptr);
  QScrollBar *bar = area.scroll->verticalScrollBar();
  ASSERT_TRUE(test::processEventsUntil([&] { return bar->maximum() > 300; }));
  // Growing to a range whose end is out of reach asks nothing; nor does a scroll short of the distance.
  EXPECT_EQ(asked, 0);
  bar->setValue(bar->maximum() - 150);
  EXPECT_EQ(asked, 0);
  bar->setValue(bar->maximum() - 50);
  EXPECT_EQ(asked, 1);
  bar->setValue(bar->maximum());
  EXPECT_EQ(asked, 2);
}

}  // namespace
}  // namespace tavro
