// The unit-conflict notice in each kind of shop, and the way it leads to the clashing unit: the real router
// replacing the page that shows it with the used-stock register on the clashing value.
#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_mobile/src/widgets/unit_conflict_notice.h"

#include "tests/tavrolinde_mobile/screens/receiving_test_support.h"

#include <QAbstractButton>
#include <QLabel>
#include <gtest/gtest.h>

namespace tavro::unit_conflict_notice_test {

using receiving_test::ReceivingRig;
using receiving_test::RigOptions;

// The unit id is fixed because the tests find the button by it, as "unit-conflict-open-unit_42".
// Field, value and status are what the cases vary.
UnitIdentityConflict clash(UnitIdentityField field, const QString &value, const QString &status = QStringLiteral("in_stock")) {
  UnitIdentityConflict conflict;
  conflict.field = field;
  conflict.value = value;
  conflict.unitId = QStringLiteral("unit_42");
  conflict.productName = QStringLiteral("Galaxy A55 8/256");
  conflict.status = status;
  // Dhaka is six hours ahead of UTC, so 20:30 on the 14th is 02:30 on the 15th there: the calendar
  // day depends on the zone it is read in.
  conflict.receivedAt = QDateTime(QDate(2026, 11, 14), QTime(20, 30), Qt::UTC);  // 15 Nov in Dhaka
  return conflict;
}

// The router is built on the rig's container, so `rig` is declared first: it is made before the
// router and destroyed after it.
struct NoticeRig {
  // The options are filled in a lambda so that the vertical is already set when the rig is
  // constructed from them.
  explicit NoticeRig(BusinessVertical vertical) : rig([vertical] {
    RigOptions options;
    options.vertical = vertical;
    return options;
  }()) {
    std::vector<Route> routes;
    // The routes carry just a pattern and a name. That is enough here, since the tests read the
    // router's locations and stack while the rig shows the notice itself.
    for (const char *pattern : {"/home/sync-diagnostics", "/home/inventory", "/home/inventory/used-stock"}) {
      Route route;
      route.pattern = route.name = QString::fromLatin1(pattern);
      routes.push_back(route);
    }
    router = std::make_unique<Router>(*rig.container, routes, RouteRedirect{});
  }
  // The returned pointer is set inside the builder that the rig runs. The notice belongs to the
  // page, so it must not be deleted or kept past it.
  UnitConflictNotice *show(const UnitIdentityConflict &conflict, bool bengali = false) {
    UnitConflictNotice *made = nullptr;
    rig.show(
        [&](QWidget *parent) {
          auto *page = new QWidget(parent);
          made = new UnitConflictNotice(*rig.container, *router, conflict, bengali, page);
          made->move(16, 16);
          // No layout sizes the notice, so it is done by hand: at least 600 wide and as high as
          // its hint. An empty hint of 0x0 gives 600x0.
          made->resize(made->sizeHint().expandedTo(QSize(600, 0)));
          return page;
        },
        {700, 300}, bengali);
    return made;
  }
  ReceivingRig rig;
  std::unique_ptr<Router> router;
};

// The conflict is a complete one, so the kind of shop alone decides that nothing shows. The zero
// hint means the notice asks for no room in a layout either.
TEST(UnitConflictNotice, PharmaciesAndSupermarketsSeeNothingOfIt) {
  for (const BusinessVertical vertical : {BusinessVertical::virarozi, BusinessVertical::supermarket}) {
    SCOPED_TRACE(int(vertical));
    NoticeRig notice(vertical);
    UnitConflictNotice *shown = notice.show(clash(UnitIdentityField::imei, QStringLiteral("356789012345678")));
    EXPECT_EQ(shown->sizeHint(), QSize(0, 0));
    EXPECT_EQ(notice.rig.visible(QStringLiteral("unit-conflict-headline")), nullptr);
    EXPECT_EQ(notice.rig.visible(QStringLiteral("unit-conflict-open-unit_42")), nullptr);
  }
}

TEST(UnitConflictNotice, GadgetAndMotorsShopsReadTheClashInTheirOwnWords) {
  struct Case {
    BusinessVertical vertical;
    UnitIdentityField field;
    const char *status;
    bool bengali;
    const char *word;  // what the headline must name
  };
  // A serial is tried in both kinds of shop, as only a motors shop should call it a chassis
  // number.
  for (const Case &c : {Case{BusinessVertical::gadget, UnitIdentityField::imei, "in_stock", false, "IMEI 356789012345678 is already in stock"},
                        Case{BusinessVertical::gadget, UnitIdentityField::serial, "rma_out", false, "out at the service centre"},
                        Case{BusinessVertical::motors, UnitIdentityField::serial, "in_stock", false, "Chassis/VIN 356789012345678"},
                        Case{BusinessVertical::gadget, UnitIdentityField::imei, "returned", true, "আইএমইআই 356789012345678"}}) {
    SCOPED_TRACE(c.word);
    NoticeRig notice(c.vertical);
    const UnitIdentityConflict conflict = clash(c.field, QStringLiteral("356789012345678"), QString::fromLatin1(c.status));
    notice.show(conflict, c.bengali);
    // The expected texts come from the formatter itself, so the two comparisons prove only that
    // the notice shows what it returns. The check on `c.word` pins the wording.
    const UnitConflictCopy copy = formatUnitIdentityConflict(conflict, c.vertical, c.bengali);
    EXPECT_EQ(notice.rig.textOf(QStringLiteral("unit-conflict-headline")), copy.headline);
    EXPECT_EQ(notice.rig.textOf(QStringLiteral("unit-conflict-detail")), copy.detail);
    EXPECT_TRUE(copy.headline.contains(QString::fromUtf8(c.word))) << copy.headline.toStdString();
    auto *open = notice.rig.visible<QAbstractButton>(QStringLiteral("unit-conflict-open-unit_42"));
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->text(), c.bengali ? QStringLiteral("ওই ইউনিটটি দেখুন") : QStringLiteral("Open that unit"));
  }
}

TEST(UnitConflictNotice, ALanguageSwitchMadeWhileItShowsTurnsItsWordsToIt) {
  NoticeRig notice(BusinessVertical::gadget);
  const UnitIdentityConflict conflict = clash(UnitIdentityField::imei, QStringLiteral("356789012345678"));
  UnitConflictNotice *shown = notice.show(conflict);
  // The notice is first shown in English, so Bengali comes first: each turn is then a real change,
  // and the second proves the way back.
  for (const bool bengali : {true, false}) {
    SCOPED_TRACE(bengali);
    shown->window()->setLocale(bengali ? QLocale(QLocale::Bengali, QLocale::Bangladesh) : QLocale(QLocale::English));
    const UnitConflictCopy copy = formatUnitIdentityConflict(conflict, BusinessVertical::gadget, bengali);
    // The wait allows for words that turn only once events have run. The comparison after it
    // prints both texts should the wait run out.
    EXPECT_TRUE(notice.rig.settleUntil([&] { return notice.rig.textOf(QStringLiteral("unit-conflict-headline")) == copy.headline; }));
    EXPECT_EQ(notice.rig.textOf(QStringLiteral("unit-conflict-headline")), copy.headline);
    EXPECT_EQ(notice.rig.textOf(QStringLiteral("unit-conflict-detail")), copy.detail);
    EXPECT_EQ(notice.rig.visible<QAbstractButton>(QStringLiteral("unit-conflict-open-unit_42"))->text(),
              bengali ? QStringLiteral("ওই ইউনিটটি দেখুন") : QStringLiteral("Open that unit"));
  }
}

TEST(UnitConflictNotice, OpeningTheUnitReplacesThePageWithTheRegisterOnTheWholeValue) {
  NoticeRig notice(BusinessVertical::motors);
  notice.router->go(QStringLiteral("/home/inventory"));
  notice.router->push(QStringLiteral("/home/sync-diagnostics"));
  // The space and the slash both need escaping in a query, as %20 and %2F. A value cut short or
  // left unescaped would fail one of the two checks on it below.
  notice.show(clash(UnitIdentityField::serial, QStringLiteral("AB 12/3")));
  notice.rig.click(QStringLiteral("unit-conflict-open-unit_42"));
  EXPECT_EQ(notice.router->current()->state.uri.toString(QUrl::FullyEncoded),
            QStringLiteral("/home/inventory/used-stock?q=AB%2012%2F3"));
  EXPECT_EQ(notice.router->current()->state.queryParameter(QStringLiteral("q")), QStringLiteral("AB 12/3"));
  // `go` then `push` leave two entries. Replacing the top one keeps two, where another push would
  // make three.
  ASSERT_EQ(notice.router->stack().size(), 2u) << "the diagnostics page was replaced, not stacked on";
  EXPECT_EQ(notice.router->stack().front().state.location(), QStringLiteral("/home/inventory"));
}

}  // namespace tavro::unit_conflict_notice_test
