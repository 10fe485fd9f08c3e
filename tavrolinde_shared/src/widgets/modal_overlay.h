// The in-window panel behind showAppModalSheet and showAdaptiveDraggableSheet (adaptive_modal.h), which
// are the only callers: a barrier in the `overlay` colour over the whole window, and on it either a
// centred dialog or a sheet sliding up from the bottom edge.
//
// The panel is modal: the barrier takes every click outside the panel (a tap on it dismisses), Escape
// dismisses, and focus cannot leave the panel while it is the top-most one. It follows the window's size.
#pragma once

#include "tavrolinde_shared/src/tokens/color_token.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <source_location>

class QAbstractScrollArea;
class QVariantAnimation;
class QScrollArea;
class QVBoxLayout;

namespace tavro {

enum class ModalPresentation { dialog, bottomSheet, draggableSheet };

// Links a draggable sheet with its scrolling list: scrolling on past either end of the list moves the
// sheet between its smallest and largest size first.
class DraggableSheetController final : public QObject {
 public:
  DraggableSheetController(qreal initialChildSize, qreal minChildSize, qreal maxChildSize, QObject *parent);

  // The list whose scrolling drives the sheet; the link ends with the list.
  void attach(QAbstractScrollArea *list);

  // The sheet's height as a fraction of the available height, within [minChildSize, maxChildSize].
  qreal fraction() const { return fraction_; }
  void setFraction(qreal fraction);
  qreal minChildSize() const { return min_; }
  qreal maxChildSize() const { return max_; }

  // The available height in pixels, kept up to date by the sheet.
  void setAvailableHeight(int height) { availableHeight_ = height; }
  int availableHeight() const { return availableHeight_; }

  // Called whenever the fraction changes.
  void setOnFractionChanged(std::function<void()> callback) { onChanged_ = std::move(callback); }

  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  qreal fraction_;
  qreal min_;
  qreal max_;
  int availableHeight_ = 0;
  std::function<void()> onChanged_;
};

namespace modal_detail {
// "file:line" of the call that opened a panel (ModalOverlay::Setup::openedAt).
QString placeOf(const std::source_location &where);
}  // namespace modal_detail

class ModalOverlay final : public QWidget {
  Q_OBJECT

 public:
  struct Setup {
    ModalPresentation presentation = ModalPresentation::dialog;
    std::optional<ColorToken> background;  // none: surfaceElevated for dialogs, surface for sheets
    int desktopMaxWidth = 560;
    bool scrollableContent = false;
    qreal initialChildSize = 0.7;
    qreal minChildSize = 0.4;
    qreal maxChildSize = 0.95;
    // A dialog placed this far below the window's top edge, centred across, instead of in the middle.
    std::optional<int> topOffset;
    // The content paints its own panel (a glass surface): no fill and no rounded clip of the overlay's own.
    bool bareContent = false;
    // The barrier's overlay colour is drawn at this opacity.
    qreal barrierOpacity = 1.0;
    // False: a tap on the barrier leaves the panel open (Escape still dismisses).
    bool barrierDismissible = true;
    // The call that opened the panel ("file:line"), kept as the overlay's "openedAt" property: the census of
    // views in the tests tells by it which panels of the program a render shows.
    QString openedAt;
  };

  static constexpr int kDialogInset = 24;
  static constexpr qreal kMaxHeightFraction = 0.9;
  static constexpr int kSheetMaxWidth = 640;
  static constexpr int kHandleAreaHeight = 28;

  // Opens on the window that holds `context`. The overlay is a child of that window.
  static ModalOverlay *open(QWidget *context, const Setup &setup);
  ~ModalOverlay() override;

  ModalPresentation presentation() const { return setup_.presentation; }
  // The parent for the content, and the view context its builder receives.
  QWidget *panel() const { return panel_; }
  // The sheet's scroll link; null unless a draggable sheet.
  DraggableSheetController *sheetController() const { return controller_; }

  // Places the content into the panel: in a vertical scroll view when the setup asks for one, or later when
  // the content turns out taller than the panel may grow (it scrolls then, instead of being squeezed).
  void setContent(QWidget *content);
  // Called once when the panel closes, however it closes (also when the window goes away).
  void setOnClosed(std::function<void()> callback) { onClosed_ = std::move(callback); }

  // Closes the panel; the overlay deletes itself later. A second call does nothing.
  void closePanel();
  bool isClosed() const { return closed_; }

  // The panel's final place in the overlay for its current content and the window's size.
  QRect panelTarget() const;

 protected:
  void paintEvent(QPaintEvent *event) override;
  void mousePressEvent(QMouseEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;
  void keyPressEvent(QKeyEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  ModalOverlay(QWidget *window, const Setup &setup);
  bool isSheet() const { return setup_.presentation != ModalPresentation::dialog; }
  int preferredPanelHeight(int width) const;
  int maxPanelHeight() const;
  void scrollContent();
  void relayout();
  void slideIn();
  void dragHandle(int dy);
  void releaseHandle();
  bool isTopMost() const;

  Setup setup_;
  QPointer<QWidget> window_;
  QWidget *panel_ = nullptr;
  QVBoxLayout *panelLayout_ = nullptr;
  QPointer<QWidget> content_;
  QScrollArea *scroll_ = nullptr;
  DraggableSheetController *controller_ = nullptr;
  QVariantAnimation *slide_ = nullptr;
  QPointer<QWidget> previousFocus_;
  std::function<void()> onClosed_;
  bool closed_ = false;
  bool pressedOnBarrier_ = false;
  int dragOffset_ = 0;  // how far the sheet is pulled below its place
  qreal dragStartFraction_ = 0;
  int slideOffset_ = 0;
};

}  // namespace tavro
