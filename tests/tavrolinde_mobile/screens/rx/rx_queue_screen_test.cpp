// The server's review queue driven by its keys: the samples of a signed-out device, failures of a signed-in
// one, the rows' texts and where a row leads.
#include "tests/tavrolinde_mobile/screens/rx/rx_test_support.h"

#include "tavrolinde_mobile/src/net/human_error_text.h"
#include "tavrolinde_shared/src/widgets/token_pill.h"

#include <QUrl>
#include <gtest/gtest.h>

namespace tavro::rx_test {
namespace rx_queue_screen_test {

// Missing parts come back as marker texts and not as null, so a failed comparison says whether the
// row or the child within it was absent. The search is limited to the one row because all rows use
// the same child names.
QString rowText(RxRig &rig, const QString &id, const char *child) {
  QWidget *row = rig.visible(QStringLiteral("rx-queue-row-") + id);
  if (!row) return QStringLiteral("<no row>");
  // The pill is tried first and a plain label second, so one helper serves the chip as well as the
  // title and the time.
  if (auto *pill = row->findChild<TokenPill *>(QString::fromLatin1(child))) return pill->text();
  if (auto *label = row->findChild<QLabel *>(QString::fromLatin1(child))) return label->text();
  return QStringLiteral("<none>");
}

TEST(RxQueueScreenTest, SignedOutShowsTheSamplesUnderTheMockBannerAndARowOpensItsReview) {
  RxRig rig(RxRig::Options{false, true});
  rig.openQueue();
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("rx-queue-row-rx_mock_5")) != nullptr; }));
  EXPECT_EQ(rig.textOf(QStringLiteral("rx-queue-mock-text")), QStringLiteral("Mock data (offline)"));
  // The chip, title and time inside a row have names with this same prefix. Asking for buttons
  // counts the rows alone.
  EXPECT_EQ(rig.visibleNamed<QAbstractButton>(QStringLiteral("rx-queue-row-")).size(), 5);
  EXPECT_EQ(rowText(rig, QStringLiteral("rx_mock_5"), "rx-queue-row-chip"), QStringLiteral("Rejected"));
  EXPECT_EQ(rowText(rig, QStringLiteral("rx_mock_2"), "rx-queue-row-chip"), QStringLiteral("Validated"));
  rig.click(QStringLiteral("rx-queue-row-rx_mock_1"));
  // Waits for any change of location and not for the expected one, so a wrong target fails the
  // next line with the address it reached.
  ASSERT_TRUE(rig.settleUntil([&] { return rig.router->location() != QStringLiteral("/home/rx/server"); }));
  EXPECT_EQ(rig.router->location(), QStringLiteral("/home/rx/server/rx_mock_1"));
  EXPECT_FALSE(rig.router->canPop()) << "the row replaces the queue";
}

// Each case pairs a server answer with the error the client should make of it. The expected
// message is computed from that error, so the page must pass on the failure it got and not a
// general text.
TEST(RxQueueScreenTest, ASignedInFailureIsAnErrorWithRetryNeverTheSamples) {
  const struct {
    const char *name;
    LoopbackHttpResponse answer;
    AuthApiError error;
  } cases[] = {{"server error", refusal(500, "internal", "Database down"), AuthApiError::server(500, QStringLiteral("internal"), QStringLiteral("Database down"))},
               {"connection dropped", LoopbackHttpResponse::connectionReset(), AuthApiError::network(QString())}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    RxRig rig;
    // The route's handler reads this flag by reference on each request. Turning it true is enough
    // to make the retry succeed, with no second route.
    bool healthy = false;
    rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/prescriptions"), [&](const LoopbackHttpRequest &) {
      return !healthy ? c.answer : okData(Json{{"items", Json::array({Json{{"id", "rx_live"}, {"doctor_name", "Dr. Live"}}})}});
    });
    rig.openQueue();
    // The client's own retries of a dropped connection wait on the fake timers.
    ASSERT_TRUE(rig.advanceUntil([&] { return rig.emptyState(QStringLiteral("rx-queue-error")) != nullptr; }));
    EmptyState *failed = rig.emptyState(QStringLiteral("rx-queue-error"));
    EXPECT_EQ(failed->setup().title, QStringLiteral("Could not load queue"));
    EXPECT_EQ(failed->setup().message, humanErrorText(ErrorValue(c.error), false)) << "the failure's own sentence";
    EXPECT_EQ(rig.visible(QStringLiteral("rx-queue-mock-banner")), nullptr);
    // The name is a prefix, so this rules out every sample row, whichever number it has.
    EXPECT_TRUE(rig.visibleNamed<QWidget>(QStringLiteral("rx-queue-row-rx_mock")).isEmpty());
    healthy = true;
    QTest::mouseClick(failed->actionButton(), Qt::LeftButton);
    EXPECT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("rx-queue-row-rx_live")) != nullptr; })) << "Retry loads again";
  }
}

// The rows cover the odd inputs: a voided status reads Rejected, an unknown one such as on_hold
// reads Pending, and one row has neither doctor nor time. rx_a and "rx/c d" give the same instant
// in two forms, ISO text and milliseconds, so no order between these two is checked.
TEST(RxQueueScreenTest, RowsTellTheirPrescriberTimeAndStatus) {
  RxRig rig;
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/prescriptions"),
                   okData(Json{{"items", Json::array({Json{{"id", "rx_a"}, {"doctor_name", "Dr. Farhana Rahman"}, {"status", "voided"},
                                                           {"created_at", "2025-01-14T10:00:00Z"}},
                                                      Json{{"id", "rx_b"}, {"status", "on_hold"}},
                                                      Json{{"id", "rx/c d"}, {"status", "expired"}, {"created_at", "1736848800000"}}})}}));
  rig.openQueue();
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("rx-queue-row-rx_b")) != nullptr; }));
  EXPECT_EQ(rowText(rig, QStringLiteral("rx_a"), "rx-queue-row-chip"), QStringLiteral("Rejected"));
  EXPECT_EQ(rowText(rig, QStringLiteral("rx_b"), "rx-queue-row-chip"), QStringLiteral("Pending"));
  EXPECT_EQ(rowText(rig, QStringLiteral("rx/c d"), "rx-queue-row-chip"), QStringLiteral("Expired"));
  EXPECT_EQ(rowText(rig, QStringLiteral("rx_b"), "rx-queue-row-title"), QStringLiteral("No prescriber"));
  // Without created_at the time counts as zero, which lands in 1970. The same zero puts the row
  // behind the two from 2025 in the order checked below.
  EXPECT_TRUE(rowText(rig, QStringLiteral("rx_b"), "rx-queue-row-time").contains(QStringLiteral("1970")))
      << "no time shows the start of the epoch: " << rowText(rig, QStringLiteral("rx_b"), "rx-queue-row-time").toStdString();
  const QList<QAbstractButton *> rows = rig.visibleNamed<QAbstractButton>(QStringLiteral("rx-queue-row-"));
  ASSERT_EQ(rows.size(), 3);
  EXPECT_EQ(rows.last()->objectName(), QStringLiteral("rx-queue-row-rx_b")) << "none sorts last";
  // The button's name holds the raw id, slash and space included; only the address has to be
  // encoded.
  rig.click(QStringLiteral("rx-queue-row-rx/c d"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.router->location() != QStringLiteral("/home/rx/server"); }));
  // The slash must become %2F and the space %20. A bare slash would split the id into two
  // segments, rx and "c d", and the address would no longer name one prescription. The path is
  // read fully encoded because a decoded one would hide the difference.
  EXPECT_EQ(QUrl(rig.router->location()).path(QUrl::FullyEncoded), QStringLiteral("/home/rx/server/rx%2Fc%20d"))
      << "the id is one path segment";
}

}  // namespace rx_queue_screen_test
}  // namespace tavro::rx_test
