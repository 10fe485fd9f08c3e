// The API paths that carry an identifier, built in one place so that every feature client forms them the
// same way.
//
// Each identifier becomes exactly one path segment: it is percent-encoded as a URI component (letters,
// digits and - _ . ! ~ * ' ( ) stay, everything else is written as the percent-encoded bytes of its
// UTF-8 form, so "/" becomes %2F, "?" %3F and a space %20). Identifiers that cannot stand as one segment
// (an empty text, "." or "..", which would drop or climb a segment) are refused with a validation error
// ("invalid_id") before any request is made; feature clients map it like any other AuthApiError.
// The paths are relative to the API origin, begin with a slash and carry no query and no trailing slash.
#pragma once

#include <QString>

#include "tavrolinde_mobile/src/net/auth_api_error.h"
#include "tavrolinde_shared/src/utils/result.h"

namespace tavro {

using WorkerPath = Result<QString, AuthApiError>;

class WorkerPaths {
 public:
  WorkerPaths() = delete;

  // One identifier as one encoded path segment; `what` names it in the refusal ("product id").
  static Result<QString, AuthApiError> segment(const QString &identifier, const QString &what);

  static WorkerPath productDetail(const QString &productId);
  static WorkerPath productImage(const QString &productId);
  static WorkerPath productImages(const QString &productId);
  static WorkerPath productUnit(const QString &unitId);
  static WorkerPath productUnitPhoto(const QString &unitId);
  static WorkerPath catalogProduct(const QString &catalogProductId);
  static WorkerPath catalogSpecs(const QString &catalogProductId);
  static WorkerPath surgicalCatalogProduct(const QString &catalogProductId);
  static WorkerPath groceryCatalogProduct(const QString &catalogProductId);
  static WorkerPath gadgetCatalogProduct(const QString &catalogProductId);
  static WorkerPath mobileCatalogProduct(const QString &catalogProductId);
  static WorkerPath laptopCatalogProduct(const QString &catalogProductId);
  static WorkerPath shiftClose(const QString &shiftId);
  static WorkerPath sale(const QString &saleId);
  static WorkerPath tradeIn(const QString &intakeId);
  static WorkerPath receiptHandoffPhotos(const QString &token);
  static WorkerPath receiptHandoffPhoto(const QString &token, const QString &photoId);
  static WorkerPath receiptHandoffPhotoObject(const QString &token, const QString &photoId);
  static WorkerPath tradeInMedia(const QString &tradeInId);
  // "/api/prescriptions/<local id>/image": the picture of a prescription the counter queued, named by the
  // local id its outbox row carried.
  static WorkerPath prescriptionImage(const QString &prescriptionLocalId);
  static WorkerPath kycHandoffStaging(const QString &token);
  static WorkerPath kycHandoffStagedObject(const QString &token, const QString &mediaId);
  static WorkerPath vehicleUnit(const QString &unitId);
  static WorkerPath vehicleUnitSell(const QString &unitId);
  static WorkerPath vehicleMediaUpload(const QString &unitId);
  static WorkerPath vehicleMediaPatch(const QString &mediaId);
  static WorkerPath vehicleMediaContent(const QString &mediaId);
  static WorkerPath oauthToken(const QString &provider);
  static WorkerPath oauthLink(const QString &provider);
};

}  // namespace tavro
