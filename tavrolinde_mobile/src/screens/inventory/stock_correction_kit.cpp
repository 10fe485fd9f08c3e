/*
 * Supplies the building blocks of a stock correction, from choosing a batch to showing the answer.
 * A sheet gets one scrolling stack with the batch picker on its first page and its own form on the
 * second; a form can be framed by the shared head and foot, and the result joins the same stack as
 * a further page. Between form and result, a send can ask for a manager's PIN and turn it into an
 * attestation. Once the stock has changed, the cached lists that show it can be invalidated here.
 * The functions keep no state between calls: the widgets belong to their Qt parents, and the
 * pointers handed out are borrowed.
 */
#include "tavrolinde_mobile/src/screens/inventory/stock_correction_kit_p.h"

#include "tavrolinde_mobile/src/screens/inventory/batch_picker_p.h"

#include "tavrolinde_mobile/src/state/auth.h"
#include "tavrolinde_mobile/src/state/batches_list.h"
#include "tavrolinde_mobile/src/state/batches_pages.h"
#include "tavrolinde_mobile/src/state/inventory_list.h"
#include "tavrolinde_mobile/src/state/product_actions.h"
#include "tavrolinde_mobile/src/state/signed_in_actor.h"
#include "tavrolinde_mobile/src/util/sha256_hex.h"
#include "tavrolinde_mobile/src/widgets/plain_text_label.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/widgets/button_spinner.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QResizeEvent>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace tavro {

// Wraps by default, because the sheets are narrow and never scroll sideways. A caller that needs a
// single line has to switch wrapping off on the returned label.
QLabel *correctionText(const QString &text, const TextStyle &style, ColorToken tone, QWidget *parent,
                       std::optional<int> weight) {
  QLabel *label = plainTextLabel(text, style, tone, parent, weight);
  label->setWordWrap(true);
  return label;
}

// The heading starts empty, and the caller sets its text later through `title`. The language is
// read from `parent` once, so after a switch the arrow's tooltip and accessible name have to be
// set again through `back`.
QWidget *correctionTitleRow(const QString &backKey, QToolButton **back, QLabel **title, QWidget *parent) {
  const bool bn = isBengaliContext(parent);
  auto *row = new QWidget(parent);
  auto *layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(6);
  auto *arrow = new QToolButton(row);
  arrow->setObjectName(backKey);
  arrow->setIcon(themedIcon(QStringLiteral("arrow-left"), ColorToken::fg, arrow));
  arrow->setToolTip(trEnBn(bn, QStringLiteral("Back"), QStringLiteral("পেছনে")));
  arrow->setAccessibleName(arrow->toolTip());
  arrow->setAutoRaise(true);
  arrow->setCursor(Qt::PointingHandCursor);
  layout->addWidget(arrow);
  QLabel *heading = correctionText(QString(), kitTextTheme().titleMedium, ColorToken::fg, row, QFont::Bold);
  layout->addWidget(heading, 1);
  *back = arrow;
  *title = heading;
  return row;
}

QWidget *correctionResultHeader(const QString &title, QWidget *parent) {
  auto *row = new QWidget(parent);
  auto *layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(12);
  auto *badge = new QLabel(row);
  badge->setObjectName(QStringLiteral("stock-correction-check"));
  badge->setFixedSize(40, 40);
  badge->setAlignment(Qt::AlignCenter);
  badge->setPixmap(themedIcon(QStringLiteral("check-lg"), ColorToken::success, badge).pixmap(22, 22));
  // The radius of 20 is half of the fixed 40 by 40 size, which makes the square a circle; the two
  // have to change together. The selector names the object, so the rule stays on this badge.
  bindStyleSheet(badge, [](const ViraroziColors &colors) {
    return QStringLiteral("QLabel#stock-correction-check { background: %1; border-radius: 20px; }")
        .arg(cssColor(colors, ColorToken::successSubtle));
  });
  layout->addWidget(badge);
  layout->addWidget(correctionText(title, kitTextTheme().titleMedium, ColorToken::fg, row, QFont::Bold), 1);
  return row;
}

// The spinner is a child of the button and lies over it outside any layout, so the button places
// it by hand.
CorrectionSubmitButton::CorrectionSubmitButton(const QString &key, const QString &label, bool danger, QWidget *parent)
    : QPushButton(label, parent), label_(label), spinner_(new ButtonSpinner(16, std::nullopt, this)) {
  setObjectName(key);
  setProperty("variant", QStringLiteral("filled"));
  setMinimumHeight(40);
  setMinimumWidth(120);
  setCursor(Qt::PointingHandCursor);
  if (danger) {
    bindStyleSheet(this, [](const ViraroziColors &colors) {
      return QStringLiteral("QPushButton { background-color: %1; color: %2; } QPushButton:disabled { background-color: %3; color: %4; }")
          .arg(cssColor(colors, ColorToken::danger), cssColor(colors, ColorToken::dangerFg),
               cssColor(colors, ColorToken::dangerSubtle), cssColor(colors, ColorToken::fgMuted));
    });
  }
  // An explicit hide keeps the spinner from appearing together with the button when the sheet is
  // shown, and it is the state setLabel reads as "not busy".
  spinner_->hide();
}

void CorrectionSubmitButton::setLabel(const QString &label) {
  label_ = label;
  // While busy the new label is only stored, and setBusy(false) puts it on the button. isHidden()
  // tells whether the spinner itself was hidden, so the test also holds while the button sits on a
  // page that is not showing.
  if (spinner_->isHidden()) setText(label_);
}

// Changes the look only: the button stays as enabled as it was, so blocking a second press is left
// to the caller.
void CorrectionSubmitButton::setBusy(bool busy) {
  setText(busy ? QString() : label_);
  spinner_->setVisible(busy);
  // Centres the spinner by hand: on a button 120 wide and 40 high, a side of 16 puts it at (52,
  // 12).
  spinner_->move((width() - spinner_->side()) / 2, (height() - spinner_->side()) / 2);
}

// The layout may give the button a new size while the spinner turns, so its place is worked out
// again here.
void CorrectionSubmitButton::resizeEvent(QResizeEvent *event) {
  QPushButton::resizeEvent(event);
  spinner_->move((width() - spinner_->side()) / 2, (height() - spinner_->side()) / 2);
}

// `form` runs before this function returns, so a builder must use the `views` it is given and not
// the CorrectionViews its sheet is about to receive.
CorrectionViews correctionSheetViews(QWidget *sheet, ProviderContainer &container, const QString &title, const QString &hint,
                                     std::function<void(const inventory::Batch &)> onPick,
                                     const std::function<QWidget *(QStackedWidget *views)> &form) {
  CorrectionViews made;
  made.views = correctionViewsIn(sheet);
  made.pick = correctionPickView(container, title, hint, std::move(onPick), made.views);
  made.form = form(made.views);
  // The picker goes in first because a stacked widget shows the first page added to it. Nothing
  // here switches to the form; the sheet does that once a batch is chosen.
  made.views->addWidget(made.pick);
  made.views->addWidget(made.form);
  return made;
}

// Title and product line start empty, since no batch is chosen when the form is built. The
// returned column is already installed on `view`, so the caller just adds its fields and then the
// foot.
QVBoxLayout *correctionFormHead(const QString &backKey, QWidget *view, QToolButton **back, QLabel **title, QLabel **product) {
  auto *column = new QVBoxLayout(view);
  column->setContentsMargins(20, 20, 20, 20);
  column->setSpacing(10);
  column->addWidget(correctionTitleRow(backKey, back, title, view));
  *product = correctionText(QString(), kitTextTheme().bodyMedium, ColorToken::fgMuted, view);
  column->addWidget(*product);
  return column;
}

CorrectionFoot addCorrectionFoot(QVBoxLayout *column, const QString &keyPrefix, const QString &submitLabel, bool danger, bool bn,
                                 QWidget *view) {
  CorrectionFoot foot;
  // The error label is created empty and not hidden, so the sheet decides when it takes up room.
  foot.error = correctionText(QString(), kitTextTheme().bodyMedium, ColorToken::danger, view);
  foot.error->setObjectName(keyPrefix + QStringLiteral("error"));
  column->addWidget(foot.error);

  auto *buttons = new QHBoxLayout;
  buttons->addStretch(1);
  foot.cancel = new QPushButton(trEnBn(bn, QStringLiteral("Cancel"), QStringLiteral("বাতিল")), view);
  foot.cancel->setObjectName(keyPrefix + QStringLiteral("cancel"));
  foot.cancel->setProperty("variant", QStringLiteral("text"));
  foot.cancel->setMinimumHeight(40);
  buttons->addWidget(foot.cancel);
  foot.submit = new CorrectionSubmitButton(keyPrefix + QStringLiteral("submit"), submitLabel, danger, view);
  buttons->addWidget(foot.submit);
  column->addLayout(buttons);
  // Takes up the spare height, so that a short form stays at the top of the scroll.
  column->addStretch(1);
  return foot;
}

// Adds a new page on each call and leaves the picker and the form in the stack behind it. The
// returned page belongs to `views`; a caller that goes back to the form has to deal with that page
// itself.
QWidget *showCorrectionResult(QStackedWidget *views, const QString &title, const QString &line, const QString &lineKey,
                              const QString &doneKey, bool bn, std::function<void()> done) {
  auto *view = new QWidget(views);
  auto *column = new QVBoxLayout(view);
  column->setContentsMargins(20, 20, 20, 20);
  column->setSpacing(14);
  column->addWidget(correctionResultHeader(title, view));
  QLabel *text = correctionText(line, kitTextTheme().bodyLarge, ColorToken::fg, view);
  text->setObjectName(lineKey);
  column->addWidget(text);
  auto *button = new QPushButton(trEnBn(bn, QStringLiteral("Done"), QStringLiteral("সম্পন্ন")), view);
  button->setObjectName(doneKey);
  button->setProperty("variant", QStringLiteral("filled"));
  button->setMinimumHeight(40);
  // With `view` as the context object, the connection and the stored `done` go away together with
  // the page.
  QObject::connect(button, &QPushButton::clicked, view, std::move(done));
  column->addWidget(button, 0, Qt::AlignLeft);
  column->addStretch(1);
  views->addWidget(view);
  views->setCurrentWidget(view);
  return view;
}

// A coroutine: title, options and `fail` are taken by value so that they outlive the caller's
// statement. `sheet` and `container` are used only up to the wait for the dialog, so the code
// after it does not depend on either still being there.
QCoro::Task<std::optional<CorrectionAttestation>> attestCorrection(QWidget *sheet, ProviderContainer &container, QString title,
                                                                   ManagerPinOptions options, bool bn,
                                                                   std::function<void(const QString &)> fail) {
  // The user is read before the dialog opens and kept, so the returned id and the hash name the
  // same person even if the session changes while the PIN is being typed.
  const std::optional<QString> userId = currentActorId(container);
  if (!userId) {
    fail(trEnBn(bn, QStringLiteral("Manager PIN required — no signed-in user."),
                QStringLiteral("ম্যানেজার পিন প্রয়োজন — সাইন-ইন করা ব্যবহারকারী পাওয়া যায়নি।")));
    co_return std::nullopt;
  }
  const std::optional<ManagerPinResult> pin = co_await showManagerPinDialog(sheet, &container, std::move(title), std::move(options));
  // A dismissed dialog ends quietly, without calling `fail`: the user chose to stop, so there is
  // no error to show.
  if (!pin) co_return std::nullopt;
  // The hash is made from the user id and the PIN together, and only the hash is handed on, not
  // the PIN itself.
  co_return CorrectionAttestation{*userId, pinAttestationHash(*userId, pin->pin)};
}

// Two of the providers are keyed by product, so other products' pages keep their data, while the
// two lists are invalidated whole.
void invalidateBatchViews(ProviderContainer &container, const QString &productId) {
  container.invalidate(batchesListProvider);
  container.invalidate(productBatchesProvider(productId));
  container.invalidate(inventoryProvider);
  container.invalidate(productDetailProvider(productId));
}

QStackedWidget *correctionViewsIn(QWidget *sheet) {
  auto *outer = new QVBoxLayout(sheet);
  outer->setContentsMargins(0, 0, 0, 0);
  auto *scroll = new QScrollArea(sheet);
  // The stack follows the viewport's width and grows in height as needed. Together with the
  // disabled horizontal bar, this makes long texts wrap instead of running off the side.
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto *views = new QStackedWidget(scroll);
  scroll->setWidget(views);
  // setWidget turns the content's fill on, which would paint the toolkit's light grey under the form in either
  // theme: the sheet's own ground shows through instead.
  views->setAutoFillBackground(false);
  scroll->viewport()->setAutoFillBackground(false);
  outer->addWidget(scroll);
  return views;
}

// Builds the page without adding it to a stack, even when `parent` is one; correctionSheetViews
// does that, since it sets the page order.
QWidget *correctionPickView(ProviderContainer &container, const QString &title, const QString &hint,
                            std::function<void(const inventory::Batch &)> onPick, QWidget *parent) {
  auto *view = new QWidget(parent);
  auto *column = new QVBoxLayout(view);
  column->setContentsMargins(20, 20, 20, 20);
  column->setSpacing(8);
  QLabel *heading = correctionText(title, kitTextTheme().titleMedium, ColorToken::fg, view, QFont::Bold);
  heading->setObjectName(QStringLiteral("correction-pick-title"));
  column->addWidget(heading);
  QLabel *lead = correctionText(hint, kitTextTheme().bodyMedium, ColorToken::fgMuted, view);
  lead->setObjectName(QStringLiteral("correction-pick-hint"));
  column->addWidget(lead);
  column->addWidget(new BatchPicker(container, std::move(onPick), view));
  column->addStretch(1);
  return view;
}

}  // namespace tavro
