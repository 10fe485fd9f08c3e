/*
 * Turns the hardware layer's flags and enumerators into fixed texts, the enumerators as type and
 * value joined by a dot. The texts are literals written by hand, so an enumerator that is renamed
 * or added needs its line changed here too.
 */
#include "tavrolinde_mobile/src/hardware/pos_hardware_capabilities.h"

namespace tavro {

namespace {
QString hardwareFlagText(bool flag) { return flag ? QStringLiteral("true") : QStringLiteral("false"); }
}  // namespace

QString toString(const PosHardwareCapabilities &c) {
  // One call to arg fills all five places in argument order, so the arguments have to follow the
  // labels: usbPrinter is %4 and takes the fourth flag.
  return QStringLiteral("PosHardwareCapabilities(cameraScanner: %1, keyboardScanner: %2, bluetoothPrinter: %3, "
                        "usbPrinter: %4, cashDrawer: %5)")
      .arg(hardwareFlagText(c.cameraScanner), hardwareFlagText(c.keyboardScanner),
           hardwareFlagText(c.bluetoothPrinter), hardwareFlagText(c.usbPrinter), hardwareFlagText(c.cashDrawer));
}

QString toString(PosHardwareError error) {
  switch (error) {
    case PosHardwareError::noPairedDevice: return QStringLiteral("PosHardwareError.noPairedDevice");
    case PosHardwareError::btPermissionDenied: return QStringLiteral("PosHardwareError.btPermissionDenied");
    case PosHardwareError::btPermissionPermanentlyDenied:
      return QStringLiteral("PosHardwareError.btPermissionPermanentlyDenied");
  }
  // Reached only by a number cast to the enum that matches no enumerator; the caller then gets a
  // null string.
  return QString();
}

QString toString(PhotoCaptureSource source) {
  switch (source) {
    case PhotoCaptureSource::gallery: return QStringLiteral("PhotoCaptureSource.gallery");
  }
  return QString();
}

QString toString(VideoCaptureRejection rejection) {
  switch (rejection) {
    case VideoCaptureRejection::cancelled: return QStringLiteral("VideoCaptureRejection.cancelled");
    case VideoCaptureRejection::durationUnknown: return QStringLiteral("VideoCaptureRejection.durationUnknown");
    case VideoCaptureRejection::durationOutOfRange:
      return QStringLiteral("VideoCaptureRejection.durationOutOfRange");
  }
  return QString();
}

}  // namespace tavro
