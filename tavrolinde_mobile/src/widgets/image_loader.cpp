/*
 * Answers a picture address from memory first, then from disk, then over HTTP, and leaves what it
 * found in the faster stores for the next request. load() is the way in: it checks the memory
 * cache and joins callers of one address on a shared task, whose work is fetchImage. That
 * coroutine reads the disk, follows redirects by hand and files the result under the address first
 * asked for. The caches, counters and running tasks sit in one Core, which the coroutines hold by
 * shared pointer. The provider at the end builds a loader from the current timers and API client.
 */
#include "tavrolinde_mobile/src/widgets/image_loader.h"

#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/net/http_transport.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_shared/src/utils/shared_task.h"

#include <QCache>
#include <QHash>
#include <QIODevice>
#include <QNetworkCacheMetaData>
#include <QNetworkDiskCache>
#include <QStandardPaths>

namespace tavro {

// config must stay declared before transport: members are initialised in declaration order, and
// transport's initialiser already reads config.timers.
struct ImageLoader::Core {
  explicit Core(Config c) : config(std::move(c)), transport(config.timers ? *config.timers : systemTimerFactory()) {
    // Costs in this cache are counted in kilobytes. A configured zero or negative size becomes 1,
    // so the limit stays positive.
    cache.setMaxCost(static_cast<qsizetype>(std::max<qint64>(1, config.memoryCacheKilobytes)));
    if (!config.diskCacheFolder.isEmpty()) {
      disk = std::make_unique<QNetworkDiskCache>();
      disk->setCacheDirectory(config.diskCacheFolder);
      disk->setMaximumCacheSize(std::max<qint64>(1, config.diskCacheBytes));
    }
  }

  Config config;
  HttpTransport transport;
  QCache<QString, QImage> cache;
  std::unique_ptr<QNetworkDiskCache> disk;
  int diskHits = 0;
  // Keyed by the address as given to load(). An entry stays while its download is pending, and
  // later callers find it here.
  QHash<QString, std::shared_ptr<SharedTask<std::optional<QImage>>>> inflight;
  int requests = 0;
};

namespace image_loader_detail {

bool isWebUrl(const QUrl &url) {
  const QString scheme = url.scheme().toLower();
  return url.isValid() && !url.host().isEmpty() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

bool isRedirect(int status) { return status == 301 || status == 302 || status == 303 || status == 307 || status == 308; }

void remember(ImageLoader::Core &core, const QString &address, const QImage &image) {
  // The cache owns the copy made here. A decoded picture of 2,000,000 bytes costs 1953; one under
  // 1024 bytes would come to 0 and is counted as 1. QCache deletes a picture at once when its cost
  // exceeds the whole limit, so a huge one is simply not kept.
  core.cache.insert(address, new QImage(image), std::max<qsizetype>(1, image.sizeInBytes() / 1024));
}

// The picture kept on disk for the address, decoded; none when there is none or it no longer decodes.
std::optional<QImage> fromDisk(ImageLoader::Core &core, const QString &address) {
  if (!core.disk) return std::nullopt;
  const QUrl key(address);
  const std::unique_ptr<QIODevice> stored(core.disk->data(key));
  if (!stored) return std::nullopt;
  QImage image = QImage::fromData(stored->readAll());
  if (image.isNull()) {
    // A damaged entry is dropped, so the caller goes on to the network and can store a good copy
    // under the same key.
    core.disk->remove(key);
    return std::nullopt;
  }
  return image;
}

// Keeps the encoded body as received, not the decoded image. Failing to store is silent, since the
// caller already has its picture.
void toDisk(ImageLoader::Core &core, const QString &address, const HttpResponse &response) {
  if (!core.disk) return;
  const std::optional<QByteArray> cacheControl = response.headers.value("Cache-Control");
  if (cacheControl && cacheControl->toLower().contains("no-store")) return;
  QNetworkCacheMetaData meta;
  meta.setUrl(QUrl(address));
  meta.setSaveToDisk(true);
  if (const std::optional<QByteArray> type = response.headers.value("Content-Type")) {
    meta.setRawHeaders({{QByteArrayLiteral("Content-Type"), *type}});
  }
  QIODevice *out = core.disk->prepare(meta);
  if (!out) return;
  out->write(response.body);
  core.disk->insert(out);
}

// Both parameters are taken by value: they live in the coroutine's frame and stay valid across
// each suspension.
QCoro::Task<std::optional<QImage>> fetchImage(std::shared_ptr<ImageLoader::Core> core, QString address) {
  if (std::optional<QImage> kept = fromDisk(*core, address)) {
    ++core->diskHits;
    remember(*core, address, *kept);
    co_return kept;
  }
  QUrl current(address);
  const QUrl authorized(core->config.authorizedOrigin);
  // The first request is hop 0, so maxRedirects = 5 allows six requests. A sixth redirect answer
  // ends the loop without a picture.
  for (int hop = 0; hop <= core->config.maxRedirects; ++hop) {
    if (!isWebUrl(current)) co_return std::nullopt;
    HttpRequest request;
    request.url = current;
    request.headers.add(QByteArrayLiteral("Accept"), QByteArrayLiteral("image/*"));
    request.timeouts = HttpTimeouts{core->config.timeout, core->config.timeout, core->config.timeout};
    // Every hop is capped on its own: a redirect can lead to any host.
    request.maxBodyBytes = HttpBodyCaps::kImage;
    // The default empty origin is not a web URL, so the token source is not even asked then.
    if (isWebUrl(authorized) && core->config.token && isSameOrigin(current, authorized)) {
      // A token that cannot be read counts as none: the picture is asked for without it.
      std::optional<QString> token;
      try {
        token = co_await core->config.token();
      } catch (...) {
        token.reset();
      }
      if (token && !token->isEmpty()) {
        request.headers.add(QByteArrayLiteral("Authorization"), QByteArrayLiteral("Bearer ") + token->toUtf8());
      }
    }
    ++core->requests;
    const HttpResult result = co_await core->transport.send(request);
    if (result.isErr()) co_return std::nullopt;
    const HttpResponse &response = result.value();
    if (isRedirect(response.status)) {
      const std::optional<QByteArray> location = response.headers.value("Location");
      if (!location) co_return std::nullopt;
      current = current.resolved(QUrl(QString::fromUtf8(*location)));
      continue;
    }
    if (response.status < 200 || response.status > 299) co_return std::nullopt;
    QImage image = QImage::fromData(response.body);
    if (image.isNull()) co_return std::nullopt;
    // Filed under the original address, not the redirected one, because load() and fromDisk() look
    // it up by what the caller passed.
    remember(*core, address, image);
    toDisk(*core, address, response);
    co_return image;
  }
  co_return std::nullopt;  // too many redirects
}

}  // namespace image_loader_detail

ImageLoader::ImageLoader() : ImageLoader(Config{}) {}
ImageLoader::ImageLoader(Config config) : core_(std::make_shared<Core>(std::move(config))) {}
ImageLoader::~ImageLoader() = default;

// Returns a copy because a later insert may delete the cached object. QImage shares its pixels, so
// the copy is cheap.
std::optional<QImage> ImageLoader::cached(const QString &url) const {
  if (const QImage *hit = core_->cache.object(url)) return *hit;
  return std::nullopt;
}

// Both stores must be cleared: a copy left on disk would be answered by fetchImage before the
// network is tried.
void ImageLoader::evict(const QString &url) {
  core_->cache.remove(url);
  if (core_->disk) core_->disk->remove(QUrl(url));
}

int ImageLoader::requestCount() const { return core_->requests; }

int ImageLoader::diskHitCount() const { return core_->diskHits; }

QString defaultImageDiskCacheFolder() {
  if (QStandardPaths::isTestModeEnabled()) return {};
  const QString base = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
  return base.isEmpty() ? QString() : base + QStringLiteral("/images");
}

QCoro::Task<std::optional<QImage>> ImageLoader::load(QString url) {
  // Only the core is used from here on: the loader itself may be gone once suspended.
  const std::shared_ptr<Core> core = core_;
  if (const QImage *hit = core->cache.object(url)) co_return *hit;
  std::shared_ptr<SharedTask<std::optional<QImage>>> &slot = core->inflight[url];
  if (!slot) slot = std::make_shared<SharedTask<std::optional<QImage>>>();
  // A copy of the pointer, since slot refers into the hash and other loads may change the hash
  // while this one is suspended.
  const auto shared = slot;
  std::function<QCoro::Task<std::optional<QImage>>()> start = [core, url]() {
    return image_loader_detail::fetchImage(core, url);
  };
  std::optional<QImage> image = co_await shared->run(std::move(start));
  // Several callers resume from one task. The first removes the entry, and a new load may already
  // have put another task under the address; the comparison keeps a late caller from removing that
  // one.
  if (core->inflight.value(url) == shared && !shared->isPending()) core->inflight.remove(url);
  co_return image;
}

const Provider<std::shared_ptr<ImageLoader>> imageLoaderProvider{
    QStringLiteral("imageLoaderProvider"), [](Ref &ref) -> std::shared_ptr<ImageLoader> {
      ImageLoader::Config config;
      config.timers = ref.watch(timerFactoryProvider);
      config.diskCacheFolder = defaultImageDiskCacheFolder();
      if (const std::shared_ptr<ApiClient> client = ref.watch(apiClientProvider)) {
        config.authorizedOrigin = client->workerUrl();
        // Held weakly so the loader does not keep a replaced client alive. Once the client is gone
        // the source yields no token, and the picture is requested without one.
        const std::weak_ptr<ApiClient> weak = client;
        config.token = [weak]() -> QCoro::Task<std::optional<QString>> {
          const std::shared_ptr<ApiClient> live = weak.lock();
          if (!live) co_return std::nullopt;
          co_return co_await live->readJwt();
        };
      }
      return std::make_shared<ImageLoader>(std::move(config));
    }};

}  // namespace tavro
