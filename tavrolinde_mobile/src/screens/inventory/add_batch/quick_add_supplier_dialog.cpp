/*
 * Builds the add-supplier form inside a modal sheet and sends its input to the server. Cancel and
 * a successful save both leave through onDone_, which finishes the modal route with no supplier or
 * the new one. create() checks the input, sets busy_ and waits for the answer; a failure clears
 * busy_ and keeps the form open. busy_ is the one state behind the controls, so refresh() has to
 * follow each change of it that leaves the dialog open.
 */
#include "tavrolinde_mobile/src/screens/inventory/add_batch/quick_add_supplier_dialog_p.h"

#include "tavrolinde_mobile/src/screens/inventory/batch_receive_money_fields.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/utils/text.h"
#include "tavrolinde_shared/src/widgets/adaptive_modal.h"
#include "tavrolinde_shared/src/widgets/button_spinner.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace tavro {

namespace {

// Given both to the field and to its input filter, so the two limits stay equal.
constexpr int kSupplierPhoneMaxLength = 20;

QLabel *supplierDialogCaption(const QString &text, QWidget *parent) {
  auto *caption = new QLabel(text, parent);
  caption->setFont(kitFont(kitTextTheme().labelMedium));
  bindLabelColor(caption, ColorToken::fgMuted);
  return caption;
}

QLineEdit *supplierDialogInput(const QString &key, const QString &label, QWidget *parent) {
  auto *input = new QLineEdit(parent);
  input->setObjectName(key);
  input->setAccessibleName(label);
  input->setMinimumHeight(40);
  return input;
}

}  // namespace

QuickAddSupplierDialog::QuickAddSupplierDialog(ProviderContainer &container,
                                               std::function<void(std::optional<SupplierDto>)> onDone, QWidget *parent)
    : QWidget(parent), container_(container), onDone_(std::move(onDone)), bengali_(isBengaliContext(parent ? parent : this)) {
  setObjectName(QStringLiteral("add-supplier-dialog"));
  const bool bn = bengali_;
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(24, 24, 24, 16);
  column->setSpacing(0);
  auto *title = new QLabel(trEnBn(bn, QStringLiteral("Add supplier"), QStringLiteral("সরবরাহকারী যোগ করুন")), this);
  title->setFont(kitFont(kitTextTheme().titleLarge));
  bindLabelColor(title, ColorToken::fg);
  column->addWidget(title);
  column->addSpacing(16);

  const QString nameLabel = trEnBn(bn, QStringLiteral("Name *"), QStringLiteral("নাম *"));
  column->addWidget(supplierDialogCaption(nameLabel, this));
  column->addSpacing(4);
  name_ = supplierDialogInput(QStringLiteral("add-supplier-name"), nameLabel, this);
  name_->setMaxLength(200);
  column->addWidget(name_);
  column->addSpacing(12);

  const QString phoneLabel = trEnBn(bn, QStringLiteral("Phone (optional)"), QStringLiteral("ফোন (ঐচ্ছিক)"));
  column->addWidget(supplierDialogCaption(phoneLabel, this));
  column->addSpacing(4);
  phone_ = supplierDialogInput(QStringLiteral("add-supplier-phone"), phoneLabel, this);
  phone_->setInputMethodHints(Qt::ImhDialableCharactersOnly);
  phone_->setMaxLength(kSupplierPhoneMaxLength);
  // The input method hint only suggests a keyboard; this predicate states which characters count
  // as valid. It accepts ASCII digits, plus, hyphen and space, so a Bengali digit such as ৫ does
  // not match.
  filterReceiveInput(
      phone_, [](QChar c) { return (c >= u'0' && c <= u'9') || c == u'+' || c == u'-' || c == u' '; },
      kSupplierPhoneMaxLength);
  column->addWidget(phone_);

  error_ = new QLabel(this);
  error_->setObjectName(QStringLiteral("add-supplier-error"));
  // Server messages are shown here too; plain text keeps QLabel from interpreting markup in them.
  error_->setTextFormat(Qt::PlainText);
  error_->setWordWrap(true);
  error_->setFont(kitFont(kitTextTheme().bodySmall));
  bindLabelColor(error_, ColorToken::danger);
  error_->hide();
  column->addSpacing(8);
  column->addWidget(error_);
  column->addSpacing(16);

  auto *buttons = new QHBoxLayout;
  buttons->setSpacing(8);
  buttons->addStretch(1);
  cancel_ = new QPushButton(trEnBn(bn, QStringLiteral("Cancel"), QStringLiteral("বাতিল")), this);
  cancel_->setObjectName(QStringLiteral("add-supplier-cancel"));
  cancel_->setProperty("variant", QStringLiteral("text"));
  cancel_->setAutoDefault(false);
  // Created without a caption because refresh() sets it. The minimum width keeps the button from
  // collapsing when the caption is emptied during a request.
  save_ = new QPushButton(this);
  save_->setObjectName(QStringLiteral("add-supplier-save"));
  save_->setProperty("variant", QStringLiteral("filled"));
  save_->setAutoDefault(false);
  save_->setMinimumWidth(96);
  // The spinner is a child of the button but in no layout, so refresh() places it by hand.
  spinner_ = new ButtonSpinner(18, std::nullopt, save_);
  spinner_->hide();
  buttons->addWidget(cancel_);
  buttons->addWidget(save_);
  column->addLayout(buttons);

  connect(cancel_, &QPushButton::clicked, this, [this] {
    if (!busy_) onDone_(std::nullopt);
  });
  // The started task can still be waiting when the dialog is destroyed, so create() holds a guard
  // of its own besides this one.
  const QPointer<QuickAddSupplierDialog> self(this);
  connect(save_, &QPushButton::clicked, this, [self] {
    if (self) fireAndForget(self->create(), QStringLiteral("quick-add-supplier"));
  });
  // Needs every control above to exist, since it touches the inputs, both buttons and the spinner.
  refresh();
  // Focus is set from the event loop, after the constructor has returned. With name_ as the
  // timer's context, the call is dropped if the field is destroyed first.
  QTimer::singleShot(0, name_, [field = name_] { field->setFocus(Qt::OtherFocusReason); });
}

// isHidden() reflects the label's own hide state, so an error is reported even while the
// surrounding window is not shown; isVisible() would be false then.
QString QuickAddSupplierDialog::errorText() const { return error_->isHidden() ? QString() : error_->text(); }

void QuickAddSupplierDialog::setError(const std::optional<QString> &text) {
  error_->setText(text.value_or(QString()));
  error_->setVisible(text.has_value());
}

// Derives the whole look from busy_: while a request runs, the inputs and buttons are disabled and
// the spinner replaces the save caption.
void QuickAddSupplierDialog::refresh() {
  for (QWidget *control : {static_cast<QWidget *>(name_), static_cast<QWidget *>(phone_),
                           static_cast<QWidget *>(cancel_), static_cast<QWidget *>(save_)}) {
    control->setEnabled(!busy_);
  }
  save_->setText(busy_ ? QString() : trEnBn(bengali_, QStringLiteral("Add"), QStringLiteral("যোগ করুন")));
  spinner_->setVisible(busy_);
  // Centred from the current button size: a width of 96 and a spinner side of 18 give x = 39.
  if (busy_) spinner_->move((save_->width() - spinner_->side()) / 2, (save_->height() - spinner_->side()) / 2);
}

// The checks run before busy_ is set, so a blank name or a missing workspace returns with the form
// still usable and no request sent.
QCoro::Task<void> QuickAddSupplierDialog::create() {
  if (busy_) co_return;
  const bool bn = bengali_;
  SupplierWriteBody body;
  body.name = trimText(name_->text());
  if (body.name.isEmpty()) {
    setError(trEnBn(bn, QStringLiteral("Supplier name is required."), QStringLiteral("সরবরাহকারীর নাম প্রয়োজন।")));
    co_return;
  }
  if (!canQuickAddSupplier(container_)) {
    setError(trEnBn(bn, QStringLiteral("No active workspace."), QStringLiteral("কোনো সক্রিয় ওয়ার্কস্পেস নেই।")));
    co_return;
  }
  // Set before the first suspension, so a second call during the wait returns at the top.
  busy_ = true;
  setError(std::nullopt);
  refresh();
  const QString phone = trimText(phone_->text());
  // A phone of blanks only is not put into the body.
  if (!phone.isEmpty()) body.phone = phone;
  const QPointer<QuickAddSupplierDialog> self(this);
  const std::optional<PurchasingResult<SupplierDto>> added = co_await quickAddSupplier(container_, std::move(body));
  // The dialog may have been destroyed during the wait; no member may be touched before this
  // check. container_ is read before the suspension and bn is a local copy.
  if (!self) co_return;
  // The workspace check above was made before the request, so an empty result still needs handling
  // here; it gets the same message.
  if (!added) {
    busy_ = false;
    setError(trEnBn(bn, QStringLiteral("No active workspace."), QStringLiteral("কোনো সক্রিয় ওয়ার্কস্পেস নেই।")));
    refresh();
    co_return;
  }
  const PurchasingResult<SupplierDto> &answer = *added;
  // busy_ stays true on success, so a late click can neither cancel nor add a second supplier.
  // Nothing touches the dialog after onDone_, which ends the route.
  if (answer.isOk()) {
    onDone_(answer.value());
    co_return;
  }
  busy_ = false;
  setError(answer.error().message());
  refresh();
}

// The container is captured by reference and must outlive the returned task. The callback likewise
// holds the route by reference, so the route has to exist for as long as the dialog can report a
// result.
QCoro::Task<std::optional<SupplierDto>> showQuickAddSupplierDialog(QWidget *context, ProviderContainer &container) {
  ModalContentBuilder<SupplierDto> build = [&container](ModalRoute<SupplierDto> &route) -> QWidget * {
    return new QuickAddSupplierDialog(
        container, [&route](std::optional<SupplierDto> supplier) { route.finish(std::move(supplier)); }, route.context());
  };
  AppModalSheetOptions options;
  options.desktopMaxWidth = 420;
  co_return co_await showAppModalSheet<SupplierDto>(context, std::move(build), options);
}

}  // namespace tavro
