/*
 * Builds three widgets once and afterwards only redraws them from outside state. Each constructor
 * lays out its children and wires their signals; the widget's set method then fills in text,
 * visibility and enabled state, so a host calls it after construction and again when its own state
 * changes. Taps, a new branch and edits of the amount go back to the host through callbacks. The
 * free functions ahead of the widgets filter a branch read and suggest a starting branch. The
 * language is fixed at construction, so another language needs new widgets.
 */
#include "tavrolinde_mobile/src/screens/purchasing/invoice_scan_meta_card_p.h"

#include "tavrolinde_mobile/src/screens/purchasing/purchasing_paper_parts.h"
#include "tavrolinde_mobile/src/widgets/entry_view_parts.h"
#include "tavrolinde_mobile/src/widgets/grn_bill_charge_fields.h"
#include "tavrolinde_mobile/src/widgets/invoice_scan_variance_fields.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_shared/src/tokens/theme_builder.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/widgets/button_spinner.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace tavro {

// The context counts only while its branch is in the list. With A, B (default) and C, a context of
// C gives C, while a context of D, which is not listed, falls through to B. The id returned comes
// from the list passed in, so pass the filtered list when only active branches may be chosen.
QString defaultInvoiceScanBranchId(const QList<Branch> &branches, const std::optional<BranchContext> &context) {
  if (isRealBranch(context)) {
    for (const Branch &branch : branches) {
      if (branch.id == context->branchId) return branch.id;
    }
  }
  for (const Branch &branch : branches) {
    if (branch.isDefault) return branch.id;
  }
  // first() must not be called on an empty list, so an empty list yields an empty id here.
  return branches.isEmpty() ? QString() : branches.first().id;
}

QList<Branch> activeInvoiceScanBranches(const AsyncValue<BranchesSnapshot> &value) {
  QList<Branch> active;
  // isMock is tested before the branches are read, so a stand-by list yields nothing even when its
  // entries are marked active.
  if (!value.hasValue() || value.value().isMock) return active;
  for (const Branch &branch : value.value().branches) {
    if (branch.isActive) active.append(branch);
  }
  return active;
}

bool invoiceScanBranchReadFailed(const AsyncValue<BranchesSnapshot> &value) { return value.hasValue() && value.value().isMock; }

namespace {

QLabel *invoiceScanLabel(const QString &text, QWidget *parent) {
  QLabel *label = entryText(text, kitTextTheme().labelMedium, ColorToken::fgMuted, {}, parent);
  label->setFont(kitFont(kitTextTheme().labelMedium, QFont::Medium));
  return label;
}

// Constructing the layout with the box installs it there. Call this once per widget, since Qt does
// not replace a layout that is already set.
QVBoxLayout *metaColumn(QWidget *box, int spacing, int margin = 0) {
  auto *column = new QVBoxLayout(box);
  column->setContentsMargins(margin, margin, margin, margin);
  column->setSpacing(spacing);
  return column;
}

}  // namespace

InvoiceScanSupplierField::InvoiceScanSupplierField(bool bengali, std::function<void()> onPick, std::function<void()> onClear, QWidget *parent)
    : QWidget(parent), bengali_(bengali) {
  QVBoxLayout *column = metaColumn(this, 4);
  column->addWidget(invoiceScanLabel(trEnBn(bengali, QStringLiteral("Supplier"), QStringLiteral("সরবরাহকারী")), this));
  auto *box = new TonePanel(ColorToken::surface, ColorToken::border, 8, this);
  auto *row = new QHBoxLayout(box);
  row->setContentsMargins(4, 2, 4, 2);
  field_ = new QPushButton(box);
  field_->setObjectName(QStringLiteral("invoice-scan-supplier"));
  field_->setFlat(true);
  field_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  field_->setMinimumHeight(44);
  // The callback moves into the connection and no copy stays in a member. It is called without a
  // check, so the caller must pass a callable one; the same holds for onClear.
  connect(field_, &QPushButton::clicked, this, std::move(onPick));
  row->addWidget(field_, 1);
  clear_ = new QToolButton(box);
  clear_->setObjectName(QStringLiteral("invoice-scan-supplier-clear"));
  clear_->setAutoRaise(true);
  clear_->setMinimumSize(40, 40);
  connect(clear_, &QToolButton::clicked, this, std::move(onClear));
  row->addWidget(clear_);
  column->addWidget(box);
  // Gives the field its prompt, colour and icon before the host's first call. With no name,
  // picking is enabled and clearing is not.
  setSupplier(std::nullopt, true);
}

void InvoiceScanSupplierField::setSupplier(const std::optional<QString> &name, bool enabled) {
  // An empty name is treated like no name at all: the prompt is shown in the muted tone and there
  // is nothing to clear.
  const bool has = name && !name->isEmpty();
  field_->setText(has ? *name : trEnBn(bengali_, QStringLiteral("Tap to pick"), QStringLiteral("বাছাই করতে চাপুন")));
  // Bound again by the same key, so the colour follows the theme and the latest call wins.
  bindStyleSheet(field_, [tone = has ? ColorToken::fg : ColorToken::fgMuted](const ViraroziColors &colors) {
    return QStringLiteral("QPushButton { text-align: left; padding-left: 8px; border: none; background: transparent; color: %1; }")
        .arg(cssColor(colors, tone));
  });
  field_->setEnabled(enabled);
  // One button serves two roles. With a name it is the clear cross; without one it is a chevron
  // that stays visible but disabled.
  clear_->setIcon(themedIcon(has ? QStringLiteral("x-lg") : QStringLiteral("chevron-right"), ColorToken::fgMuted, clear_));
  clear_->setToolTip(has ? trEnBn(bengali_, QStringLiteral("Clear"), QStringLiteral("মুছুন")) : QString());
  clear_->setEnabled(enabled && has);
}

InvoiceScanBranchPicker::InvoiceScanBranchPicker(bool bengali, std::function<void(const QString &)> onChanged, QWidget *parent)
    : QWidget(parent), bengali_(bengali), onChanged_(std::move(onChanged)) {
  QVBoxLayout *column = metaColumn(this, 4);
  column->addWidget(invoiceScanLabel(trEnBn(bengali, QStringLiteral("Receiving branch"), QStringLiteral("গ্রহণকারী শাখা")) + QStringLiteral(" *"), this));
  spinner_ = new ButtonSpinner(18, ColorToken::accent, this);
  spinner_->setObjectName(QStringLiteral("invoice-scan-branch-loading"));
  column->addWidget(spinner_);
  combo_ = new QComboBox(this);
  combo_->setObjectName(QStringLiteral("invoice-scan-branch"));
  combo_->setMinimumHeight(44);
  connect(combo_, &QComboBox::currentIndexChanged, this, [this](int index) {
    // Refilling the combo also emits this signal, and filling_ keeps that from reaching the host
    // as a user's choice. Index -1 means no selection and carries no branch id.
    if (filling_ || index < 0 || !onChanged_) return;
    onChanged_(combo_->itemData(index).toString());
  });
  column->addWidget(combo_);
  warning_ = entryText({}, kitTextTheme().bodySmall, ColorToken::warningStrong, QStringLiteral("invoice-scan-branch-empty"), this);
  column->addWidget(warning_);
}

// Rebuilds the whole list on each call and restores the selection from selectedId, so the host
// must pass the current choice every time or the combo falls back to its placeholder.
void InvoiceScanBranchPicker::setInputs(const AsyncValue<BranchesSnapshot> &branches, const std::optional<QString> &selectedId, bool enabled) {
  const QList<Branch> active = activeInvoiceScanBranches(branches);
  const bool failed = invoiceScanBranchReadFailed(branches);
  // The spinner replaces the combo only while there is nothing to offer. A reload that still holds
  // active branches leaves the combo in place.
  const bool loading = branches.isLoading() && active.isEmpty() && !failed;
  spinner_->setVisible(loading);
  combo_->setVisible(!loading);
  // Must be set before clear() and stay set until the index is final: QComboBox selects the first
  // item added to an empty list by itself, which would otherwise report a branch nobody picked.
  filling_ = true;
  combo_->clear();
  int selected = -1;
  for (const Branch &branch : active) {
    // count() is read before the item is added, so it equals the index this branch is about to
    // get. For the third branch it is 2.
    if (selectedId && branch.id == *selectedId) selected = combo_->count();
    combo_->addItem(branch.name, branch.id);
  }
  combo_->setPlaceholderText(active.isEmpty() ? trEnBn(bengali_, QStringLiteral("Branches unavailable"), QStringLiteral("শাখা আনা যায়নি"))
                                              : trEnBn(bengali_, QStringLiteral("Select a branch"), QStringLiteral("শাখা বাছুন")));
  // An id that is missing or not among the active branches leaves -1, which shows the placeholder.
  // The host is not told, so its own selectedId stays as it was.
  combo_->setCurrentIndex(selected);
  filling_ = false;
  combo_->setEnabled(enabled && !active.isEmpty());
  warning_->setVisible(!loading && active.isEmpty());
  warning_->setText(failed ? trEnBn(bengali_, QStringLiteral("Could not load your branches — try again."), QStringLiteral("শাখাগুলো আনা যায়নি — আবার চেষ্টা করুন।"))
                           : trEnBn(bengali_, QStringLiteral("This workspace has no active branch — add one before receiving."),
                                    QStringLiteral("এই ওয়ার্কস্পেসে কোনো সক্রিয় শাখা নেই — গ্রহণের আগে একটি যোগ করুন।")));
}

InvoiceScanMetaCard::InvoiceScanMetaCard(bool bengali, Callbacks callbacks, QWidget *parent) : QWidget(parent), bengali_(bengali) {
  setObjectName(QStringLiteral("invoice-scan-meta"));
  // The outer column has no margins, so the panel fills the widget; the inner column supplies the
  // padding.
  auto *outer = metaColumn(this, 0);
  auto *card = new TonePanel(ColorToken::surface, ColorToken::border, 12, this);
  outer->addWidget(card);
  QVBoxLayout *column = metaColumn(card, 10, 14);
  QLabel *title = entryText(trEnBn(bengali, QStringLiteral("Invoice details (optional)"), QStringLiteral("চালান তথ্য (ঐচ্ছিক)")),
                            kitTextTheme().titleSmall, ColorToken::fg, {}, card);
  title->setFont(kitFont(kitTextTheme().titleSmall, QFont::DemiBold));
  column->addWidget(title);
  invoiceNo_ = new QLineEdit(card);
  invoiceNo_->setObjectName(QStringLiteral("invoice-scan-invoice-no"));
  invoiceNo_->setMaxLength(64);
  column->addWidget(entryCaptioned(trEnBn(bengali, QStringLiteral("Invoice no."), QStringLiteral("চালান নম্বর")), invoiceNo_, card));
  charges_ = new GrnBillChargeFields({}, card);
  column->addWidget(charges_);
  // The callbacks are passed by position, acknowledgement first and edited amount second. They are
  // moved out of the parameter, so it must not be used for them afterwards.
  variance_ = new InvoiceScanVarianceFields({}, {std::move(callbacks.onAcknowledge), std::move(callbacks.onAmountEdited)}, card);
  column->addWidget(variance_);
  printed_ = entryText({}, kitTextTheme().bodySmall, ColorToken::fgMuted, QStringLiteral("invoice-scan-printed-total"), card);
  column->addWidget(printed_);
}

// These three inputs live inside the child field groups, so the accessors work only once the
// constructor has created those groups.
QLineEdit *InvoiceScanMetaCard::vat() const { return charges_->vatInput(); }
QLineEdit *InvoiceScanMetaCard::discount() const { return charges_->discountInput(); }
QLineEdit *InvoiceScanMetaCard::amount() const { return variance_->amountField(); }

// Never writes the invoice number; only its enabled state changes, so a redraw cannot disturb what
// is being typed there.
void InvoiceScanMetaCard::setInputs(const InvoiceScanMetaInputs &inputs) {
  invoiceNo_->setEnabled(inputs.enabled);
  // The values are matched by position. Line VAT and line discount have the same type, so swapping
  // them would still compile.
  charges_->setInputs(GrnBillChargeInputs{inputs.goodsTotalMinor, inputs.lineVatMinor, inputs.lineDiscountMinor,
                                          inputs.discountExceedsTotal, inputs.enabled});
  // The amount's current text is read from the field and handed back with the new variance, so the
  // redraw works from what the user has typed so far.
  variance_->setInputs(InvoiceScanVarianceInputs{amount()->text(), inputs.variance, inputs.varianceAcknowledged, inputs.enabled});
  // Zero is a value and is shown; the label is hidden only when no printed total was read.
  printed_->setVisible(inputs.printedTotalMinor.has_value());
  if (inputs.printedTotalMinor) {
    printed_->setText((bengali_ ? QStringLiteral("ইনভয়েসে ছাপা: ") : QStringLiteral("Printed on the invoice: ")) +
                      paperMoney(*inputs.printedTotalMinor, bengali_));
  }
}

}  // namespace tavro
