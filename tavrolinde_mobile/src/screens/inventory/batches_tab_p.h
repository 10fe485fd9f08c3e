// The widgets behind batches_tab.h (BatchesTab), for this folder's files and the tests; other callers use the
// plain header.
#pragma once

#include "tavrolinde_mobile/src/screens/inventory/batches_tab.h"
#include "tavrolinde_mobile/src/state/batches_list.h"
#include "tavrolinde_mobile/src/state/batches_pages.h"
#include "tavrolinde_mobile/src/state/inventory_list.h"
#include "tavrolinde_shared/src/tokens/color_token.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <qcoro/qcorotask.h>

class QScrollArea;
class QVBoxLayout;

namespace tavro {

class ProviderContainer;

// The Batches tab: the lots a page at a time (batches_pages.h), soonest expiry first, the next page asked for
// as the list nears its end, and the home's search asked of the server or the device's table. Tiles are made
// only for the lots in and near the view and dropped beyond a few screens' worth, so a shop of 300,000 lots
// holds a few dozen tiles wherever it scrolls. Above the list, the counts of expired and expiring lots.
class BatchesTab final : public QWidget {
 public:
  static constexpr int kTileGap = 8;
  static constexpr int kMinReach = 400;  // pixels above and below the view whose tiles are made too
  static constexpr int kKeptTiles = 120;
  static constexpr int kLoadMoreWithin = 600;  // pixels from the list's end that ask for the next page

  explicit BatchesTab(ProviderContainer &container, QWidget *parent = nullptr);
  ~BatchesTab() override;

  // The home's settled search text; page one of it is asked for.
  void setQuery(const QString &query);
  const QString &query() const { return query_; }
  // Page one again, and the counts (the home's refresh).
  void refresh();
  // The ids of the lots read so far, in their order (empty in the loading and error states).
  const QStringList &shownIds() const { return shownIds_; }
  // The tiles that exist now (in and near the view).
  int tileCount() const { return int(tiles_.size()); }
  QWidget *tile(const QString &batchId) const;
  QScrollArea *scrollArea() const { return list_; }

 protected:
  void changeEvent(QEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;
  void showEvent(QShowEvent *event) override;

 private:
  struct Kept {
    inventory::Batch batch;
    QWidget *tile = nullptr;
  };
  struct Place {
    int top = 0;
    int height = 0;
  };
  void present();
  void placeTiles();
  void showTilesInView();
  void dropTiles();
  void askForMore();

  ProviderContainer &container_;
  QString query_;
  QStringList shownIds_;
  QList<inventory::Batch> batches_;
  QList<Place> places_;
  QHash<QString, Kept> tiles_;
  QHash<QString, int> heights_;  // by the tile's shape (its flags, the language, the width)
  QWidget *content_ = nullptr;
  QVBoxLayout *outer_ = nullptr;
  QWidget *counts_ = nullptr;
  QScrollArea *list_ = nullptr;
  QWidget *column_ = nullptr;
  QWidget *more_ = nullptr;
  int placedWidth_ = -1;
  bool started_ = false;
};

}  // namespace tavro
