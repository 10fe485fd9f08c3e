// The one loader of server pictures for every image control. Pictures are fetched over HTTP(S), decoded and
// kept in a memory cache and, when a folder is given, on disk (bounded in size, oldest dropped first), so a
// picture seen once is shown again without the network; concurrent requests for one address share one
// download. The workspace's bearer
// token is sent only to the workspace's own API origin: never to another origin, also not after a redirect
// (redirects are followed here, one hop at a time, and each hop decides on the token afresh).
#pragma once

#include "tavrolinde_mobile/src/net/auth_interceptor.h"  // isSameOrigin: the one origin test

#include "tavrolinde_shared/src/state/provider_container.h"

#include <QImage>
#include <QString>
#include <QUrl>
#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace tavro {

class TimerFactory;


class ImageLoader {
 public:
  using TokenSource = std::function<QCoro::Task<std::optional<QString>>()>;

  struct Config {
    // The origin whose requests carry "Authorization: Bearer <token>"; empty: no request carries one.
    QString authorizedOrigin;
    TokenSource token;
    std::chrono::milliseconds timeout{15000};  // for connecting, sending and each quiet spell receiving
    qint64 memoryCacheKilobytes = 64 * 1024;
    // The on-disk cache's folder; empty: no disk cache. Answers marked "Cache-Control: no-store" are not kept.
    QString diskCacheFolder;
    qint64 diskCacheBytes = 100 * 1024 * 1024;
    int maxRedirects = 5;
    TimerFactory *timers = nullptr;  // none: the system timers
  };

  ImageLoader();
  explicit ImageLoader(Config config);
  ~ImageLoader();
  ImageLoader(const ImageLoader &) = delete;
  ImageLoader &operator=(const ImageLoader &) = delete;

  // The decoded picture, or none when the address is not an http(s) URL, the request fails or times out,
  // the answer is not 2xx, redirects go on too long, or the bytes are not an image. Never throws for
  // anything the network does. Requests in flight finish even when the loader is destroyed meanwhile.
  QCoro::Task<std::optional<QImage>> load(QString url);

  // Drops the picture kept for the address, in memory and on disk, so the next load fetches it afresh (a
  // picture changed on the server since it was last shown).
  void evict(const QString &url);

  // A picture already in the memory cache.
  std::optional<QImage> cached(const QString &url) const;

  // Pictures answered from the disk cache so far.
  int diskHitCount() const;

  // HTTP requests sent so far (each redirect hop counts).
  int requestCount() const;

  struct Core;

 private:
  std::shared_ptr<Core> core_;
};

// The folder of the loader's disk cache: "images" in the application's cache folder (none in test runs, so
// separate test processes never serve each other's pictures).
QString defaultImageDiskCacheFolder();

// The loader of the active workspace: its bearer token goes to the workspace's API origin only. Without a
// workspace no request carries a token. Pictures are kept on disk in defaultImageDiskCacheFolder().
extern const Provider<std::shared_ptr<ImageLoader>> imageLoaderProvider;

}  // namespace tavro
