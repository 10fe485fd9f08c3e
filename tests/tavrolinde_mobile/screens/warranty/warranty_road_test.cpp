// A claim's whole road against the API stand-in, driven by the screens' keys as a shop's staff would: the
// gadget shop's owner looks up a sold phone by its IMEI, opens a claim, moves it from requested through
// inspecting, an estimate of 12.5 taka, approved, repairing and ready to delivered, and prints its slip on
// a receipt printer listening on loopback.
#include "tests/tavrolinde_mobile/screens/warranty/warranty_test_support.h"

#include "tavrolinde_mobile/src/hardware/printer/lan_thermal_printer.h"
#include "tavrolinde_mobile/src/net/api_envelope.h"
#include "tavrolinde_mobile/src/net/http_transport.h"
#include "tests/support/api_standin/api_standin.h"
#include "tests/support/escpos_decoder.h"
#include "tests/support/loopback_raw_printer.h"

namespace tavro::warranty_test {
namespace {

QString signInToStandin(const test::ApiStandin &standin) {
  HttpTransport transport;
  HttpRequest request;
  request.method = "POST";
  request.url = QUrl(standin.origin() + QStringLiteral("/api/auth/login"));
  request.headers.set("Accept", "application/json");
  request.headers.set("Content-Type", "application/json");
  request.body = QByteArray::fromStdString(Json{{"email", "owner@demo-gadgets.test"}, {"password", "owner-pass-1"}}.dump());
  request.resendable = false;
  const ApiResult answer = readHttpResult(test::awaitTask(transport.send(std::move(request))));
  return answer.isOk() ? QString::fromStdString(answer.value().value("token", "")) : QString();
}

TEST(WarrantyRoad, AClaimForALookedUpPhoneGoesFromIntakeToHandBackAndPrintsItsSlip) {
  QTemporaryDir state;
  test::ApiStandin standin(test::ApiStandin::Options{state.path()});
  ASSERT_TRUE(standin.isListening());
  const QString token = signInToStandin(standin);
  ASSERT_FALSE(token.isEmpty());
  WarrantyRig rig(true, standin.origin());
  // The key ends in the same "demo-gadgets" that the rig passes to makeApiClient, and the write is
  // awaited so the token is stored before the first screen asks for anything.
  test::awaitTask(rig.secureStore()->write(QStringLiteral("jwt_demo-gadgets"), token));
  test::LoopbackRawPrinter paper;
  // Takes the place of the rig's default FakePrinter; posPrinterProvider watches this provider, so
  // the screens get the network printer.
  rig.container->set(warrantyRigPrinterProvider, std::static_pointer_cast<Printer>(std::make_shared<LanThermalPrinter>(
                                                     QStringLiteral("127.0.0.1"), int(paper.port()), systemTimerFactory())));

  rig.openNew();
  rig.type(QStringLiteral("warranty-device-field"), QStringLiteral("356938035643809"));
  QTest::keyClick(rig.visible<QLineEdit>(QStringLiteral("warranty-device-field")), Qt::Key_Return);
  ASSERT_TRUE(rig.settleUntil([&] { return rig.shows(QStringLiteral("warranty-lookup-customer")); }));
  rig.setText(QStringLiteral("warranty-problem-field"), QStringLiteral("No sound from the speaker"));
  rig.click(QStringLiteral("warranty-create-button"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.router->location().startsWith(QLatin1String("/home/warranty/wcl_")); }));
  // "/home/warranty/" is 15 characters long, so mid(15) leaves the id, starting at "wcl_".
  const QString id = QUrl::fromPercentEncoding(rig.router->location().mid(15).toLatin1());

  auto *detail = rig.openDetail(id);
  ASSERT_TRUE(detail->detail());
  EXPECT_EQ(detail->detail()->claim.status, QStringLiteral("requested"));
  EXPECT_EQ(detail->detail()->saleNo, std::optional<QString>(QStringLiteral("S-2026-0142")));
  // The actions of a new status show once the page has laid them out, not in the turn its answer came.
  const auto press = [&](const QString &name) {
    ASSERT_TRUE(rig.settleUntil([&] { return rig.shows(name); })) << name.toStdString();
    rig.click(name);
  };
  // The target status names the button to press, as in "warranty-action-advance-inspecting".
  // Waiting for isLoading() to end as well as for the status keeps the next press from landing
  // during a reload.
  auto advance = [&](const char *to) {
    press(QStringLiteral("warranty-action-advance-") + QString::fromLatin1(to));
    ASSERT_TRUE(rig.settleUntil([&] { return rig.shows(QStringLiteral("warranty-advance-confirm")); }));
    press(QStringLiteral("warranty-advance-confirm"));
    ASSERT_TRUE(rig.settleUntil([&] { return detail->detail() && detail->detail()->claim.status == QLatin1String(to) && !detail->isLoading(); }));
  };
  advance("inspecting");
  press(QStringLiteral("warranty-action-estimate"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.shows(QStringLiteral("warranty-estimate-amount")); }));
  rig.type(QStringLiteral("warranty-estimate-amount"), QStringLiteral("12.5"));
  press(QStringLiteral("warranty-estimate-confirm"));
  ASSERT_TRUE(rig.settleUntil([&] { return detail->detail()->claim.status == QLatin1String("estimate_pending") && !detail->isLoading(); }));
  // The typed 12.5 is held in minor units: 12.5 x 100 = 1250.
  EXPECT_EQ(detail->detail()->claim.estimateMinor, std::optional<qint64>(1250));
  // The page draws the new claim after the state holds it.
  rig.settleUntil([&] { return rig.textOf(QStringLiteral("warranty-detail-estimate")) == QStringLiteral("Tk 12.50"); });
  // The wait above may run out without failing, so this check decides, and reports the text really
  // shown.
  EXPECT_EQ(rig.textOf(QStringLiteral("warranty-detail-estimate")), QStringLiteral("Tk 12.50"));
  for (const char *to : {"approved", "repairing", "ready", "delivered"}) advance(to);
  // A delivered claim offers no further action, so the whole bar goes away.
  EXPECT_TRUE(rig.settleUntil([&] { return !rig.shows(QStringLiteral("warranty-action-bar")); }));
  // Six moves were made (inspecting, estimate_pending, approved, repairing, ready, delivered);
  // with the entry for the request itself that makes 7.
  EXPECT_EQ(detail->detail()->events.size(), 7);

  press(QStringLiteral("warranty-print-claim-slip"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.shows(QStringLiteral("warranty-slip-print-thermal")); }));
  press(QStringLiteral("warranty-slip-print-thermal"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.textOf(QStringLiteral("warranty-slip-message")) == QLatin1String("Sent to printer"); }));
  // The job is complete only once the printer's connection has closed; decoding earlier could read
  // half a slip.
  ASSERT_TRUE(paper.waitForClosed(1));
  const test::DecodedReceipt printed = test::decodeEscPos(paper.connections().first(), rig.container->read(paperWidthProvider));
  // Rows are joined by line breaks, so a number wrapped over two rows would not be found below.
  const QString text = printed.rows.join(QLatin1Char('\n'));
  EXPECT_TRUE(text.contains(detail->detail()->claim.claimNo)) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("356938035643809")));
}

}  // namespace
}  // namespace tavro::warranty_test
