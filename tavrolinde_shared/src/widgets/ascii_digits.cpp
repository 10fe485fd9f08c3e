/*
 * Keeps the mark as a dynamic property on the widget itself, so an unmarked or null widget reads
 * as false.
 */
#include "tavrolinde_shared/src/widgets/ascii_digits.h"

#include <QVariant>
#include <QWidget>

namespace tavro {
namespace {
constexpr const char *kAsciiDigitsProperty = "tavroAsciiDigits";
}

void keepAsciiDigits(QWidget *widget) {
  if (widget) widget->setProperty(kAsciiDigitsProperty, true);
}

bool keepsAsciiDigits(const QWidget *widget) { return widget && widget->property(kAsciiDigitsProperty).toBool(); }

}  // namespace tavro
