// A price typed below a cart line's own, as a cashier, a manager and an owner type it: it counts against the
// cashier's discount cap as a discount does (over the cap a listed manager's PIN is asked for), and the answer
// carries the record the sale keeps: who typed it, the price it replaced, the approving manager and the hash.
#include "tests/tavrolinde_mobile/screens/pos_pay_test_support.h"

#include "tavrolinde_mobile/src/pos/price_policy.h"
#include "tavrolinde_mobile/src/screens/pos/cart_line_edits.h"
#include "tavrolinde_mobile/src/screens/pos/pos_discount_dialog.h"
#include "tests/support/loopback_http_server.h"

namespace tavro::pos_pay_test {
namespace {

struct PriceRig {
  explicit PriceRig(const QString &role, bool bengali = false, Brightness brightness = Brightness::light) {
    rig.openScreen({1200, 760}, bengali, brightness);
    signInAs(rig, role);
    rig.server.http().route(QStringLiteral("GET"), QStringLiteral("/api/users/override-managers"), [](const LoopbackHttpRequest &) {
      Json karim{{"id", "m-1"}, {"name", "Karim Uddin"}, {"role", "manager"}};
      return LoopbackHttpResponse::json(200, okData(Json{{"managers", Json::array({karim})}}));
    });
    addLine(rig, QStringLiteral("p1"), QStringLiteral("Glucometer"), 100000);
  }
  Opened<LinePriceAnswer> openDialog() {
    Opened<LinePriceAnswer> dialog =
        payOpen(showLinePriceDialog(rig.window(), *rig.container, 0, rig.cart().lines.at(0), QStringLiteral("virarozi")));
    rig.settleUntil([&] { return payVisible(rig, QStringLiteral("pos-line-price-apply")); });
    return dialog;
  }
  bool applyEnabled() { return payFind<QPushButton>(rig, QStringLiteral("pos-line-price-apply"))->isEnabled(); }
  PosSellRig rig;
};

TEST(PosPayLinePrice, APriceBelowTheLinesOwnCountsAgainstTheCashiersCap) {
  struct Case {
    const char *name;
    const char *role;
    const char *typed;
    bool needsPin;
    bool recorded;
  };
  // The cashier's cap is 5 %: Tk 50 of the Tk 1,000 line.
  const Case cases[] = {
      {"Tk 10 by a cashier", "cashier", "10", true, true},
      {"Tk 949 by a cashier, just past the cap", "cashier", "949", true, true},
      {"Tk 950 by a cashier, at the cap", "cashier", "950", false, true},
      {"Tk 10 by a manager", "manager", "10", true, true},
      {"Tk 10 by the owner", "owner", "10", false, true},
      {"Tk 1,200, above its own", "cashier", "1200", false, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    PriceRig p(QString::fromLatin1(c.role));
    Opened<LinePriceAnswer> dialog = p.openDialog();
    payType(p.rig, QStringLiteral("pos-line-price-field"), QString::fromLatin1(c.typed));
    EXPECT_EQ(payVisible(p.rig, QStringLiteral("pos-line-price-approval")), c.needsPin);
    if (c.needsPin) {
      EXPECT_FALSE(p.applyEnabled()) << "no price past the cap without a manager's PIN";
      EXPECT_EQ(payText(p.rig, QStringLiteral("pos-line-price-approval-text")),
                QStringLiteral("This price gives away more than the cashier cap allows — manager PIN required (audit-logged)."));
      payType(p.rig, QStringLiteral("pos-line-price-pin"), QStringLiteral("432"));
      EXPECT_FALSE(p.applyEnabled());
      payType(p.rig, QStringLiteral("pos-line-price-pin"), QStringLiteral("4321"));
    }
    ASSERT_TRUE(p.applyEnabled());
    payClick(p.rig, QStringLiteral("pos-line-price-apply"));
    p.rig.settleUntil([&] { return dialog.done(); });
    ASSERT_TRUE(dialog.done() && dialog.answer());
    const LinePriceAnswer &answer = *dialog.answer();
    EXPECT_EQ(answer.priceMinor, *takaInputToPaisa(QString::fromLatin1(c.typed)));
    ASSERT_EQ(answer.record.has_value(), c.recorded);
    if (!c.recorded) continue;
    EXPECT_EQ(answer.record->fromMinor, 100000);
    EXPECT_EQ(answer.record->byUserId, QStringLiteral("u-cashier"));
    EXPECT_EQ(answer.record->managerUserId, c.needsPin ? std::optional<QString>(QStringLiteral("m-1")) : std::nullopt);
    // SHA-256 of "m-1:4321", worked out apart from the program.
    EXPECT_EQ(answer.record->managerPinHash,
              c.needsPin ? std::optional<QString>(QStringLiteral("bf6d4b6046a009aa559f3ee37cae8a008241b59d38a7764e76231e756e4210df"))
                         : std::nullopt);

    // The line keeps the record in the form the sale sends: who, what it was, what it became.
    p.rig.container->notifier(posCartProvider).setLineUnitPrice(0, answer.priceMinor, answer.record);
    const Json form = p.rig.cart().lines.at(0).toJson();
    EXPECT_EQ(form["price_override"].value("from_minor", qint64(0)), 100000);
    EXPECT_EQ(form["price_override"].value("to_minor", qint64(0)), answer.priceMinor);
    EXPECT_EQ(form["price_override"].value("by_user_id", ""), "u-cashier");
  }
}

// The approval the price asks for reads in the page's language, light and dark: the warning, the manager
// to choose and the PIN.
TEST(PosPayLinePrice, TheApprovalReadsInBothLanguagesAndBrightnesses) {
  for (const bool bn : {false, true}) {
    for (const Brightness brightness : {Brightness::light, Brightness::dark}) {
      SCOPED_TRACE(bn);
      PriceRig p(QStringLiteral("cashier"), bn, brightness);
      Opened<LinePriceAnswer> dialog = p.openDialog();
      payType(p.rig, QStringLiteral("pos-line-price-field"), QStringLiteral("10"));
      ASSERT_TRUE(payVisible(p.rig, QStringLiteral("pos-line-price-approval")));
      EXPECT_EQ(payText(p.rig, QStringLiteral("pos-line-price-approval-text")),
                bn ? QStringLiteral("এই দামে ক্যাশিয়ার সীমার চেয়ে বেশি ছাড় যায় — ম্যানেজার পিন প্রয়োজন (অডিট-লগড)।")
                   : QStringLiteral("This price gives away more than the cashier cap allows — manager PIN required (audit-logged)."));
      ASSERT_TRUE(p.rig.settleUntil([&] {
        auto *manager = payFind<QComboBox>(p.rig, QStringLiteral("pos-line-price-manager"));
        return manager && manager->count() > 0;
      })) << "the listed manager is offered";
      EXPECT_TRUE(p.rig.shoot(QStringLiteral("pos-line-price-approval"), bn, brightness));
      QTest::keyClick(payFind<QLineEdit>(p.rig, QStringLiteral("pos-line-price-field")), Qt::Key_Escape);
      p.rig.settleUntil([&] { return dialog.done(); });
    }
  }
}

// A markdown under the cap still counts towards a discount given after it: together past the cap, the
// discount asks for the manager.
TEST(PosPayLinePrice, AMarkdownAndADiscountTogetherAskForTheManager) {
  PriceRig p(QStringLiteral("cashier"));
  LinePriceOverride record;
  record.fromMinor = 100000;
  record.byUserId = QStringLiteral("u-cashier");
  p.rig.container->notifier(posCartProvider).setLineUnitPrice(0, 96000, record);
  Opened<PosDiscountDialogResult> dialog = payOpen(showPosDiscountDialog(p.rig.window(), *p.rig.container, std::nullopt));
  p.rig.settleUntil([&] { return payVisible(p.rig, QStringLiteral("pos-discount-apply")); });
  payClick(p.rig, QStringLiteral("pos-discount-kind-fixed"));
  payType(p.rig, QStringLiteral("pos-discount-value"), QStringLiteral("20"));
  EXPECT_TRUE(payVisible(p.rig, QStringLiteral("pos-discount-approval"))) << "Tk 40 given by the price and Tk 20 off: 6 %";
  payType(p.rig, QStringLiteral("pos-discount-value"), QStringLiteral("10"));
  EXPECT_FALSE(payVisible(p.rig, QStringLiteral("pos-discount-approval"))) << "Tk 50 of Tk 1,000: at the cap";
  QTest::keyClick(payFind<QLineEdit>(p.rig, QStringLiteral("pos-discount-value")), Qt::Key_Escape);
  p.rig.settleUntil([&] { return dialog.done(); });
}

}  // namespace
}  // namespace tavro::pos_pay_test
