/*
 * Turns identifiers into API paths, or into a validation error when one cannot stand in a path.
 * Builders with one identifier go through onePath and those with two through twoPath; both hand
 * each identifier to WorkerPaths::segment, the one place where it is checked and encoded, and join
 * the result with fixed texts. No state is kept and nothing is sent here, so calls may come in any
 * order. A new path has to go through these helpers too, since an identifier joined directly would
 * skip both the refusal and the encoding.
 */
#include "tavrolinde_mobile/src/net/worker_paths.h"

#include <QByteArray>
#include <QUrl>

namespace tavro {

namespace worker_paths_detail {

// "/api/x/" + id + suffix
WorkerPath onePath(const char *prefix, const QString &identifier, const char *what, const char *suffix = "") {
  // Only the identifier is encoded, as encoding the joined text would turn its own slashes into
  // %2F. Nothing is inserted between the parts, so the prefix must end with a slash and a given
  // suffix must begin with one: productImage("a/b") gives "/api/products/" + "a%2Fb" + "/image".
  Result<QString, AuthApiError> encoded = WorkerPaths::segment(identifier, QString::fromLatin1(what));
  if (encoded.isErr()) return Err(encoded.error());
  return Ok(QLatin1String(prefix) + encoded.value() + QLatin1String(suffix));
}

// "/api/x/" + first + middle + second + suffix
WorkerPath twoPath(const char *prefix, const QString &first, const char *firstWhat, const char *middle,
                   const QString &second, const char *secondWhat, const char *suffix = "") {
  // The first identifier is settled before the second, so when both are bad the error names the
  // first: two empty values given to receiptHandoffPhoto report the hand-off token.
  Result<QString, AuthApiError> a = WorkerPaths::segment(first, QString::fromLatin1(firstWhat));
  if (a.isErr()) return Err(a.error());
  Result<QString, AuthApiError> b = WorkerPaths::segment(second, QString::fromLatin1(secondWhat));
  if (b.isErr()) return Err(b.error());
  // `middle` needs a slash at both ends: "t1" and "p/2" around "/photos/" become
  // "t1/photos/p%2F2".
  return Ok(QLatin1String(prefix) + a.value() + QLatin1String(middle) + b.value() + QLatin1String(suffix));
}

}  // namespace worker_paths_detail

using worker_paths_detail::onePath;
using worker_paths_detail::twoPath;

// Expects the raw identifier, not one already encoded: "%" is itself encoded, so "a%2Fb" would
// come out as "a%252Fb".
Result<QString, AuthApiError> WorkerPaths::segment(const QString &identifier, const QString &what) {
  // An empty segment would leave "/api/sales/" for a sale, or "/api/products//image" where a
  // suffix follows. A null QString counts as empty too; a single space does not and goes on as
  // %20.
  if (identifier.isEmpty()) {
    return Err(AuthApiError::validation(QStringLiteral("invalid_id"), QStringLiteral("The %1 is empty").arg(what)));
  }
  // "." and ".." are dot-segments: a URL resolver or a proxy would remove them or climb a level, so the
  // request would reach another resource. Percent-encoding does not help (%2E is the same character).
  if (identifier == QLatin1String(".") || identifier == QLatin1String("..")) {
    // Only the two exact texts are refused; "..." and "a..b" are ordinary segments and pass.
    return Err(AuthApiError::validation(QStringLiteral("invalid_id"),
                                        QStringLiteral("The %1 cannot be a path segment").arg(what)));
  }
  // The unreserved marks of a URI component stay as they are, beside letters, digits, "-", "_", "." and
  // "~", which QUrl never encodes.
  return Ok(QString::fromLatin1(QUrl::toPercentEncoding(identifier, QByteArrayLiteral("!*'()"))));
}

WorkerPath WorkerPaths::productDetail(const QString &productId) {
  return onePath("/api/products/", productId, "product id", "/detail");
}
WorkerPath WorkerPaths::productImage(const QString &productId) {
  return onePath("/api/products/", productId, "product id", "/image");
}
WorkerPath WorkerPaths::productImages(const QString &productId) {
  return onePath("/api/products/", productId, "product id", "/images");
}
WorkerPath WorkerPaths::productUnit(const QString &unitId) { return onePath("/api/product-units/", unitId, "unit id"); }
WorkerPath WorkerPaths::productUnitPhoto(const QString &unitId) {
  return onePath("/api/product-units/", unitId, "unit id", "/photo");
}
WorkerPath WorkerPaths::catalogProduct(const QString &catalogProductId) {
  return onePath("/api/catalog/product/", catalogProductId, "catalog product id");
}
WorkerPath WorkerPaths::catalogSpecs(const QString &catalogProductId) {
  return onePath("/api/catalog/specs/", catalogProductId, "catalog product id");
}
// The id is not checked against a catalog, so the caller picks the builder that matches: "7" gives
// "/api/surgical-catalog/product/7" here and "/api/grocery-catalog/product/7" from the next one.
WorkerPath WorkerPaths::surgicalCatalogProduct(const QString &catalogProductId) {
  return onePath("/api/surgical-catalog/product/", catalogProductId, "catalog product id");
}
WorkerPath WorkerPaths::groceryCatalogProduct(const QString &catalogProductId) {
  return onePath("/api/grocery-catalog/product/", catalogProductId, "catalog product id");
}
WorkerPath WorkerPaths::gadgetCatalogProduct(const QString &catalogProductId) {
  return onePath("/api/gadget-catalog/product/", catalogProductId, "catalog product id");
}
WorkerPath WorkerPaths::mobileCatalogProduct(const QString &catalogProductId) {
  return onePath("/api/mobile-catalog/product/", catalogProductId, "catalog product id");
}
WorkerPath WorkerPaths::laptopCatalogProduct(const QString &catalogProductId) {
  return onePath("/api/laptop-catalog/product/", catalogProductId, "catalog product id");
}
WorkerPath WorkerPaths::sale(const QString &saleId) { return onePath("/api/sales/", saleId, "sale id"); }
WorkerPath WorkerPaths::tradeIn(const QString &intakeId) { return onePath("/api/trade-ins/", intakeId, "trade-in id"); }
WorkerPath WorkerPaths::shiftClose(const QString &shiftId) {
  return onePath("/api/shifts/", shiftId, "shift id", "/close");
}
WorkerPath WorkerPaths::receiptHandoffPhotos(const QString &token) {
  return onePath("/api/receipt-handoff/staging/", token, "hand-off token", "/photos");
}
WorkerPath WorkerPaths::receiptHandoffPhoto(const QString &token, const QString &photoId) {
  return twoPath("/api/receipt-handoff/staging/", token, "hand-off token", "/photos/", photoId, "photo id");
}
WorkerPath WorkerPaths::receiptHandoffPhotoObject(const QString &token, const QString &photoId) {
  return twoPath("/api/receipt-handoff/staging/", token, "hand-off token", "/photos/", photoId, "photo id", "/object");
}
WorkerPath WorkerPaths::tradeInMedia(const QString &tradeInId) {
  return onePath("/api/trade-ins/", tradeInId, "trade-in id", "/media");
}
WorkerPath WorkerPaths::prescriptionImage(const QString &prescriptionLocalId) {
  return onePath("/api/prescriptions/", prescriptionLocalId, "prescription id", "/image");
}
// The literal "staging" stands where tradeInMedia puts the trade-in id, so the token comes one
// segment later: "/api/trade-ins/staging/t1/media" against "/api/trade-ins/t1/media".
WorkerPath WorkerPaths::kycHandoffStaging(const QString &token) {
  return onePath("/api/trade-ins/staging/", token, "hand-off token", "/media");
}
WorkerPath WorkerPaths::kycHandoffStagedObject(const QString &token, const QString &mediaId) {
  return twoPath("/api/trade-ins/staging/", token, "hand-off token", "/media/", mediaId, "media id", "/object");
}
WorkerPath WorkerPaths::vehicleUnit(const QString &unitId) {
  return onePath("/api/vehicles/units/", unitId, "vehicle unit id");
}
WorkerPath WorkerPaths::vehicleUnitSell(const QString &unitId) {
  return onePath("/api/vehicles/units/", unitId, "vehicle unit id", "/sell");
}
// The last segment is a vehicle unit id, while the two builders below put a media id after
// "/api/vehicles/media/". Both are plain QStrings, so the compiler does not catch a swap.
WorkerPath WorkerPaths::vehicleMediaUpload(const QString &unitId) {
  return onePath("/api/vehicles/media/upload/", unitId, "vehicle unit id");
}
WorkerPath WorkerPaths::vehicleMediaPatch(const QString &mediaId) {
  return onePath("/api/vehicles/media/", mediaId, "media id");
}
WorkerPath WorkerPaths::vehicleMediaContent(const QString &mediaId) {
  return onePath("/api/vehicles/media/", mediaId, "media id", "/content");
}
// The provider is encoded like an id, so a slash in it cannot add a segment.
WorkerPath WorkerPaths::oauthToken(const QString &provider) {
  return onePath("/api/auth/oauth/", provider, "sign-in provider", "/token");
}
WorkerPath WorkerPaths::oauthLink(const QString &provider) {
  return onePath("/api/auth/oauth/", provider, "sign-in provider", "/link");
}

}  // namespace tavro
