// The printers page against real parts: the loopback raw printer as the network printer (its bytes read
// back as a printer would), a CUPS scheduler of the test's own for the system printers, the desktop's
// scan page and serial drawer lookup, and fakes only where the desktop cannot differ (Bluetooth, the
// built-in printer, a drawer that is not supported).
#include "tests/tavrolinde_mobile/screens/settings/printer_settings_fixture.h"

#include "tavrolinde_mobile/src/db/app_database.h"
#include "tavrolinde_mobile/src/hardware/cash_drawer.h"
#include "tavrolinde_mobile/src/hardware/pos_hardware_desktop_base.h"
#include "tavrolinde_mobile/src/hardware/printer/fake_printer.h"
#include "tavrolinde_mobile/src/screens/settings/printer_settings_sections_p.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tests/support/cups_server.h"
#include "tests/support/escpos_decoder.h"
#include "tests/support/loopback_raw_printer.h"

#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

namespace tavro::settings_test {
namespace {

// The golden files lie beside this source file, so an update writes into the source tree and not
// the build folder. If __FILE__ is a relative path, it is resolved against the working directory
// of the run.
QString printerGoldenPath(const QString &name) {
  return QFileInfo(QString::fromUtf8(__FILE__)).absolutePath() + QStringLiteral("/golden/") + name;
}

// Collects what escapes to the crash log while it lives.
struct CrashSink {
  QStringList tags;
  // Keeps the sink that was in place, so that the destructor can put it back and sinks can be
  // nested.
  UnhandledTaskErrorSink previous;
  CrashSink() {
    // The lambda holds this object's address, so the object must stay where it was made, and the
    // sink must be replaced before the object is gone.
    previous = setUnhandledTaskErrorSink([this](const QString &tag, std::exception_ptr) { tags << tag; });
  }
  ~CrashSink() { setUnhandledTaskErrorSink(previous); }
};

TEST(PrinterSettingsPage, TheDesktopShowsItsSectionsInOrderAndNoBuiltInOrBluetooth) {
  PrinterPageFixture f;
  f.openPage();
  ASSERT_TRUE(f.shown("printer-settings-screen"));
  // Pairs sort by their first part, so the names end up ordered by height in the window, whatever
  // order the widgets were found in.
  std::vector<std::pair<int, QString>> placed;
  for (QWidget *section : f.shownNamed(QString())) {
    const QString name = section->objectName();
    if (name.endsWith(QStringLiteral("-section")) || name == QStringLiteral("active-printer-card")) {
      // Heights are taken relative to the window, because positions inside different parents
      // cannot be compared.
      placed.emplace_back(section->mapTo(&f.window, QPoint()).y(), name);
    }
  }
  std::sort(placed.begin(), placed.end());
  QStringList order;
  for (const auto &entry : placed) order << entry.second;
  // The whole list is compared, so this also proves that no built-in or Bluetooth section is
  // there, as the test's name says.
  EXPECT_EQ(order, (QStringList{"active-printer-card", "network-printer-section", "usb-printer-section", "paper-width-section",
                                "print-station-section", "scanner-section", "cash-drawer-section"}));
  EXPECT_EQ(f.text("scanner-kind"), QStringLiteral("USB keyboard scanner"));
}

TEST(PrinterSettingsPage, TheActivePrinterFollowsTheOrderOfTheReceiptPrinter) {
  test::LoopbackRawPrinter raw;
  // The raw printer gets its port at run time, so the expected text is built from it.
  const QString network = QStringLiteral("Network — 127.0.0.1:") + QString::number(raw.port());
  struct Case {
    const char *name;
    std::function<void(PrinterPageFixture &)> set;
    QString status;
  };
  // The values go in through the providers, past the checks of the form. That is how a host of two
  // spaces can be stored: it counts as no host, and USB is next in line. A USB text is not
  // trimmed: three spaces give the dash, the usual space and then those three.
  const std::vector<Case> cases = {
      {"blank host falls through to USB",
       [](PrinterPageFixture &f) {
         f.setNetwork(QStringLiteral("  "), 9100);
         f.setUsb(QStringLiteral("ipp://x/r"));
       },
       QStringLiteral("USB — ipp://x/r")},
      {"a USB text of spaces counts", [](PrinterPageFixture &f) { f.setUsb(QStringLiteral("   ")); }, QStringLiteral("USB —    ")},
      {"network before USB",
       [&](PrinterPageFixture &f) {
         // USB is stored first and the network second, yet both stay stored. The card names the
         // network printer because of its rank.
         f.setUsb(QStringLiteral("ipp://x/r"));
         f.setNetwork(QStringLiteral("127.0.0.1"), raw.port());
       },
       network},
      {"nothing", [](PrinterPageFixture &) {}, QStringLiteral("No printer configured")},
  };
  for (const Case &c : cases) {
    // A new page for each case, so no printer of the case before is left. The page is opened
    // before the values are set, which also shows that the card follows a change while it is open.
    PrinterPageFixture f;
    f.openPage();
    c.set(f);
    EXPECT_EQ(f.text("active-printer-status"), c.status) << c.name;
  }
  PrinterPageFixture builtIn({.builtIn = true});
  builtIn.openPage();
  EXPECT_EQ(builtIn.text("active-printer-status"), QStringLiteral("Sunmi — built-in printer"));
  // With the probe answering yes the built-in printer is in use without a choice being made. One
  // click therefore turns it off, and with nothing else stored no printer is left.
  builtIn.click("sunmi-builtin-toggle");
  EXPECT_EQ(builtIn.text("active-printer-status"), QStringLiteral("No printer configured"));
}

TEST(PrinterSettingsPage, TestPrintReachesTheNetworkPrinterAsTheStoredReceiptAtEachWidth) {
  // An unset variable reads as 0, so a normal run compares with the golden files. The value 1
  // makes the run write them.
  const bool update = qEnvironmentVariableIntValue("TAVRO_UPDATE_GOLDEN") == 1;
  for (const auto &[width, columns, golden] : {std::tuple{ReceiptWidth::mm58, 32, "test-print-58.bin"},
                                               std::tuple{ReceiptWidth::mm80, 48, "test-print-80.bin"}}) {
    test::LoopbackRawPrinter raw;
    PrinterPageFixture f;
    // The receipt prints the date, so the clock is fixed. With the real time the bytes would
    // differ from the golden file from one day to the next.
    f.clock.setNow(QDateTime(QDate(2024, 3, 5), QTime(8, 15), Qt::UTC));
    f.openPage();
    // A USB printer is stored as well, so the bytes arriving below also prove that the network
    // printer is the one used when both are set.
    f.setUsb(QStringLiteral("ipp://x/r"));
    f.setNetwork(QStringLiteral("127.0.0.1"), raw.port());
    f.click(width == ReceiptWidth::mm80 ? "paper-width-80mm" : "paper-width-58mm");
    EXPECT_EQ(f.pressAndWait("active-printer-test-print"), QStringLiteral("Test print sent to the printer."));
    // The job is complete once the connection is closed. Reading earlier could give a part of the
    // receipt.
    ASSERT_TRUE(raw.waitForClosed(1));
    const QByteArray bytes = raw.connections().front();
    const test::DecodedReceipt paper = test::decodeEscPos(bytes, width);
    ASSERT_TRUE(paper.ok()) << paper.error.toStdString();
    // The label takes 5 characters and the date 10, so the gap is the paper's columns less 15: 17
    // spaces at 58 mm with 32 columns, and 33 at 80 mm with 48. The date thus ends at the right
    // edge of the paper.
    EXPECT_TRUE(paper.rows.contains(QStringLiteral("Date:") + QString(columns - 15, QLatin1Char(' ')) + QStringLiteral("2024-03-05")))
        << paper.rows.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(paper.rows.contains(QString(columns, QLatin1Char('-'))));
    QFile file(printerGoldenPath(QString::fromLatin1(golden)));
    // An update run reaches this point only with bytes that could be decoded, since the ASSERT
    // above ends the test otherwise. A broken receipt is therefore not stored as the golden one.
    if (update) {
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      file.write(bytes);
    } else {
      ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << "missing golden file " << golden;
      EXPECT_TRUE(file.readAll() == bytes) << golden << ": a deliberate change is stored with TAVRO_UPDATE_GOLDEN=1";
    }
    EXPECT_TRUE(f.enabled("active-printer-test-print"));
  }
}

TEST(PrinterSettingsPage, WithNoPrinterNothingIsSentAndTheCardSaysSo) {
  PrinterPageFixture f;
  f.openPage();
  EXPECT_EQ(f.pressAndWait("active-printer-test-print"), QStringLiteral("No printer configured"));
  // With nothing configured the provider gives a FakePrinter as a placeholder. It keeps what it
  // receives, so an empty record proves that the notice came without a job being sent.
  auto *placeholder = dynamic_cast<FakePrinter *>(f.container.read(posPrinterProvider).get());
  ASSERT_NE(placeholder, nullptr);
  EXPECT_TRUE(placeholder->received().isEmpty());
}

TEST(PrinterSettingsPage, ARefusedOrThrowingPrinterIsNotReadyAndTheButtonComesBack) {
  {
    PrinterPageFixture f;
    f.openPage();
    // A port that refuses connections stands for a printer that is switched off: an expected
    // failure, told to the user by a notice.
    f.setNetwork(QStringLiteral("127.0.0.1"), test::LoopbackRawPrinter::refusingPort());
    EXPECT_EQ(f.pressAndWait("active-printer-test-print"), QStringLiteral("Printer not ready."));
    EXPECT_TRUE(f.enabled("active-printer-test-print"));
  }
  // Declared before the page, so it is destroyed after it and also collects what escapes while the
  // page is torn down.
  CrashSink crashes;
  auto throwing = std::make_shared<RecordingPrinter>();
  throwing->throws = true;
  PrinterPageFixture f({.printer = throwing});
  f.openPage();
  EXPECT_EQ(f.pressAndWait("active-printer-test-print"), QStringLiteral("Printer not ready."));
  EXPECT_TRUE(f.enabled("active-printer-test-print"));
  EXPECT_EQ(f.shown<QPushButton>("active-printer-test-print")->text(), QStringLiteral("Test print"));
  // The user reads the same notice as for a refused connection, but an exception out of a driver
  // is a fault of the program. It must reach the crash log, once, under this tag.
  EXPECT_EQ(crashes.tags, QStringList{QStringLiteral("printer test print")});
}

class NetworkSection : public ::testing::Test {
 protected:
  // GoogleTest makes a new object for each test, so each one starts with its own page and with no
  // network printer stored.
  PrinterPageFixture f;
  void SetUp() override {
    f.openPage();
    // The fields and the save button can be used while the switch is on, so each test starts with
    // it on and still without a host.
    f.click("network-printer-enable");
  }
  // The text is replaced at once, without key presses. The function returns void because
  // ASSERT_TRUE needs that; a missing field ends this function, not the calling test.
  void retype(const char *name, const QString &text) {
    auto *field = f.shown<QLineEdit>(name);
    ASSERT_TRUE(field);
    field->setText(text);
  }
  // Reads what is stored and not what the form shows, since the two differ until the form is
  // saved.
  PrinterNetworkSettings stored() { return f.container.read(printerNetworkSettingsProvider); }
};

TEST_F(NetworkSection, PortsAndHostsAreCheckedBeforeAnythingIsStored) {
  // One port for each way to be wrong: just below the range, just above it, no number, nothing,
  // and a number with text after it. The last would pass if the reading stopped at the first
  // letter.
  for (const char *port : {"0", "65536", "abc", "", "9100abc"}) {
    retype("network-printer-host", QStringLiteral("127.0.0.9"));
    retype("network-printer-port", QString::fromLatin1(port));
    EXPECT_EQ(f.pressAndWait("network-printer-save"), QStringLiteral("Enter a valid host/IP and port (1–65535).")) << port;
    // Only the host is compared, because the switch turned on in SetUp is a stored change of its
    // own.
    EXPECT_EQ(stored().host, QString()) << port;
    f.settle(50);
  }
  // A space inside the host is refused, while spaces around it are trimmed, as the loop below
  // shows.
  retype("network-printer-host", QStringLiteral("192.168. 1.50"));
  retype("network-printer-port", QStringLiteral("9100"));
  EXPECT_EQ(f.pressAndWait("network-printer-save"), QStringLiteral("Enter a valid host/IP and port (1–65535)."));
  EXPECT_EQ(stored().host, QString());
  // The two ends of the range are accepted, and a port with spaces around it is stored as the
  // plain number 9100.
  for (const auto &[port, expected] : {std::pair{"1", 1}, std::pair{"65535", 65535}, std::pair{" 9100 ", 9100}}) {
    retype("network-printer-host", QStringLiteral(" 127.0.0.9 "));
    retype("network-printer-port", QString::fromLatin1(port));
    f.click("network-printer-save");
    EXPECT_EQ(stored(), (PrinterNetworkSettings{true, QStringLiteral("127.0.0.9"), expected})) << port;
  }
  EXPECT_EQ(f.text("network-printer-status"), QStringLiteral("Active: 127.0.0.9:9100"));
}

// Receipts carry customers' names and phones: the network printer is one on the shop's own network.
TEST_F(NetworkSection, OnlyAHostOnTheShopsNetworkIsStored) {
  const QString refused = QStringLiteral("Enter a printer on this shop's network: a local address such as 192.168.1.50, or a "
                                         "name ending in .local.");
  retype("network-printer-port", QStringLiteral("9100"));
  // Refused are public addresses of both IP versions, a name on the internet and a bare name
  // without the .local ending. The last address misses the private block by one: its second number
  // is 169 where the block has 168.
  for (const char *host : {"8.8.8.8", "printer.example.com", "203.0.113.9", "2001:db8::5", "XP80", "192.169.1.5"}) {
    retype("network-printer-host", QString::fromLatin1(host));
    EXPECT_EQ(f.pressAndWait("network-printer-save"), refused) << host;
    EXPECT_EQ(stored().host, QString()) << host;
    f.settle(50);
  }
  // Accepted are the private IPv4 blocks, link-local addresses, IPv6 unique local addresses and
  // .local names. The private block that starts with 172 runs from 16 to 31 in its second number,
  // so the entry with 31 tests its upper edge.
  for (const char *host : {"192.168.1.50", "10.20.0.7", "172.31.255.2", "169.254.10.20", "fd12:3456::50", "XP-80.local"}) {
    retype("network-printer-host", QString::fromLatin1(host));
    f.click("network-printer-save");
    // The host is stored as it was typed, with the capitals of the .local name kept.
    EXPECT_EQ(stored(), (PrinterNetworkSettings{true, QString::fromLatin1(host), 9100})) << host;
  }
}

TEST_F(NetworkSection, OffAndOnKeepThePrinterAndClearForgetsIt) {
  retype("network-printer-host", QStringLiteral("127.0.0.9"));
  retype("network-printer-port", QStringLiteral("9101"));
  f.click("network-printer-save");
  // This click turns the switch off. From here the switch goes on, off and on again, and the
  // stored host and port must come through all of it.
  f.click("network-printer-enable");
  EXPECT_FALSE(f.enabled("network-printer-save"));
  EXPECT_FALSE(f.enabled("network-printer-test"));
  // A host typed and not saved gives way to the stored one when the switch stores a change.
  f.click("network-printer-enable");
  retype("network-printer-host", QStringLiteral("127.0.0.77"));
  f.click("network-printer-enable");
  EXPECT_EQ(f.shown<QLineEdit>("network-printer-host")->text(), QStringLiteral("127.0.0.9"));
  // Switching off changed just the flag, so switching on brings back the saved host with port 9101
  // and not the default port.
  f.click("network-printer-enable");
  EXPECT_EQ(stored(), (PrinterNetworkSettings{true, QStringLiteral("127.0.0.9"), 9101}));
  EXPECT_EQ(f.text("active-printer-status"), QStringLiteral("Network — 127.0.0.9:9101"));
  f.click("network-printer-clear");
  // Clearing goes further than switching off: the stored value equals a newly made one, and the
  // form shows an empty host, the default port 9100 and the switch off.
  EXPECT_EQ(stored(), PrinterNetworkSettings{});
  EXPECT_EQ(f.shown<QLineEdit>("network-printer-host")->text(), QString());
  EXPECT_EQ(f.shown<QLineEdit>("network-printer-port")->text(), QStringLiteral("9100"));
  EXPECT_FALSE(f.shown<QCheckBox>("network-printer-enable")->isChecked());
  EXPECT_EQ(f.text("network-printer-status"), QStringLiteral("No network printer configured yet."));
}

TEST_F(NetworkSection, OnWithoutAHostCannotTestAndTheTestUsesTheStoredPrinterNotTheTypedOne) {
  EXPECT_TRUE(f.enabled("network-printer-host"));
  // The switch alone is not enough: without a stored host there is nothing to print on, so the
  // test button stays off although the field can be typed in.
  EXPECT_FALSE(f.enabled("network-printer-test"));
  EXPECT_EQ(f.text("network-printer-status"), QStringLiteral("No network printer configured yet."));
  test::LoopbackRawPrinter raw;
  retype("network-printer-host", QStringLiteral("127.0.0.1"));
  retype("network-printer-port", QString::number(raw.port()));
  f.click("network-printer-save");
  // The refusing port is typed but not saved. Had the test print used the form, it would have
  // ended with the notice that the printer is not ready.
  retype("network-printer-port", QString::number(test::LoopbackRawPrinter::refusingPort()));
  EXPECT_EQ(f.pressAndWait("network-printer-test"), QStringLiteral("Test print sent to the printer."));
  EXPECT_TRUE(raw.waitForClosed(1));
}

TEST(PrinterSettingsPage, TheUsbSectionListsTheSystemPrintersAndATapChoosesOne) {
  test::CupsServer cups;
  ASSERT_TRUE(cups.error().isEmpty()) << cups.error().toStdString();
  ASSERT_TRUE(cups.addRawQueue(QStringLiteral("Counter-58")));
  ASSERT_TRUE(cups.addRawQueue(QStringLiteral("Back-Office")));
  ASSERT_TRUE(cups.addRawQueue(QStringLiteral("Old-Thermal")));
  ASSERT_TRUE(cups.setDefault(QStringLiteral("Counter-58")));
  ASSERT_TRUE(cups.disable(QStringLiteral("Old-Thermal")));
  PrinterPageFixture f;
  f.openPage();
  // Opening the page does not list the printers; the hint stands there until the button is
  // pressed.
  EXPECT_EQ(f.text("usb-printer-hint"), QStringLiteral("Tap \"List printers\" to choose one."));
  f.click("usb-refresh-button");
  ASSERT_TRUE(f.settleUntil([&] { return f.shownNamed(QStringLiteral("usb-printer-")).size() >= 3; }));
  QStringList rows;
  QStringList lines;
  QString counterUrl;
  for (QWidget *row : f.shownNamed(QStringLiteral("usb-printer-"))) {
    // The hint's name begins like those of the rows, so the search finds it too. The rows are the
    // push buttons.
    if (row->objectName() == QStringLiteral("usb-printer-hint") || !qobject_cast<QPushButton *>(row)) continue;
    QStringList texts;
    for (QLabel *label : row->findChildren<QLabel *>()) {
      // Empty labels are skipped, so the first text is the printer's name and the second its
      // remark. For a row without a remark value(1) gives an empty string, as expected of
      // Back-Office below.
      if (!label->text().isEmpty()) texts << label->text();
    }
    rows << texts.value(0);
    lines << texts.value(1);
    // A row is named by the prefix "usb-printer-", which is 12 characters long, followed by the
    // printer's address. Cutting off those 12 leaves the address that a tap should store.
    if (texts.value(0) == QStringLiteral("Counter-58")) counterUrl = row->objectName().mid(12);
  }
  ASSERT_EQ(rows.size(), 3);
  // Compared as sets, because the order in which the system lists its printers is not part of this
  // test.
  EXPECT_EQ(QSet<QString>(rows.begin(), rows.end()), (QSet<QString>{"Counter-58", "Back-Office", "Old-Thermal"}));
  EXPECT_EQ(lines[rows.indexOf(QStringLiteral("Counter-58"))], QStringLiteral("Default"));
  EXPECT_EQ(lines[rows.indexOf(QStringLiteral("Back-Office"))], QString());
  EXPECT_EQ(lines[rows.indexOf(QStringLiteral("Old-Thermal"))], QStringLiteral("Offline"));
  // A network printer is stored first, so the tap is shown to store its choice without taking
  // over: the card goes on naming the network printer.
  f.setNetwork(QStringLiteral("127.0.0.9"), 9100);
  f.click(QStringLiteral("usb-printer-") + counterUrl);
  EXPECT_EQ(f.container.read(usbPrinterNameProvider), std::optional<QString>(counterUrl));
  EXPECT_TRUE(f.shown(QStringLiteral("usb-printer-") + counterUrl + QStringLiteral("-chosen")));
  EXPECT_EQ(f.text("active-printer-status"), QStringLiteral("Network — 127.0.0.9:9100"));
  // The default moves to the disabled queue, so that one row has both remarks and shows how they
  // are joined.
  ASSERT_TRUE(cups.setDefault(QStringLiteral("Old-Thermal")));
  f.click("usb-refresh-button");
  ASSERT_TRUE(f.settleUntil([&] {
    auto *row = f.shown(QStringLiteral("usb-printer-") + counterUrl);
    return row && f.shownNamed(QStringLiteral("usb-printer-")).size() >= 3;
  }));
  bool both = false;
  for (QLabel *label : test::findAllNamed<QLabel>(&f.window)) {
    // isVisibleTo asks whether the label would show if the window did, so the check does not
    // depend on the window being on the screen.
    both = both || (label->isVisibleTo(&f.window) && label->text() == QStringLiteral("Default · Offline"));
  }
  EXPECT_TRUE(both);
}

// A chosen system printer that is gone (removed, reinstalled as a copy) prints nothing: the section says the
// chosen printer is missing until one is chosen again.
TEST(PrinterSettingsPage, TheUsbSectionSaysWhenTheChosenPrinterIsMissing) {
  test::CupsServer cups;
  ASSERT_TRUE(cups.error().isEmpty()) << cups.error().toStdString();
  ASSERT_TRUE(cups.addRawQueue(QStringLiteral("Counter-58")));
  // The address is taken from the system, because it must match the installed printer exactly.
  // With an empty list value(0) gives an entry without an address, which the next line catches.
  const QString url = test::awaitTask(listSystemPrinters()).value(0).url;
  ASSERT_FALSE(url.isEmpty());
  PrinterPageFixture f;
  f.setUsb(url);
  f.openPage();
  // The system is asked as the section is made.
  EXPECT_FALSE(f.shown("usb-printer-missing")) << "an installed printer is not missing";
  // Closing also runs the deferred deletions, so opening again makes a new section, and that one
  // asks the system anew.
  f.closePage();
  // The copy is the same kind of queue under another name and so has another address. The stored
  // choice must not be taken to mean the copy.
  ASSERT_TRUE(cups.remove(QStringLiteral("Counter-58")));
  ASSERT_TRUE(cups.addRawQueue(QStringLiteral("Counter-58_Copy_1")));
  f.openPage();
  ASSERT_TRUE(f.settleUntil([&] { return f.shown("usb-printer-missing") != nullptr; }));
  EXPECT_TRUE(f.text("usb-printer-missing").startsWith(QStringLiteral("The chosen printer is missing: \"%1\"").arg(url)))
      << f.text("usb-printer-missing").toStdString();
  f.click("usb-refresh-button");
  QString copy;
  // The condition also does work: it keeps the name of the copy's row for the click below. The row
  // is found by its ending, since the address before the queue name comes from the system.
  ASSERT_TRUE(f.settleUntil([&] {
    for (QWidget *row : f.shownNamed(QStringLiteral("usb-printer-"))) {
      if (qobject_cast<QPushButton *>(row) && row->objectName().endsWith(QStringLiteral("Counter-58_Copy_1"))) copy = row->objectName();
    }
    return !copy.isEmpty();
  }));
  EXPECT_TRUE(f.shown("usb-printer-missing")) << "listing does not choose";
  f.click(copy);
  ASSERT_TRUE(f.settleUntil([&] { return !f.shown("usb-printer-missing"); }));
}

TEST(PrinterSettingsPage, ABluetoothScanShowsItsErrorOrItsPrintersAndATapSelectsOne) {
  auto hardware = std::make_shared<FakePosHardware>();
  hardware->can.bluetoothPrinter = true;
  auto adapter = std::make_shared<ScriptedAdapter>();
  // The adapter reports this state as soon as it is watched, so the click on the scan button can
  // show the error without any waiting.
  adapter->state = BtAdapterState::off;
  PrinterPageFixture f({.hardware = hardware, .adapter = adapter});
  f.openPage();
  ASSERT_TRUE(f.shown("bt-printer-section"));
  EXPECT_FALSE(f.enabled("bt-test-print"));
  f.click("bt-scan-button");
  EXPECT_EQ(f.text("bt-scan-error"), QStringLiteral("Bluetooth is off — turn it on."));
  EXPECT_TRUE(f.shownNamed(QStringLiteral("bt-device-")).isEmpty());
  // The page holds the same adapter object, so the change reaches it. The next click must ask for
  // the state again and take the old error away.
  adapter->state = BtAdapterState::on;
  f.click("bt-scan-button");
  EXPECT_FALSE(f.shown("bt-scan-error"));
  EXPECT_FALSE(f.enabled("bt-scan-button"));
  // The callback is filled by startScan, so its presence proves that the second click started a
  // scan.
  ASSERT_TRUE(adapter->deliver);
  adapter->deliver({BtPrinterCandidate{QStringLiteral("66:22:B0:11:4C:09"), QStringLiteral("RPP02N")}});
  f.settle();
  ASSERT_TRUE(f.shown("bt-device-66:22:B0:11:4C:09"));
  f.click("bt-device-66:22:B0:11:4C:09");
  EXPECT_EQ(f.text("bt-selected-device"), QStringLiteral("Selected: 66:22:B0:11:4C:09"));
  EXPECT_EQ(f.container.read(lastUsedPrinterIdProvider), std::optional<QString>(QStringLiteral("66:22:B0:11:4C:09")));
  EXPECT_TRUE(f.enabled("bt-test-print"));
  EXPECT_EQ(f.text("active-printer-status"), QStringLiteral("Bluetooth — 66:22:B0:11:4C:09"));
  // The steps before may have stopped scans of their own, so the count is taken here and the check
  // below looks at the difference.
  const int stopsBefore = adapter->stops;
  f.closePage();
  EXPECT_EQ(adapter->stops, stopsBefore + 1) << "leaving the page stops the running scan";
}

TEST(PrinterSettingsPage, AScanRunningThroughALanguageSwitchGoesOnInTheSectionMadeAgain) {
  auto hardware = std::make_shared<FakePosHardware>();
  hardware->can.bluetoothPrinter = true;
  auto adapter = std::make_shared<ScriptedAdapter>();
  PrinterPageFixture f({.hardware = hardware, .adapter = adapter});
  f.openPage();
  f.click("bt-scan-button");
  ASSERT_TRUE(adapter->deliver);
  adapter->deliver({BtPrinterCandidate{QStringLiteral("66:22:B0:11:4C:09"), QStringLiteral("RPP02N")}});
  f.settle();
  const int stopsBefore = adapter->stops;
  // A new locale on the window makes the page build its sections again in the other language. The
  // scan has to be handed from the old section to the new one on the way.
  f.window.setLocale(QLocale(QLocale::Bengali, QLocale::Bangladesh));
  f.settle();
  // Still scanning, in Bengali, with the printer found so far; the scan was not stopped by the switch.
  auto *scan = f.shown<QPushButton>("bt-scan-button");
  ASSERT_NE(scan, nullptr);
  // The button is disabled while a scan runs, so a disabled button in the new section means that
  // it knows of the scan it took over.
  EXPECT_FALSE(scan->isEnabled());
  ASSERT_TRUE(f.shown("bt-device-66:22:B0:11:4C:09"));
  EXPECT_EQ(adapter->stops, stopsBefore);
  // What the scan finds next lands in the section made again.
  adapter->deliver({BtPrinterCandidate{QStringLiteral("66:22:B0:11:4C:09"), QStringLiteral("RPP02N")},
                    BtPrinterCandidate{QStringLiteral("DC:0D:30:2F:91:A4"), QStringLiteral("MTP-II Thermal")}});
  f.settle();
  // The callback given to the adapter when the scan started must reach the section now on the
  // page. Tied to the old section, it would lose this second printer.
  EXPECT_TRUE(f.shown("bt-device-DC:0D:30:2F:91:A4"));
  f.closePage();
  EXPECT_EQ(adapter->stops, stopsBefore + 1) << "leaving the page stops the scan the section took over";
}

TEST(PrinterSettingsPage, TheBuiltInTestPrintsOnANewBuiltInPrinterWhateverIsChosen) {
  // The test keeps a share in each printer the factory makes, so it can look at one after the page
  // has finished with it.
  std::vector<std::shared_ptr<RecordingPrinter>> made;
  PrinterPageFixture f({.builtIn = true, .builtInFactory = [&made]() -> std::shared_ptr<Printer> {
                          made.push_back(std::make_shared<RecordingPrinter>());
                          return made.back();
                        }});
  f.openPage();
  // The active printer is now the network one, so a built-in test that went through the chosen
  // printer would not reach the factory.
  f.setNetwork(QStringLiteral("127.0.0.9"), 9100);
  // The page may already have asked the factory for a printer, so the test counts from here.
  const size_t before = made.size();
  EXPECT_EQ(f.pressAndWait("sunmi-test-print"), QStringLiteral("Test print sent"));
  ASSERT_EQ(made.size(), before + 1);
  EXPECT_EQ(made.back()->jobs.size(), 1);
  // The printer is made for this one job, so it has to be let go of once the job is done.
  EXPECT_EQ(made.back()->disconnects, 1);
  f.click("sunmi-builtin-toggle");
  EXPECT_FALSE(f.enabled("sunmi-test-print"));
}

TEST(PrinterSettingsPage, EightyMillimetresAreStoredAndKeptAcrossARestart) {
  PrinterPageFixture f;
  f.openPage();
  f.click("paper-width-80mm");
  // The width is stored as the text "80", without a unit. Settings already on devices depend on
  // that form.
  EXPECT_EQ(test::awaitTask(f.secrets.store->read(QString::fromLatin1(kPaperWidthKey))), std::optional<QString>(QStringLiteral("80")));
  // A second press on the chosen width must leave it chosen. A plain checkable button would switch
  // itself off here and leave no width selected.
  f.click("paper-width-80mm");
  EXPECT_TRUE(f.shown<QPushButton>("paper-width-80mm")->isChecked());
  EXPECT_FALSE(f.shown<QPushButton>("paper-width-58mm")->isChecked());
  // The new container shares nothing with the first but the secret store, so the width it gives
  // must have been read from there.
  ProviderContainer restarted({f.secrets.override()});
  EXPECT_EQ(restarted.read(paperWidthProvider), ReceiptWidth::mm80);
}

TEST(PrintStationStatusLine, PartsInOrderInBothLanguagesWithLatinDigits) {
  // The time is given in UTC and the line is expected to read six hours later, in Bangladesh time:
  // 08:05:09 becomes 14:05:09.
  const qint64 at = QDateTime(QDate(2026, 12, 17), QTime(8, 5, 9), Qt::UTC).toMSecsSinceEpoch();
  const struct {
    PrintStationStatus status;
    bool bn;
    const char *text;
  } cases[] = {
      {{true, at, QStringLiteral("no jobs"), 0, std::nullopt}, false, "Last poll 14:05:09 · Result: no jobs · Printed this session: 0"},
      {{true, at, QStringLiteral("no jobs"), 0, std::nullopt}, true, "শেষ পোল 14:05:09 · ফলাফল: কোনো কাজ নেই · এই সেশনে প্রিন্ট: 0"},
      {{true, at, QStringLiteral("printed J-17"), 12, std::nullopt}, true, "শেষ পোল 14:05:09 · ফলাফল: প্রিন্ট হয়েছে J-17 · এই সেশনে প্রিন্ট: 12"},
      {{true, std::nullopt, QStringLiteral("jammed"), 3, std::nullopt}, true, "ফলাফল: jammed · এই সেশনে প্রিন্ট: 3"},
      {{false, std::nullopt, std::nullopt, 0, std::nullopt}, false, "Printed this session: 0"},
  };
  // A part without a value is left out: with no poll time the line begins with the result, and
  // with neither it is just the count, even when that is 0. Known results are translated, a job
  // name such as J-17 is kept, and an unknown result such as "jammed" appears as it came.
  for (const auto &c : cases) EXPECT_EQ(printStationStatusText(c.status, c.bn), QString::fromUtf8(c.text)) << c.text;
}

TEST(PrinterSettingsPage, TheStationSwitchWaitsForAPrinterAndItsLineShowsOnlyWhileOn) {
  PrinterPageFixture f;
  f.openPage();
  // A station without a printer would have nowhere to print, so the switch is disabled and the
  // subtitle says what to do first.
  EXPECT_FALSE(f.enabled("print-station-toggle"));
  EXPECT_EQ(f.text("print-station-subtitle"), QStringLiteral("Configure a printer first."));
  f.setNetwork(QStringLiteral("127.0.0.9"), 9100);
  EXPECT_TRUE(f.enabled("print-station-toggle"));
  EXPECT_FALSE(f.shown("print-station-status"));
  f.click("print-station-toggle");
  EXPECT_TRUE(f.container.read(printStationEnabledProvider));
  // What the station publishes after a poll that found the queue empty.
  f.settle(100);
  // Set after the pause, so that what the switch set going has had its 100 ms and is less likely
  // to replace this status.
  f.container.set(printStationStatusProvider,
                  PrintStationStatus{true, QDateTime(QDate(2026, 12, 17), QTime(8, 5, 9), Qt::UTC).toMSecsSinceEpoch(),
                                     QStringLiteral("no jobs"), 0, std::nullopt});
  EXPECT_EQ(f.text("print-station-status"), QStringLiteral("Last poll 14:05:09 · Result: no jobs · Printed this session: 0"));
  f.click("print-station-toggle");
  // The status is still in the provider, so it is the switch that decides whether the line is
  // shown.
  EXPECT_FALSE(f.shown("print-station-status"));
}

// A station the server revoked says why it stopped, in both languages.
TEST(PrinterSettingsPage, ARevokedStationSaysWhyItStopped) {
  for (const bool bengali : {false, true}) {
    PrinterPageFixture f({.bengali = bengali});
    f.openPage();
    f.setNetwork(QStringLiteral("127.0.0.9"), 9100);
    f.click("print-station-toggle");
    EXPECT_FALSE(f.shown("print-station-revoked"));
    // What the station publishes once the sync engine has told it the device was revoked.
    f.settle(100);
    // The station reports that it no longer runs, while its switch is still on. The last field
    // holds the reason as a code, and the page turns that code into a sentence.
    f.container.set(printStationStatusProvider, PrintStationStatus{false, std::nullopt, QStringLiteral("device revoked"), 0,
                                                                   QStringLiteral("device_revoked")});
    ASSERT_TRUE(f.settleUntil([&] { return f.shown("print-station-revoked") != nullptr; }));
    // The line stays although the station is not running, because it depends on the switch. A line
    // that vanished here would hide why printing stopped.
    EXPECT_EQ(f.text("print-station-status"), bengali ? QStringLiteral("ফলাফল: ডিভাইস বাতিল · এই সেশনে প্রিন্ট: 0")
                                                       : QStringLiteral("Result: device revoked · Printed this session: 0"));
    EXPECT_TRUE(f.text("print-station-revoked").contains(bengali ? QStringLiteral("বাতিল") : QStringLiteral("revoked from admin")));
  }
}

TEST(PrinterSettingsPage, ATestScanTellsTheCodeOrThatNoneCame) {
  PrinterPageFixture f;
  f.openPage();
  f.click("scanner-test-button");
  QWidget *page = nullptr;
  // The condition also stores the page it finds, and the key presses below are sent to that page.
  ASSERT_TRUE(f.settleUntil([&] { return (page = f.window.findChild<QWidget *>(QStringLiteral("desktop-scan-page"))) != nullptr; }));
  // The button is disabled while the scan page is open, so a second scan cannot be started over
  // the first.
  EXPECT_FALSE(f.enabled("scanner-test-button"));
  // A USB scanner types like a keyboard: the digits come as key presses and Return ends the code.
  QTest::keyClicks(page, QStringLiteral("8941100500018"));
  QTest::keyClick(page, Qt::Key_Return);
  ASSERT_TRUE(f.settleUntil([&] { return !f.snack().isEmpty(); }));
  EXPECT_EQ(f.snack(), QStringLiteral("Scanned: 8941100500018"));
  EXPECT_TRUE(f.enabled("scanner-test-button"));
  // The first page goes once its deletion has run.
  ASSERT_TRUE(f.settleUntil([&] {
    // Objects given to deleteLater go when their deletion event runs, so that event is sent here.
    // If the old page were still there, the search after the next click would find it instead of
    // the new one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return !f.window.findChild<QWidget *>(QStringLiteral("desktop-scan-page"));
  }));
  f.click("scanner-test-button");
  ASSERT_TRUE(f.settleUntil([&] { return (page = f.window.findChild<QWidget *>(QStringLiteral("desktop-scan-page"))) != nullptr; }));
  QTest::mouseClick(page->findChild<QToolButton *>(QStringLiteral("desktop-scan-close")), Qt::LeftButton);
  // Waits for this very text, because the notice of the first scan may still be showing and would
  // satisfy a wait for any notice.
  ASSERT_TRUE(f.settleUntil([&] { return f.snack() == QStringLiteral("No scan captured."); }));
}

TEST(PrinterSettingsPage, TheDrawerKickTakesThePrinterFirstAndTheSerialDrawerElse) {
  const QString sent = QStringLiteral("Drawer kick sent.");
  const QString silent = QStringLiteral("Drawer did not respond.");
  test::FakeClock clock;
  int lookups = 0;
  // The lookup finds no serial drawer and counts how often it is asked, which shows whether the
  // second path was tried at all.
  const UsbSerialPortLookup noDrawer = [&lookups](quint16, quint16) -> std::optional<QString> {
    ++lookups;
    return std::nullopt;
  };
  for (const bool accepting : {true, false}) {
    lookups = 0;
    test::LoopbackRawPrinter raw;
    auto desktop = std::make_shared<PosHardwareWindows>(clock, noDrawer);
    test::awaitTask(desktop->init());
    PrinterPageFixture f({.hardware = desktop});
    f.openPage();
    // The printer path comes first. If the printer takes the kick the lookup count stays 0; if its
    // port refuses, the serial drawer is looked up once, and with none found the drawer counts as
    // silent.
    f.setNetwork(QStringLiteral("127.0.0.1"), accepting ? raw.port() : test::LoopbackRawPrinter::refusingPort());
    EXPECT_EQ(f.pressAndWait("cash-drawer-test-button"), accepting ? sent : silent) << accepting;
    EXPECT_EQ(lookups, accepting ? 0 : 1) << "the serial drawer is tried only when the printer path failed";
    if (accepting) {
      ASSERT_TRUE(raw.waitForClosed(1));
      // The length is given because the third byte is zero: read as a plain C string the command
      // would end after two bytes.
      EXPECT_EQ(raw.connections().front(), QByteArray::fromRawData("\x1b\x70\x00\x19\xfa", 5));
    }
    EXPECT_TRUE(f.enabled("cash-drawer-test-button"));
  }
  {
    lookups = 0;
    auto desktop = std::make_shared<PosHardwareWindows>(clock, noDrawer);
    test::awaitTask(desktop->init());
    PrinterPageFixture f({.hardware = desktop});
    f.openPage();
    EXPECT_EQ(f.pressAndWait("cash-drawer-test-button"), silent);
    EXPECT_EQ(lookups, 1) << "the placeholder printer is no path to a drawer";
  }
  CrashSink crashes;
  // The first fake throws UnsupportedHardwareOperation, and the user reads the same notice as for
  // a drawer that does not answer. The second takes the kick with no printer configured.
  for (const auto &[drawer, text] : {std::pair{FakePosHardware::Drawer::unsupported, silent}, std::pair{FakePosHardware::Drawer::opens, sent}}) {
    auto hardware = std::make_shared<FakePosHardware>();
    hardware->drawer = drawer;
    PrinterPageFixture f({.hardware = hardware});
    f.openPage();
    EXPECT_EQ(f.pressAndWait("cash-drawer-test-button"), text);
    // The fake counts a kick before it throws, so both cases expect 1: the drawer was asked once
    // and not tried again.
    EXPECT_EQ(hardware->drawerKicks, 1);
  }
  EXPECT_TRUE(crashes.tags.isEmpty()) << "a platform without the drawer is no fault";
}

// Where receipts and another counter's jobs go, and the drawer, are for the people who run the shop: only
// an owner or admin sets the hardware up and has the test kick (it opens the cash drawer with no sale
// behind it), through the real shell, and every kick it sends is an audit row in the outbox (who, when,
// which device). Anyone else sees the printer receipts go to, a test print and the scanner.
TEST(PrinterSettingsPage, OnlyOwnersAndAdminsSetUpTheHardwareAndEachDrawerKickIsOnTheRecord) {
  // The supervisor is the telling case: with settings.manage, the same right the admin has, the
  // page still refuses. The role decides here and not the permission.
  const struct {
    const char *role;
    std::optional<QStringList> permissions;
    bool mayKick;
  } cases[] = {
      {"owner", std::nullopt, true},
      {"admin", QStringList{QStringLiteral("settings.manage")}, true},
      {"supervisor", QStringList{QStringLiteral("settings.manage"), QStringLiteral("pos.operate")}, false},
      {"cashier", QStringList{QStringLiteral("pos.operate")}, false},
      {"viewer", QStringList{}, false},
  };
  const char *setUp[] = {"network-printer-section", "usb-printer-section", "paper-width-section", "print-station-section",
                         "cash-drawer-section"};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.role);
    auto hardware = std::make_shared<FakePosHardware>();
    hardware->drawer = FakePosHardware::Drawer::opens;
    PrinterPageFixture f({.hardware = hardware, .user = SettingsUser{QString::fromLatin1(c.role), c.permissions}});
    // A share of the database is kept for the queries below and for the cashier's second page,
    // which must look at the same outbox.
    const std::shared_ptr<AppDatabase> database = f.database;
    // Written before the page opens, so that the audit row can carry it. The key ends in the
    // workspace's id, the one the outbox row is checked for below.
    test::awaitTask(f.secrets.store->write(QStringLiteral("device_id_shanti"), QStringLiteral("dev_counter_2")));
    f.openPage();
    for (const char *section : setUp) EXPECT_EQ(f.shown(section) != nullptr, c.mayKick) << section;
    EXPECT_NE(f.shown("active-printer-card"), nullptr);
    EXPECT_NE(f.shown("scanner-section"), nullptr);
    EXPECT_EQ(f.shown("printer-settings-no-right") != nullptr, !c.mayKick);
    EXPECT_EQ(f.shown("cash-drawer-test-button") != nullptr, c.mayKick);
    // The query runs anew on each call, so it can be used both in a wait and to show that nothing
    // was written.
    const auto rows = [&] {
      return database->connection().query(
          QStringLiteral("SELECT payload_json, workspace_id FROM outbox WHERE kind = 'cash_drawer.open' ORDER BY id"));
    };
    if (!c.mayKick) {
      if (QLatin1String(c.role) == QLatin1String("cashier")) {
        f.shoot(QStringLiteral("printers-cashier"));
        // The same page a cashier opens in Bengali.
        PrinterPageFixture bn({.hardware = hardware, .bengali = true, .user = SettingsUser{QString::fromLatin1(c.role), c.permissions},
                               .database = database});
        bn.openPage();
        EXPECT_NE(bn.shown("printer-settings-no-right"), nullptr);
        bn.shoot(QStringLiteral("printers-cashier"));
      }
      // Nor does the drawer section's own handler kick for them, however it is reached.
      CashDrawerSection section(f.container);
      EXPECT_NE(section.findChild<QWidget *>(QStringLiteral("cash-drawer-test-no-right")), nullptr);
      // The button is missing for these users, so the handler is called directly. It must check
      // the right itself; hiding the button alone would leave the drawer open to any other way in.
      test::awaitTask(section.testKick());
      EXPECT_EQ(hardware->drawerKicks, 0);
      // A refused kick leaves no audit row either, so a row in the outbox stands for a kick that
      // was really sent.
      EXPECT_TRUE(rows().isEmpty());
      continue;
    }
    EXPECT_EQ(f.pressAndWait("cash-drawer-test-button"), QStringLiteral("Drawer kick sent."));
    EXPECT_EQ(hardware->drawerKicks, 1);
    // The notice may come before the row is written, so the test waits for the row instead of
    // reading at once.
    ASSERT_TRUE(f.settleUntil([&] { return !rows().isEmpty(); }));
    const QList<SqlRow> queued = rows();
    // Exactly one row: a second would put an opening on the record that did not happen.
    ASSERT_EQ(queued.size(), 1);
    EXPECT_EQ(queued.first().at(1).asText(), QStringLiteral("shanti"));
    const Json payload = Json::parse(queued.first().at(0).asText().toStdString());
    EXPECT_EQ(payload["opened_by"], "usr_owner_1");
    EXPECT_EQ(payload["device_id"], "dev_counter_2");
    EXPECT_EQ(payload["reason"], "test_kick");
    // The time is taken from the fixture's clock and not the system's, so it can be compared
    // exactly.
    EXPECT_EQ(QString::fromStdString(payload["opened_at"].get<std::string>()), isoUtcNow(f.clock));
  }
}

}  // namespace
}  // namespace tavro::settings_test
