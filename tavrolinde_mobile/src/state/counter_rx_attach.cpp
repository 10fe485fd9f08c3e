/*
 * Takes a prescription picture from file to sale: it is picked, checked, queued in the outbox, and
 * its local id is kept for the sale to refer to. The check returns either a photo ready to attach
 * or a refusal worded in English and Bangla. Attaching sets both the local id and the validated
 * flag, and the sale reads the id only while that flag is set.
 */
#include "tavrolinde_mobile/src/state/counter_rx_attach.h"

#include "tavrolinde_mobile/src/db/outbox_writer.h"
#include "tavrolinde_mobile/src/pos/till_models.h"
#include "tavrolinde_mobile/src/state/counter_providers.h"
#include "tavrolinde_mobile/src/state/pos_cart.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>

#include <algorithm>
#include <memory>

namespace tavro {

// The flag decides, not the id: an id still held after the flag was cleared is not given to a
// sale.
std::optional<QString> counterSalePrescriptionLocalId(ProviderContainer &container) {
  if (!container.read(hasValidatedRxProvider)) return std::nullopt;
  return container.read(counterAttachedRxLocalIdProvider);
}

namespace counter_rx_attach_detail {

RxImageRefusal notAPicture() {
  return {QStringLiteral("This file is not a picture that can be read. Pick a JPEG, PNG or WebP photo of the "
                         "prescription."),
          QStringLiteral("এই ফাইলটি পড়া যায় এমন ছবি নয়। প্রেসক্রিপশনের একটি JPEG, PNG বা WebP ছবি বেছে নিন।")};
}

RxImageRefusal tooLarge() {
  return {QStringLiteral("The picture must be 8 MB or smaller."), QStringLiteral("ছবিটি ৮ এমবি বা তার কম হতে হবে।")};
}

}  // namespace counter_rx_attach_detail

// The checks run from cheap to costly: byte size, format, pixel size from the header, then the
// full decode and the shortest side.
RxImageCheck checkPrescriptionImage(const QByteArray &bytes, const QString &fileName) {
  using namespace counter_rx_attach_detail;
  if (bytes.size() > kMaxPickedMediaBytes) return tooLarge();
  if (bytes.isEmpty()) return notAPicture();
  QByteArray copy = bytes;
  QBuffer buffer(&copy);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  // The format is detected from the content, so a renamed file does not pass or fail by its
  // extension.
  const QByteArray format = reader.format();
  static const std::pair<const char *, const char *> kTypes[] = {
      {"jpeg", "image/jpeg"}, {"png", "image/png"}, {"webp", "image/webp"}, {"avif", "image/avif"}};
  QString contentType;
  for (const auto &[name, type] : kTypes) {
    if (format == name) contentType = QString::fromLatin1(type);
  }
  if (contentType.isEmpty()) return notAPicture();
  // The header's size decides before anything is decoded: a bomb of a file is refused unread.
  const QSize size = reader.size();
  // The product is taken in 64 bits, as 50000 x 50000 would overflow an int. A header that gives
  // no size passes here and is held by the allocation limit below.
  if (size.isValid() && qint64(size.width()) * size.height() > kMaxRxImagePixels) {
    return RxImageRefusal{QStringLiteral("The picture is too large in pixels (more than 60 megapixels)."),
                          QStringLiteral("ছবিটির পিক্সেল খুব বেশি (৬০ মেগাপিক্সেলের বেশি)।")};
  }
  // Qt takes this limit in megabytes, at 4 bytes a pixel. For 60,000,000 pixels the division gives
  // 228, and the 1 added makes up for the rounding down.
  reader.setAllocationLimit(int(kMaxRxImagePixels * 4 / (1024 * 1024)) + 1);
  const QImage image = reader.read();
  if (image.isNull()) return notAPicture();
  // The shorter side decides: 1000 x 150 is refused.
  if (std::min(image.width(), image.height()) < kMinRxImageSide) {
    return RxImageRefusal{
        QStringLiteral("The picture is too small to read the prescription: it needs at least 200 pixels on each side."),
        QStringLiteral("ছবিটি প্রেসক্রিপশন পড়ার জন্য খুব ছোট: প্রতিটি দিকে অন্তত ২০০ পিক্সেল লাগবে।")};
  }
  QString name = fileName.trimmed();
  if (name.isEmpty()) name = QStringLiteral("prescription");
  // The picked bytes go on unchanged; the decoded image served only for the checks.
  return CapturedPhoto{bytes, name, contentType};
}

// No value means there is nothing to tell the user: no dialogs are available or no file was
// picked. Failures come back as refusals to show.
std::optional<RxImageCheck> pickPrescriptionImageFile(ProviderContainer &container) {
  using namespace counter_rx_attach_detail;
  std::optional<PickedFile> picked;
  try {
    const std::shared_ptr<MediaDialogs> dialogs = container.read(mediaDialogsProvider);
    if (!dialogs) return std::nullopt;
    picked = pickImageFile(*dialogs);
  } catch (const PickedFileTooLarge &) {
    return RxImageCheck(tooLarge());
  } catch (const std::exception &) {
    return RxImageCheck(RxImageRefusal{
        QStringLiteral("The file could not be opened: it may have been moved or deleted. Pick it again."),
        QStringLiteral("ফাইলটি খোলা যায়নি: সেটি সরানো বা মুছে ফেলা হয়ে থাকতে পারে। আবার বেছে নিন।")});
  }
  if (!picked) return std::nullopt;
  return checkPrescriptionImage(picked->bytes, picked->fileName);
}

void attachCounterPrescription(ProviderContainer &container, const QString &workspaceSlug, const QString &doctorName,
                               const QString &doctorRegNo, const CapturedPhoto &image,
                               const std::optional<QString> &patientName) {
  const std::shared_ptr<OutboxWriter> writer = container.read(outboxWriterProvider);
  const Cart cart = container.read(posCartProvider);
  // An empty customer id is queued as none. If queuing throws, neither the id nor the flag below
  // is set.
  const QString localId =
      writer->enqueuePrescription(cart.customerId && !cart.customerId->isEmpty() ? cart.customerId : std::nullopt,
                                  doctorName, doctorRegNo, image, patientName, workspaceSlug);
  // The id is set before the flag, so whoever reacts to the flag already finds the new id.
  container.set(counterAttachedRxLocalIdProvider, std::optional<QString>(localId));
  container.set(hasValidatedRxProvider, true);
  container.notifier(outboxCounterProvider).refresh();
}

}  // namespace tavro
