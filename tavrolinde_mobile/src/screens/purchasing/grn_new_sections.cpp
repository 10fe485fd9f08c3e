// The sections of the stock receipt form: the fields, the lines with their rows, the totals box and the save
// bar, made once by the screen, and what the lines and the totals show of the draft.
#include "tavrolinde_mobile/src/screens/purchasing/grn_new_screen_p.h"

#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_mobile/src/screens/purchasing/purchasing_paper_parts.h"
#include "tavrolinde_mobile/src/util/datetime.h"
#include "tavrolinde_mobile/src/util/strings.h"
#include "tavrolinde_mobile/src/widgets/entry_view_parts.h"
#include "tavrolinde_mobile/src/widgets/grn_bill_charge_fields.h"
#include "tavrolinde_mobile/src/widgets/lazy_row_filler.h"
#include "tavrolinde_mobile/src/widgets/scan_invoice_cta.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_shared/src/tokens/theme_builder.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/utils/money.h"
#include "tavrolinde_shared/src/widgets/button_spinner.h"
#include "tavrolinde_shared/src/widgets/pick_field.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

namespace tavro {

namespace {

// Amounts of the totals box and the line rows: "en_BD" in both languages.
QString grnFormMoney(qint64 minor) {
  // The amount is in minor units and stays an integer until the formatter turns it into text.
  // Decimals are switched on for every figure that goes through here, so a row and the totals box
  // write the same amount alike.
  MoneyFormatOptions options;
  options.locale = QStringLiteral("en_BD");
  options.showDecimal = true;
  return Money(minor).format(options);
}

// Makes the label without words; the caller sets them later or leaves that to the code that shows
// the state. Only the pixel size of the kit's font is replaced, on a copy, so family and weight
// stay as the text theme gave them.
QLabel *grnFormLine12(const QString &key, ColorToken tone, QWidget *parent) {
  QLabel *label = entryText({}, kitTextTheme().bodySmall, tone, key, parent);
  QFont font = label->font();
  font.setPixelSize(12);  // 12 logical pixels, as the kit sizes its text
  label->setFont(font);
  return label;
}

// A line's own VAT and discount, when it carries them.
QString grnLineCaptures(const GoodsReceiptLineInput &line, bool bn) {
  // An unset optional and a zero say different things: unset adds nothing, zero is spelled out as
  // a stated fact. With vatMinor 0 and no discount the result is "VAT-free"; with neither set it
  // is an empty string, which lineRow() takes as the sign to make no label.
  QStringList captures;
  if (line.vatMinor) {
    captures.append(*line.vatMinor != 0 ? QStringLiteral("VAT ") + grnFormMoney(*line.vatMinor)
                                        : trEnBn(bn, QStringLiteral("VAT-free"), QStringLiteral("ভ্যাট নেই")));
  }
  if (line.discountMinor) {
    captures.append(*line.discountMinor != 0
                        ? trEnBn(bn, QStringLiteral("Discount"), QStringLiteral("ডিসকাউন্ট")) + QLatin1Char(' ') + grnFormMoney(*line.discountMinor)
                        : trEnBn(bn, QStringLiteral("No discount"), QStringLiteral("ডিসকাউন্ট নেই")));
  }
  return captures.join(QStringLiteral(" · "));
}

}  // namespace

void GrnNewScreen::buildFields(QWidget *form, QVBoxLayout *column) {
  // The handlers reach the form through a QPointer, which turns null once the form is destroyed,
  // and test it before touching the draft.
  const QPointer<GrnNewScreen> self(this);
  // Each typed field is the draft's; the amounts move every figure and the save button as they are typed.
  const auto amountTyped = [self](QString GoodsReceiptDraft::*field) {
    // One handler serves three fields: the pointer to member picks which text of the draft it
    // writes. The draft has to be written before refresh(), because refresh() checks the draft and
    // not the widgets.
    return [self, field](const QString &text) {
      if (!self) return;
      self->draft_.*field = text;
      self->refresh();
    };
  };
  // The pickers, boxes and labels are made without words here. That keeps language out of the
  // building step, so a switch can change the texts and leave the widgets, with what was typed in
  // them, in place.
  supplier_ = new PickField({}, form);
  supplier_->setObjectName(QStringLiteral("grn-new-supplier"));
  column->addWidget(supplier_);
  branch_ = new PickField({}, form);
  branch_->setObjectName(QStringLiteral("grn-new-branch"));
  column->addWidget(branch_);
  po_ = new PickField({}, form);
  po_->setObjectName(QStringLiteral("grn-new-po"));
  column->addWidget(po_);
  prefillHint_ = grnFormLine12(QStringLiteral("grn-new-po-prefill-hint"), ColorToken::fgMuted, form);
  column->addWidget(prefillHint_);

  notes_ = paperNotesField(QStringLiteral("grn-new-notes"), form);
  // Notes and the invoice number below are only stored in the draft. Unlike the amounts they don't
  // call refresh() on each keystroke.
  connect(notes_, &QPlainTextEdit::textChanged, this, [self] {
    if (self) self->draft_.notes = self->notes_->toPlainText();
  });
  notesBox_ = entryCaptioned(QString(), notes_, form);
  column->addWidget(notesBox_);

  shipping_ = paperAmountField(QStringLiteral("grn-new-shipping-cost"), form);
  connect(shipping_, &QLineEdit::textChanged, this, amountTyped(&GoodsReceiptDraft::shippingText));
  auto *shippingBox = new QWidget(form);
  auto *shippingColumn = new QVBoxLayout(shippingBox);
  shippingColumn->setContentsMargins(0, 0, 0, 0);
  shippingColumn->setSpacing(4);
  // shippingBox_ is just the field with its caption; the local shippingBox wraps that and the
  // error line. The inner spacing of 4 keeps the error close to its field, and a hidden label
  // takes no room in the layout.
  shippingBox_ = entryCaptioned(QString(), shipping_, shippingBox);
  shippingColumn->addWidget(shippingBox_);
  shippingErrorLabel_ = grnFormLine12(QStringLiteral("grn-new-shipping-cost-error"), ColorToken::danger, shippingBox);
  shippingErrorLabel_->hide();
  shippingColumn->addWidget(shippingErrorLabel_);
  column->addWidget(shippingBox);

  invoiceNo_ = new QLineEdit(form);
  invoiceNo_->setObjectName(QStringLiteral("grn-new-supplier-invoice-no"));
  // QLineEdit cuts typed, pasted and programmatically set text at this length, so the draft gets
  // at most 64 characters through textChanged.
  invoiceNo_->setMaxLength(64);
  connect(invoiceNo_, &QLineEdit::textChanged, this, [self](const QString &text) {
    if (self) self->draft_.invoiceNo = text;
  });
  invoiceBox_ = entryCaptioned(QString(), invoiceNo_, form);
  column->addWidget(invoiceBox_);

  charges_ = new GrnBillChargeFields({}, form);
  // The two inputs belong to the charges widget, but their text is kept in this form's draft like
  // the shipping text. One error label below serves both of them.
  connect(charges_->vatInput(), &QLineEdit::textChanged, this, amountTyped(&GoodsReceiptDraft::billVatText));
  connect(charges_->discountInput(), &QLineEdit::textChanged, this, amountTyped(&GoodsReceiptDraft::billDiscountText));
  column->addWidget(charges_);
  billErrorLabel_ = grnFormLine12(QStringLiteral("grn-new-bill-charges-error"), ColorToken::danger, form);
  billErrorLabel_->hide();
  column->addWidget(billErrorLabel_);
}

void GrnNewScreen::buildLinesSection(QWidget *form, QVBoxLayout *column, QScrollArea *scroll) {
  const QPointer<GrnNewScreen> self(this);
  auto *header = new QHBoxLayout;
  linesHeader_ = entryText({}, kitTextTheme().titleMedium, ColorToken::fg, QStringLiteral("grn-new-lines-header"), form);
  linesHeader_->setFont(kitFont(kitTextTheme().titleMedium, QFont::DemiBold));
  header->addWidget(linesHeader_, 1);
  addLine_ = new QPushButton(themedIcon(QStringLiteral("plus-lg"), ColorToken::accent, form), QString(), form);
  addLine_->setObjectName(QStringLiteral("grn-new-add-line"));
  addLine_->setProperty("variant", QStringLiteral("outlined"));
  // std::nullopt asks the sheet for a new line, while the button in an incomplete row passes that
  // row's index. The sheet is a coroutine and a click handler can't await it, hence
  // fireAndForget().
  connect(addLine_, &QPushButton::clicked, this, [self] {
    if (self) fireAndForget(self->openLineSheet(std::nullopt), QStringLiteral("grn-new-add-line"));
  });
  header->addWidget(addLine_);
  column->addLayout(header);
  // The rows get a box of their own so that rebuildLines() can empty its column, or hide it while
  // filling, without touching the header above or the ceiling message below.
  linesBox_ = new QWidget(form);
  linesColumn_ = new QVBoxLayout(linesBox_);
  linesColumn_->setContentsMargins(0, 0, 0, 0);
  linesColumn_->setSpacing(8);
  column->addWidget(linesBox_);
  lineRows_ = new LazyRowFiller(scroll);
  ceilingMessage_ = grnFormLine12(QStringLiteral("grn-new-line-discount-over-ceiling"), ColorToken::danger, form);
  ceilingMessage_->hide();
  column->addWidget(ceilingMessage_);
}

// The totals box: its rows are made once and only their texts change with the typing.
void GrnNewScreen::buildTotals(QWidget *form, QVBoxLayout *column) {
  totals_ = new TonePanel(ColorToken::surfaceSunken, ColorToken::border, 12, form);
  totals_->setObjectName(QStringLiteral("grn-new-totals"));
  auto *totalsColumn = new QVBoxLayout(totals_);
  totalsColumn->setContentsMargins(14, 12, 14, 12);
  totalsColumn->setSpacing(6);
  totalsEmpty_ = entryText({}, kitTextTheme().bodyMedium, ColorToken::fgMuted, QStringLiteral("grn-new-total-awaiting-lines"), totals_);
  totalsColumn->addWidget(totalsEmpty_);
  totalsRows_ = new QWidget(totals_);
  auto *rows = new QVBoxLayout(totalsRows_);
  rows->setContentsMargins(0, 0, 0, 0);
  rows->setSpacing(6);
  // Makes one row and returns it with its value label. The caption text isn't set here but noted
  // in totalCaptions_ with both wordings; the list keeps bare pointers, so en and bengali must be
  // string literals or live as long as the form. captionOut is for the rows whose caption font is
  // changed afterwards.
  const auto totalsRow = [&](const char *en, const char *bengali, const QString &key, ColorToken tone, QLabel **captionOut) {
    auto *row = new QWidget(totalsRows_);
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    QLabel *label = entryText({}, kitTextTheme().bodyMedium, tone, {}, row);
    totalCaptions_.append({label, en, bengali});
    line->addWidget(label, 1);
    QLabel *value = entryText({}, kitTextTheme().bodyMedium, tone, key, row);
    value->setWordWrap(false);
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    line->addWidget(value);
    rows->addWidget(row);
    if (captionOut) *captionOut = label;
    return std::pair<QWidget *, QLabel *>{row, value};
  };
  goodsValue_ = totalsRow("Goods total", "পণ্যের মোট", QStringLiteral("grn-new-goods-total"), ColorToken::fg, &goodsCaption_).second;
  // The order of these three appends is fixed: refreshTotals() pairs them by index with shipping,
  // VAT and discount, and puts the minus sign on index 2.
  chargeRows_.append(totalsRow("Shipping", "শিপিং", QStringLiteral("grn-new-total-shipping"), ColorToken::fgMuted, nullptr));
  chargeRows_.append(totalsRow("VAT", "ভ্যাট", QStringLiteral("grn-new-total-vat"), ColorToken::fgMuted, nullptr));
  chargeRows_.append(totalsRow("Discount", "ডিসকাউন্ট", QStringLiteral("grn-new-total-discount"), ColorToken::fgMuted, nullptr));
  auto *divider = new QFrame(totalsRows_);
  // refreshTotals() finds the divider by this name among the children of totalsRows_ and uses the
  // result without a null test, so name, type and parent must change together with that lookup.
  divider->setObjectName(QStringLiteral("grn-new-totals-divider"));
  divider->setFixedHeight(1);
  bindStyleSheet(divider, [](const ViraroziColors &colors) {
    return QStringLiteral("QFrame { background: %1; border: none; }").arg(cssColor(colors, ColorToken::border));
  });
  rows->addWidget(divider);
  QLabel *grandCaption = nullptr;
  std::tie(grandRow_, grandValue_) =
      totalsRow("Grand total", "সর্বমোট", QStringLiteral("grn-new-grand-total"), ColorToken::fg, &grandCaption);
  grandCaption->setFont(kitFont(kitTextTheme().bodyMedium, QFont::Bold));
  grandValue_->setFont(kitFont(kitTextTheme().bodyMedium, QFont::Bold));
  totalsColumn->addWidget(totalsRows_);
  column->addWidget(totals_);
}

void GrnNewScreen::buildSaveBar(QVBoxLayout *outer) {
  const QPointer<GrnNewScreen> self(this);
  save_ = paperSaveBar(outer, QStringLiteral("grn-new-save"), this);
  // The button carries a layout of its own only to centre the spinner on it; a button paints its
  // own text independently of such a layout.
  auto *saveLayout = new QHBoxLayout(save_);
  saveLayout->setContentsMargins(0, 0, 0, 0);
  auto *spinner = new ButtonSpinner(18, std::nullopt, save_);
  spinner->setObjectName(QStringLiteral("grn-new-save-spinner"));
  saveLayout->addWidget(spinner, 0, Qt::AlignCenter);
  connect(save_, &QPushButton::clicked, this, [self] {
    if (self) fireAndForget(self->submit(), QStringLiteral("grn-new-save"));
  });
}

void GrnNewScreen::rebuildLines() {
  const bool bn = bengali_;
  const QPointer<GrnNewScreen> self(this);
  // The filler is set to zero rows before the column is emptied, so no row of the old list is
  // still due while its widgets are being cleared away.
  lineRows_->reset(0, {});
  clearPaperColumn(linesColumn_);
  linesHeader_->setText(trEnBn(bn, QStringLiteral("Lines"), QStringLiteral("লাইন")) + QStringLiteral(" (") +
                        QString::number(draft_.lines.size()) + QLatin1Char(')'));
  // With no lines the filler stays at zero rows and a single panel takes the place of the list.
  if (draft_.lines.isEmpty()) {
    auto *empty = new TonePanel(ColorToken::surfaceSunken, std::nullopt, 12, linesBox_);
    empty->setObjectName(QStringLiteral("grn-new-no-lines"));
    auto *emptyColumn = new QVBoxLayout(empty);
    emptyColumn->setContentsMargins(14, 14, 14, 14);
    emptyColumn->setSpacing(12);
    emptyColumn->addWidget(entryText(trEnBn(bn, QStringLiteral("Add at least one line before saving."),
                                           QStringLiteral("সংরক্ষণের আগে অন্তত একটি লাইন যোগ করুন।")),
                                    kitTextTheme().bodyMedium, ColorToken::fgMuted, {}, empty));
    // The offer to scan an invoice appears only while the draft is still pristine. The question is
    // asked at each rebuild of an empty list, so the panel can come back without the offer.
    if (draft_.isPristine()) {
      emptyColumn->addWidget(new ScanInvoiceCta(container_, router_, QStringLiteral("/home/purchasing/invoice-scans/new"), empty));
    }
    linesColumn_->addWidget(empty);
    return;
  }
  // An order can bring hundreds of lines: only the rows that fill the view are made now, the rest as the
  // form scrolls towards them. The first ones are laid out once, while hidden.
  linesBox_->hide();
  // addWidget() appends, so the rows must be made in ascending index order for the list to match
  // the draft. During this first fill linesBox_ is hidden, isVisible() is false and the rows wait
  // for the box to be shown.
  lineRows_->reset(int(draft_.lines.size()), [self](int index) -> QWidget * {
    QWidget *row = self->lineRow(index);
    self->linesColumn_->addWidget(row);
    // A row made as the form scrolls shows at once; the first ones show with the list.
    if (self->linesBox_->isVisible()) row->show();
    return row;
  });
  linesBox_->show();
}

// Builds a row from the draft as it stands now. The buttons capture the index, not the line, so
// once lines are added, removed or replaced the rows must be rebuilt, or a button would act on
// another line. The index must lie within draft_.lines.
QWidget *GrnNewScreen::lineRow(int i) {
  const bool bn = bengali_;
  const QPointer<GrnNewScreen> self(this);
  if (lineIcons_.isEmpty()) {
    // One icon of each for all the rows.
    lineIcons_ = {themedIcon(QStringLiteral("trash"), ColorToken::danger, linesBox_),
                  themedIcon(QStringLiteral("calendar-event"), ColorToken::danger, linesBox_)};
  }
  DhakaDateOptions dates;
  // The date follows the widget's locale, whereas the amounts in the same row keep one fixed
  // locale.
  dates.locale = locale();
  dates.pattern = QStringLiteral("yMMMd");
  const GoodsReceiptLineInput &line = draft_.lines[i];
  // This one answer decides both the red border and the button that completes the line, so the two
  // can't disagree.
  const bool incomplete = grnLineIncomplete(line, hasExpiry_);
  auto *row = new TonePanel(ColorToken::surface, incomplete ? ColorToken::danger : ColorToken::border, 10, linesBox_);
  row->setObjectName(QStringLiteral("grn-new-line-%1").arg(i));
  auto *layout = new QHBoxLayout(row);
  layout->setContentsMargins(12, 8, 6, 8);
  layout->setSpacing(8);
  auto *texts = new QVBoxLayout;
  texts->setSpacing(2);
  QString title = line.productName;
  // Variant and batch are added with their separator only when they hold text, so no dot is left
  // dangling. Product "Rice", variant "5 kg" and batch "B12" give "Rice · 5 kg · batch B12";
  // without a variant it is "Rice · batch B12".
  if (line.variantLabel && !line.variantLabel->isEmpty()) title += QStringLiteral(" · ") + *line.variantLabel;
  if (!line.batchNo.isEmpty()) title += QStringLiteral(" · batch ") + line.batchNo;
  QLabel *titleLabel = entryText(title, kitTextTheme().bodyMedium, ColorToken::fg, QStringLiteral("grn-new-line-title"), row);
  titleLabel->setFont(kitFont(kitTextTheme().bodyMedium, QFont::Bold));
  texts->addWidget(titleLabel);
  QString detail = QString::number(line.qtyReceived) + QStringLiteral(" × ") + grnFormMoney(line.unitCostMinor);
  // The expiry is held as seconds since the epoch, and zero or less counts as no date. Serialized
  // lines leave it out, as do all lines when hasExpiry_ is off.
  if (hasExpiry_ && !line.isSerialized() && line.expiryDate > 0) {
    detail += QStringLiteral(" · expires ") + formatDhakaDate(QDateTime::fromSecsSinceEpoch(line.expiryDate, Qt::UTC), dates);
  }
  QLabel *detailLabel = entryText(detail, kitTextTheme().bodyMedium, ColorToken::fgMuted, QStringLiteral("grn-new-line-detail"), row);
  detailLabel->setWordWrap(false);  // short figures: a wrapped label costs a height-for-width pass per row
  texts->addWidget(detailLabel);
  if (const QString captures = grnLineCaptures(line, bn); !captures.isEmpty()) {
    QLabel *capturesLabel = grnFormLine12(QStringLiteral("grn-new-line-captures"), ColorToken::fgMuted, row);
    capturesLabel->setText(captures);
    capturesLabel->setWordWrap(false);
    texts->addWidget(capturesLabel);
  }
  if (incomplete) {
    auto *complete = new QPushButton(trEnBn(bn, QStringLiteral("Add the batch and expiry"), QStringLiteral("ব্যাচ ও মেয়াদ যোগ করুন")), row);
    complete->setObjectName(QStringLiteral("grn-new-line-complete-%1").arg(i));
    complete->setProperty("variant", QStringLiteral("text"));
    complete->setIcon(lineIcons_.at(1));
    connect(complete, &QPushButton::clicked, this, [self, i] {
      if (self) fireAndForget(self->openLineSheet(i), QStringLiteral("grn-new-complete-line"));
    });
    texts->addWidget(complete, 0, Qt::AlignLeft);
  }
  layout->addLayout(texts, 1);
  auto *remove = new QToolButton(row);
  remove->setObjectName(QStringLiteral("grn-new-line-remove-%1").arg(i));
  remove->setIcon(lineIcons_.at(0));
  remove->setAutoRaise(true);
  remove->setToolTip(trEnBn(bn, QStringLiteral("Remove"), QStringLiteral("সরান")));
  connect(remove, &QToolButton::clicked, this, [self, i] {
    // The button goes with the rows it rebuilds: remove after its click has returned.
    QTimer::singleShot(0, self, [self, i] {
      if (self) self->removeLine(i);
    });
  });
  layout->addWidget(remove, 0, Qt::AlignTop);
  return row;
}

// Computes no sums: it shows check_.figures as the last check left them, so the check must have
// run on the current draft first.
void GrnNewScreen::refreshTotals() {
  const bool bn = bengali_;
  const GrnFormFigures &figures = check_.figures;
  if (figures.lineDiscountOverCeilingIndex) {
    const int position = *figures.lineDiscountOverCeilingIndex + 1;
    ceilingMessage_->setText(
        bn ? QStringLiteral("লাইন ") + localizedInt(position, true) +
                 QStringLiteral("-এর ডিসকাউন্ট ওই লাইনের নিজের মূল্য ও ভ্যাটের যোগফলের চেয়ে বেশি — এতে খরচ ঋণাত্মক হয়ে যেত। লাইনটি মুছে আবার যোগ করুন।")
           : QStringLiteral("Line ") + QString::number(position) +
                 QStringLiteral("'s discount is larger than that line's own goods plus its own VAT — the cost would go negative. Remove the line and add it again."));
  }
  // Set on every pass, so the message also disappears once no line is over its ceiling.
  ceilingMessage_->setVisible(figures.lineDiscountOverCeilingIndex.has_value());

  // A charge alone is enough to open the box: with no lines but shipping of 5000 minor units, the
  // rows appear instead of the waiting text, with the goods total beside the shipping.
  const bool hasCharges = figures.shippingMinor > 0 || figures.vatMinor > 0 || figures.discountMinor > 0;
  const bool empty = draft_.lines.isEmpty() && !hasCharges;
  totalsEmpty_->setVisible(empty);
  totalsRows_->setVisible(!empty);
  goodsValue_->setText(grnFormMoney(figures.goodsMinor));
  // Bold marks the final figure. Without charges that is the goods total, the only row left; with
  // charges the goods total goes back to normal weight and the grand total row, bold from the
  // start, appears.
  const QFont goodsFont = kitFont(kitTextTheme().bodyMedium, hasCharges ? std::nullopt : std::optional<int>(QFont::Bold));
  goodsValue_->setFont(goodsFont);
  goodsCaption_->setFont(goodsFont);
  const qint64 amounts[] = {figures.shippingMinor, figures.vatMinor, figures.discountMinor};
  for (int i = 0; i < 3; ++i) {
    // Each charge shows only when it is above zero. Shipping 5000, VAT 0 and discount 200 give a
    // shipping row and a discount row with "− " before its positive amount, while the VAT row
    // stays hidden.
    chargeRows_[i].first->setVisible(hasCharges && amounts[i] > 0);
    chargeRows_[i].second->setText((i == 2 ? QStringLiteral("− ") : QString()) + grnFormMoney(amounts[i]));
  }
  totalsRows_->findChild<QFrame *>(QStringLiteral("grn-new-totals-divider"))->setVisible(hasCharges);
  grandRow_->setVisible(hasCharges);
  grandValue_->setText(grnFormMoney(figures.grandTotalMinor));
}

}  // namespace tavro
