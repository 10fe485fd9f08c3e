// Pieces the stock adjust and write-off sheets share: their title row with its back arrow, the result's
// check badge, the submit button that turns into a spinner, the signed-in manager who attests, and the
// views refreshed after a batch changed on the server.
#pragma once

#include "tavrolinde_shared/src/tokens/color_token.h"

#include <QPointer>
#include <QPushButton>
#include <QString>

#include <functional>
#include <optional>

class QLabel;
class QStackedWidget;
class QToolButton;

namespace tavro {

struct TextStyle;
class ButtonSpinner;
class ProviderContainer;
namespace inventory {
struct Batch;
}

QLabel *correctionText(const QString &text, const TextStyle &style, ColorToken tone, QWidget *parent,
                       std::optional<int> weight = std::nullopt);

// The sheet's views stacked in one frameless scroll that fills `sheet`; the views are added to the stack.
QStackedWidget *correctionViewsIn(QWidget *sheet);

// The first view of a sheet: its bold title, a muted hint and the batch picker, whose choice goes to `onPick`.
QWidget *correctionPickView(ProviderContainer &container, const QString &title, const QString &hint,
                            std::function<void(const inventory::Batch &)> onPick, QWidget *parent);

// A back arrow (tooltip "Back") and a bold title, side by side.
QWidget *correctionTitleRow(const QString &backKey, QToolButton **back, QLabel **title, QWidget *parent);

// A round badge with a check mark beside the bold `title`.
QWidget *correctionResultHeader(const QString &title, QWidget *parent);

// A filled button that shows a small spinner instead of its label while busy; `danger` paints it in the
// danger colour.
class CorrectionSubmitButton final : public QPushButton {
 public:
  CorrectionSubmitButton(const QString &key, const QString &label, bool danger, QWidget *parent);
  void setBusy(bool busy);

 protected:
  void resizeEvent(QResizeEvent *event) override;

 private:
  QString label_;
  ButtonSpinner *spinner_;
};

// The batch list, the inventory list and the product's page read again after its batch changed.
void invalidateBatchViews(ProviderContainer &container, const QString &productId);

// Clears a sheet's busy flag on every way out of its send, unless the sheet has gone meanwhile.
template <class Sheet>
class EndBusyOnExit {
 public:
  explicit EndBusyOnExit(Sheet *sheet) : sheet_(sheet) {}
  ~EndBusyOnExit() {
    if (sheet_) sheet_->endBusy();
  }
  EndBusyOnExit(const EndBusyOnExit &) = delete;
  EndBusyOnExit &operator=(const EndBusyOnExit &) = delete;

 private:
  QPointer<Sheet> sheet_;
};

}  // namespace tavro
