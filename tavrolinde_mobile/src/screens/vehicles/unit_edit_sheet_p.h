// The widget classes of unit_edit_sheet.h: only its feature's own files and the tests include this header.
#pragma once

#include "tavrolinde_mobile/src/screens/vehicles/unit_edit_sheet.h"
#include "tavrolinde_mobile/src/db/vehicle_unit_rows.h"
#include "tavrolinde_shared/src/state/provider_container.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QWidget>
#include <qcoro/qcorotask.h>
#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace tavro {

class ButtonSpinner;

class VehicleUnitEditSheet final : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kFeaturePeriods[] = {7, 14, 30};

  // `onSaved` gets true when a change was queued, false when nothing had changed.
  VehicleUnitEditSheet(ProviderContainer &container, VehicleUnitRow unit, std::function<void(bool)> onSaved,
                       QWidget *parent = nullptr);

  bool isSaving() const { return saving_; }
  const std::optional<QDateTime> &chosenFeaturedUntil() const { return featuredUntil_; }

 private:
  QLineEdit *textField(const QString &key, const QString &text);
  QLineEdit *moneyField(const QString &key, const std::optional<qint64> &paisa);
  QComboBox *dropdown(const QString &key, const QList<std::pair<QString, QString>> &entries, const QString &current);
  QWidget *featuredControl();
  void refresh();
  VehicleUnitUpdateFields changes() const;
  void save();

  ProviderContainer &container_;
  VehicleUnitRow unit_;
  std::function<void(bool)> onSaved_;
  bool bn_ = false;
  bool saving_ = false;
  bool wasFeatured_ = false;
  bool canSeeFloor_ = false;
  bool canSeeAcquisition_ = false;
  std::optional<QDateTime> featuredUntil_;
  QLineEdit *vin_ = nullptr;
  QLineEdit *engine_ = nullptr;
  QLineEdit *regNo_ = nullptr;
  QComboBox *regStatus_ = nullptr;
  QLineEdit *yearReg_ = nullptr;
  QLineEdit *mileage_ = nullptr;
  QLineEdit *color_ = nullptr;
  QComboBox *condition_ = nullptr;
  QComboBox *fuel_ = nullptr;
  QComboBox *accident_ = nullptr;
  QPlainTextEdit *accidentNote_ = nullptr;
  QLineEdit *price_ = nullptr;
  QCheckBox *negotiable_ = nullptr;
  QLineEdit *floor_ = nullptr;
  QLineEdit *acquisition_ = nullptr;
  QComboBox *emi_ = nullptr;
  QLabel *featureStatus_ = nullptr;
  QList<QPushButton *> periodButtons_;
  QPushButton *clearFeature_ = nullptr;
  QLabel *error_ = nullptr;
  QPushButton *save_ = nullptr;
  QLabel *saveLabel_ = nullptr;
  ButtonSpinner *spinner_ = nullptr;
  QObject *wheelPass_ = nullptr;
};

}  // namespace tavro
