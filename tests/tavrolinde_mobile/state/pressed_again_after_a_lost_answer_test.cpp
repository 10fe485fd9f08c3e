// Writes that cost money or act in the world, pressed again after every answer of the first press was lost,
// against the API stand-in's books: the courier card's booking (another service chosen the second time, and
// from the order page opened again) books one parcel, and the SMS page's test send (its wording in the other
// language the second time) sends one message and spends one credit. The answer of the press that gets one
// is the first press's record.
#include "tavrolinde_mobile/src/net/api_client.h"
#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/net/sms_credit_client.h"
#include "tavrolinde_mobile/src/state/orders.h"
#include "tavrolinde_mobile/src/state/sms_credit.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tests/support/api_standin/api_standin.h"
#include "tests/support/await_task.h"
#include "tests/support/loopback_api_client.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tavro {
namespace {

using Json = nlohmann::ordered_json;
using test::ApiStandin;

// The pharmacy's cashier signed in to the stand-in, and a page's container over that sign-in's API client.
struct SignedInPharmacy {
  SignedInPharmacy()
      : standin(ApiStandin::Options{state.path()}),
        api(test::signedInStandinClient(standin.origin(), std::make_shared<SecureStore>(secrets.path()), systemTimerFactory(),
                                        QString::fromLatin1(ApiStandin::kPharmacy), QStringLiteral("cashier@demo-pharmacy.test"),
                                        QStringLiteral("cashier-pass-1"))) {}
  // A page opened over the sign-in: its own container, the same API client.
  std::unique_ptr<ProviderContainer> openPage() const {
    return std::make_unique<ProviderContainer>(std::vector<Override>{overrideWithValue(apiClientProvider, api)});
  }
  Json books() { return standin.books(QString::fromLatin1(ApiStandin::kPharmacy)); }

  QTemporaryDir state;
  QTemporaryDir secrets;
  ApiStandin standin;
  std::shared_ptr<ApiClient> api;
};

QList<Json> parcelsOf(const Json &books, const std::string &orderId) {
  QList<Json> parcels;
  for (const Json &shipment : books["shipments"]) {
    if (shipment.value("order_id", "") == orderId) parcels.append(shipment);
  }
  return parcels;
}

TEST(PressedAgainAfterALostAnswer, TheCourierIsBookedOnceForTheOrder) {
  SignedInPharmacy shop;
  ASSERT_TRUE(shop.standin.isListening());
  const QString order = QStringLiteral("ord_2001");
  ASSERT_TRUE(parcelsOf(shop.books(), "ord_2001").isEmpty());
  const auto loseEveryAttempt = [&] {
    // The API client tries a keyed booking three times on its own: every answer is lost.
    for (int i = 0; i < 3; ++i) shop.standin.dropAnswerOfNext(QStringLiteral("POST"), QStringLiteral("/api/courier/shipments"));
  };

  auto page = shop.openPage();
  loseEveryAttempt();
  const auto first = test::awaitTask(bookCourierShipment(*page, order, QStringLiteral("pathao")));
  ASSERT_TRUE(first && first->isErr());
  EXPECT_EQ(first->error().kind(), OrdersErrorKind::network);
  loseEveryAttempt();
  const auto again = test::awaitTask(bookCourierShipment(*page, order, QStringLiteral("steadfast")));
  ASSERT_TRUE(again && again->isErr()) << "the second press's answers were lost too";
  // The order page opened again, the booking pressed there.
  page.reset();
  auto reopened = shop.openPage();
  const auto last = test::awaitTask(bookCourierShipment(*reopened, order, QStringLiteral("steadfast")));
  ASSERT_TRUE(last && last->isOk());

  const QList<Json> parcels = parcelsOf(shop.books(), "ord_2001");
  ASSERT_EQ(parcels.size(), 1) << shop.books()["shipments"].dump();
  EXPECT_EQ(parcels[0].value("provider", ""), "pathao") << "the first press's parcel";
  EXPECT_EQ(parcels[0].value("fee_minor", qint64(0)), 6000);
  EXPECT_EQ(last->value().id, QString::fromStdString(parcels[0].value("id", "")));

  // Booked and answered, the order's next booking (a re-book after a failed pickup) is another parcel.
  const auto rebook = test::awaitTask(bookCourierShipment(*reopened, order, QStringLiteral("pathao")));
  ASSERT_TRUE(rebook && rebook->isOk());
  EXPECT_EQ(parcelsOf(shop.books(), "ord_2001").size(), 2);
}

TEST(PressedAgainAfterALostAnswer, ATestSmsIsSentOnceAndSpendsOneCredit) {
  SignedInPharmacy shop;
  ASSERT_TRUE(shop.standin.isListening());
  auto page = shop.openPage();
  const QString to = QStringLiteral("01711000101");

  // The test send goes once: its one answer is lost, after the server sent it.
  shop.standin.dropAnswerOfNext(QStringLiteral("POST"), QStringLiteral("/api/sms/send"));
  const auto first = test::awaitTask(sendTestSms(*page, to, QStringLiteral("A test SMS from Rahman Pharmacy.")));
  ASSERT_TRUE(first && first->isErr());
  EXPECT_EQ(first->error().kind, SmsCreditErrorKind::network);
  const Json sent = shop.books()["sms"];
  ASSERT_EQ(sent.value("sent", qint64(0)), 1);
  // Pressed again on the page opened again, in Bengali now.
  page.reset();
  auto reopened = shop.openPage();
  const auto again = test::awaitTask(sendTestSms(*reopened, to, QStringLiteral("Rahman Pharmacy থেকে একটি টেস্ট এসএমএস।")));
  ASSERT_TRUE(again && again->isOk());

  const Json sms = shop.books()["sms"];
  EXPECT_EQ(sms.value("sent", qint64(0)), 1) << "one message";
  EXPECT_EQ(sms.value("balance", qint64(0)), sent.value("balance", qint64(0))) << "one credit";
  EXPECT_EQ(again->value().balance, sms.value("balance", qint64(0))) << "answered from the first send's record";

  // Another number is another message.
  const auto other = test::awaitTask(sendTestSms(*reopened, QStringLiteral("01819556677"), QStringLiteral("A test SMS.")));
  ASSERT_TRUE(other && other->isOk());
  EXPECT_EQ(shop.books()["sms"].value("sent", qint64(0)), 2);
}

}  // namespace
}  // namespace tavro
