// How the lists of the motors pages (the stock, the bookings, the leads of one inbox tab) page: pages of 30
// from the server, each row written through to the device's mirror and read back from it, or pages of the
// mirror itself when the server cannot be asked or fails.
//
// - One page load at a time. A first-page request (a filter change, a refresh, the reload after a change)
//   that arrives while a load runs is kept, the latest only, and runs when that load ends; the running
//   load's page is then not shown. A next-page request during a load is dropped.
// - A cursor goes back only to the source that made it. When the next page must come from the other source,
//   the list starts again from that source's first page and replaces the rows.
// - No row id shows twice.
#pragma once

#include "tavrolinde_mobile/src/state/vehicle_stock.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

namespace tavro {

class VehiclePagedList : public QObject {
  Q_OBJECT

 public:
  static constexpr int kPageSize = 30;
  enum class Source { none, server, local };

  bool hasMore() const { return hasMore_; }
  bool isInFlight() const { return inFlight_; }
  // Where the kept cursor came from.
  Source cursorSource() const { return cursorSource_; }

  void requestFirstPage();
  // Dropped while a load runs or on the last page.
  void requestNextPage();
  // Asks for the first page and completes once the loads it joins have ended.
  QCoro::Task<void> reload();

 signals:
  void changed();
  void loadsEnded();

 protected:
  // `tag` names the list's loads in the crash log: "<tag>-first-page", "<tag>-next-page".
  VehiclePagedList(QString tag, QObject *parent);

  // Loads one page, the first or the one after the kept cursor: between beginLoad and endLoad it asks
  // with the cursors of cursorsFor and puts what it read in place with keepCursor.
  virtual QCoro::Task<void> loadOnce(bool firstPage) = 0;

  // The load is running; its generation, for endLoad.
  quint64 beginLoad();
  // The load has its answer: false when a newer first page was asked for meanwhile (its page is then older
  // than what the list shows).
  bool endLoad(quint64 generation);

  struct Cursors {
    std::optional<QString> server;
    std::optional<QString> local;
  };
  // A server cursor goes back to the server; after mirror pages the server is asked for its first page.
  Cursors cursorsFor(bool firstPage) const;

  template <class Row>
  struct Fetched {
    QList<Row> rows;
    std::optional<QString> cursor;
    Source source = Source::none;
    // A first page replaces the rows shown, and so does a page from the source the kept cursor did not
    // come from.
    bool replaces = false;
  };
  template <class Row>
  static std::optional<Fetched<Row>> fetched(const std::optional<VehicleListPage<Row>> &read, bool firstPage,
                                             const Cursors &asked) {
    if (!read) return std::nullopt;
    const bool fromServer = read->source == VehiclePageSource::server;
    return Fetched<Row>{read->rows, read->cursor, fromServer ? Source::server : Source::local,
                        firstPage || !(fromServer ? asked.server : asked.local)};
  }

  // Puts `page` in `shown`: in place of what it held when `replace`, else after it. Rows whose id came
  // earlier are left out. The rows added.
  template <class Row>
  static QList<Row> mergePage(QList<Row> &shown, const QList<Row> &page, bool replace) {
    QSet<QString> seen;
    if (!replace) {
      for (const Row &row : shown) seen.insert(row.id);
    }
    QList<Row> added;
    for (const Row &row : page) {
      if (seen.contains(row.id)) continue;
      seen.insert(row.id);
      added.append(row);
    }
    if (replace) {
      shown = added;
    } else {
      shown += added;
    }
    return added;
  }

  // The cursor of the page just put in place.
  void keepCursor(std::optional<QString> cursor, Source source);

 private:
  QCoro::Task<void> runLoads(bool firstPage);

  QString tag_;
  std::optional<QString> cursor_;
  Source cursorSource_ = Source::none;
  bool hasMore_ = false;
  bool inFlight_ = false;
  // Raised by every first-page request; a load whose request is no longer the latest is not shown.
  quint64 firstPageGeneration_ = 0;
  bool firstPageQueued_ = false;
};

}  // namespace tavro
