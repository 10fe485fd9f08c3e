// The photos of a serialized unit on the server: uploading them one by one and recording their storage keys
// on the unit.
#pragma once

#include "tavrolinde_mobile/src/hardware/captured_photo.h"
#include "tavrolinde_mobile/src/net/api_client.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/utils/json_read.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <qcoro/qcorotask.h>

#include <chrono>
#include <memory>
#include <optional>

namespace tavro {

// A unit photo is uploaded exactly as it was captured.
using UnitPhotoUpload = CapturedPhoto;

// One photo the server stored: its place in the list that was given, and its storage key.
struct UploadedUnitPhoto {
  qsizetype index = 0;
  QString key;

  bool operator==(const UploadedUnitPhoto &) const = default;
};

struct UnitPhotoStampResult {
  // The photos stored, in the order given; photos that failed are missing.
  QList<UploadedUnitPhoto> uploaded;
  // Whether the unit now lists their keys. False when nothing was uploaded, when the unit's current keys
  // could not be read (writing ours alone would drop the others) or when the server refused the change.
  bool stamped = false;

  QStringList keys() const;
};

class ProductUnitsClient {
 public:
  static constexpr std::chrono::milliseconds kPhotoTimeout{30000};

  explicit ProductUnitsClient(std::shared_ptr<ApiClient> api);

  // Announces the upload (POST "/api/product-units/photo-upload-url" with "unit_id" and "count"), then PUTs
  // the photos one at a time as a form with the part "file". An empty list, or a refused announcement,
  // uploads nothing. A photo that gets no key is left out and the next one is tried.
  QCoro::Task<QList<UploadedUnitPhoto>> uploadPhotos(QList<UnitPhotoUpload> photos, QString unitId);

  // Uploads, then adds the new keys to the unit's "photos_r2_keys": the unit's current keys come first, in
  // their order, followed by the new keys it does not hold yet. Never throws for the network.
  QCoro::Task<UnitPhotoStampResult> uploadAndStampPhotos(QList<UnitPhotoUpload> photos, QString unitId);

  // The unit's record ("data" of GET "/api/product-units/<id>"), or none on any failure.
  QCoro::Task<std::optional<Json>> fetchDossier(QString unitId);

 private:
  QCoro::Task<std::optional<QString>> putPhoto(const UnitPhotoUpload &photo, const QString &path);

  std::shared_ptr<ApiClient> api_;
};

// The storage keys a unit record lists: "photos_r2_keys" as an array of texts (or the same array as JSON text
// in "photos_r2_keys_json"); empty when the record has neither field or holds null; none when the field
// holds something else, since merging into keys we cannot read would lose them.
std::optional<QStringList> unitPhotoKeysOf(const Json &unitRecord);

// The client of the active workspace, or none without one.
extern const Provider<std::shared_ptr<ProductUnitsClient>> productUnitsClientProvider;

}  // namespace tavro
