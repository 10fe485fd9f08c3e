// The receipt printer chosen from the device's preferences, and a Z report generated from a loopback
// server and printed through the chosen network printer to a loopback raw-TCP printer.
#include "tavrolinde_mobile/src/state/pos_printer.h"

#include "tavrolinde_mobile/src/hardware/pos_hardware.h"
#include "tavrolinde_mobile/src/hardware/printer/fake_printer.h"
#include "tavrolinde_mobile/src/hardware/printer/lan_thermal_printer.h"
#include "tavrolinde_mobile/src/hardware/printer/usb_thermal_printer.h"
#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/state/printer_preferences.h"
#include "tavrolinde_mobile/src/state/z_receipt.h"
#include "tests/support/escpos_decoder.h"
#include "tests/support/loopback_raw_printer.h"
#include "tests/tavrolinde_mobile/net/api_client_test_support.h"
#include "tests/tavrolinde_mobile/state/held_read_store.h"


namespace tavro::test::api_client_support {
namespace pos_printer_test {

// Every container built here overrides the hardware provider with a null pointer, so the choice is
// left to the network settings, the USB url and the placeholder.
class PosPrinterTest : public ApiClientFixture {
 protected:
  // The store is a parameter so that a test can pass one whose reads are held back. The timer
  // factory is passed as a raw pointer to a fixture member: the container borrows it and must not
  // outlive the test.
  ProviderContainer preferences(std::shared_ptr<SecureStore> with) {
    return ProviderContainer({overrideWithValue(secureStoreProvider, std::move(with)),
                              overrideWithValue(timerFactoryProvider, static_cast<TimerFactory *>(&timers)),
                              overrideWithValue(posHardwareProvider, std::shared_ptr<PosHardware>())});
  }
  // Waits for the write to finish, so a container created afterwards finds the value in the store.
  void put(const char *key, const QString &value) { awaitTask(store->write(QString::fromLatin1(key), value)); }
};

TEST_F(PosPrinterTest, TheChoiceFollowsThePreferencesInOrder) {
  // The spaces around the host are part of the case: the printer must come out with the trimmed
  // address.
  put(kPrinterNetworkKey, QStringLiteral(R"({"enabled": true, "host": " 127.0.0.1 ", "port": 9101})"));
  put(kPrinterUsbUrlKey, QStringLiteral("ipp://localhost/printers/XP-80"));
  ProviderContainer c = preferences(store);
  const std::shared_ptr<Printer> lan = c.read(posPrinterProvider);
  const auto *network = dynamic_cast<LanThermalPrinter *>(lan.get());
  ASSERT_TRUE(network);
  EXPECT_EQ(network->host(), QStringLiteral("127.0.0.1"));
  EXPECT_EQ(network->port(), 9101);
  EXPECT_TRUE(c.read(printerConfiguredProvider));
  // The USB url is not consulted while the network printer is configured: no new choice.
  awaitTask(c.notifier(usbPrinterNameProvider).setUrl(QStringLiteral("ipp://localhost/printers/other")));
  // Compares pointers, not settings: the very same printer object must come back after the url
  // change. A rebuilt printer with equal settings would fail here.
  EXPECT_EQ(c.read(posPrinterProvider), lan);

  // A host of spaces is not configured: the system printer is next.
  awaitTask(c.notifier(printerNetworkSettingsProvider).setSettings(QStringLiteral("   "), 9100));
  // The raw pointer is good only while the container keeps this printer as its value, so it is
  // used before the url is cleared below.
  const auto *usb = dynamic_cast<UsbThermalPrinter *>(c.read(posPrinterProvider).get());
  ASSERT_TRUE(usb);
  EXPECT_TRUE(usb->documentName().endsWith(QStringLiteral(" Receipt")));

  // No url: nothing else is set up on the desktop, so the placeholder printer.
  awaitTask(c.notifier(usbPrinterNameProvider).setUrl(QString()));
  // With neither a host nor a url left, the chain ends at the placeholder, and the configured flag
  // must turn false together with it.
  EXPECT_TRUE(dynamic_cast<FakePrinter *>(c.read(posPrinterProvider).get()));
  EXPECT_FALSE(c.read(printerConfiguredProvider));
  EXPECT_EQ(awaitTask(c.future(sunmiAvailableProvider)), false);
}

TEST_F(PosPrinterTest, RightAfterStartThePlaceholderPrinterIsChosen) {
  put(kPrinterNetworkKey, QStringLiteral(R"({"enabled": true, "host": "127.0.0.1", "port": 9100})"));
  auto held = std::make_shared<HeldReadStore>(folder.path());
  ProviderContainer c = preferences(held);
  // Nothing has run the event loop since the container was made and the read is still held, so the
  // saved network settings are not known yet.
  EXPECT_TRUE(dynamic_cast<FakePrinter *>(c.read(posPrinterProvider).get()));
  EXPECT_FALSE(c.read(printerConfiguredProvider));
  held->holding = false;
  // Letting go of the read changes nothing by itself. The answer arrives through the event loop,
  // and the provider must then switch without being told to reload.
  ASSERT_TRUE(processEventsUntil([&] { return c.read(printerConfiguredProvider); }));
  EXPECT_TRUE(dynamic_cast<LanThermalPrinter *>(c.read(posPrinterProvider).get()));
}

TEST_F(PosPrinterTest, AZReportIsPrintedThroughTheNetworkPrinter) {
  LoopbackRawPrinter printer;
  ASSERT_TRUE(printer.isListening());
  // The listener's own port goes into the settings, so the print job reaches this test's printer.
  put(kPrinterNetworkKey, QStringLiteral(R"({"enabled": true, "host": "127.0.0.1", "port": %1})").arg(printer.port()));
  ProviderContainer c({overrideWithValue(secureStoreProvider, store),
                       overrideWithValue(timerFactoryProvider, static_cast<TimerFactory *>(&timers)),
                       overrideWithValue(clockProvider, static_cast<Clock *>(&clock)),
                       overrideWithValue(posHardwareProvider, std::shared_ptr<PosHardware>()),
                       overrideWithValue(apiClientProvider, makeClient())});
  // The 150000 minor units are the expected cash. The count of 145000 entered further down is set
  // against them, which gives the difference checked on paper.
  Json data{{"date", "2025-01-01"}, {"sales", {{"count", 2}, {"total_minor", 150000}}},
            {"payment_breakdown", Json::array({{{"provider", "cash"}, {"count", 2}, {"total_minor", 150000}}})}};
  server.enqueue(QStringLiteral("GET"), QStringLiteral("/api/sales/z-report"), okData(data));

  // Pressing print before a report exists must come back with its own outcome rather than print an
  // empty receipt.
  const ZReportPrintOutcome before =
      awaitTask(c.read(zReportPrintControllerProvider)->printNow(QStringLiteral("en"), ReceiptWidth::mm58));
  EXPECT_EQ(before.kind, ZReportPrintOutcomeKind::noSummary);
  ZReportController &z = c.notifier(zReportControllerProvider);
  awaitTask(z.setAdjustment({145000, QStringLiteral("short")}));
  // The controller is handed over as a parameter, not captured: a coroutine keeps its parameters
  // in its frame, while captures stay in the lambda object, here a temporary.
  run([](ZReportController &report) -> QCoro::Task<bool> {
    co_await report.generate();
    co_return true;
  }(z));
  ASSERT_TRUE(c.read(zReportControllerProvider).isReady());

  const ZReportPrintOutcome printed =
      awaitTask(c.read(zReportPrintControllerProvider)->printNow(QStringLiteral("en"), ReceiptWidth::mm58));
  EXPECT_EQ(printed, (ZReportPrintOutcome{ZReportPrintOutcomeKind::ok, QString()}));
  // The bytes are complete only once the connection has closed; reading them earlier could see
  // half a receipt.
  ASSERT_TRUE(printer.waitForClosed(1));
  const QByteArray bytes = printer.connections().value(0);
  // Centred on a 32-character line: (32 - 8) / 2 = 12 spaces before the eight-letter title.
  EXPECT_TRUE(bytes.contains(QByteArray(12, ' ') + "Z-REPORT"));
  // Counted minus expected cash: 145000 - 150000 = -5000 minor units, printed as -50.00.
  EXPECT_TRUE(bytes.contains("-50.00"));
  const DecodedReceipt paper = decodeEscPos(bytes, ReceiptWidth::mm58);
  EXPECT_TRUE(paper.ok()) << paper.error.toStdString();
}

}  // namespace pos_printer_test
}  // namespace tavro::test::api_client_support
