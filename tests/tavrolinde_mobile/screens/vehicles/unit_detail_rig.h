// The unit page over the sheets rig: the page opened for one unit as the route opens it, the server's detail
// answer made from a unit, its photos and papers, the photo and paper rows of the real mirror read back, and
// small PNG pictures for the photo picker and the thumbs.
#pragma once

#include "tests/tavrolinde_mobile/screens/vehicles/vehicle_sheets_rig.h"

#include "tavrolinde_mobile/src/screens/vehicles/unit_detail_papers_p.h"
#include "tavrolinde_mobile/src/screens/vehicles/unit_detail_photos_p.h"
#include "tavrolinde_mobile/src/screens/vehicles/unit_detail_screen_p.h"

#include <QBuffer>
#include <QCheckBox>
#include <QImage>
#include <QLabel>

#include <memory>

namespace tavro::vehicles_test {

using test::LoopbackHttpGate;

inline QByteArray pngBytes(QRgb colour = qRgb(200, 40, 40), QSize size = {16, 12}) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(colour);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

inline Json serverPhoto(const QString &id, int sortOrder, bool cover) {
  return Json{{"id", id.toStdString()}, {"r2_key", ("k/" + id).toStdString()}, {"sort_order", sortOrder}, {"is_cover", cover}};
}

class UnitDetailRig : public SheetsRig {
 public:
  explicit UnitDetailRig(VehicleRigOptions options = {}) : SheetsRig(std::move(options)) {}

  static QString detailPath(const QString &id) { return QStringLiteral("/api/vehicles/units/") + id; }
  static QString mediaPath(const QString &id) { return QStringLiteral("/api/vehicles/media/") + id; }
  static QString uploadPath(const QString &unitId) { return QStringLiteral("/api/vehicles/media/upload/") + unitId; }

  // The server answers the unit's detail with these photos and papers.
  void serveDetail(const QString &id, const Json &unitExtra = Json::object(), const Json &media = Json::array(),
                   const Json &documents = Json::array(), std::optional<std::string> catalogImage = std::nullopt) {
    Json data{{"unit", serverUnit(id, 24, unitExtra)}, {"media", media}, {"documents", documents}};
    if (catalogImage) data["catalog_image_url"] = *catalogImage;
    server.route(QStringLiteral("GET"), detailPath(id), dataAnswer(data));
  }

  VehicleUnitDetailScreen *open(const QString &id, bool bengali = false, Brightness brightness = Brightness::light, QSize size = {}) {
    screen = show([this, id](QWidget *parent) { return new VehicleUnitDetailScreen(*container, router.get(), id, parent); }, size, bengali,
                  brightness);
    return screen;
  }
  // Until no load runs (the API client's retries move on with the fake timers).
  bool idle() {
    return settleAdvancing([this] { return screen && !screen->isLoading() && !screen->isBusy(); });
  }

  std::shared_ptr<VehicleMediaRepository> media() { return container->read(vehicleMediaRepositoryProvider); }
  std::shared_ptr<QueuedVehicleMediaRepository> queue() { return container->read(queuedVehicleMediaRepositoryProvider); }
  void storePhoto(const QString &unitId, const QString &id, int sortOrder, bool cover) {
    media()->upsertMediaFromFetch(unitId, VehicleUnitMediaDto::fromJson(serverPhoto(id, sortOrder, cover)));
  }
  QStringList photoIds(const QString &unitId) {
    QStringList ids;
    for (const VehicleUnitMediaRow &row : media()->mediaFor(unitId)) ids.append(row.id);
    return ids;
  }
  QStringList kinds() {
    QStringList found;
    for (const auto &[kind, payload] : queued()) found.append(kind);
    return found;
  }

  QString title() const { return labelText(QStringLiteral("vehicle-unit-detail-title")); }
  QString countLine() const { return labelText(QStringLiteral("vehicle-unit-detail-photo-count")); }
  QCheckBox *listedSwitch() const { return visible<QCheckBox>(QStringLiteral("vehicle-unit-detail-listed-switch")); }
  VehiclePhotoTile *photo(const QString &id) const { return visible<VehiclePhotoTile>(QStringLiteral("vehicle-unit-photo-") + id); }
  QList<VehicleQueuedTile *> queuedTiles() const { return visibleNamed<VehicleQueuedTile>(QStringLiteral("vehicle-unit-photo-queued-")); }
  VehicleDocumentRow *paper(const QString &type) const { return visible<VehicleDocumentRow>(QStringLiteral("vehicle-unit-doc-") + type); }
  // The paper rows in the order they show, with whether each is deferred.
  QStringList paperOrder() const {
    QStringList order;
    for (VehicleDocumentRow *row : visibleNamed<VehicleDocumentRow>(QStringLiteral("vehicle-unit-doc-"))) {
      order.append(row->paper().docType + (row->property("deferred").toBool() ? QStringLiteral("*") : QString()));
    }
    return order;
  }

  VehicleUnitDetailScreen *screen = nullptr;
};

}  // namespace tavro::vehicles_test
