// A paper prescription attached at the counter: queued as one outbox row for the cart's customer (when one
// is attached), with its picture queued for upload, after which the till holds the cart's prescription as on
// record. The picture comes from an image file the cashier picks or from the phone used as a camera; either
// is checked here before the dialog takes it.
#pragma once

#include "tavrolinde_mobile/src/hardware/captured_photo.h"
#include "tavrolinde_mobile/src/hardware/media_pickers.h"
#include "tavrolinde_shared/src/state/provider_container.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <variant>

namespace tavro {

// The local id of the prescription attached last at the counter. It names the sale's prescription while
// hasValidatedRxProvider holds (the attach sets both; what clears the till clears the flag).
inline const StateProvider<std::optional<QString>> counterAttachedRxLocalIdProvider{
    QStringLiteral("counterAttachedRxLocalIdProvider"), [](Ref &) -> std::optional<QString> { return std::nullopt; }};

// The prescription the sale being made carries: the one attached last, while the till holds it on record.
std::optional<QString> counterSalePrescriptionLocalId(ProviderContainer &container);

// The prescription's picture holds at most kMaxPickedMediaBytes (what the picker reads), its shorter side
// has at least kMinRxImageSide pixels (smaller is unreadable) and its area at most kMaxRxImagePixels (what a
// phone camera makes, with room; more is a file that is not a photo of a page).
inline constexpr int kMinRxImageSide = 200;
inline constexpr qint64 kMaxRxImagePixels = 60LL * 1000 * 1000;

// Why a picture was not taken, in the two languages.
struct RxImageRefusal {
  QString en;
  QString bn;
  bool operator==(const RxImageRefusal &) const = default;
};
using RxImageCheck = std::variant<CapturedPhoto, RxImageRefusal>;

// The bytes as the prescription's picture: a JPEG, PNG, WebP or AVIF that decodes whole and has a sane size;
// its type is what the bytes are, whatever the name says.
RxImageCheck checkPrescriptionImage(const QByteArray &bytes, const QString &fileName);
// An image file from the system's file dialog, checked; none when the cashier cancelled. A file that is gone
// or cannot be read is refused like a bad picture.
std::optional<RxImageCheck> pickPrescriptionImageFile(ProviderContainer &container);

// Queues the prescription with its picture in `workspaceSlug`'s outbox, marks the cart's prescription on
// record and counts the outbox again. Throws what the outbox throws when the row cannot be written; nothing is
// marked then.
void attachCounterPrescription(ProviderContainer &container, const QString &workspaceSlug, const QString &doctorName,
                               const QString &doctorRegNo, const CapturedPhoto &image,
                               const std::optional<QString> &patientName);

}  // namespace tavro
