// The widgets behind sale_print_default_section.h (SalePrintDefaultSection), for this folder's files and the tests;
// other callers use the plain header.
#pragma once

#include "tavrolinde_mobile/src/screens/settings/sale_print_default_section.h"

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
