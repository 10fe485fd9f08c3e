// Every bottom sheet and form dialog opens through one of these two functions. They look at the window's
// width once, when called: from 900 logical pixels the content opens as a centred dialog of bounded size,
// below that it slides up from the bottom of the window as a sheet. Both are panels inside the window (a
// barrier in the `overlay` colour, then the panel), never separate windows.
//
//   const std::optional<QString> picked = co_await showAppModalSheet<QString>(this, [](ModalRoute<QString> &route) {
//     auto *button = new QPushButton(QStringLiteral("Cash"));
//     QObject::connect(button, &QPushButton::clicked, [&route] { route.close(QStringLiteral("cash")); });
//     return button;
//   });
//   if (!self) co_return;   // the QPointer to `this`, checked after every co_await
//
// The result is the value the content closed with, or none when the user dismissed the panel (a tap on the
// barrier, Escape, a drag down) or its window went away. Each function's last argument, left to its default,
// is the call that opened the panel, kept on the overlay ("openedAt") for the tests' census of views.
#pragma once

#include "tavrolinde_shared/src/tokens/color_token.h"
#include "tavrolinde_shared/src/widgets/modal_overlay.h"
#include "tavrolinde_shared/src/widgets/responsive.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <coroutine>
#include <functional>
#include <memory>
#include <optional>
#include <source_location>

namespace tavro {

struct AppModalSheetOptions {
  std::optional<ColorToken> backgroundColor;  // none: the theme's dialog or sheet colour
  int desktopMaxWidth = 560;
  bool scrollableContent = false;  // wrap the content in a vertical scroll view
  bool barrierDismissible = true;  // false: a tap outside the panel does not close it
};

struct AdaptiveDraggableSheetOptions {
  std::optional<ColorToken> backgroundColor;
  int desktopMaxWidth = 560;
  // Fractions of the available height.
  qreal initialChildSize = 0.7;
  qreal maxChildSize = 0.95;
  qreal minChildSize = 0.4;
};

namespace modal_detail {

template <class T>
struct Outcome {
  std::optional<T> value;
  bool done = false;
  std::coroutine_handle<> waiter;

  // Resumes the awaiting coroutine on the next turn of the event loop, never inside the content's own
  // click handler that closed the panel.
  void finish() {
    if (done) return;
    done = true;
    if (!waiter) return;
    const std::coroutine_handle<> handle = std::exchange(waiter, {});
    QMetaObject::invokeMethod(QCoreApplication::instance(), [handle] { handle.resume(); }, Qt::QueuedConnection);
  }
};

template <class T>
struct OutcomeAwaiter {
  std::shared_ptr<Outcome<T>> outcome;
  bool await_ready() const noexcept { return outcome->done; }
  void await_suspend(std::coroutine_handle<> handle) noexcept { outcome->waiter = handle; }
  void await_resume() const noexcept {}
};

}  // namespace modal_detail

// What a panel's content gets from its builder: where it lives, and how it closes the panel.
template <class T>
class ModalRoute {
 public:
  ModalRoute(ModalOverlay *overlay, std::shared_ptr<modal_detail::Outcome<T>> outcome)
      : overlay_(overlay), outcome_(std::move(outcome)) {}

  // The panel: the content's parent and view context (colours, language).
  QWidget *context() const { return overlay_ ? overlay_->panel() : nullptr; }
  ModalPresentation presentation() const { return presentation_; }
  bool isDialog() const { return presentation_ == ModalPresentation::dialog; }

  // Closes the panel with a result. Later calls, and calls after a dismissal, do nothing.
  void close(T value) {
    if (outcome_->done) return;
    outcome_->value = std::move(value);
    closeOverlay();
  }
  // Closes the panel without a result.
  void dismiss() { closeOverlay(); }
  // Closes with the value when there is one, else dismisses: for contents that answer an optional.
  void finish(std::optional<T> value) {
    if (value) {
      close(std::move(*value));
    } else {
      dismiss();
    }
  }

 private:
  void closeOverlay() {
    if (overlay_) {
      overlay_->closePanel();
    } else {
      outcome_->finish();
    }
  }

  QPointer<ModalOverlay> overlay_;
  std::shared_ptr<modal_detail::Outcome<T>> outcome_;
  ModalPresentation presentation_ = overlay_ ? overlay_->presentation() : ModalPresentation::dialog;
};

template <class T>
using ModalContentBuilder = std::function<QWidget *(ModalRoute<T> &route)>;
// A draggable sheet's content gets the sheet's scroll link (null in the dialog form) to attach to its
// list, so that scrolling past the list's ends resizes the sheet.
template <class T>
using DraggableContentBuilder = std::function<QWidget *(ModalRoute<T> &route, DraggableSheetController *scroll)>;

namespace modal_detail {

template <class T>
QCoro::Task<std::optional<T>> runModal(QWidget *context, ModalOverlay::Setup setup,
                                       std::function<QWidget *(ModalRoute<T> &, DraggableSheetController *)> build) {
  auto outcome = std::make_shared<Outcome<T>>();
  ModalOverlay *overlay = ModalOverlay::open(context, setup);
  // The route lives as long as the panel (content handlers hold on to it) and this coroutine.
  auto route = std::make_shared<ModalRoute<T>>(overlay, outcome);
  QObject::connect(overlay, &QObject::destroyed, [route] {});
  overlay->setOnClosed([outcome] { outcome->finish(); });
  try {
    overlay->setContent(build(*route, overlay->sheetController()));
  } catch (...) {
    delete overlay;
    throw;
  }
  // A named awaiter: g++ 12 mishandles a braced temporary inside co_await.
  OutcomeAwaiter<T> closed{outcome};
  co_await closed;
  co_return std::move(outcome->value);
}

}  // namespace modal_detail

// The plain form, used by most sheets and form panels. The dialog keeps 24 pixels from the window's edges
// and grows to `desktopMaxWidth` wide and 90 % of the window's height tall at most; content taller than
// that must scroll by itself unless `scrollableContent` is set.
template <class T>
QCoro::Task<std::optional<T>> showAppModalSheet(QWidget *context, ModalContentBuilder<T> builder,
                                                AppModalSheetOptions options = {},
                                                std::source_location opened = std::source_location::current()) {
  ModalOverlay::Setup setup;
  setup.presentation = ResponsiveContext::isWide(context) ? ModalPresentation::dialog : ModalPresentation::bottomSheet;
  setup.background = options.backgroundColor;
  setup.desktopMaxWidth = options.desktopMaxWidth;
  setup.scrollableContent = options.scrollableContent;
  setup.barrierDismissible = options.barrierDismissible;
  setup.openedAt = modal_detail::placeOf(opened);
  return modal_detail::runModal<T>(
      context, setup,
      [builder = std::move(builder)](ModalRoute<T> &route, DraggableSheetController *) { return builder(route); });
}

// The form for long lists: on a narrow window a sheet that opens at `initialChildSize` of the window's
// height and can be dragged between `minChildSize` and `maxChildSize`; on a wide one the same dialog as
// showAppModalSheet.
template <class T>
QCoro::Task<std::optional<T>> showAdaptiveDraggableSheet(QWidget *context, DraggableContentBuilder<T> builder,
                                                         AdaptiveDraggableSheetOptions options = {},
                                                         std::source_location opened = std::source_location::current()) {
  ModalOverlay::Setup setup;
  setup.presentation =
      ResponsiveContext::isWide(context) ? ModalPresentation::dialog : ModalPresentation::draggableSheet;
  setup.background = options.backgroundColor;
  setup.desktopMaxWidth = options.desktopMaxWidth;
  setup.initialChildSize = options.initialChildSize;
  setup.minChildSize = options.minChildSize;
  setup.maxChildSize = options.maxChildSize;
  setup.openedAt = modal_detail::placeOf(opened);
  return modal_detail::runModal<T>(context, setup, std::move(builder));
}

// A panel at the top centre of the window, `top` below its edge and `width` wide, whose content paints its
// own surface; the barrier is the overlay colour at `barrierOpacity`.
template <class T>
QCoro::Task<std::optional<T>> showAppTopPanel(QWidget *context, ModalContentBuilder<T> builder, int width, int top,
                                              qreal barrierOpacity = 1.0,
                                              std::source_location opened = std::source_location::current()) {
  ModalOverlay::Setup setup;
  setup.presentation = ModalPresentation::dialog;
  setup.desktopMaxWidth = width;
  setup.topOffset = top;
  setup.bareContent = true;
  setup.barrierOpacity = barrierOpacity;
  setup.openedAt = modal_detail::placeOf(opened);
  return modal_detail::runModal<T>(
      context, setup,
      [builder = std::move(builder)](ModalRoute<T> &route, DraggableSheetController *) { return builder(route); });
}

}  // namespace tavro
