// The hardware layer's value types, the scan stream, the recording printer and the desktop camera scan.
#include "tavrolinde_mobile/src/hardware/pos_hardware.h"
#include "tavrolinde_mobile/src/hardware/pos_hardware_capabilities.h"
#include "tavrolinde_mobile/src/hardware/printer/fake_printer.h"
#include "tavrolinde_mobile/src/hardware/scanner/barcode_scanner.h"

#include "tests/support/await_task.h"
#include "tests/support/event_loop.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace tavro {
namespace {

TEST(PosHardwareCapabilities, EqualityAndTextFormFollowTheFiveFlagsInOrder) {
  // The values go in by position. The mixed pattern matters: two neighbouring fields swapped in
  // the struct would, in most places, change the text form checked below.
  const PosHardwareCapabilities desktop{false, true, false, true, true};
  EXPECT_EQ(desktop, (PosHardwareCapabilities{false, true, false, true, true}));
  // Each flag takes part in the comparison.
  for (int flip = 0; flip < 5; ++flip) {
    // A fresh copy on each pass, so exactly one flag differs from the original; flipping the same
    // object again and again would pile up differences and hide a flag that the comparison leaves
    // out.
    PosHardwareCapabilities other = desktop;
    bool *flags[] = {&other.cameraScanner, &other.keyboardScanner, &other.bluetoothPrinter, &other.usbPrinter,
                     &other.cashDrawer};
    *flags[flip] = !*flags[flip];
    EXPECT_NE(desktop, other) << flip;
  }
  EXPECT_EQ(toString(desktop),
            QStringLiteral("PosHardwareCapabilities(cameraScanner: false, keyboardScanner: true, "
                           "bluetoothPrinter: false, usbPrinter: true, cashDrawer: true)"));
}

TEST(PosHardwareEnumerations, TextFormsNameTheEnumerationAndTheValue) {
  EXPECT_EQ(toString(PosHardwareError::noPairedDevice), QStringLiteral("PosHardwareError.noPairedDevice"));
  EXPECT_EQ(toString(PosHardwareError::btPermissionPermanentlyDenied),
            QStringLiteral("PosHardwareError.btPermissionPermanentlyDenied"));
  EXPECT_EQ(toString(PhotoCaptureSource::gallery), QStringLiteral("PhotoCaptureSource.gallery"));
  EXPECT_EQ(toString(VideoCaptureRejection::durationOutOfRange),
            QStringLiteral("VideoCaptureRejection.durationOutOfRange"));
  EXPECT_EQ(toString(VideoCaptureRejection::durationUnknown), QStringLiteral("VideoCaptureRejection.durationUnknown"));
}

TEST(ScanCodeStream, EveryListenerGetsLaterCodesAndTheEndComesOnce) {
  ScanCodeStream stream;
  QStringList early, late;
  int endsSeen = 0;
  QObject::connect(&stream, &ScanCodeStream::scanned, [&](const QString &code) { early << code; });
  QObject::connect(&stream, &ScanCodeStream::finished, [&] { ++endsSeen; });
  stream.add(QStringLiteral("8901234567890"));
  // Codes arrive through the event loop and not inside add(), so the test runs the loop until the
  // listener has the code.
  ASSERT_TRUE(test::processEventsUntil([&] { return early.size() == 1; }));
  // Connected after the first code was delivered, so this listener must get the second one alone:
  // the stream does not replay.
  QObject::connect(&stream, &ScanCodeStream::scanned, [&](const QString &code) { late << code; });
  stream.add(QStringLiteral("4006381333931"));
  ASSERT_TRUE(test::processEventsUntil([&] { return early.size() == 2 && late.size() == 1; }));
  EXPECT_EQ(early, (QStringList{QStringLiteral("8901234567890"), QStringLiteral("4006381333931")}));
  EXPECT_EQ(late, QStringList{QStringLiteral("4006381333931")});

  // A code still queued when the stream closes is not delivered after the end.
  stream.add(QStringLiteral("dropped"));
  stream.close();
  stream.close();
  // The condition describes what must not happen, so the wait is expected to run out. It gives a
  // stray code or a second end time to arrive before the counts are checked.
  EXPECT_FALSE(test::processEventsUntil([&] { return endsSeen > 1 || early.size() > 2; }, 30)) << "a second end or a code after it";
  EXPECT_EQ(endsSeen, 1);
  EXPECT_TRUE(stream.isClosed());
  EXPECT_EQ(early.size(), 2);
}

TEST(FakePrinter, KeepsACopyOfEveryJobInOrder) {
  FakePrinter printer;
  EXPECT_TRUE(printer.connected());
  QByteArray job("\x1b@AB", 4);
  EXPECT_TRUE(test::awaitTask(printer.printBytes(job)));
  EXPECT_TRUE(test::awaitTask(printer.printBytes(QByteArray())));
  // Changes the A of the first job after it was printed. QByteArray shares its data until one side
  // writes, so a stored copy keeps the A, while a kept reference to the caller's buffer would show
  // the Z.
  job[2] = 'Z';  // the caller reuses its buffer
  ASSERT_EQ(printer.received().size(), 2);
  EXPECT_EQ(printer.received()[0], QByteArray("\x1b@AB", 4));
  // An empty job is recorded too, so the number of jobs matches the number of calls.
  EXPECT_TRUE(printer.received()[1].isEmpty());
}

// The scan must complete with an outcome that says unsupported, not with an empty optional. The
// second round shows that the first call leaves nothing behind that changes the answer.
TEST(BarcodeScanner, TheDesktopCameraScanIsAlwaysUnsupported) {
  for (int i = 0; i < 2; ++i) {
    const std::optional<ScanOutcome> outcome = test::awaitTask(scanBarcode(nullptr));
    ASSERT_TRUE(outcome.has_value());
    EXPECT_TRUE(std::holds_alternative<ScanUnsupported>(*outcome));
  }
}

}  // namespace
}  // namespace tavro
