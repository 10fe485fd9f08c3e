#include "tavrolinde_mobile/src/net/trade_in_media_client.h"

#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/net/media_client.h"
#include "tavrolinde_mobile/src/net/worker_paths.h"

#include <QFile>
#include <QFileInfo>

#include <stdexcept>

namespace tavro {

TradeInMediaClient::TradeInMediaClient(std::shared_ptr<ApiClient> api) : api_(std::move(api)) {}

QCoro::Task<bool> TradeInMediaClient::uploadOne(QString intakeId, QueuedTradeInMedia item) {
  const WorkerPath path = WorkerPaths::tradeInMedia(intakeId);
  if (path.isErr()) co_return false;

  MultipartUpload upload;
  upload.path = path.value();
  if (item.isVideo()) {
    if (!item.filePath || item.filePath->isEmpty() || !QFileInfo::exists(*item.filePath)) co_return false;
    QFile file(*item.filePath);
    if (!file.open(QIODevice::ReadOnly)) {
      throw std::runtime_error("cannot read queued video: " + file.errorString().toStdString());
    }
    // The video goes from the disk as the socket takes it: a 100 MB file is never held whole.
    upload.form.addFileFromPath(QStringLiteral("file"),
                                QStringLiteral("consent_video.") + mediaFileExtension(item.contentType),
                                item.contentType, *item.filePath);
    upload.sendTimeout = kVideoTimeout;
    upload.receiveTimeout = kVideoTimeout;
  } else {
    if (!item.blob || item.blob->isEmpty()) co_return false;
    upload.form.addFile(QStringLiteral("file"), item.kind + QLatin1Char('.') + mediaFileExtension(item.contentType),
                        item.contentType, *item.blob);
    upload.sendTimeout = kPhotoTimeout;
    upload.receiveTimeout = kPhotoTimeout;
  }
  upload.form.addField(QStringLiteral("kind"), item.kind);
  if (item.durationMs) upload.form.addField(QStringLiteral("duration_ms"), QString::number(*item.durationMs));

  const std::optional<Json> answer = co_await sendMultipart(*api_, std::move(upload));
  if (!answer) co_return false;
  const Json *ok = findField(*answer, "ok");
  co_return !(ok && ok->is_boolean() && !ok->get<bool>());
}

const Provider<std::shared_ptr<TradeInMediaClient>> tradeInMediaClientProvider{
    QStringLiteral("tradeInMediaClientProvider"), [](Ref &ref) -> std::shared_ptr<TradeInMediaClient> {
      std::shared_ptr<ApiClient> api = ref.watch(apiClientProvider);
      if (!api) return nullptr;
      return std::make_shared<TradeInMediaClient>(std::move(api));
    }};

}  // namespace tavro
