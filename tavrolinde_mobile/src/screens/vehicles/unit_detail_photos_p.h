// The unit page's photo strip: the catalogue picture (or "No photos") while the unit has none, each stored
// photo with its position, cover mark and the move and delete buttons, each queued photo waiting for upload
// (a failed one retried by a tap), and the add control.
//
// Stored photos are not kept as bytes on the device: each tile's image is fetched once per media id and held
// by the page's thumb store for as long as that photo stays in the strip, so rebuilding the strip fetches
// nothing again.
#pragma once

#include "tavrolinde_mobile/src/db/queued_vehicle_photo.h"
#include "tavrolinde_mobile/src/db/vehicle_media_rows.h"
#include "tavrolinde_mobile/src/state/vehicle_media.h"

#include <QAbstractButton>
#include <QHash>
#include <QIcon>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class QHBoxLayout;
class QScrollArea;
class QToolButton;

namespace tavro {

class ImageLoader;

// The images of a page's stored photos by media id: the first request of an id starts its one fetch.
class VehicleThumbStore final : public QObject {
  Q_OBJECT

 public:
  explicit VehicleThumbStore(QObject *parent = nullptr) : QObject(parent) {}

  // Starts the fetch of `mediaId` unless one was started already (without a fetcher nothing is fetched).
  void request(const VehicleMediaFetcher &fetcher, const QString &mediaId);
  // The decoded image; null until it arrives, and when the bytes were empty or no image.
  QImage image(const QString &mediaId) const { return images_.value(mediaId); }
  // Forgets every id outside `shown`; a photo that comes back later is fetched again.
  void keepOnly(const QStringList &shown);

 signals:
  void arrived(const QString &mediaId);

 private:
  QCoro::Task<void> fetch(VehicleMediaFetcher fetcher, QString mediaId);

  QHash<QString, QImage> images_;
  QHash<QString, bool> started_;
};

// One stored photo: its image (a photo glyph until it arrives), the position number top left and, for the
// cover, an accent border and a star top right.
class VehiclePhotoTile final : public QAbstractButton {
  Q_OBJECT

 public:
  static constexpr int kSide = 80;

  VehiclePhotoTile(VehicleUnitMediaRow media, int position, VehicleThumbStore *thumbs, QWidget *parent = nullptr);
  const VehicleUnitMediaRow &media() const { return media_; }
  bool showsImage() const { return !thumbs_.isNull() && !thumbs_->image(media_.id).isNull(); }
  QSize sizeHint() const override { return {kSide, kSide}; }
  int position() const { return position_; }
  void setPosition(int position);

 protected:
  void paintEvent(QPaintEvent *event) override;

 private:
  VehicleUnitMediaRow media_;
  int position_;
  QPointer<VehicleThumbStore> thumbs_;
};

// A photo still waiting in the queue: no image, "Queued" with an hourglass, or "Failed — retry" in the danger
// tone (tappable).
class VehicleQueuedTile final : public QAbstractButton {
  Q_OBJECT

 public:
  VehicleQueuedTile(const QueuedVehiclePhoto &photo, bool bn, QWidget *parent = nullptr);
  const QueuedVehiclePhoto &photo() const { return photo_; }
  bool isFailed() const { return failed_; }
  QSize sizeHint() const override { return {VehiclePhotoTile::kSide, VehiclePhotoTile::kSide}; }

 protected:
  void paintEvent(QPaintEvent *event) override;

 private:
  QueuedVehiclePhoto photo_;
  bool failed_;
};

// One stored photo's column in the strip: its tile and, for a user who manages stock, the move and delete
// buttons under it.
class VehiclePhotoColumn final : public QWidget {
  Q_OBJECT

 public:
  struct Icons {
    QIcon earlier, later, remove;
  };

  VehiclePhotoColumn(const VehicleUnitMediaRow &photo, VehicleThumbStore *thumbs, bool canManage, bool bn, const Icons &icons,
                     QWidget *parent = nullptr);
  const VehicleUnitMediaRow &media() const { return tile_->media(); }
  // Its number in a strip of `count` photos, and which ways it can move.
  void setPlace(int index, int count);

 signals:
  void coverTapped();
  void moveTapped(int step);
  void deleteTapped();

 private:
  VehiclePhotoTile *tile_ = nullptr;
  QToolButton *earlier_ = nullptr;
  QToolButton *later_ = nullptr;
};

class VehiclePhotoSection final : public QWidget {
  Q_OBJECT

 public:
  struct Setup {
    QList<VehicleUnitMediaRow> photos;
    QList<QueuedVehiclePhoto> queued;
    std::optional<QString> catalogImageUrl;
    bool busy = false;
    bool canManage = false;
    bool bn = false;
    // A motorbike's placeholder is a motorbike's.
    bool motorbike = false;
    std::shared_ptr<ImageLoader> imageLoader;
    VehicleThumbStore *thumbs = nullptr;
    std::function<void()> onAdd;
    std::function<void(VehicleUnitMediaRow)> onSetCover;
    std::function<void(VehicleUnitMediaRow)> onDelete;
    std::function<void(VehicleUnitMediaRow, int step)> onMove;
    std::function<void(QueuedVehiclePhoto)> onRetry;
  };

  explicit VehiclePhotoSection(Setup setup, QWidget *parent = nullptr);

  // Shows `setup` in place of what the strip showed: the tiles of photos and queued photos that did not change
  // stay (moved and numbered anew as needed); only the others are made again.
  void apply(Setup setup);

 private:
  VehiclePhotoColumn *photoColumn(const VehicleUnitMediaRow &photo);
  VehicleQueuedTile *queuedTile(const QueuedVehiclePhoto &photo);
  QWidget *leadTile();
  QWidget *addControl();
  void clearTiles();

  Setup setup_;
  bool shown_ = false;
  QScrollArea *scroll_ = nullptr;
  QWidget *strip_ = nullptr;
  QHBoxLayout *row_ = nullptr;
  // The stored photos' columns and the queued photos' tiles, each list in a row of its own.
  QWidget *photoList_ = nullptr;
  QWidget *queuedList_ = nullptr;
  // The catalogue tile (its address) or "No photos" (an empty address), while no photo is stored or queued.
  QWidget *lead_ = nullptr;
  QString leadUrl_;
  // The add control, or the spinner while a photo is being added.
  QWidget *tail_ = nullptr;
  bool tailBusy_ = false;
  // Made once for the strip: every photo's buttons share them.
  VehiclePhotoColumn::Icons icons_;
};

}  // namespace tavro
