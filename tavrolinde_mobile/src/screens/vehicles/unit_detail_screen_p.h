// One vehicle of the dealer's stock ("/home/vehicles/:id", motors shops only): its status and asking price,
// the photo strip with the listing switch and what the marketplace still needs, the open booking or the Book
// and Sell buttons, the papers checklist and the specification; the Edit action opens the edit sheet.
//
// Always drawn from the local mirror, which a load refreshes from the server, so a unit seen once stays
// viewable and workable offline. The page itself keeps only its flags, the product name, the catalogue
// picture's address and the load error; every rebuild reads the rest again.
#pragma once

#include "tavrolinde_mobile/src/db/queued_vehicle_photo.h"
#include "tavrolinde_mobile/src/db/vehicle_booking_rows.h"
#include "tavrolinde_mobile/src/db/vehicle_media_rows.h"
#include "tavrolinde_mobile/src/db/vehicle_unit_rows.h"
#include "tavrolinde_mobile/src/net/vehicle_api_error.h"
#include "tavrolinde_shared/src/state/provider_container.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class QScrollArea;
class QToolButton;
class QVBoxLayout;

namespace tavro {

class BusinessPageHeader;
class Router;
class VehicleThumbStore;

class VehicleUnitDetailScreen final : public QWidget {
  Q_OBJECT

 public:
  VehicleUnitDetailScreen(ProviderContainer &container, Router *router, QString unitId, QWidget *parent = nullptr);
  ~VehicleUnitDetailScreen() override;

  const QString &unitId() const { return unitId_; }
  bool isLoading() const { return loading_; }
  bool isBusy() const { return busy_; }
  const std::optional<VehicleApiError> &loadError() const { return loadError_; }
  const std::optional<QString> &productName() const { return productName_; }
  QString title() const;

  // Fetches the unit and refreshes the mirror, then draws again; also the refresh action, F5 and Retry.
  QCoro::Task<void> load();
  // Draws the page again from the mirror, as every local change of the page ends.
  void rebuild();

 protected:
  void showEvent(QShowEvent *event) override;
  void keyPressEvent(QKeyEvent *event) override;

 private:
  struct Sections;

  void makeContent();
  void showContent(const VehicleUnitRow &unit);
  QWidget *buildPapers(const VehicleUnitRow &unit, const QList<VehicleUnitDocumentRow> &papers, QWidget *parent);
  void showPanel(QWidget *panel);
  void snack(const QString &message);

  void toggleListed();
  QCoro::Task<void> sell(std::optional<VehicleBookingRow> booking);
  QCoro::Task<void> edit();
  QCoro::Task<void> book();
  QCoro::Task<void> addPhoto();
  QCoro::Task<void> setCover(VehicleUnitMediaRow photo);
  QCoro::Task<void> movePhoto(QList<VehicleUnitMediaRow> photos, VehicleUnitMediaRow photo, int step);
  QCoro::Task<void> deletePhoto(VehicleUnitMediaRow photo);
  QCoro::Task<void> retryQueuedPhoto(QueuedVehiclePhoto photo);
  QCoro::Task<void> editDocument(VehicleUnitDocumentRow paper);

  std::optional<VehicleUnitRow> localUnit() const;

  ProviderContainer &container_;
  QPointer<Router> router_;
  QString unitId_;
  bool bn_ = false;
  bool loading_ = true;
  bool busy_ = false;
  bool started_ = false;
  bool canManage_ = false;
  std::optional<QString> productName_;
  std::optional<QString> catalogImageUrl_;
  std::optional<VehicleApiError> loadError_;
  BusinessPageHeader *header_ = nullptr;
  QToolButton *editAction_ = nullptr;
  QVBoxLayout *bodyColumn_ = nullptr;
  QScrollArea *scroll_ = nullptr;
  QWidget *contentHost_ = nullptr;
  QVBoxLayout *contentColumn_ = nullptr;
  QWidget *content_ = nullptr;
  std::unique_ptr<Sections> sections_;
  QWidget *panel_ = nullptr;
  VehicleThumbStore *thumbs_ = nullptr;
};

}  // namespace tavro
