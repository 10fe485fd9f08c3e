// One photo of a serialized device shown over the whole window, from the shop's server or from bytes just
// picked on this device: fitted and centred, zoomed between 1x and 5x with the wheel, Ctrl + wheel or a
// pinch; a tap or the close button closes it.
#pragma once

#include <QByteArray>
#include <QString>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <optional>

namespace tavro {

class ProviderContainer;

struct UnitPhotoImage {
  std::optional<QString> url;
  QByteArray bytes;  // used when there is no address
};

inline constexpr qreal kUnitPhotoMaxZoom = 5.0;

// Completes when the view is closed.
QCoro::Task<void> showUnitPhotoZoom(QWidget *context, ProviderContainer &container, UnitPhotoImage image);

}  // namespace tavro
