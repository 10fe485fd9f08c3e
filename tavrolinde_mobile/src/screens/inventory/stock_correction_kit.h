// Pieces the stock adjust and write-off sheets share: their title row with its back arrow, the form's head and
// foot, the result's check badge and view, the submit button that turns into a spinner, the signed-in manager
// who attests under the PIN, and the views refreshed after a batch changed on the server.
#pragma once

#include "tavrolinde_mobile/src/widgets/manager_pin_dialog.h"
#include "tavrolinde_shared/src/tokens/color_token.h"

#include <QPointer>
#include <QPushButton>
#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QLabel;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;

namespace tavro {

struct TextStyle;
class CorrectionSubmitButton;
class ProviderContainer;
namespace inventory {
struct Batch;
}

QLabel *correctionText(const QString &text, const TextStyle &style, ColorToken tone, QWidget *parent,
                       std::optional<int> weight = std::nullopt);

// The sheet's views stacked in one frameless scroll that fills `sheet`; the views are added to the stack.
QStackedWidget *correctionViewsIn(QWidget *sheet);

// The first view of a sheet: its bold title, a muted hint and the batch picker, whose choice goes to `onPick`.
// The title and the hint are keyed "correction-pick-title" and "correction-pick-hint".
QWidget *correctionPickView(ProviderContainer &container, const QString &title, const QString &hint,
                            std::function<void(const inventory::Batch &)> onPick, QWidget *parent);

// The sheet's first two views stacked in `sheet` (as `correctionViewsIn` lays them): the batch picker with its
// `title` and `hint`, whose choice goes to `onPick`, then the form `form` builds in the stack.
struct CorrectionViews {
  QStackedWidget *views = nullptr;
  QWidget *pick = nullptr;
  QWidget *form = nullptr;
};
CorrectionViews correctionSheetViews(QWidget *sheet, ProviderContainer &container, const QString &title, const QString &hint,
                                     std::function<void(const inventory::Batch &)> onPick,
                                     const std::function<QWidget *(QStackedWidget *views)> &form);
// The same for a sheet whose `pick` takes the batch (while the sheet lives) and whose `form` builds its form.
template <class Sheet>
CorrectionViews correctionSheetViews(Sheet *sheet, ProviderContainer &container, const QString &title, const QString &hint,
                                     void (Sheet::*pick)(const inventory::Batch &), QWidget *(Sheet::*form)(QStackedWidget *views)) {
  return correctionSheetViews(
      static_cast<QWidget *>(sheet), container, title, hint,
      [self = QPointer<Sheet>(sheet), pick](const inventory::Batch &batch) {
        if (self) (self.data()->*pick)(batch);
      },
      [sheet, form](QStackedWidget *views) { return (sheet->*form)(views); });
}

// A back arrow (tooltip "Back") and a bold title, side by side.
QWidget *correctionTitleRow(const QString &backKey, QToolButton **back, QLabel **title, QWidget *parent);

// A round badge with a check mark beside the bold `title`.
QWidget *correctionResultHeader(const QString &title, QWidget *parent);

// The form view's column on `view`, opened by the title row (its back arrow keyed `backKey`) and the muted line
// that names the product; the three are handed out through `back`, `title` and `product`.
QVBoxLayout *correctionFormHead(const QString &backKey, QWidget *view, QToolButton **back, QLabel **title, QLabel **product);

// The form's end: the error line, then Cancel and the submit button at the right, keyed `<keyPrefix>error`,
// `…cancel` and `…submit`, and the stretch under them. The sheet connects the buttons.
struct CorrectionFoot {
  QLabel *error = nullptr;
  QPushButton *cancel = nullptr;
  CorrectionSubmitButton *submit = nullptr;
};
CorrectionFoot addCorrectionFoot(QVBoxLayout *column, const QString &keyPrefix, const QString &submitLabel, bool danger, bool bengali,
                                 QWidget *view);

// The answer's view, shown in `views`: the check badge with `title`, the result `line` keyed `lineKey` and the
// Done button keyed `doneKey`, which calls `done`.
QWidget *showCorrectionResult(QStackedWidget *views, const QString &title, const QString &line, const QString &lineKey,
                              const QString &doneKey, bool bengali, std::function<void()> done);

// The signed-in manager who attests a send, and the PIN's attestation.
struct CorrectionAttestation {
  QString userId;
  QString pinHash;
};
// Asks for the manager PIN under `title`; none when nobody is signed in (which `fail` is told) or the dialog
// was dismissed.
QCoro::Task<std::optional<CorrectionAttestation>> attestCorrection(QWidget *sheet, ProviderContainer &container, QString title,
                                                                   ManagerPinOptions options, bool bengali,
                                                                   std::function<void(const QString &)> fail);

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
