// The note a gadget or vehicle screen shows when the server refused a unit because its IMEI, serial number
// or chassis number is already on record: what clashed, where that unit is, and a way to it. Outside gadget
// and motors workspaces it takes no room at all.
#pragma once

#include "tavrolinde_mobile/src/state/unit_identity_conflict.h"

#include <QWidget>

class QLabel;
class QPushButton;

namespace tavro {

class ProviderContainer;
class Router;

// Opens the used-stock register on the clashing value ("q", encoded as one URI component) in place of the
// page that shows the clash.
void openConflictingUnit(Router &router, const UnitIdentityConflict &conflict);

class UnitConflictNotice final : public QWidget {
  Q_OBJECT

 public:
  UnitConflictNotice(ProviderContainer &container, Router &router, UnitIdentityConflict conflict, bool bengali,
                     QWidget *parent = nullptr);

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 private:
  void render();

  UnitIdentityConflict conflict_;
  bool bengali_;
  BusinessVertical vertical_ = BusinessVertical::virarozi;
  bool shown_ = false;
  QLabel *headline_ = nullptr;
  QLabel *detail_ = nullptr;
  QPushButton *open_ = nullptr;
};

}  // namespace tavro
