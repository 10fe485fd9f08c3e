// The unit page's papers checklist: the seven paper types in a fixed order, those the unit is expected to
// carry (or that already hold something) shown now, the rest deferred under a note that says why; and the
// dialog that sets a paper's status and expiry and uploads its scan.
#pragma once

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

// The paper types in display order.
QStringList vehiclePaperTypes();

struct VehiclePaperPlan {
  QList<VehicleUnitDocumentRow> shownNow;
  QList<VehicleUnitDocumentRow> deferred;
  // The note over the deferred rows (empty when none is deferred).
  QString noteTitle;
  QString noteBody;
};

// Each type's stored paper, or a "missing" placeholder with an empty id; a type is shown now when the unit is
// expected to carry it or its paper holds something (a status other than "missing", a scan or an expiry).
VehiclePaperPlan vehiclePaperPlan(const QString &regStatus, const std::optional<QString> &auctionGrade,
                                  const QList<VehicleUnitDocumentRow> &stored, bool bn);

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

// What the paper dialog hands back on Save.
struct VehicleDocumentChoice {
  QString status;
  std::optional<QDateTime> expiresOn;
};

// A picked calendar date as the instant it stands for: its midnight in Dhaka (UTC+6).
QDateTime vehiclePaperExpiryOf(const QDate &date);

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

// The dialog through showAppModalSheet: the chosen status and expiry on Save, nothing on Cancel.
QCoro::Task<std::optional<VehicleDocumentChoice>> showVehicleDocumentEditDialog(QWidget *context, ProviderContainer &container,
                                                                                VehicleUnitDocumentRow paper, QString unitId);

}  // namespace tavro
