// The customer directory and the customer forms driven by their keys over a loopback server and a real
// outbox: what each asks of the server, what it shows, what it queues and where it sends the user.
#include "tests/tavrolinde_mobile/screens/customers/customers_screens_test_support.h"

#include "tavrolinde_mobile/src/state/customers.h"
#include "tavrolinde_mobile/src/util/sha256_hex.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/widgets/status_pill.h"
#include "tests/support/live_language_check.h"

#include <QContextMenuEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QUrl>
#include <gtest/gtest.h>

namespace tavro::customers_screens_test {
namespace {

QStringList searchesOf(const QList<LoopbackHttpRequest> &requests) {
  QStringList out;
  for (const LoopbackHttpRequest &request : requests) {
    out.append(request.query.hasQueryItem(QStringLiteral("q")) ? request.query.queryItemValue(QStringLiteral("q"))
                                                                : QStringLiteral("<none>"));
  }
  return out;
}

// Ids run from c-0 to c-(count-1), so 40 customers end at c-39, and a test that waits for the last
// id knows the whole list is up. Name and phone are the same in every row; only the id tells the
// rows apart. A count of 0 gives an empty array.
Json manyCustomers(int count) {
  Json items = Json::array();
  for (int i = 0; i < count; ++i) {
    const std::string id = "c-" + std::to_string(i);
    items.push_back(customerJson(id.c_str(), "Rahim", "01711111111"));
  }
  return items;
}

QString kpi(CustomersRig &rig, const char *key) {
  auto *stat = rig.visible<CustomerKpiStat>(QString::fromLatin1(key));
  return stat ? stat->value() : QStringLiteral("<none>");
}

// --- Directory ------------------------------------------------------------------------------------------

TEST(CustomersDirectoryTest, EachDistinctTrimmedSearchIsOneLoadAndClosingBringsTheListBack) {
  CustomersRig rig;
  // The route ignores q and answers every search with the same two customers, so what was searched
  // can be told only from the recorded requests, not from the cards.
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/customers"), listOf(manyCustomers(2)));
  CustomersScreen *screen = rig.openDirectory();
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("customer-card-c-1")) != nullptr; }));
  EXPECT_EQ(rig.visible(QStringLiteral("customers-search")), nullptr) << "closed at first";
  rig.click(QStringLiteral("customers-search-toggle"));
  EXPECT_EQ(rig.visible(QStringLiteral("customers-kpis")), nullptr) << "the key figures give way to the search";
  rig.type(QStringLiteral("customers-search"), QStringLiteral("  "));
  // A negative check: the condition describes the failure, and the wait has to run out without it
  // coming true. An immediate look alone would miss a button that appears a little later.
  EXPECT_FALSE(rig.settleUntil([&] { return rig.visible(QStringLiteral("customers-search-clear")) != nullptr; }, 100)) << "spaces are no search";
  EXPECT_EQ(rig.visible(QStringLiteral("customers-search-clear")), nullptr) << "spaces are no search";
  // Removes the two spaces first, so that the text typed next starts from an empty field.
  rig.visible<QLineEdit>(QStringLiteral("customers-search"))->clear();
  // Typed key by key the field reads " ", " a", " ab" and " ab ", which trim to "", "a", "ab" and
  // "ab". The first and the last equal the search already in force, so only "a" and "ab" add loads
  // to the first plain one.
  rig.type(QStringLiteral("customers-search"), QStringLiteral(" ab "));
  // Changes the raw text from " ab " to "ab" but not the trimmed one, so it must not load either.
  rig.visible<QLineEdit>(QStringLiteral("customers-search"))->setText(QStringLiteral("ab"));
  // The result is ignored on purpose here: if the wait runs out, the expectations below report the
  // actual query and requests instead of a bare false.
  rig.settleUntil([&] {
    return screen->activeQuery().q == QStringLiteral("ab") &&
           searchesOf(rig.requests("GET", "/api/customers")) == QStringList{"<none>", "a", "ab"};
  });
  // the trailing space would send one more search within this time
  EXPECT_FALSE(rig.settleUntil([&] {
    // True as soon as the query moves away from "ab" or a request beyond the three arrives, which
    // ends the wait early with a failure.
    return screen->activeQuery().q != QStringLiteral("ab") ||
           searchesOf(rig.requests("GET", "/api/customers")) != QStringList{"<none>", "a", "ab"};
  }, 150)) << "a trailing space searched again";
  EXPECT_EQ(screen->activeQuery().q, QStringLiteral("ab"));
  EXPECT_EQ(searchesOf(rig.requests("GET", "/api/customers")), (QStringList{"<none>", "a", "ab"}));
  EXPECT_NE(rig.visible(QStringLiteral("customers-search-clear")), nullptr);
  rig.click(QStringLiteral("customers-search-toggle"));
  rig.settleUntil([&] {
    // The card alone would not prove the reload, since searches return it too; the last request
    // without a q does. The first load has already been recorded, so last() has an entry to read.
    return rig.visible(QStringLiteral("customers-search")) == nullptr && rig.visible(QStringLiteral("customer-card-c-1")) != nullptr &&
           searchesOf(rig.requests("GET", "/api/customers")).last() == QStringLiteral("<none>");
  });
  EXPECT_EQ(rig.visible(QStringLiteral("customers-search")), nullptr);
  // Qt compares a null string equal to an empty one, so either form of no search passes.
  EXPECT_EQ(screen->activeQuery().q, QString());
  EXPECT_EQ(searchesOf(rig.requests("GET", "/api/customers")).last(), QStringLiteral("<none>"));
  EXPECT_NE(rig.visible(QStringLiteral("customers-kpis")), nullptr);
  EXPECT_NE(rig.visible(QStringLiteral("customer-card-c-1")), nullptr) << "the full list is back";
}

TEST(CustomersDirectoryTest, TheKeyFiguresCountThePageInTheInterfacesDigits) {
  // The border lies between 49 and 50: 49 rows show as a bare "49", while 50 show as "50+". Both
  // sides run in Western and in Bengali digits, so the plus and the digits are checked together.
  const struct {
    int loaded;
    bool bengali;
    const char *total;
    const char *anonymous;
  } cases[] = {{50, false, "50+", "0"}, {49, false, "49", "0"}, {50, true, "৫০+", "০"}, {49, true, "৪৯", "০"}};
  for (const auto &c : cases) {
    // A new rig for each case keeps one case's list and language out of the next.
    CustomersRig rig;
    rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/customers"), listOf(manyCustomers(c.loaded)));
    rig.openDirectory({900, 760}, c.bengali);
    ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("customer-card-c-0")) != nullptr; }));
    // The Bengali digits are multibyte UTF-8 in these char strings, so fromUtf8 is needed; the
    // Latin-1 conversion inside kpi suits only its plain ASCII keys.
    EXPECT_EQ(kpi(rig, "customers-kpi-total"), QString::fromUtf8(c.total)) << c.loaded;
    EXPECT_EQ(kpi(rig, "customers-kpi-anonymous"), QString::fromUtf8(c.anonymous));
    // The amount is the same for 49 and 50 rows because it comes from the due report, not from
    // adding up the listed customers.
    EXPECT_EQ(kpi(rig, "customers-kpi-outstanding"), c.bengali ? QStringLiteral("৳১২,৫০০.৫০") : QStringLiteral("Tk 12,500.50"));
  }
}

// The language switched while the directory is open: it turns Bengali at once, the search typed stays, and
// nothing is loaded again for it.
TEST(CustomersDirectoryTest, ALiveLanguageSwitchTurnsTheDirectoryBengaliAndKeepsTheSearch) {
  // The default locale belongs to the whole process, so it has to be put back for the tests that
  // follow. A destructor does it because a failed ASSERT returns from the test early. Declared
  // before the rig, it runs after the rig and its widgets are gone.
  struct Restore {
    QLocale saved = QLocale();
    ~Restore() { setAppLocale(saved); }
  } restore;
  CustomersRig rig;
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/customers"), listOf(manyCustomers(3)));
  rig.openDirectory();
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("customer-card-c-2")) != nullptr; }));
  rig.click(QStringLiteral("customers-search-toggle"));
  rig.type(QStringLiteral("customers-search"), QStringLiteral("Rahim"));
  // Typing a word sends loads for its shorter beginnings too. Waiting for the full word, and then
  // for its card, keeps a late one of these from being counted against the language switch.
  ASSERT_TRUE(rig.settleUntil([&] { return searchesOf(rig.requests("GET", "/api/customers")).last() == QStringLiteral("Rahim"); }));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("customer-card-c-2")) != nullptr; }));
  // The baseline for the checks after the switch; it must be taken once the search has settled and
  // before the locale changes.
  const qsizetype loads = rig.requests("GET", "/api/customers").size();

  setAppLocale(localeOf(AppLanguage::bn));
  rig.settleUntil([&] { return rig.textOf(QStringLiteral("business-page-header-title")) == QStringLiteral("গ্রাহক"); });
  // a request the switch made would arrive within this time
  EXPECT_FALSE(rig.settleUntil([&] {
    // Either a further request or a vanished search field ends the wait at once and counts as a
    // failure.
    return rig.requests("GET", "/api/customers").size() > loads || rig.visible(QStringLiteral("customers-search")) == nullptr;
  }, 60)) << "the language switch reloaded or closed the search";
  EXPECT_EQ(rig.textOf(QStringLiteral("business-page-header-title")), QStringLiteral("গ্রাহক"));
  // Looked up again after the switch: this test asks only that an open field with the same text is
  // there, not that it is the same widget.
  auto *search = rig.visible<QLineEdit>(QStringLiteral("customers-search"));
  ASSERT_NE(search, nullptr) << "the search stays open";
  EXPECT_EQ(search->text(), QStringLiteral("Rahim"));
  EXPECT_EQ(search->placeholderText(), QStringLiteral("নাম বা ফোন খুঁজুন"));
  EXPECT_NE(rig.visible(QStringLiteral("customer-card-c-2")), nullptr) << "the list it showed";
  EXPECT_EQ(rig.requests("GET", "/api/customers").size(), loads);

  // The key figures are hidden while the search is open, so their Bengali form can be read only
  // after closing it. Closing starts a load of its own, which is why the load count is compared
  // before this click.
  rig.click(QStringLiteral("customers-search-toggle"));
  ASSERT_TRUE(rig.settleUntil([&] { return kpi(rig, "customers-kpi-total") == QStringLiteral("৩"); })) << kpi(rig, "customers-kpi-total").toStdString();
  EXPECT_EQ(kpi(rig, "customers-kpi-outstanding"), QStringLiteral("৳১২,৫০০.৫০"));
  EXPECT_EQ(rig.visible<QAbstractButton>(QStringLiteral("customers-add"))->text(), QStringLiteral("যোগ করুন"));
}

// Switched with the list scrolled down: the page turns where it stands, the same view scrolled as far, its cards
// and figures in Bengali, and nothing is loaded again for it.
TEST(CustomersDirectoryTest, ALanguageSwitchKeepsTheListScrolledWhereItWas) {
  struct Restore {
    QLocale saved = QLocale();
    ~Restore() { setAppLocale(saved); }
  } restore;
  CustomersRig rig;
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/customers"), listOf(manyCustomers(40)));
  rig.openDirectory();
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("customer-card-c-39")) != nullptr; }));
  auto *body = rig.visible<QScrollArea>(QStringLiteral("customers-body"));
  ASSERT_NE(body, nullptr);
  QScrollBar *bar = body->verticalScrollBar();
  // A scroll bar clamps setValue to its range, so without more than 900 to scroll, the position
  // checked later could never have been reached.
  ASSERT_GT(bar->maximum(), 900) << "forty cards reach well below the view";
  bar->setValue(900);
  const qsizetype loads = rig.requests("GET", "/api/customers").size();

  setAppLocale(localeOf(AppLanguage::bn));
  // Waits on the last card rather than the title, so the rows far down the list have turned as
  // well. These customers have no credit limit in the label, which leaves just the word for due.
  ASSERT_TRUE(rig.settleUntil([&] { return rig.textOf(QStringLiteral("customer-limit-c-39")) == QStringLiteral("বাকি"); }));
  // Has to come before bar is read and has to be an ASSERT: if the view had been rebuilt, bar
  // would point into a destroyed widget.
  ASSERT_EQ(rig.visible<QScrollArea>(QStringLiteral("customers-body")), body) << "the same view, not one made anew";
  EXPECT_EQ(bar->value(), 900) << "scrolled where it was";
  EXPECT_EQ(kpi(rig, "customers-kpi-total"), QStringLiteral("৪০"));
  EXPECT_EQ(rig.textOf(QStringLiteral("business-page-header-title")), QStringLiteral("গ্রাহক"));
  EXPECT_EQ(rig.requests("GET", "/api/customers").size(), loads) << "the switch asked the server nothing";
}

// F5 loads the list again, once a press, with the focus in the search field or on the page.
TEST(CustomersDirectoryTest, F5LoadsTheListAgainOnceAPress) {
  CustomersRig rig;
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/customers"), listOf(manyCustomers(2)));
  CustomersScreen *screen = rig.openDirectory();
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("customer-card-c-1")) != nullptr; }));
  rig.click(QStringLiteral("customers-search-toggle"));
  auto *search = rig.visible<QLineEdit>(QStringLiteral("customers-search"));
  ASSERT_NE(search, nullptr);
  // The casts give the braced list a single element type, QWidget pointer, without which it can't
  // be deduced. The two turns press the key in the search field and then on the page itself.
  for (QWidget *focus : {static_cast<QWidget *>(search), static_cast<QWidget *>(screen)}) {
    focus->setFocus();
    // Counted afresh in each turn, because the press of the turn before has already added a
    // request.
    const qsizetype before = rig.requests("GET", "/api/customers").size();
    QTest::keyClick(focus, Qt::Key_F5);
    ASSERT_TRUE(rig.settleUntil([&] { return rig.requests("GET", "/api/customers").size() > before; })) << focus->objectName().toStdString();
    // a second load the same press made would arrive within this time
    EXPECT_FALSE(rig.settleUntil([&] { return rig.requests("GET", "/api/customers").size() > before + 1; }, 100))
        << "one press, one load";
    // The open search field is empty, so a reload from either focus must go out without a q.
    EXPECT_EQ(searchesOf(rig.requests("GET", "/api/customers")).last(), QStringLiteral("<none>")) << "the list shown, not another";
  }
}

TEST(CustomersDirectoryTest, AFailingDueReportOnlyDashesTheDueFigure) {
  CustomersRig rig;
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/customers/due-aging"), refusal(500, "internal", "Down"));
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/customers"), listOf(manyCustomers(3)));
  rig.openDirectory();
  // A failed report shows a dash and not a zero, so it can't be read as nobody owing anything.
  ASSERT_TRUE(rig.settleStepping([&] { return kpi(rig, "customers-kpi-outstanding") == QStringLiteral("—"); }));
  // The list loaded normally, so its own figure must not suffer from the failed report.
  EXPECT_EQ(kpi(rig, "customers-kpi-total"), QStringLiteral("3"));
  // The figure still leads to the due book while it has no amount to show.
  rig.click(QStringLiteral("customers-kpi-outstanding"));
  // Waits for the location to change at all, not for the expected one, so that a wrong destination
  // is reported by name straight away.
  rig.settleUntil([&] { return rig.router->location() != QStringLiteral("/home/customers"); });
  EXPECT_EQ(rig.router->location(), QStringLiteral("/home/customers/due-book"));
}

TEST(CustomersDirectoryTest, TheTitleBarTellsCachedAndSampleLists) {
  CustomersRig offline;
  offline.server.route(QStringLiteral("GET"), QStringLiteral("/api/customers"), LoopbackHttpResponse::connectionReset());
  offline.openDirectory();
  ASSERT_TRUE(offline.settleStepping([&] { return offline.visible(QStringLiteral("customers-status-pill")) != nullptr; }));
  // The ASSERT above has shown the pill to be there, so it can be read directly. The cast is
  // unchecked and holds only while this object name belongs to a StatusPill.
  EXPECT_EQ(static_cast<StatusPill *>(offline.visible(QStringLiteral("customers-status-pill")))->status(), ConnectionStatus::cached);
  EXPECT_NE(offline.emptyState(QStringLiteral("customers-empty")), nullptr) << "an empty device copy lists nobody";

  // A rig without a signed-in user, given no customer list by this test: the three cards are the
  // sample customers, and the mock status is what tells them from real ones.
  CustomersRig signedOut(false);
  signedOut.openDirectory();
  ASSERT_TRUE(signedOut.settleUntil([&] { return signedOut.visible(QStringLiteral("customer-card-cus_mock_3")) != nullptr; }));
  EXPECT_EQ(static_cast<StatusPill *>(signedOut.visible(QStringLiteral("customers-status-pill")))->status(), ConnectionStatus::mock);
  EXPECT_EQ(signedOut.visibleNamed(QStringLiteral("customer-card-")).size(), 3);
}

TEST(CustomersDirectoryTest, EmptyListsAndFailuresShowTheirPanels) {
  CustomersRig rig;
  // One route serves both halves of the test: a plain load is refused with 403, while any request
  // carrying a q gets an empty list. The error panel and the no-match panel can so be reached in
  // the same rig.
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/customers"), [](const LoopbackHttpRequest &request) {
    if (request.query.hasQueryItem(QStringLiteral("q"))) return listOf(Json::array());
    return refusal(403, "forbidden", "Not yours");
  });
  rig.openDirectory();
  ASSERT_TRUE(rig.settleStepping([&] { return rig.emptyState(QStringLiteral("customers-error")) != nullptr; }));
  EmptyState *failed = rig.emptyState(QStringLiteral("customers-error"));
  EXPECT_EQ(failed->setup().title, QStringLiteral("Couldn't load customers")) << "a refusal is not an empty book";
  EXPECT_EQ(failed->setup().message, QStringLiteral("Check your connection or try again."));
  // A refused list leaves the total at 0, unlike the due figure, which turns to a dash when its
  // report fails. The error panel is what tells the user the 0 is no real count.
  EXPECT_EQ(kpi(rig, "customers-kpi-total"), QStringLiteral("0"));
  // Add stays available over the error panel; it is hidden only over the empty panels checked
  // further down.
  EXPECT_NE(rig.visible(QStringLiteral("customers-add")), nullptr);
  const qsizetype before = rig.requests("GET", "/api/customers").size();
  // The retry meets the same 403, so its effect shows in the request count and not on the page.
  QTest::mouseClick(failed->actionButton(), Qt::LeftButton);
  EXPECT_TRUE(rig.settleStepping([&] { return rig.requests("GET", "/api/customers").size() > before; })) << "Retry loads again";

  rig.click(QStringLiteral("customers-search-toggle"));
  rig.type(QStringLiteral("customers-search"), QStringLiteral("zz"));
  ASSERT_TRUE(rig.settleUntil([&] {
    // The panel may not be there yet while this is polled, so the pointer is tested before its
    // title is read.
    EmptyState *empty = rig.emptyState(QStringLiteral("customers-empty"));
    return empty && empty->setup().title == QStringLiteral("No matches");
  }));
  // A search without matches offers no action, whereas an empty directory offers to add the first
  // customer, although both panels share one object name.
  EXPECT_FALSE(rig.emptyState(QStringLiteral("customers-empty"))->setup().actionLabel.has_value());
  EXPECT_EQ(rig.visible(QStringLiteral("customers-add")), nullptr) << "Add hides over an empty list";

  CustomersRig none;
  none.server.route(QStringLiteral("GET"), QStringLiteral("/api/customers"), listOf(Json::array()));
  none.openDirectory();
  ASSERT_TRUE(none.settleUntil([&] { return none.emptyState(QStringLiteral("customers-empty")) != nullptr; }));
  EmptyState *empty = none.emptyState(QStringLiteral("customers-empty"));
  EXPECT_EQ(empty->setup().title, QStringLiteral("No customers yet"));
  // The label is optional; the comparison passes only if it is present and has this text.
  EXPECT_EQ(empty->setup().actionLabel, QStringLiteral("Add customer"));
  // The panel already carries the Add action, so the separate button would offer it twice.
  EXPECT_EQ(none.visible(QStringLiteral("customers-add")), nullptr);
  QTest::mouseClick(empty->actionButton(), Qt::LeftButton);
  none.settleUntil([&] { return none.router->location() != QStringLiteral("/home/customers"); });
  EXPECT_EQ(none.router->location(), QStringLiteral("/home/customers/new"));
}

TEST(CustomersDirectoryTest, CardsOpenTheirCustomerAndALongPressOpensTheProfile) {
  CustomersRig rig;
  // Amounts are in paisa and a debt is negative: -600000 is Tk 6,000.00 owed, against a limit of
  // 500000, or Tk 5,000.00. The space in the id is deliberate, for the route check at the end.
  Json owing = customerJson("c over", "Karim", "01811111111", -600000, 500000);  // owes 6,000 of 5,000
  Json unlimited = customerJson("c-free", "", "01911111111", -900000, 0);        // no limit: never danger
  // The phone becomes the title only when both name and name_bn are empty.
  unlimited["name_bn"] = "";
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/customers"), listOf(Json::array({owing, unlimited})));
  rig.openDirectory();
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("customer-card-c-free")) != nullptr; }));
  EXPECT_EQ(rig.textOf(QStringLiteral("customer-name-c-free")), QStringLiteral("01911111111")) << "titled by the phone";
  // The avatar takes the first character of the title, which here is the first digit of the phone.
  EXPECT_EQ(rig.textOf(QStringLiteral("customer-avatar-c-free")), QStringLiteral("0"));
  // The row's figure is what the customer owes, the limit small beneath it.
  EXPECT_EQ(rig.textOf(QStringLiteral("customer-due-c over")), QStringLiteral("Tk 6,000.00"));
  EXPECT_EQ(rig.textOf(QStringLiteral("customer-limit-c over")), QStringLiteral("Due · limit Tk 5,000.00"));
  EXPECT_EQ(rig.textOf(QStringLiteral("customer-due-c-free")), QStringLiteral("Tk 9,000.00"));
  // A limit of 0 means none, so the label leaves the limit out instead of showing Tk 0.00.
  EXPECT_EQ(rig.textOf(QStringLiteral("customer-limit-c-free")), QStringLiteral("Due"));

  // Opens a customer's profile by sending the card a context menu event, and tells whether the
  // sheet appeared. sendEvent delivers at once and takes no ownership, so the event can live on
  // the stack. The card must already be on screen.
  const auto profileOf = [&rig](const char *id) {
    QWidget *card = rig.visible(QString::fromLatin1("customer-card-") + QString::fromLatin1(id));
    QContextMenuEvent event(QContextMenuEvent::Mouse, card->rect().center(), card->mapToGlobal(card->rect().center()));
    QCoreApplication::sendEvent(card, &event);
    return rig.settleUntil([&] { return rig.visible(QStringLiteral("customer-profile-sheet")) != nullptr; });
  };
  // Compares the two labels of the open sheet with each other instead of with a fixed colour, so
  // the check holds under any palette in which danger differs from normal text.
  const auto tonesDiffer = [&rig] {
    const QColor balance = rig.visible<QLabel>(QStringLiteral("customer-profile-balance"))->palette().color(QPalette::WindowText);
    const QColor limit = rig.visible<QLabel>(QStringLiteral("customer-profile-limit"))->palette().color(QPalette::WindowText);
    return balance != limit;
  };
  ASSERT_TRUE(profileOf("c over"));
  EXPECT_EQ(rig.textOf(QStringLiteral("customer-profile-balance")), QStringLiteral("Tk 6,000.00"));
  EXPECT_EQ(rig.textOf(QStringLiteral("customer-profile-address")), QStringLiteral("No address on file"));
  EXPECT_EQ(rig.textOf(QStringLiteral("customer-profile-since")), QStringLiteral("Jan 1, 2025"));
  EXPECT_TRUE(tonesDiffer()) << "past a positive limit the balance is in the danger colour";
  rig.click(QStringLiteral("customer-profile-close"));
  // The first sheet must be gone before the second is opened; otherwise profileOf would find the
  // old one and succeed at once.
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("customer-profile-sheet")) == nullptr; }));
  ASSERT_TRUE(profileOf("c-free"));
  EXPECT_FALSE(tonesDiffer()) << "a limit of 0 never marks the balance";
  rig.click(QStringLiteral("customer-profile-close"));
  rig.settleUntil([&] { return rig.visible(QStringLiteral("customer-profile-sheet")) == nullptr; });

  rig.click(QStringLiteral("customer-card-c over"));
  rig.settleUntil([&] { return rig.router->location() != QStringLiteral("/home/customers"); });
  // QUrl::path decodes percent-encoding, so the space in the id is compared as a space. An id
  // split over two segments or cut short would not match.
  EXPECT_EQ(QUrl(rig.router->location()).path(), QStringLiteral("/home/customers/c over")) << "the id as one segment";
}

// --- New customer ---------------------------------------------------------------------------------------

// A language switched while the new-customer or the edit form is open, with a name typed badly and a phone typed:
// no English text is left where the form has a Bengali one (the field's error included), and every field keeps
// what was typed.
TEST(CustomerFormsLanguageTest, ALanguageSwitchTurnsTheOpenFormBengaliWithWhatWasTyped) {
  struct RestoreLocale {
    QLocale saved = QLocale();
    ~RestoreLocale() { setAppLocale(saved); }
  } restore;
  for (const bool editing : {false, true}) {
    SCOPED_TRACE(editing ? "edit" : "new");
    // Brings a rig's form into one fixed state, blank name, short phone and a note, and returns
    // the texts it then shows. All three rigs go through it, so their text sets differ only by
    // language. It uses EXPECT because an ASSERT can't be used in a function that returns a value.
    const auto opened = [&](CustomersRig &rig, bool bengali) {
      rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/customers/c-1"),
                       okData(Json{{"customer", customerJson("c-1", "Rahim Uddin", "01711222333", -50000, 5000000)}}));
      if (editing) {
        rig.openEdit(QStringLiteral("c-1"), bengali);
        EXPECT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("customer-edit-form")) != nullptr; }));
      } else {
        rig.openNew(bengali);
      }
      // The edit form arrives filled with the stored customer, so its fields are emptied before
      // typing; on the new form this changes nothing.
      rig.visible<QLineEdit>(QStringLiteral("customer-form-name"))->clear();
      // A single space counts as typing but leaves the name blank, which brings out the name error
      // so that its translation is checked too.
      rig.type(QStringLiteral("customer-form-name"), QStringLiteral(" "));
      rig.visible<QLineEdit>(QStringLiteral("customer-form-phone"))->clear();
      rig.type(QStringLiteral("customer-form-phone"), QStringLiteral("0171"));
      rig.visible<QPlainTextEdit>(QStringLiteral("customer-form-notes"))->setPlainText(QStringLiteral("Pays on Fridays"));
      EXPECT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("customer-form-name-error")) != nullptr; }));
      return test::settledTextsIn(rig.window());
    };
    CustomersRig english;
    // Two references are gathered before the switch: the form opened in English and the form
    // opened in Bengali. The third rig is opened in English and switched, then measured against
    // both.
    const QSet<QString> englishTexts = opened(english, false);
    CustomersRig bengali;
    const QSet<QString> bengaliTexts = opened(bengali, true);
    CustomersRig rig;
    opened(rig, false);
    setAppLocale(localeOf(AppLanguage::bn));
    const QSet<QString> switched = test::settledTextsIn(rig.window());
    const QStringList left = test::englishLeftAfterSwitch(englishTexts, bengaliTexts, switched);
    EXPECT_TRUE(left.isEmpty()) << left.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(switched, bengaliTexts) << "the form reads as it does opened in Bengali";
    // A control: handing in the English texts as if they were the switched ones must report
    // leftovers. Without it, a comparison that finds nothing at all would pass above.
    EXPECT_FALSE(test::englishLeftAfterSwitch(englishTexts, bengaliTexts, englishTexts).isEmpty());
    EXPECT_EQ(rig.visible<QLineEdit>(QStringLiteral("customer-form-phone"))->text(), QStringLiteral("0171"));
    EXPECT_EQ(rig.visible<QPlainTextEdit>(QStringLiteral("customer-form-notes"))->toPlainText(), QStringLiteral("Pays on Fridays"));
    EXPECT_EQ(rig.visible<QPlainTextEdit>(QStringLiteral("customer-form-notes"))->placeholderText(),
              QStringLiteral("কর্মীদের জন্য অভ্যন্তরীণ নোট"));
    // The edit turn has to start from English again; the restoring object acts only when the whole
    // test ends.
    setAppLocale(localeOf(AppLanguage::en));
  }
}

TEST(CustomerNewScreenTest, SaveWaitsForANameAndAPhoneAndQueuesTheCustomer) {
  CustomersRig rig;
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/customers"), listOf(Json::array()));
  rig.openNew();
  EXPECT_FALSE(rig.enabled(QStringLiteral("customer-new-save")));
  EXPECT_EQ(rig.textOf(QStringLiteral("customer-new-hint")), QStringLiteral("Name and phone are required"));
  // Four digits are a valid beginning but not a whole number, so the error shows while the user is
  // still typing.
  rig.type(QStringLiteral("customer-form-phone"), QStringLiteral("0171"));
  EXPECT_EQ(rig.textOf(QStringLiteral("customer-form-phone-error")), QStringLiteral("Phone must be 11 digits starting with 01"));
  rig.visible<QLineEdit>(QStringLiteral("customer-form-phone"))->clear();
  // After the letters are dropped, "(017) 11-222 333" fills the 16 characters allowed, and the
  // space and the three nines after it are refused. It still holds the 11 digits 01711222333, so
  // the phone counts as valid.
  rig.type(QStringLiteral("customer-form-phone"), QStringLiteral("abc(017) 11-222 333 999"));
  EXPECT_EQ(rig.visible<QLineEdit>(QStringLiteral("customer-form-phone"))->text(), QStringLiteral("(017) 11-222 333"))
      << "letters dropped, the 17th character refused";
  rig.visible<QLineEdit>(QStringLiteral("customer-form-limit"))->clear();
  // The x is dropped; ten digits, the point and one decimal make 12 characters, so the final 2 and
  // 3 don't get in.
  rig.type(QStringLiteral("customer-form-limit"), QStringLiteral("x1234567890.123"));
  EXPECT_EQ(rig.visible<QLineEdit>(QStringLiteral("customer-form-limit"))->text(), QStringLiteral("1234567890.1"))
      << "the 13th character refused";
  rig.visible<QLineEdit>(QStringLiteral("customer-form-limit"))->setText(QStringLiteral("2500"));
  EXPECT_FALSE(rig.enabled(QStringLiteral("customer-new-save"))) << "no name yet";
  rig.type(QStringLiteral("customer-form-name"), QStringLiteral("Nasrin Akter"));
  ASSERT_TRUE(rig.enabled(QStringLiteral("customer-new-save")));
  EXPECT_EQ(rig.visible(QStringLiteral("customer-new-hint")), nullptr);

  rig.click(QStringLiteral("customer-new-save"));
  rig.settleUntil([&] { return rig.router->location() == QStringLiteral("/home/customers"); });
  EXPECT_EQ(rig.snackText(), QStringLiteral("Customer created (queued)"));
  EXPECT_EQ(rig.router->location(), QStringLiteral("/home/customers")) << "back to the page before";
  const auto rows = rig.outboxRows();
  // An ASSERT, because rows[0] is read next and an empty list has no such element.
  ASSERT_EQ(rows.size(), 1);
  EXPECT_EQ(rows[0].first, QStringLiteral("customer.create"));
  // Compared as text, so the order of keys counts as well. The phone has lost its brackets, spaces
  // and dash, the limit of 2500 has become 250000 paisa, and the fields left empty are absent. The
  // id and the time can be written out here only because the rig supplies fixed ones.
  EXPECT_EQ(rows[0].second, QStringLiteral(R"({"client_temp_id":"cus_tmp_00000000-0000-4000-8000-000000000001",)"
                                           R"("name":"Nasrin Akter","phone":"01711222333","on_account_limit_paisa":250000,)"
                                           R"("created_at":"2026-05-20T06:00:00.000Z","created_by":"usr_1"})"));
}

TEST(CustomerNewScreenTest, WithNoPageBehindASaveGoesToTheDirectoryInBengali) {
  CustomersRig rig;
  // Goes straight to the form, so there is no earlier page to return to and the save has to choose
  // the directory itself.
  rig.router->go(QStringLiteral("/home/customers/new"));
  rig.show([&](QWidget *parent) { return new CustomerNewScreen(*rig.container, rig.router.get(), parent); }, {900, 760}, true);
  rig.visible<QLineEdit>(QStringLiteral("customer-form-name"))->setText(QStringLiteral("নাসরিন আক্তার"));
  rig.visible<QLineEdit>(QStringLiteral("customer-form-phone"))->setText(QStringLiteral("+8801711222333"));
  // Lets the form take in the texts set from code before the save button is used.
  rig.settle(40);
  rig.press(QStringLiteral("customer-new-save"));
  rig.settleUntil([&] { return rig.router->location() == QStringLiteral("/home/customers"); });
  EXPECT_EQ(rig.snackText(), QStringLiteral("গ্রাহক তৈরি হয়েছে (সারিবদ্ধ)"));
  EXPECT_EQ(rig.router->location(), QStringLiteral("/home/customers"));
  EXPECT_EQ(rig.container->read(customersOptimisticCacheProvider).size(), 1) << "the queued customer stands in every list";
}

// --- Edit customer --------------------------------------------------------------------------------------

class CustomerEditScreenTest : public ::testing::Test {
 protected:
  // Serves two customers in two shapes: c-1 wrapped in a "customer" object and c-2 as the bare
  // object. The tests load the form from both, so reading must cope with either. c-2 is inactive,
  // which the form treats as suspended.
  void SetUp() override {
    Json known = customerJson("c-1", "Rahim Uddin", "01711222333", -50000, 5000000);
    known["address"] = "Road 7";
    known["email"] = "r@example.com";
    rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/customers/c-1"), okData(Json{{"customer", known}}));
    Json suspended = customerJson("c-2", "Karim", "01811222333");
    suspended["status"] = "inactive";
    rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/customers/c-2"), okData(suspended));
  }
  // Opens the edit form and waits until the customer has arrived, since the fields exist only from
  // then on. An ASSERT in a helper ends the helper, not the test that called it.
  void openLoaded(const char *id = "c-1") {
    rig.openEdit(QString::fromLatin1(id));
    ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("customer-edit-form")) != nullptr; }));
  }
  // Finds the field anew at each call, so no pointer is kept across a reload. It gives null when
  // the field isn't visible, so the form must be loaded first.
  QLineEdit *field(const char *key) { return rig.visible<QLineEdit>(QString::fromLatin1(key)); }
  // Answers the manager PIN dialog with the PIN (and reason), or cancels it.
  void answerPin(std::optional<QString> pin, const QString &reason = QString()) {
    // The dialog opens some time after the click that asks for it, so its field is awaited before
    // anything is typed.
    ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("manager-pin-field")) != nullptr; }));
    if (!pin) {
      rig.click(QStringLiteral("manager-pin-cancel"));
    } else {
      rig.type(QStringLiteral("manager-pin-field"), *pin);
      // The phone change is confirmed with a PIN alone, while suspending and archiving give a
      // reason as well.
      if (!reason.isEmpty()) rig.type(QStringLiteral("manager-pin-reason"), reason);
      rig.click(QStringLiteral("manager-pin-submit"));
    }
    // Gives the answer time to take effect, so that a caller expecting an empty outbox after a
    // cancel doesn't look too early.
    rig.settle(100);
  }

  // GoogleTest builds a new fixture for each test, so the routes, outbox and typed text here are
  // not shared between tests.
  CustomersRig rig;
};

TEST_F(CustomerEditScreenTest, TheFormIsFilledOnceAndKeepsWhatIsTyped) {
  openLoaded();
  EXPECT_EQ(field("customer-form-name")->text(), QStringLiteral("Rahim Uddin"));
  // 5000000 paisa become 50000.00, without the currency sign and the grouping commas used in the
  // directory, as an editable amount.
  EXPECT_EQ(field("customer-form-limit")->text(), QStringLiteral("50000.00"));
  EXPECT_EQ(field("customer-form-email")->text(), QString()) << "the e-mail is sent only when typed";
  EXPECT_EQ(rig.visible<QPlainTextEdit>(QStringLiteral("customer-form-notes"))->toPlainText(), QString());
  EXPECT_EQ(rig.visible<QPlainTextEdit>(QStringLiteral("customer-form-address"))->toPlainText(), QStringLiteral("Road 7"));
  field("customer-form-name")->setText(QStringLiteral("Rahim Uddin Ahmed"));
  const int loads = rig.requests("GET", "/api/customers/c-1").size();
  // Storing an unrelated customer in the overlay is enough to make the form load c-1 again, which
  // gives the test a reload while unsaved text stands in the name field.
  mutateCache(*rig.container, [](CustomerOverlay &overlay) {
    Customer other;
    other.id = QStringLiteral("c-9");
    overlay.put(other);
  });
  // Proves the reload really happened; without it, the unchanged name below would prove nothing.
  ASSERT_TRUE(rig.settleUntil([&] { return rig.requests("GET", "/api/customers/c-1").size() > loads; }));
  EXPECT_FALSE(rig.settleUntil([&] { return field("customer-form-name")->text() != QStringLiteral("Rahim Uddin Ahmed"); }, 100))
      << "a reload does not overwrite typing";
  EXPECT_EQ(field("customer-form-name")->text(), QStringLiteral("Rahim Uddin Ahmed")) << "a reload does not overwrite typing";
}

TEST_F(CustomerEditScreenTest, OnlyAPhoneChangeAsksForTheManagersPin) {
  openLoaded();
  rig.visible<QPlainTextEdit>(QStringLiteral("customer-form-address"))->setPlainText(QStringLiteral("House 4, Road 2"));
  rig.click(QStringLiteral("customer-edit-save"));
  rig.settleUntil([&] { return rig.snackText() == QStringLiteral("Customer updated (queued)"); });
  EXPECT_EQ(rig.visible(QStringLiteral("manager-pin-field")), nullptr) << "an address edit asks nothing";
  EXPECT_EQ(rig.snackText(), QStringLiteral("Customer updated (queued)"));
  ASSERT_EQ(rig.outboxRows().size(), 1);
  // Just the changed field is sent, although the form also holds the name, phone and limit.
  EXPECT_EQ((*parseJson(rig.outboxRows()[0].second.toStdString()))["fields"].dump(), R"({"address":"House 4, Road 2"})");
}

TEST_F(CustomerEditScreenTest, TheSameNumberInTheInternationalFormNeedsThePin) {
  openLoaded();
  // The same number as the stored 01711222333 with +88 in front. The comparison goes by the text,
  // so this counts as a phone change.
  field("customer-form-phone")->setText(QStringLiteral("+8801711222333"));
  rig.settle(40);
  rig.click(QStringLiteral("customer-edit-save"));
  answerPin(std::nullopt);
  EXPECT_TRUE(rig.outboxRows().isEmpty()) << "a cancelled dialog queues nothing";
  EXPECT_EQ(field("customer-form-phone")->text(), QStringLiteral("+8801711222333")) << "and keeps what was typed";

  // A cancel must leave the form usable: the second save has to ask for the PIN again.
  rig.click(QStringLiteral("customer-edit-save"));
  // The title is read before answering, because submitting the PIN closes the dialog.
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("manager-pin-title")) != nullptr; }));
  EXPECT_EQ(rig.textOf(QStringLiteral("manager-pin-title")), QStringLiteral("Manager PIN to change the phone"));
  answerPin(QStringLiteral("7392"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.outboxRows().size() == 1; }));
  const Json payload = *parseJson(rig.outboxRows()[0].second.toStdString());
  // The phone goes out as typed, with its +88 kept, and the untouched fields stay out.
  EXPECT_EQ(payload["fields"].dump(), R"({"phone":"+8801711222333"})");
  // The hash covers the user id, a colon and the PIN, here "usr_1:7392", so the same PIN gives
  // another hash for another user.
  EXPECT_EQ(payload["manager_pin_hash"], sha256Hex(QStringLiteral("usr_1:7392")).toStdString());
  EXPECT_EQ(payload["manager_user_id"], "usr_1");
}

TEST_F(CustomerEditScreenTest, ArchivingClosesTheFormAndTheDetailBeneathIt) {
  openLoaded();
  EXPECT_TRUE(rig.enabled(QStringLiteral("customer-edit-suspend")));
  rig.click(QStringLiteral("customer-edit-archive"));
  answerPin(QStringLiteral("7392"), QStringLiteral("Moved to Chattogram"));
  // Archiving passes over the customer's own page and lands on the directory, as that page would
  // show a customer no longer in use.
  ASSERT_TRUE(rig.settleUntil([&] { return rig.router->location() == QStringLiteral("/home/customers"); }));
  EXPECT_EQ(rig.snackText(), QStringLiteral("Customer archived (queued)"));
  const auto rows = rig.outboxRows();
  ASSERT_EQ(rows.size(), 1);
  EXPECT_EQ(rows[0].first, QStringLiteral("customer.archive"));
  EXPECT_EQ((*parseJson(rows[0].second.toStdString()))["reason"], "Moved to Chattogram");
}

TEST_F(CustomerEditScreenTest, ASuspendedCustomerCanOnlyBeArchived) {
  openLoaded("c-2");
  EXPECT_FALSE(rig.enabled(QStringLiteral("customer-edit-suspend")));
  EXPECT_TRUE(rig.enabled(QStringLiteral("customer-edit-archive")));
}

TEST_F(CustomerEditScreenTest, SuspendingQueuesTheRowAndGoesBackOnce) {
  openLoaded();
  rig.click(QStringLiteral("customer-edit-suspend"));
  answerPin(QStringLiteral("7392"), QStringLiteral("Unpaid since March"));
  // Suspending goes back one step only, to the customer's page, since the customer remains;
  // archiving goes two.
  ASSERT_TRUE(rig.settleUntil([&] { return rig.router->location() == QStringLiteral("/home/customers/c-1"); }));
  EXPECT_EQ(rig.snackText(), QStringLiteral("Customer suspended (queued)"));
  ASSERT_EQ(rig.outboxRows().size(), 1);
  EXPECT_EQ(rig.outboxRows()[0].first, QStringLiteral("customer.suspend"));
}

TEST_F(CustomerEditScreenTest, AnUnknownCustomerCannotBeLoaded) {
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/customers/c-404"), refusal(404, "not_found", "No such customer"));
  rig.openEdit(QStringLiteral("c-404"));
  ASSERT_TRUE(rig.settleStepping([&] { return rig.emptyState(QStringLiteral("customer-edit-error")) != nullptr; }));
  EXPECT_EQ(rig.emptyState(QStringLiteral("customer-edit-error"))->setup().title, QStringLiteral("Could not load customer"));
  // Unlike the directory's error panel, this one offers no button to try again.
  EXPECT_FALSE(rig.emptyState(QStringLiteral("customer-edit-error"))->setup().actionLabel.has_value());
}

}  // namespace
}  // namespace tavro::customers_screens_test
