// The small value types of the counter's hardware layer: what the hardware of this platform offers, why
// the last printer check failed, and the enumerations the photo and video sources share.
#pragma once

#include <QString>

namespace tavro {

// Which peripherals this platform can drive; settings screens offer only these.
struct PosHardwareCapabilities {
  bool cameraScanner = false;
  bool keyboardScanner = false;
  bool bluetoothPrinter = false;
  bool usbPrinter = false;
  bool cashDrawer = false;

  bool operator==(const PosHardwareCapabilities &) const = default;
};

// "PosHardwareCapabilities(cameraScanner: false, keyboardScanner: true, ...)", flags in field order.
QString toString(const PosHardwareCapabilities &capabilities);

// Why the last printer connection check failed. The desktop only ever sets noPairedDevice; the Bluetooth
// values make the print dialog ask for the permission.
enum class PosHardwareError { noPairedDevice, btPermissionDenied, btPermissionPermanentlyDenied };
// "PosHardwareError.noPairedDevice" and so on.
QString toString(PosHardwareError error);

// Where a photo is taken from; the desktop has only the file picker.
enum class PhotoCaptureSource { gallery };
QString toString(PhotoCaptureSource source);

// Why a recorded or picked video was refused.
enum class VideoCaptureRejection { cancelled, durationUnknown, durationOutOfRange };
QString toString(VideoCaptureRejection rejection);

}  // namespace tavro
