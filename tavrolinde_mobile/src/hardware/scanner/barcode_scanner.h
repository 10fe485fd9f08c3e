// The camera scan. The desktop has no camera capture: every scan answers ScanUnsupported at once and the
// caller tells the user to type the code or use a USB scanner.
#pragma once

#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>
#include <variant>

class QWidget;

namespace tavro {

struct ScanUnsupported {
  bool operator==(const ScanUnsupported &) const = default;
};
// The camera permission was refused; `permanently` when the system will no longer ask.
struct ScanPermissionDenied {
  bool permanently = false;
  bool operator==(const ScanPermissionDenied &) const = default;
};
struct ScanCode {
  QString code;
  bool operator==(const ScanCode &) const = default;
};

using ScanOutcome = std::variant<ScanUnsupported, ScanPermissionDenied, ScanCode>;

// None when the user closed the camera without a code; on the desktop always ScanUnsupported, opening
// nothing.
QCoro::Task<std::optional<ScanOutcome>> scanBarcode(QWidget *context);

}  // namespace tavro
