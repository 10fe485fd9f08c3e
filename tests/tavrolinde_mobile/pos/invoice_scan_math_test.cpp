/*
 * Checks the arithmetic and parsing applied to a scanned invoice, then the polling that waits for
 * a scan to finish. The first tests call plain functions on amounts in minor units, pack texts,
 * dates and unit codes. The polling tests run a coroutine against a fake clock and timers, so
 * ninety seconds pass without real waiting. Their fixture supplies scripted answers and records
 * when each fetch was made.
 */
#include "tavrolinde_mobile/src/pos/invoice_scan_math.h"

#include <gtest/gtest.h>

#include "tests/support/await_task.h"
#include "tests/support/fake_clock.h"

namespace tavro::invoice_scan_math_test {

using namespace std::chrono_literals;
using Vat = std::optional<qint64>;

TEST(InvoiceScanMath, ReconciledHeaderCharge) {
  // The amount is read through a callback, so here the list elements can be the amounts
  // themselves.
  const auto amount = [](const Vat &v) { return v; };
  // The captured lines add up to 2000, below the header, so the header's 5000 stands. When the
  // lines exceed it, as with 6000 below, their sum is used even if another line has no amount.
  EXPECT_EQ(reconciledHeaderChargeMinor(5000, QList<Vat>{2000, std::nullopt}, amount), 5000);
  EXPECT_EQ(reconciledHeaderChargeMinor(5000, QList<Vat>{2000, 4000}, amount), 6000);
  EXPECT_EQ(reconciledHeaderChargeMinor(5000, QList<Vat>{6000, std::nullopt}, amount), 6000);
  EXPECT_EQ(reconciledHeaderChargeMinor(5000, QList<Vat>{}, amount), 5000);
  // One missing amount makes the total unknown; a partial 2000 would look like a complete sum.
  EXPECT_FALSE(capturedLineTotalMinor(QList<Vat>{2000, std::nullopt}, amount));
  EXPECT_EQ(capturedLineTotalMinor(QList<Vat>{2000, 4000}, amount), 6000);
  EXPECT_EQ(scanGoodsTotalMinor(QList<qint64>{1, 2, 3}, [](qint64 v) { return v; }), 6);
}

TEST(InvoiceScanMath, PackBasis) {
  const ScanPackProduct strips{10, QStringLiteral("tablet"), QStringLiteral("tablet"), std::nullopt};
  const ScanPackProduct syrup{100, QStringLiteral("ml"), QStringLiteral("syrup"), std::nullopt};
  const ScanPackProduct single{1, QStringLiteral("tablet"), QStringLiteral("tablet"), std::nullopt};
  struct Case {
    std::optional<QString> printed;
    ScanPackProduct product;
    ScanPackBasisKind kind;
    // Present for a conflict or an unstated pack, absent when the pack agrees or there is nothing
    // to ask. The text includes the numbers involved, so a different printed count makes a
    // different question.
    std::optional<QString> question;
  };
  const Case cases[] = {
      {QStringLiteral("10's"), strips, ScanPackBasisKind::agree, std::nullopt},
      {QStringLiteral("12's"), strips, ScanPackBasisKind::conflict, QStringLiteral("conflict:disagree:12:10:10")},
      {std::nullopt, strips, ScanPackBasisKind::unstated, QStringLiteral("unstated:10")},
      {QStringLiteral("10's"), syrup, ScanPackBasisKind::conflict, QStringLiteral("conflict:measure:10::")},
      {QStringLiteral("10's"), single, ScanPackBasisKind::conflict, QStringLiteral("conflict:no-factor:10:1:10")},
      // Questions that differ from one above in one input only: a kept answer must not stand for them.
      {QStringLiteral("12's"), ScanPackProduct{12, QStringLiteral("tablet"), QStringLiteral("tablet"), std::nullopt},
       ScanPackBasisKind::agree, std::nullopt},
      {std::nullopt, single, ScanPackBasisKind::none, std::nullopt},
  };
  // Twice, the second time backwards: answers are kept between questions and must stay each question's own.
  for (int round = 0; round < 2; ++round) {
    for (int i = 0; i < int(std::size(cases)); ++i) {
      // The second round mirrors the index: with seven cases, i = 0 picks case 6. Each question
      // then follows a different neighbour than in the first round.
      const Case &c = cases[round == 0 ? i : int(std::size(cases)) - 1 - i];
      const ScanPackBasis basis = scanPackBasis(c.printed, c.product);
      EXPECT_EQ(basis.kind, c.kind) << c.printed.value_or(QStringLiteral("-")).toStdString() << " round " << round;
      EXPECT_EQ(basis.question(), c.question) << c.printed.value_or(QStringLiteral("-")).toStdString() << " round " << round;
    }
  }
  // Without a product there is nothing to compare the printed pack with.
  EXPECT_EQ(scanPackBasis(QStringLiteral("10's"), std::nullopt).kind, ScanPackBasisKind::none);
}

TEST(InvoiceScanMath, ReadingsAmountsAndVariance) {
  const auto readings = scanBasisReadings(10, 3, 12555);
  // Read as packs, 3 x 10 = 30 pieces at 12555 / 10 = 1255, with the remainder dropped. The total
  // is still 3 x 12555 = 37665, because 30 x 1255 would lose 15.
  EXPECT_EQ(readings[0], (ScanBasisReading{3, 12555, 30, 1255, 37665}));
  // Read as pieces, quantity and cost stay as printed, and the total is the same.
  EXPECT_EQ(readings[1], (ScanBasisReading{3, 12555, 3, 12555, 37665}));
  EXPECT_EQ(minorToLineAmountInput(12345), "123.45");
  // Negative and missing amounts both leave the input empty.
  EXPECT_EQ(minorToLineAmountInput(-1), "");
  EXPECT_EQ(minorToLineAmountInput(std::nullopt), "");

  // On 1000000 a gap of 6000 is flagged and one of 5000 is not. A gap of 90 on 5000 is a larger
  // share, 1.8 percent, yet passes, so the share alone does not decide.
  EXPECT_TRUE(scanVariance(1000000, 1006000).flagged);
  EXPECT_FALSE(scanVariance(1000000, 1005000).flagged);
  EXPECT_FALSE(scanVariance(5000, 5090).flagged);
  // A zero second amount is not flagged, although the gap is the whole sum.
  EXPECT_FALSE(scanVariance(1000000, 0).flagged);
  EXPECT_EQ(scanVariance(1000000, 1006000).differenceMinor, 6000);
}

TEST(InvoiceScanMath, PrintedExpiry) {
  const QDate feb26(2026, 2, 28);
  struct Case {
    const char *text;
    std::optional<QDate> date;
  };
  // A month without a day means its last day, so "2026-2" and "02/26" both give 28 February 2026.
  // An impossible day is refused, not moved: 29 February exists in 2028 but not in 2026. "1999-12"
  // is well formed and still refused.
  const Case cases[] = {{"2026-02-29", std::nullopt}, {"2028-02-29", QDate(2028, 2, 29)}, {"2026-2", feb26},
                        {" 02/2026 ", feb26},         {"02/26", feb26},                   {"13/26", std::nullopt},
                        {"1999-12", std::nullopt},    {"", std::nullopt},                 {"soon", std::nullopt}};
  for (const Case &c : cases) EXPECT_EQ(parsePrintedExpiry(QString::fromLatin1(c.text)), c.date) << c.text;
}

TEST(InvoiceScanMath, UnitsFromCodes) {
  // Fifteen digits are taken as an IMEI; the thirteen digits further down become a serial number.
  EXPECT_EQ(GrnUnitInput::fromCode(QStringLiteral("356938035643809")).imei, QStringLiteral("356938035643809"));
  EXPECT_EQ(GrnUnitInput::fromCode(QStringLiteral("SN-ABC123")).serialNo, QStringLiteral("SN-ABC123"));
  const GrnUnitInput thirteen = GrnUnitInput::fromCode(QStringLiteral("1234567890123"), QStringLiteral("  "),
                                                       QStringLiteral("A"), QStringLiteral(" 128GB "));
  EXPECT_EQ(thirteen.serialNo, QStringLiteral("1234567890123"));
  // A blank colour becomes absent, while the storage text is trimmed and kept.
  EXPECT_FALSE(thirteen.color);
  EXPECT_EQ(thirteen.storage, QStringLiteral("128GB"));
}

InvoiceScanDetailDto awaitedScanIn(const QString &status) {
  InvoiceScanDetailDto scan;
  scan.id = QStringLiteral("s1");
  scan.status = status;
  return scan;
}

class ExtractAndAwait : public ::testing::Test {
 protected:
  InvoiceScanCall answering(QString status) {
    // The coroutine reads status from the lambda object, not from a copy in its own frame, so the
    // returned call must outlive the task it starts.
    return [status]() -> QCoro::Task<InvoiceScanResult> { co_return Ok(awaitedScanIn(status)); };
  }
  // A fetch that answers from a script, one entry per call, repeating the last one.
  InvoiceScanCall scripted(QList<InvoiceScanResult> answers) {
    return [this, answers]() -> QCoro::Task<InvoiceScanResult> {
      fetchTimesMs_.append(clock_.nowMillis());
      // The current call is already recorded, hence size - 1. With three answers the fifth call
      // gives min(4, 2) = 2, the last one. The script needs at least one entry, or the index would
      // be -1.
      const qsizetype i = std::min<qsizetype>(fetchTimesMs_.size() - 1, answers.size() - 1);
      co_return answers[i];
    };
  }
  InvoiceScanResult run(InvoiceScanCall start, InvoiceScanCall fetch) {
    std::optional<InvoiceScanResult> result;
    // The lambda is kept in a named variable because the running coroutine still uses its
    // captures.
    auto task = [&]() -> QCoro::Task<void> { result = co_await extractAndAwait(start, fetch, timers_, clock_); };
    QCoro::Task<void> running = task();
    // A hundred fake seconds leave room for the ninety-second limit. Steps of one second let a
    // timer due at three seconds fire at exactly that time, and a result that needs no waiting
    // leaves the clock alone.
    for (int i = 0; i < 100 && !result; ++i) timers_.advance(1s);
    // EXPECT is used because ASSERT cannot return from a function with a result; the line below
    // supplies an error instead of reading an empty optional.
    EXPECT_TRUE(result.has_value());
    return result.value_or(InvoiceScanResult(Err(InvoiceScanError{})));
  }

  test::FakeClock clock_;
  // Declared after clock_, since members are initialised in that order and this one is built from
  // the clock.
  test::FakeTimerFactory timers_{clock_};
  // Doubles as the position in the script, so it must be cleared before a second scripted run in
  // one test.
  QList<qint64> fetchTimesMs_;
};

TEST_F(ExtractAndAwait, PollsEveryThreeSecondsUntilTerminal) {
  const qint64 begin = clock_.nowMillis();
  const InvoiceScanResult result = run(
      answering(QStringLiteral("pending")),
      scripted({Err(InvoiceScanError::transient(QStringLiteral("db_unavailable"))), Ok(awaitedScanIn(QStringLiteral("extracting"))),
                Ok(awaitedScanIn(QStringLiteral("extracted")))}));
  ASSERT_TRUE(result.isOk());
  EXPECT_EQ(result.value().status, "extracted");
  // The first fetch comes three seconds after the start, not at once, and the transient error uses
  // up one poll without ending the wait.
  EXPECT_EQ(fetchTimesMs_, (QList<qint64>{begin + 3000, begin + 6000, begin + 9000}));
}

TEST_F(ExtractAndAwait, StopsAfterNinetySecondsWithTheLatestScan) {
  const InvoiceScanResult result =
      run(answering(QStringLiteral("pending")), scripted({Ok(awaitedScanIn(QStringLiteral("extracting")))}));
  ASSERT_TRUE(result.isOk());
  EXPECT_EQ(result.value().status, "extracting");
  // 90 s / 3 s = 30 fetches. Running out of time is a success carrying the last scan, so a caller
  // has to look at the status.
  EXPECT_EQ(fetchTimesMs_.size(), 30);
}

TEST_F(ExtractAndAwait, ARefusalEndsAtOnceAndATerminalStartIsNotPolled) {
  const InvoiceScanResult refused =
      run(answering(QStringLiteral("pending")), scripted({Err(InvoiceScanError::notFound(QStringLiteral("gone")))}));
  ASSERT_TRUE(refused.isErr());
  EXPECT_EQ(refused.error().message(), "gone");
  fetchTimesMs_.clear();
  // "failed" is a final status, so the start's answer is returned as a successful call. The
  // scripted error would surface if a fetch were made.
  EXPECT_TRUE(run(answering(QStringLiteral("failed")), scripted({Err(InvoiceScanError{})})).isOk());
  EXPECT_TRUE(fetchTimesMs_.isEmpty());
}

}  // namespace tavro::invoice_scan_math_test
