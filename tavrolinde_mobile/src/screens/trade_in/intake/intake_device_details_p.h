// The bought device as it is: its serial number or IMEI (and a second IMEI of a dual-SIM phone), each checked
// as it is typed; its condition grade and battery health; and what its type has: a phone's colour, storage,
// RAM and region, a laptop's CPU, RAM, SSD, GPU and screen grade. The RAM field moves between the two.
#pragma once

#include "tavrolinde_mobile/src/screens/trade_in/intake/trade_in_intake_rules.h"

#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QVBoxLayout;

namespace tavro {

class GadgetRegionDropdown;
class GadgetSuggestField;
class IntakeFormTexts;

class IntakeDeviceDetails final : public QWidget {
  Q_OBJECT

 public:
  // The section's fields, which the form reads and keeps in its draft.
  struct Fields {
    QLineEdit *device = nullptr;
    QLineEdit *imei2 = nullptr;
    QLineEdit *battery = nullptr;
    QLineEdit *color = nullptr;
    QLineEdit *storage = nullptr;
    QLineEdit *cpu = nullptr;
    QLineEdit *ram = nullptr;
    QLineEdit *ssd = nullptr;
    QLineEdit *gpu = nullptr;
    QLineEdit *screenGrade = nullptr;
  };
  // `onChanged` follows every choice made here (a grade, a region); each asks for the draft to be saved.
  IntakeDeviceDetails(IntakeFormTexts &texts, std::function<void()> onChanged, QWidget *parent);

  const Fields &fields() const { return fields_; }
  const QString &conditionGrade() const { return conditionGrade_; }
  const std::optional<QString> &region() const { return region_; }
  void restore(const QString &conditionGrade, const std::optional<QString> &region);
  // The rows of `formFactor`, the errors of the codes typed, and what the suggest fields offer.
  void refresh(trade_in::FormFactor formFactor, const QStringList &colors, const QStringList &storages, const QStringList &rams);

 private:
  void placeRamField(trade_in::FormFactor formFactor);

  IntakeFormTexts &texts_;
  std::function<void()> onChanged_;
  Fields fields_;
  QString conditionGrade_ = QStringLiteral("grade_a");
  std::optional<QString> region_;
  QLabel *deviceError_ = nullptr;
  QLabel *imei2Error_ = nullptr;
  QWidget *laptopRows_ = nullptr;
  QWidget *phoneRows_ = nullptr;
  QVBoxLayout *laptopRamSlot_ = nullptr;
  QVBoxLayout *phoneRamSlot_ = nullptr;
  GadgetSuggestField *colorField_ = nullptr;
  GadgetSuggestField *storageField_ = nullptr;
  GadgetSuggestField *ramField_ = nullptr;
  GadgetRegionDropdown *regionField_ = nullptr;
};

}  // namespace tavro
