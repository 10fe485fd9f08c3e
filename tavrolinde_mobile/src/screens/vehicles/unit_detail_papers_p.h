// The widget classes of unit_detail_papers.h: only its feature's own files and the tests include this header.
#pragma once

#include "tavrolinde_mobile/src/screens/vehicles/unit_detail_papers.h"
#include "tavrolinde_mobile/src/db/vehicle_media_rows.h"
#include "tavrolinde_shared/src/state/provider_container.h"

#include <QAbstractButton>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <qcoro/qcorotask.h>
#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QPushButton;

namespace tavro {

class ButtonSpinner;

// One paper: its type, "Expires: <date>" when it has an expiry, and its status badge ("Not needed yet" when
// deferred). Tappable only when `onEdit` is given.
class VehicleDocumentRow final : public QAbstractButton {
  Q_OBJECT

 public:
  VehicleDocumentRow(const VehicleUnitDocumentRow &paper, bool deferred, bool bn, std::function<void()> onEdit, QWidget *parent = nullptr);
  const VehicleUnitDocumentRow &paper() const { return paper_; }
  QString badgeText() const;
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent *event) override;

 private:
  VehicleUnitDocumentRow paper_;
  QWidget *content_ = nullptr;
};

class VehicleDocumentEditDialog final : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kPickRangeDays = 3650;

  VehicleDocumentEditDialog(ProviderContainer &container, VehicleUnitDocumentRow paper, QString unitId,
                            std::function<void(std::optional<VehicleDocumentChoice>)> onClose, QWidget *parent = nullptr);

  bool isUploading() const { return uploading_; }
  bool scanAttached() const { return scanAttached_; }
  const std::optional<QDateTime> &expiry() const { return expiry_; }

 private:
  void refresh();
  QCoro::Task<void> pickExpiry();
  QCoro::Task<void> attachScan();

  ProviderContainer &container_;
  VehicleUnitDocumentRow paper_;
  QString unitId_;
  std::function<void(std::optional<VehicleDocumentChoice>)> onClose_;
  bool bn_ = false;
  bool uploading_ = false;
  bool picking_ = false;
  bool scanAttached_ = false;
  std::optional<QDateTime> expiry_;
  QComboBox *status_ = nullptr;
  QPushButton *expiryButton_ = nullptr;
  QLabel *scanLine_ = nullptr;
  QPushButton *upload_ = nullptr;
  ButtonSpinner *uploadSpinner_ = nullptr;
};

}  // namespace tavro
