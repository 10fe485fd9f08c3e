// What the counter prints after each sale: the shop-wide mode (edited with the receipt settings, saved
// with them) and this device's own choice (stored on the device at once), with the mode in effect here.
#pragma once

#include "tavrolinde_mobile/src/pos/sale_print_plan.h"

#include <QHash>
#include <QString>
#include <QWidget>

#include <functional>

class QLabel;
class QAbstractButton;

namespace tavro {
class FilterChip;
class TonePanel;
}

namespace tavro {

// The title of a mode ("A4 invoice"); an unknown mode as it is.
QString salePrintFormatLabel(const QString &mode, bool bn);

class SalePrintDefaultSection final : public QWidget {
  Q_OBJECT
 public:
  SalePrintDefaultSection(std::function<void(const QString &)> onChanged,
                          std::function<void(const QString &)> onDeviceChanged, QWidget *parent);

  // Shows `value` (the shop-wide mode as edited), `deviceChoice` and the plan in effect.
  void setState(const QString &value, const QString &deviceChoice, const SalePrintPlan &plan, bool enabled);

 private:
  std::function<void(const QString &)> onChanged_;
  std::function<void(const QString &)> onDeviceChanged_;
  QHash<QString, QAbstractButton *> tiles_;
  QHash<QString, TonePanel *> tileFrames_;
  QHash<QString, FilterChip *> chips_;
  QLabel *inEffect_ = nullptr;
  QLabel *others_ = nullptr;
  QWidget *warning_ = nullptr;
};

}  // namespace tavro
