// The frame of a list page with tabs (the leads inbox, the test drives, the bookings, …): the header with the
// page's title, its actions and the refresh key (F5 too, anywhere in the window while the page is shown), the
// back arrow where the page has one, the column the page fills with its tab strip and its list, the foot
// button, and the notice that stands in place of all of it when the shop may not use the page. The list's own
// pieces live here as well: the scrolled column of rows, the panel in place of the rows (loading, failed with
// "Retry", empty) and the spinner under them while a further page loads.
//
// A page derives from `TabbedListPage`, builds the frame first, then its own tabs, rows, texts and actions;
// what to do on the refresh key and F5 it says in `refreshList()`, what a changed search asks in
// `searchChanged()`, what else turns on a language switch in `languageChanged()`.
#pragma once

#include "tavrolinde_mobile/src/widgets/list_search_row.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QPushButton;
class QScrollArea;
class QToolButton;
class QVBoxLayout;

namespace tavro {

class BusinessPageHeader;
class Router;

// A header's icon button (refresh, sort, a page it leads to), keyed `key`, its tip also its accessible name.
QToolButton *listHeaderAction(const QString &key, const QString &icon, const QString &tip, QWidget *parent);

// What a list shows where its rows go. In a namespace of its own so that the meta-object knows its values by
// name (the rows' holder reports the one it shows); a namespace's meta-object can be declared only once.
namespace list_states {
Q_NAMESPACE
enum class ListState { loading, failed, empty, rows };
Q_ENUM_NS(ListState)
}  // namespace list_states
using list_states::ListState;
// Loading before failed, failed before empty: the rows only when none of the three holds.
ListState listStateOf(bool loading, bool failed, bool empty);

struct ListStatePanelSetup {
  // The panel is keyed `key` + "-loading", "-failed" or "-empty"; the failed panel's button `key` + "-retry".
  QString key;
  bool bn = false;
  // Under "Could not load"; none when absent.
  std::optional<QString> failedMessage;
  std::function<void()> retry;
  QString emptyIcon;
  QString emptyTitle;
  std::optional<QString> emptyMessage;
};

// The panel for `state`, made into `parent` and not yet shown; null for `rows`. `parent` (the rows' holder) is
// marked as showing `state` (markShownState).
QWidget *listStatePanel(ListState state, const ListStatePanelSetup &setup, QWidget *parent);

// The small spinner under the rows while a further page loads, keyed `key`; hidden until the list asks.
QWidget *listMoreFooter(const QString &key, QWidget *parent);

// The scrolled column a list's rows stand in: the scroll area keyed `scrollKey`, the rows' holder in the page's
// background, and, when `moreKey` is given, the spinner of the next page under the rows. Rows and panels go
// in at `column` positions before `footer` (or before the closing stretch).
struct ListRowsArea {
  QScrollArea *scroll = nullptr;
  QWidget *holder = nullptr;
  QVBoxLayout *column = nullptr;
  QWidget *footer = nullptr;
  QWidget *panel = nullptr;

  // Puts `made` (a panel from listStatePanel, or null) in place of the panel shown before, at the top of the
  // rows; the one it replaces is hidden at once and deleted after the event that replaced it.
  void showPanel(QWidget *made);
  // Calls `nearEnd` whenever the view is scrolled or grows to within `distance` pixels of the rows' end.
  void whenNearEnd(int distance, QObject *owner, std::function<void()> nearEnd) const;
};
ListRowsArea makeListRowsArea(const QString &scrollKey, const QString &moreKey, QWidget *parent);

class TabbedListPage : public QWidget {
  Q_OBJECT

 public:
  struct Frame {
    // The header's object name; none when empty.
    QString headerKey;
    // The header's refresh action; none when empty. It and F5 call refreshList().
    QString refreshKey;
    // The page's own header actions, before the refresh.
    QList<QWidget *> actions;
    // The back arrow at the header's start; none when empty. It leaves for the page below, or with none for
    // `backFallback()`.
    QString backKey;
    Router *router = nullptr;
    std::function<QString()> backFallback;
    // The search; none when absent. Its placeholder and clear tip are the page's to set.
    std::optional<ListSearchSetup> search;
  };

  bool bengali() const { return bn_; }

 protected:
  explicit TabbedListPage(QWidget *parent);

  // The header, the content column and F5; the page's own parts go into contentColumn() after it.
  void buildFrame(Frame frame);
  // The page's foot button ("New …") at the content's end, keyed `key`; its text is the page's to set.
  QPushButton *addFootButton(const QString &key, const QString &icon);
  // The notice shown in place of the content while showNotice(true); one made again in another language
  // takes the earlier one's place.
  void setNotice(QWidget *made);
  void showNotice(bool shown);

  void setTitle(const QString &title);
  BusinessPageHeader *header() const { return header_; }
  QToolButton *refreshButton() const { return refresh_; }
  QWidget *content() const { return content_; }
  QVBoxLayout *contentColumn() const { return contentColumn_; }
  ListSearchRow *search() const { return search_; }
  // The search's trimmed text; empty with no search or while it is closed.
  QString searchQuery() const { return search_ ? search_->query() : QString(); }

  // What the refresh key and F5 do.
  virtual void refreshList() = 0;
  // The search's trimmed text changed (typed, cleared, or emptied by closing the search).
  virtual void searchChanged() {}
  // A language switched while the page is open: bengali() and the frame's tips already follow it.
  virtual void languageChanged() {}

 private:
  void tellFrame();

  bool bn_ = false;
  QVBoxLayout *outer_ = nullptr;
  BusinessPageHeader *header_ = nullptr;
  QToolButton *refresh_ = nullptr;
  QToolButton *back_ = nullptr;
  ListSearchRow *search_ = nullptr;
  QWidget *content_ = nullptr;
  QVBoxLayout *contentColumn_ = nullptr;
  QWidget *notice_ = nullptr;
};

}  // namespace tavro
