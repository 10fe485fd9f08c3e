// The network printer against a raw-TCP printer on loopback. Real sockets; the time-outs run on fake
// timers that the tests advance while the event loop turns.
#include "tavrolinde_mobile/src/hardware/printer/lan_thermal_printer.h"

#include "tests/support/escpos_decoder.h"
#include "tests/support/event_loop.h"
#include "tests/support/fake_clock.h"
#include "tests/support/loopback_raw_printer.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace tavro {
namespace {

using namespace std::chrono_literals;
using Behaviour = test::LoopbackRawPrinter::Behaviour;

// A socket that logs the size of every write the printer makes and whether it still exists.
class RecordingSocket final : public QTcpSocket {
 public:
  RecordingSocket(QList<qint64> *writes, bool *alive, const Clock &clock, qint64 *lastWriteMs)
      : writes_(writes), alive_(alive), clock_(clock), lastWriteMs_(lastWriteMs) {
    *alive_ = true;
  }
  ~RecordingSocket() override { *alive_ = false; }

 protected:
  qint64 writeData(const char *data, qint64 size) override {
    writes_->append(size);
    *lastWriteMs_ = clock_.nowMillis();
    return QTcpSocket::writeData(data, size);
  }

 private:
  QList<qint64> *writes_;
  bool *alive_;
  const Clock &clock_;
  qint64 *lastWriteMs_;
};

class LanPrinting : public ::testing::Test {
 protected:
  // Every connect goes to `portFor(call)` (the fixture's port unless told otherwise), on a socket with a
  // small send buffer so that a stalled printer shows within a few chunks.
  LanConnectFunction connectFunction() {
    return [this](QString host, int port) -> QCoro::Task<std::unique_ptr<QTcpSocket>> {
      const int call = connectCalls_++;
      connectStartedMs_.append(clock_.nowMillis());
      if (call < int(redirects_.size()) && redirects_[call] != 0) port = redirects_[call];
      auto socket = std::make_unique<RecordingSocket>(&writes_, &socketAlive_, clock_, &lastWriteMs_);
      std::unique_ptr<QTcpSocket> connected = co_await lanDefaultConnect(timers_, host, port, std::move(socket));
      if (connected) connected->setSocketOption(QAbstractSocket::SendBufferSizeSocketOption, 4096);
      co_return connected;
    };
  }

  // Runs the job, moving fake time on in small steps while the event loop turns.
  template <class T>
  T drive(QCoro::Task<T> task) {
    std::optional<T> result;
    auto runner = [](QCoro::Task<T> t, std::optional<T> *out) -> QCoro::Task<void> { *out = co_await std::move(t); };
    QCoro::Task<void> running = runner(std::move(task), &result);
    QElapsedTimer real;
    real.start();
    while (!result && real.elapsed() < 30000) {
      test::processEventsUntil([] { return false; }, 2);
      if (!result) timers_.advance(10ms);
    }
    EXPECT_TRUE(result.has_value()) << "the job did not end";
    return result.value_or(T{});
  }

  test::FakeClock clock_;
  test::FakeTimerFactory timers_{clock_};
  test::LoopbackRawPrinter printer_{2048};
  std::vector<quint16> redirects_;
  int connectCalls_ = 0;
  QList<qint64> connectStartedMs_;
  QList<qint64> writes_;
  bool socketAlive_ = false;
  qint64 lastWriteMs_ = 0;
};

QByteArray pattern(int size) {
  QByteArray bytes(size, '\0');
  for (int i = 0; i < size; ++i) bytes[i] = char((i * 7 + i / 251) & 0xFF);
  return bytes;
}

TEST_F(LanPrinting, TheGoldenReceiptArrivesByteForByteAndPrints) {
  const QString golden = QFileInfo(QString::fromUtf8(__FILE__)).absolutePath() + QStringLiteral("/golden/receipt-en-80.bin");
  QFile file(golden);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray receipt = file.readAll();
  ASSERT_GT(receipt.size(), 2048);

  LanThermalPrinter lan(QStringLiteral("127.0.0.1"), printer_.port(), timers_, connectFunction());
  EXPECT_TRUE(drive(lan.printBytes(receipt)));
  ASSERT_TRUE(printer_.waitForClosed(1));
  ASSERT_EQ(printer_.connections().size(), 1);
  EXPECT_EQ(printer_.connections().first(), receipt);

  const test::DecodedReceipt paper = test::decodeEscPos(printer_.connections().first(), ReceiptWidth::mm80);
  ASSERT_TRUE(paper.ok()) << paper.error.toStdString();
  EXPECT_TRUE(paper.cut);
  ASSERT_TRUE(paper.paper.save(test::galleryPngPath(QStringLiteral("lan-receipt"))));
}

TEST_F(LanPrinting, AJobGoesOutInChunksOf1024) {
  LanThermalPrinter lan(QStringLiteral("127.0.0.1"), printer_.port(), timers_, connectFunction());
  const QByteArray job = pattern(2500);
  EXPECT_TRUE(drive(lan.printBytes(job)));
  EXPECT_EQ(writes_, (QList<qint64>{1024, 1024, 452}));
  ASSERT_TRUE(printer_.waitForClosed(1));
  EXPECT_EQ(printer_.connections(), QList<QByteArray>{job});
}

TEST_F(LanPrinting, AnEmptyJobConnectsSendsNothingAndIsTrue) {
  LanThermalPrinter lan(QStringLiteral("127.0.0.1"), printer_.port(), timers_, connectFunction());
  EXPECT_TRUE(drive(lan.printBytes(QByteArray())));
  ASSERT_TRUE(printer_.waitForClosed(1));
  EXPECT_EQ(printer_.connections(), QList<QByteArray>{QByteArray()});
  EXPECT_TRUE(writes_.isEmpty());
}

TEST_F(LanPrinting, AnIncompleteAddressIsFalseWithoutASocket) {
  const std::pair<QString, int> addresses[] = {{QStringLiteral("127.0.0.1"), 0},
                                               {QStringLiteral("127.0.0.1"), -9100},
                                               {QString(), int(printer_.port())}};
  for (const auto &[host, port] : addresses) {
    LanThermalPrinter lan(host, port, timers_, connectFunction());
    EXPECT_FALSE(drive(lan.printBytes(QByteArray("x")))) << host.toStdString() << ":" << port;
  }
  EXPECT_EQ(connectCalls_, 0);
}

// Receipts go only to a printer on the shop's own network: another host is refused before any socket,
// with the reason, whatever was stored before this rule.
TEST_F(LanPrinting, AHostOffTheShopsNetworkIsFalseWithoutASocketAndSaysWhy) {
  for (const char *host : {"8.8.8.8", "printer.example.com", "::ffff:8.8.8.8"}) {
    LanThermalPrinter lan(QString::fromLatin1(host), int(printer_.port()), timers_, connectFunction());
    EXPECT_FALSE(drive(lan.printBytes(QByteArray("x")))) << host;
    EXPECT_EQ(lan.lastRefusal(), PrintRefusal::hostOffShopNetwork) << host;
  }
  EXPECT_EQ(connectCalls_, 0);
  LanThermalPrinter local(QStringLiteral("127.0.0.1"), int(printer_.port()), timers_, connectFunction());
  EXPECT_TRUE(drive(local.printBytes(QByteArray("x"))));
  EXPECT_FALSE(local.lastRefusal().has_value());
}

TEST(ShopNetworkHost, PrivateLinkLocalLoopbackAndLocalNamesOnly) {
  const std::pair<const char *, bool> cases[] = {
      {"192.168.1.50", true},    {"10.0.0.7", true},        {"172.16.0.1", true},      {"172.31.255.254", true},
      {"169.254.3.4", true},     {"127.0.0.9", true},       {"localhost", true},       {" 192.168.0.9 ", true},
      {"fd00::1", true},         {"fe80::1", true},         {"[fe80::1]", true},       {"::1", true},
      {"::ffff:192.168.1.5", true}, {"xp-80.local", true},  {"Counter.Printer.LOCAL.", true},
      {"172.32.0.1", false},     {"172.15.255.255", false}, {"192.169.0.1", false},    {"8.8.8.8", false},
      {"100.64.0.1", false},     {"0.0.0.0", false},        {"255.255.255.255", false}, {"2001:db8::1", false},
      {"::ffff:8.8.8.8", false}, {"printer.example.com", false}, {"xprinter", false}, {".local", false},
      {"local", false},          {"evil.local.example.com", false}, {"a..local", false}, {"x_y.local", false},
      {"", false},               {"224.0.0.1", false},
  };
  for (const auto &[host, shop] : cases) EXPECT_EQ(isShopNetworkHost(QString::fromLatin1(host)), shop) << host;
}

TEST_F(LanPrinting, ARefusedOrResetConnectionIsFalse) {
  redirects_ = {test::LoopbackRawPrinter::refusingPort()};
  LanThermalPrinter lan(QStringLiteral("127.0.0.1"), printer_.port(), timers_, connectFunction());
  EXPECT_FALSE(drive(lan.printBytes(pattern(100))));
  EXPECT_TRUE(printer_.connections().isEmpty());

  printer_.queueBehaviours({Behaviour::reset});
  EXPECT_FALSE(drive(lan.printBytes(pattern(200 * 1024))));
  EXPECT_EQ(connectCalls_, 2);
  EXPECT_EQ(printer_.connections().size(), 1);
}

TEST_F(LanPrinting, AStalledPrinterIsFalseAfterSixSecondsAndTheSocketIsDestroyed) {
  printer_.queueBehaviours({Behaviour::stall});
  LanThermalPrinter lan(QStringLiteral("127.0.0.1"), printer_.port(), timers_, connectFunction());
  EXPECT_FALSE(drive(lan.printBytes(pattern(512 * 1024))));
  // The chunk that could not flush waited its full time-out.
  const qint64 waited = clock_.nowMillis() - lastWriteMs_;
  EXPECT_GE(waited, 6000);
  EXPECT_LT(waited, 6100);
  test::processEventsUntil([&] { return !socketAlive_; });
  EXPECT_FALSE(socketAlive_);
}

TEST_F(LanPrinting, AHangingConnectIsFalseAtFourSeconds) {
  test::HangingListener hanging;
  ASSERT_TRUE(hanging.ok());
  redirects_ = {hanging.port()};
  LanThermalPrinter lan(QStringLiteral("127.0.0.1"), printer_.port(), timers_, connectFunction());
  const qint64 started = clock_.nowMillis();
  EXPECT_FALSE(drive(lan.printBytes(pattern(10))));
  const qint64 waited = clock_.nowMillis() - started;
  EXPECT_GE(waited, 4000);
  EXPECT_LT(waited, 4100);
  EXPECT_EQ(writes_.size(), 0);
}

TEST_F(LanPrinting, JobsRunInCallOrderEachAfterTheOneBeforeWhateverItAnswered) {
  for (const bool stallFirst : {false, true}) {
    SCOPED_TRACE(stallFirst ? "first stalls" : "first refused");
    test::LoopbackRawPrinter printer(2048);
    connectCalls_ = 0;
    connectStartedMs_.clear();
    redirects_ = {stallFirst ? quint16(0) : test::LoopbackRawPrinter::refusingPort()};
    if (stallFirst) printer.queueBehaviours({Behaviour::stall});
    LanThermalPrinter lan(QStringLiteral("127.0.0.1"), printer.port(), timers_, connectFunction());
    const QByteArray second = pattern(3000), third = pattern(1500).toUpper();
    std::optional<bool> a, b, c;
    qint64 firstEndedMs = -1;
    auto run = [](QCoro::Task<bool> t, std::optional<bool> *out, std::function<void()> after) -> QCoro::Task<void> {
      *out = co_await std::move(t);
      if (after) after();
    };
    QCoro::Task<void> ra = run(lan.printBytes(pattern(512 * 1024)), &a, [&] { firstEndedMs = clock_.nowMillis(); });
    QCoro::Task<void> rb = run(lan.printBytes(second), &b, {});
    QCoro::Task<void> rc = run(lan.printBytes(third), &c, {});
    QElapsedTimer real;
    real.start();
    while (!(a && b && c) && real.elapsed() < 30000) {
      test::processEventsUntil([] { return false; }, 2);
      timers_.advance(10ms);
    }
    ASSERT_TRUE(a && b && c);
    EXPECT_FALSE(*a);
    EXPECT_TRUE(*b);
    EXPECT_TRUE(*c);
    // One connect at a time, the second only after the first job ended.
    ASSERT_EQ(connectStartedMs_.size(), 3);
    EXPECT_GE(connectStartedMs_[1], firstEndedMs);
    ASSERT_TRUE(printer.waitForClosed(2));
    const QList<QByteArray> received = printer.connections();
    ASSERT_EQ(received.size(), stallFirst ? 3 : 2);
    EXPECT_EQ(received[received.size() - 2], second);
    EXPECT_EQ(received.last(), third);
  }
}

TEST_F(LanPrinting, ACloseThatTimesOutAfterTheLastChunkStillCountsAsPrinted) {
  // The printer stops reading: the job fits in the system's buffers, so every chunk flushes, but the bytes
  // are never taken and the close waits in vain.
  printer_.queueBehaviours({Behaviour::stall});
  LanThermalPrinter lan(QStringLiteral("127.0.0.1"), printer_.port(), timers_, connectFunction());
  EXPECT_TRUE(drive(lan.printBytes(pattern(4000))));
  EXPECT_GE(clock_.nowMillis() - lastWriteMs_, 6000);
  EXPECT_EQ(writes_, (QList<qint64>{1024, 1024, 1024, 928}));
}

}  // namespace
}  // namespace tavro
