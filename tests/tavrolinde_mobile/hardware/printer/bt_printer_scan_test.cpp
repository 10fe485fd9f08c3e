// Bluetooth printer discovery on an adapter the test drives; time on fake timers.
#include "tavrolinde_mobile/src/hardware/printer/bt_printer_scan.h"

#include "tests/support/fake_clock.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace tavro {
namespace {

using namespace std::chrono_literals;

// Stores the callbacks the scan hands over, so a test can report states, results and errors at the
// moment it chooses, even after the scan has ended.
class ScriptedBtAdapter final : public BtAdapter {
 public:
  // When set, the state is reported inside watchState, before listen() has returned. When empty,
  // the scan hears nothing and has to rely on its own time limit.
  std::optional<BtAdapterState> stateAtOnce;
  std::optional<std::string> startThrows;
  std::function<void(BtAdapterState)> onState;
  std::function<void(const QList<BtPrinterCandidate> &)> onResults;
  std::function<void(const QString &)> onError;
  int starts = 0;
  int stops = 0;

  void watchState(std::function<void(BtAdapterState)> callback) override {
    onState = callback;
    if (stateAtOnce) callback(*stateAtOnce);
  }
  void startScan(std::function<void(const QList<BtPrinterCandidate> &)> results,
                 std::function<void(const QString &)> errors) override {
    // Counted before the throw, so a start that fails still shows up as an attempt; its callbacks
    // are not stored.
    ++starts;
    if (startThrows) throw std::runtime_error(*startThrows);
    onResults = results;
    onError = errors;
  }
  void stopScan() override {
    // Counted before the throw as well. Each test that ends a running scan thereby also checks
    // that an exception from the adapter does not keep the scan from finishing.
    ++stops;
    throw std::runtime_error("already stopped");  // ignored by the scan
  }
};

struct ScanLog {
  QList<QList<BtPrinterCandidate>> lists;
  QList<BtScanException> errors;
  int finished = 0;

  // The connections hold a pointer to this log, so it must not be moved or copied elsewhere while
  // the scan can still send signals.
  void attach(BtPrinterScan &scan) {
    QObject::connect(&scan, &BtPrinterScan::candidates, [this](const QList<BtPrinterCandidate> &l) { lists << l; });
    QObject::connect(&scan, &BtPrinterScan::failed, [this](const BtScanException &e) { errors << e; });
    QObject::connect(&scan, &BtPrinterScan::finished, [this] { ++finished; });
  }
};

// Members are built in the order written: the timers need the clock, and the scan needs the
// adapter and the timers. The log is attached before a test calls listen(), because a scan can
// report and finish inside that call.
struct BtScanFixture {
  test::FakeClock clock;
  test::FakeTimerFactory timers{clock};
  ScriptedBtAdapter adapter;
  std::unique_ptr<BtPrinterScan> scan = scanForBtPrinters(adapter, timers);
  ScanLog log;
  BtScanFixture() { log.attach(*scan); }
};

TEST(BtPrinterScan, ErrorTextForms) {
  EXPECT_EQ((BtScanException{BtScanError::adapterOff, std::nullopt}).toString(),
            QStringLiteral("BtScanException(BtScanError.adapterOff)"));
  EXPECT_EQ((BtScanException{BtScanError::scanFailed, QStringLiteral("gatt 133")}).toString(),
            QStringLiteral("BtScanException(BtScanError.scanFailed: gatt 133)"));
}

TEST(BtPrinterScan, NothingHappensUntilListenedTo) {
  BtScanFixture f;
  // Longer than the two-second wait for a state and the 6250 ms scan together, so a timer started
  // on creation would have shown itself.
  f.timers.advance(10s);
  EXPECT_EQ(f.adapter.starts, 0);
  EXPECT_FALSE(f.adapter.onState);
}

// Any state other than on ends the scan with one error, one finish and no start. Off and
// unavailable give the same error, while unauthorized is told apart as a permission matter.
TEST(BtPrinterScan, TheAdapterStateDecidesWhetherItScans) {
  struct Case {
    BtAdapterState state;
    std::optional<BtScanError> error;
  };
  for (const Case c : {Case{BtAdapterState::off, BtScanError::adapterOff},
                       Case{BtAdapterState::unavailable, BtScanError::adapterOff},
                       Case{BtAdapterState::unauthorized, BtScanError::permissionDenied},
                       Case{BtAdapterState::on, std::nullopt}}) {
    BtScanFixture f;
    f.adapter.stateAtOnce = c.state;
    f.scan->listen();
    if (c.error) {
      ASSERT_EQ(f.log.errors.size(), 1);
      EXPECT_EQ(f.log.errors.first().error, *c.error);
      EXPECT_EQ(f.log.finished, 1);
      EXPECT_EQ(f.adapter.starts, 0);
    } else {
      EXPECT_TRUE(f.log.errors.isEmpty());
      EXPECT_EQ(f.adapter.starts, 1);
      EXPECT_EQ(f.log.lists, QList<QList<BtPrinterCandidate>>{{}});  // the empty list at once
    }
  }
  // The desktop's adapter has no Bluetooth LE.
  test::FakeClock clock;
  test::FakeTimerFactory timers{clock};
  DesktopBtAdapter desktop;
  auto scan = scanForBtPrinters(desktop, timers);
  ScanLog log;
  log.attach(*scan);
  // No time is advanced here, so the desktop adapter's answer has to come during listen() and not
  // through the two-second limit.
  scan->listen();
  ASSERT_EQ(log.errors.size(), 1);
  EXPECT_EQ(log.errors.first().error, BtScanError::adapterOff);
}

TEST(BtPrinterScan, NoStateWithinTwoSecondsScansAsIfUnknownAndEndsAfter6250Ms) {
  BtScanFixture f;
  f.scan->listen();
  f.timers.advance(1999ms);
  EXPECT_EQ(f.adapter.starts, 0);
  f.timers.advance(1ms);
  EXPECT_EQ(f.adapter.starts, 1);
  // A late state changes nothing.
  f.adapter.onState(BtAdapterState::off);
  EXPECT_TRUE(f.log.errors.isEmpty());

  // Reports are merged by the first value of each pair. The second report renames B2 and adds C3,
  // and A1 stays although it is no longer mentioned. The list is ordered by name, not by arrival,
  // which puts both Rongta entries before B2.
  f.adapter.onResults({{QStringLiteral("B2"), QStringLiteral("Xprinter")}, {QStringLiteral("A1"), QStringLiteral("Rongta")}});
  f.adapter.onResults({{QStringLiteral("B2"), QStringLiteral("Xprinter XP-58")}, {QStringLiteral("C3"), QStringLiteral("Rongta")}});
  f.adapter.onError(QStringLiteral("gatt 133"));  // reported, the scan goes on
  // The empty list at the start plus one for each report; the error sends no list.
  ASSERT_EQ(f.log.lists.size(), 3);
  EXPECT_EQ(f.log.lists.last(), (QList<BtPrinterCandidate>{{QStringLiteral("A1"), QStringLiteral("Rongta")},
                                                          {QStringLiteral("C3"), QStringLiteral("Rongta")},
                                                          {QStringLiteral("B2"), QStringLiteral("Xprinter XP-58")}}));
  ASSERT_EQ(f.log.errors.size(), 1);
  EXPECT_EQ(f.log.errors.first(), (BtScanException{BtScanError::scanFailed, QStringLiteral("gatt 133")}));
  EXPECT_EQ(f.log.finished, 0);

  // The 6250 ms count from the start of the scan, not from listen(): here it ends 8250 ms after
  // listening began. Stepping to 6249 first shows that it does not end early.
  f.timers.advance(6249ms);
  EXPECT_EQ(f.log.finished, 0);
  f.timers.advance(1ms);
  EXPECT_EQ(f.log.finished, 1);
  EXPECT_EQ(f.adapter.stops, 1);
  // The adapter still holds the callback, as a real one might with a result on its way; after the
  // end it must change nothing.
  f.adapter.onResults({{QStringLiteral("D4"), QStringLiteral("late")}});
  EXPECT_EQ(f.log.lists.size(), 3);
}

TEST(BtPrinterScan, CancellingStopsTheScanAtOnceAndNothingArrivesAfterwards) {
  BtScanFixture f;
  f.adapter.stateAtOnce = BtAdapterState::on;
  f.scan->listen();
  // Well inside the 6250 ms, so the finish seen below comes from cancel() and not from the time
  // limit.
  f.timers.advance(3s);
  f.scan->cancel();
  EXPECT_EQ(f.adapter.stops, 1);
  EXPECT_EQ(f.log.finished, 1);
  f.adapter.onResults({{QStringLiteral("A1"), QStringLiteral("Rongta")}});
  f.adapter.onError(QStringLiteral("late"));
  // Passes the moment the scan would have ended by itself. A timer left running would send a
  // second finish, which the counts below rule out.
  f.timers.advance(10s);
  // The one list is the empty one sent when the scan started.
  EXPECT_EQ(f.log.lists.size(), 1);
  EXPECT_TRUE(f.log.errors.isEmpty());
  EXPECT_EQ(f.log.finished, 1);
  EXPECT_EQ(f.timers.pendingTimerCount(), 0);
}

TEST(BtPrinterScan, ASetUpFailureNamingPermissionInAnyCaseIsAPermissionDenial) {
  struct Case {
    const char *text;
    BtScanException expected;
  };
  // For a permission denial the adapter's message is dropped, since the error already says it; any
  // other message is kept as the detail, as with "adapter busy".
  const Case cases[] = {
      {"Missing BLUETOOTH_SCAN Permission", {BtScanError::permissionDenied, std::nullopt}},
      {"PERMISSION denied by user", {BtScanError::permissionDenied, std::nullopt}},
      {"adapter busy", {BtScanError::scanFailed, QStringLiteral("adapter busy")}},
  };
  for (const Case &c : cases) {
    BtScanFixture f;
    f.adapter.stateAtOnce = BtAdapterState::on;
    // The exception comes out of startScan while listen() is running. It has to turn into a failed
    // signal followed by an end, and must not reach the caller.
    f.adapter.startThrows = c.text;
    f.scan->listen();
    ASSERT_EQ(f.log.errors.size(), 1) << c.text;
    EXPECT_EQ(f.log.errors.first(), c.expected) << c.text;
    EXPECT_EQ(f.log.finished, 1) << c.text;
  }
}

}  // namespace
}  // namespace tavro
