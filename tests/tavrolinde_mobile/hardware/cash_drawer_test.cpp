// The serial cash drawer against a pseudo-terminal: the test answers the port lookup with the pty's
// slave and reads what the drawer wrote from the master.
#include "tavrolinde_mobile/src/hardware/cash_drawer.h"
#include "tavrolinde_mobile/src/hardware/pos_hardware_desktop_base.h"

#include "tests/support/await_task.h"
#include "tests/support/event_loop.h"
#include "tests/support/fake_clock.h"

#include <QSerialPort>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

namespace tavro {
namespace {

class PseudoTerminal {
 public:
  PseudoTerminal() {
    char name[128] = {};
    if (openpty(&master_, &slave_, name, nullptr, nullptr) == 0) slaveName_ = QString::fromLocal8Bit(name);
  }
  ~PseudoTerminal() {
    if (master_ >= 0) ::close(master_);
    if (slave_ >= 0) ::close(slave_);
  }
  const QString &slaveName() const { return slaveName_; }
  // What has arrived on the master so far.
  QByteArray drain() const {
    QByteArray bytes;
    pollfd fd{master_, POLLIN, 0};
    char buffer[256];
    while (::poll(&fd, 1, 50) > 0 && (fd.revents & POLLIN)) {
      const ssize_t n = ::read(master_, buffer, sizeof buffer);
      if (n <= 0) break;
      bytes.append(buffer, n);
    }
    return bytes;
  }
  // Writes as much of `bytes` as the slave's reader has room for now; the count written.
  qsizetype writeSome(const QByteArray &bytes, qsizetype from) const {
    const int flags = fcntl(master_, F_GETFL);
    fcntl(master_, F_SETFL, flags | O_NONBLOCK);
    const ssize_t n = ::write(master_, bytes.constData() + from, size_t(qMin<qsizetype>(bytes.size() - from, 65536)));
    fcntl(master_, F_SETFL, flags);
    return n > 0 ? qsizetype(n) : 0;
  }
  // The slave's line settings as the drawer left them.
  termios settings() const {
    termios t{};
    tcgetattr(slave_, &t);
    return t;
  }

 private:
  int master_ = -1;
  int slave_ = -1;
  QString slaveName_;
};

UsbSerialPortLookup answering(const QString &location, int *asked = nullptr) {
  return [location, asked](quint16 vendor, quint16 product) -> std::optional<QString> {
    if (asked) ++*asked;
    if (vendor != 0x0483 || product != 0x5740) return std::nullopt;
    return location;
  };
}

TEST(SerialCashDrawer, EachKickWritesOneKickByteAt9600Baud8N1) {
  PseudoTerminal pty;
  ASSERT_FALSE(pty.slaveName().isEmpty());
  test::FakeClock clock;
  PosHardwareDesktopBase hardware(clock, answering(pty.slaveName()));
  test::awaitTask(hardware.init());
  for (int kick = 0; kick < 3; ++kick) EXPECT_TRUE(test::awaitTask(hardware.openCashDrawer())) << kick;
  EXPECT_EQ(pty.drain(), QByteArray(3, char(0xCC)));

  // The port of the last kick stays open, set to 9600 baud, 8 data bits, 1 stop bit, no parity.
  ASSERT_NE(hardware.cashDrawer()->port(), nullptr);
  EXPECT_TRUE(hardware.cashDrawer()->port()->isOpen());
  const termios t = pty.settings();
  EXPECT_EQ(cfgetospeed(&t), speed_t(B9600));
  EXPECT_EQ(t.c_cflag & CSIZE, tcflag_t(CS8));
  EXPECT_EQ(t.c_cflag & CSTOPB, tcflag_t(0));
  EXPECT_EQ(t.c_cflag & PARENB, tcflag_t(0));

  hardware.dispose();
  EXPECT_EQ(hardware.cashDrawer()->port(), nullptr);
}

TEST(SerialCashDrawer, ANoDeviceOrAPortThatWillNotOpenAnswersFalseAndKeepsNone) {
  PseudoTerminal pty;
  ASSERT_FALSE(pty.slaveName().isEmpty());
  SerialCashDrawer drawer(0x0483, 0x5740, QByteArray(1, char(0xCC)), 9600, answering(pty.slaveName()));
  ASSERT_TRUE(test::awaitTask(drawer.openOnce()));
  ASSERT_NE(drawer.port(), nullptr);

  // A later kick whose port cannot be opened leaves no port behind, not even the earlier one.
  SerialCashDrawer missingPort(0x0483, 0x5740, QByteArray(1, char(0xCC)), 9600,
                               answering(QStringLiteral("/dev/tavrolinde-no-such-port")));
  EXPECT_FALSE(test::awaitTask(missingPort.openOnce()));
  EXPECT_EQ(missingPort.port(), nullptr);

  SerialCashDrawer otherDevice(0x1234, 0x5678, QByteArray(1, char(0xCC)), 9600, answering(pty.slaveName()));
  EXPECT_FALSE(test::awaitTask(otherDevice.openOnce()));
  EXPECT_EQ(otherDevice.port(), nullptr);

  SerialCashDrawer noLookup(0x0483, 0x5740, QByteArray(1, char(0xCC)), 9600, UsbSerialPortLookup());
  EXPECT_FALSE(test::awaitTask(noLookup.openOnce()));
}

// The kept port is open for the next kick, not for listening: what a chatty adapter sends after a kick is
// read and dropped, so 8 MB sent leave almost nothing held.
TEST(SerialCashDrawer, TheKeptPortDropsWhatTheDeviceSends) {
  PseudoTerminal pty;
  ASSERT_FALSE(pty.slaveName().isEmpty());
  SerialCashDrawer drawer(0x0483, 0x5740, QByteArray(1, char(0xCC)), 9600, answering(pty.slaveName()));
  ASSERT_TRUE(test::awaitTask(drawer.openOnce()));
  ASSERT_EQ(pty.drain(), QByteArray(1, char(0xCC)));
  const QByteArray chatter(8 * 1024 * 1024, 'z');
  qsizetype sent = 0;
  qint64 mostHeld = 0;
  // The device's bytes go in as fast as the port takes them; the port's holding is measured all along.
  ASSERT_TRUE(test::processEventsUntil([&] {
    sent += pty.writeSome(chatter, sent);
    mostHeld = qMax(mostHeld, drawer.port()->bytesAvailable());
    return sent == chatter.size();
  })) << "the device could send only " << sent << " bytes";
  ASSERT_TRUE(test::processEventsUntil([&] {
    mostHeld = qMax(mostHeld, drawer.port()->bytesAvailable());
    return drawer.port()->bytesAvailable() == 0;
  }));
  EXPECT_LE(mostHeld, 64 * 1024) << "held " << mostHeld << " bytes of what the device sent";
  // The port still kicks.
  ASSERT_TRUE(test::awaitTask(drawer.openOnce()));
  EXPECT_EQ(pty.drain(), QByteArray(1, char(0xCC)));
}

TEST(PosHardwareDesktopBase, BeforeInitNothingIsTouchedAndInitCreatesOnce) {
  test::FakeClock clock;
  int asked = 0;
  PosHardwareDesktopBase hardware(clock, answering(QStringLiteral("/dev/null"), &asked));
  EXPECT_EQ(hardware.capabilities(), (PosHardwareCapabilities{false, true, false, true, true}));
  EXPECT_FALSE(hardware.lastConnectError().has_value());
  EXPECT_FALSE(test::awaitTask(hardware.openCashDrawer()));
  EXPECT_EQ(asked, 0);
  EXPECT_FALSE(test::awaitTask(hardware.connectPrinter()));
  EXPECT_EQ(hardware.lastConnectError(), PosHardwareError::noPairedDevice);

  test::awaitTask(hardware.init());
  UsbThermalPrinter *printer = hardware.usbPrinter();
  SerialCashDrawer *drawer = hardware.cashDrawer();
  ASSERT_NE(printer, nullptr);
  ASSERT_NE(drawer, nullptr);
  test::awaitTask(hardware.init());
  EXPECT_EQ(hardware.usbPrinter(), printer);
  EXPECT_EQ(hardware.cashDrawer(), drawer);
  EXPECT_EQ(printer->documentName(), QStringLiteral("Tavrolinde Receipt"));
  EXPECT_EQ(drawer->vendorId(), 1155);
  EXPECT_EQ(drawer->productId(), 22336);
  EXPECT_EQ(drawer->baudRate(), 9600);
  EXPECT_EQ(drawer->kickBytes(), QByteArray(1, char(204)));
  // The printer has no system printer selected yet.
  EXPECT_FALSE(test::awaitTask(hardware.connectPrinter()));
  EXPECT_EQ(hardware.lastConnectError(), PosHardwareError::noPairedDevice);
}

TEST(PosHardwareDesktopBase, TheProviderMakesOneUninitialisedHardwareAndDisposesItWithTheContainer) {
  int ends = 0;
  {
    ProviderContainer container;
    const std::shared_ptr<PosHardware> hardware = container.read(posHardwareProvider);
    ASSERT_NE(hardware, nullptr);
    EXPECT_EQ(container.read(posHardwareProvider), hardware);
    EXPECT_FALSE(test::awaitTask(hardware->openCashDrawer()));
    QObject::connect(&hardware->scanStream(), &ScanCodeStream::finished, [&] { ++ends; });
    EXPECT_FALSE(hardware->scanStream().isClosed());
  }
  EXPECT_EQ(ends, 1);
}

TEST(PosHardwareDesktopBase, DisposingTwiceEndsTheScanStreamOnce) {
  test::FakeClock clock;
  PosHardwareDesktopBase hardware(clock, UsbSerialPortLookup());
  test::awaitTask(hardware.init());
  int ends = 0;
  QObject::connect(&hardware.scanStream(), &ScanCodeStream::finished, [&] { ++ends; });
  hardware.dispose();
  hardware.dispose();
  EXPECT_EQ(ends, 1);
  EXPECT_TRUE(hardware.scanStream().isClosed());
}

}  // namespace
}  // namespace tavro
