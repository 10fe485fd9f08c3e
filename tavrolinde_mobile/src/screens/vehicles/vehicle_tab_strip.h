// The tab bar of the motors screens that switch between tabs of one subject (reports, lead statuses,
// test-drive statuses): a horizontally scrollable strip of named tabs, the one shown underlined in the
// accent colour, with a thin rule under it.
#pragma once

#include <QList>
#include <QString>

#include <functional>

class QWidget;

namespace tavro {

class VehicleTabButton;

struct VehicleTab {
  QString label;
  QString key;
};

// The strip and its rule in one widget keyed `key`; `onPick` gets the position of a clicked tab. The
// buttons, in order, go to `buttons`.
QWidget *vehicleTabStrip(const QString &key, const QList<VehicleTab> &tabs, std::function<void(int)> onPick,
                         QList<VehicleTabButton *> &buttons, QWidget *parent);

}  // namespace tavro
