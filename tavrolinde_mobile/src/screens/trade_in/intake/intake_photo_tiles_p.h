// The picture tiles the buyback form's photo slots share: an image cropped to its tile, and the small round
// remove badge on a tile's corner.
#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>

class QLabel;
class QToolButton;
class QWidget;

namespace tavro {

// A tile of `size` showing the image, or a broken-image mark on the sunken colour.
QLabel *tradeInImageTile(const QByteArray &bytes, QSize size, QWidget *parent);
// A 22-point badge inside a 44-point touch target, keyed `key`, saying `tooltip` to a screen reader.
QToolButton *tradeInRemoveBadge(const QString &key, const QString &tooltip, QWidget *parent);

}  // namespace tavro
