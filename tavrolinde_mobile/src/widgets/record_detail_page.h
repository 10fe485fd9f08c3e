// The frame of a page that shows one stored record (a batch receipt, a branch transfer, …): the header with
// the back arrow and the kind of record as its title, and below it the place where the record's body stands,
// or in its stead the spinner while it loads, the failed load with "Retry" and the panel of a record that is
// not there. The frame redraws the page once after the current event however often the record's providers
// change in it (so an action's write shows as soon as it is stored), and on a language switch tells its own
// texts again and redraws the page where its body was scrolled. The page, not its back arrow, takes the
// window's first focus.
//
// A page derives from `RecordDetailPage`, calls `buildFrame()` first, watches its record with `showOnChange()`
// and says in `showRecord()` what stands in the place: its body through `showBody()`, else the panel of the
// record's state through `showState()`; a bar of the record's actions under it goes in through `setActionBar()`.
#pragma once

#include "tavrolinde_mobile/src/widgets/record_state.h"
#include "tavrolinde_shared/src/state/async_value.h"
#include "tavrolinde_shared/src/state/provider_watch.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <exception>
#include <functional>
#include <optional>

class QToolButton;
class QVBoxLayout;

namespace tavro {

class BusinessPageHeader;
class ProviderContainer;
class Router;


// A record read as an optional: the body while there is one (a reload keeps the one it had), the failure
// once the read failed, "not found" once it answered none, else the spinner.
template <class T>
RecordState recordStateOf(const AsyncValue<std::optional<T>> &value) {
  if (value.hasValue() && value.value()) return RecordState::shown;
  if (value.hasError() && !value.isLoading()) return RecordState::failed;
  if (value.hasValue()) return RecordState::notFound;
  return RecordState::loading;
}

// A record that is always there once read (the server answers "not found" as a failure): the body while
// there is one, the failure once the read failed, else the spinner.
template <class T>
RecordState recordStateOf(const AsyncValue<T> &value) {
  if (value.hasValue()) return RecordState::shown;
  if (value.hasError() && !value.isLoading()) return RecordState::failed;
  return RecordState::loading;
}

// A failed read in the words staff read (the network's, the server's or the device's own, made human).
QString recordFailureWords(std::exception_ptr error, bool bn);

class RecordDetailPage : public QWidget {
 public:
  struct Frame {
    // The panels' object names: the spinner's, the failed read's and its "Retry", "not found".
    QString loadingKey;
    QString failedKey;
    QString retryKey;
    QString notFoundKey;
    // The back arrow: it leaves for the page below, or with none for `backTo`.
    QString backKey;
    Router *router = nullptr;
    QString backTo;
    QString titleEn;
    QString titleBn;
    // The page's own header actions (made into the page), at the header's end.
    QList<QWidget *> actions;
    // What the failed panel says above the failure's own words.
    QString failedTitleEn;
    QString failedTitleBn;
    QString notFoundTitleEn;
    QString notFoundTitleBn;
    QString notFoundMessageEn;
    QString notFoundMessageBn;
    // Reads the record again: "Retry" on the failed panel.
    std::function<void()> reload;
    // The failure in words a person reads; none: the failure's own message, as the network's errors read.
    std::function<QString(std::exception_ptr, bool bengali)> failureText;
  };

  // The language in force at the page.
  bool bengali() const;

 protected:
  explicit RecordDetailPage(QWidget *parent);

  // The header and the record's place; the page's body goes in through showBody().
  void buildFrame(Frame frame);
  // Puts `body` (made into this page) in the record's place in place of what stood there.
  void showBody(QWidget *body);
  // Puts the panel of `state` in the record's place; `error` is the failed read's. Nothing for `shown`.
  void showState(RecordState state, std::exception_ptr error = nullptr);
  // The bar of the record's actions under its place, in place of the one before; none when null.
  void setActionBar(QWidget *bar);
  // Shows the record again after the current event: once, however often asked before then.
  void showLater();
  template <class Listenable>
  void showOnChange(ProviderContainer &container, const Listenable &provider) {
    watch(this, container, provider, [this](const auto &) { showLater(); });
  }
  // A word of what an action did (or why it was refused), in the window's snack bar.
  void notify(const QString &message);

  BusinessPageHeader *header() const { return header_; }
  QToolButton *backButton() const { return back_; }
  // What stands in the record's place: the body or a state's panel.
  QWidget *shown() const { return shown_; }

  // Reads the record and shows its body or its state's panel.
  virtual void showRecord() = 0;
  // A language switched while the page is open, the frame's own texts already turned: the record is shown
  // again where its body was scrolled. A page that keeps what was typed in its body says so itself.
  virtual void languageChanged();

 private:
  void tellFrame();
  void place(QWidget *made);

  Frame frame_;
  bool showPending_ = false;
  QVBoxLayout *outer_ = nullptr;
  BusinessPageHeader *header_ = nullptr;
  QToolButton *back_ = nullptr;
  QWidget *shown_ = nullptr;
  QWidget *bar_ = nullptr;
};

}  // namespace tavro
