/*
 * Shows one stock receipt as a page that follows goodsReceiptDetailProvider. The constructor sets
 * up the frame, registers for changes and calls showRecord(), which reads the provider and chooses
 * between the receipt, a failure and the loading state, with an action bar for drafts. buildBody()
 * lays out the sections and hands the lines to a LazyRowFiller, which asks makeLineCard() for them
 * by index. Those requests can come long after the body was built and read shown_, linesLanded_,
 * linesBox_ and linesColumn_, so these four must belong to the same receipt. languageChanged()
 * builds again from shown_ without reading the provider.
 */
#include "tavrolinde_mobile/src/screens/purchasing/grn_detail_screen_p.h"

#include "tavrolinde_mobile/src/l10n/wire_labels.h"

#include "tavrolinde_mobile/src/net/human_error_text.h"
#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_mobile/src/router/router_later.h"
#include "tavrolinde_mobile/src/screens/purchasing/grn_attachments_section_p.h"
#include "tavrolinde_mobile/src/screens/purchasing/grn_detail_actions_p.h"
#include "tavrolinde_mobile/src/screens/purchasing/grn_detail_parts.h"
#include "tavrolinde_mobile/src/screens/purchasing/grn_line_landed_cost_p.h"
#include "tavrolinde_mobile/src/screens/purchasing/grn_po_variance_gate_p.h"
#include "tavrolinde_mobile/src/state/grn_actions.h"
#include "tavrolinde_mobile/src/state/purchasing_state.h"
#include "tavrolinde_mobile/src/util/datetime.h"
#include "tavrolinde_mobile/src/widgets/entry_view_parts.h"
#include "tavrolinde_mobile/src/widgets/lazy_row_filler.h"
#include "tavrolinde_mobile/src/widgets/print_labels_button.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/state/provider_watch.h"
#include "tavrolinde_shared/src/tokens/theme_builder.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/widgets/scroll_place.h"
#include "tavrolinde_shared/src/widgets/readable_css.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QDateTime>
#include <QFrame>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QUrl>
#include <QUrlQuery>
#include <QVBoxLayout>

#include <exception>
#include <limits>

namespace tavro {

namespace {

constexpr int kLineCardsAtATime = 4;

// For sums and for rows that show only positive amounts, a missing charge counts as zero.
// grnLineChargesText() does not use this, because there a missing charge and a zero charge read
// differently.
qint64 grnDetailCharge(const std::optional<qint64> &value) { return value.value_or(0); }

// Takes whole seconds, not milliseconds. The instant is built in UTC, so the device's own time
// zone has no part in it, and the locale comes from the widget. A zero would print as a date in
// 1970, which is why the received and expiry dates are tested for values below 1 before they get
// here.
QString grnDetailDate(qint64 seconds, const QWidget *context) {
  DhakaDateOptions options;
  options.locale = context->locale();
  options.pattern = QStringLiteral("yMMMd");
  return formatDhakaDate(QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC), options);
}

QLabel *grnDetailLabel(const QString &text, const TextStyle &style, ColorToken tone, const QString &key, QWidget *parent,
                       std::optional<int> weight = std::nullopt) {
  QLabel *label = entryText(text, style, tone, key, parent);
  if (weight) label->setFont(kitFont(style, weight));
  return label;
}

// "finalizing" is a status made up by headerCard() for a queued draft, so it has its own text here
// instead of going through wireStatusLabel(). A status with no branch below, such as a plain
// draft, keeps the muted colours and still gets its wire label.
QLabel *grnStatusBadge(const QString &status, bool bengali, QWidget *parent) {
  ColorToken fg = ColorToken::fgMuted;
  ColorToken bg = ColorToken::surfaceSunken;
  // A draft whose finalize waits in the outbox reads as on its way, in the page's language.
  const bool finalizing = status == QLatin1String("finalizing");
  const QString text = finalizing ? trEnBn(bengali, QStringLiteral("Finalizing (queued)"), QStringLiteral("চূড়ান্ত হচ্ছে (সারিতে)"))
                                  : wireStatusLabel(status, bengali);
  if (finalizing) {
    fg = ColorToken::warning;
    bg = ColorToken::warningSubtle;
  } else if (status == QLatin1String("finalized")) {
    fg = ColorToken::success;
    bg = ColorToken::successSubtle;
  } else if (status == QLatin1String("cancelled")) {
    fg = ColorToken::danger;
    bg = ColorToken::dangerSubtle;
  }
  QLabel *pill = grnDetailLabel(text, kitTextTheme().labelSmall, fg, QStringLiteral("grn-detail-status"), parent, QFont::DemiBold);
  pill->setWordWrap(false);
  bindStyleSheet(pill, [fg, bg](const ViraroziColors &colors) {
    return QStringLiteral("QLabel { color: %1; background: %2; border-radius: 10px; padding: 2px 10px; }")
        .arg(cssTextColor(colors, fg, bg), cssColor(colors, bg));
  });
  return pill;
}

// A short line of figures: a wrapped label costs a height-for-width pass in every layout around it.
QLabel *figureLine(QLabel *label) {
  label->setWordWrap(false);
  return label;
}

// Caption at the left, amount at the right.
QWidget *grnMoneyRow(const QString &caption, const QString &amount, const QString &key, bool bold, QWidget *parent) {
  auto *row = new QWidget(parent);
  // The row is named after the key of its amount, so the two can be looked up apart:
  // "grn-detail-vat-row" is the row and "grn-detail-vat" the figure in it.
  row->setObjectName(key + QStringLiteral("-row"));
  auto *line = new QHBoxLayout(row);
  line->setContentsMargins(0, 0, 0, 0);
  const TextStyle &style = kitTextTheme().bodyMedium;
  line->addWidget(grnDetailLabel(caption, style, ColorToken::fg, {}, row, bold ? std::optional<int>(QFont::Bold) : std::nullopt), 1);
  QLabel *value = grnDetailLabel(amount, style, ColorToken::fg, key, row, bold ? std::optional<int>(QFont::Bold) : std::nullopt);
  value->setWordWrap(false);
  value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  line->addWidget(value);
  return row;
}

}  // namespace

// What the supplier is owed for the receipt, in minor units. The discount is held as a positive
// number and subtracted: goods 100000, shipping 5000, VAT 7500 and discount 2500 give 110000. Both
// the grand total of the header and the amount passed to the invoice route come from here, so the
// two agree.
qint64 grnInvoiceAmountMinor(const GoodsReceiptSummaryDto &summary) {
  return summary.totalMinor + grnDetailCharge(summary.shippingCostMinor) + grnDetailCharge(summary.vatMinor) -
         grnDetailCharge(summary.discountMinor);
}

// The amount travels as a bare integer of minor units, so 110000 is written "110000" with no
// symbol, separator or locale for the receiving form to undo. FullyEncoded keeps the escapes made
// below in the finished text.
QString grnInvoiceLocation(const GoodsReceiptSummaryDto &summary) {
  QUrlQuery query;
  const auto add = [&query](const char *key, const QString &value) {
    // Every reserved character of the value is escaped, so a supplier named "A&B" stays one value.
    query.addQueryItem(QString::fromLatin1(key), QString::fromUtf8(QUrl::toPercentEncoding(value)));
  };
  add("grn_id", summary.id);
  add("supplier_id", summary.supplierId);
  add("supplier_name", summary.supplierName);
  add("amount_minor", QString::number(grnInvoiceAmountMinor(summary)));
  return QStringLiteral("/home/purchasing/invoices/new?") + query.toString(QUrl::FullyEncoded);
}

// A charge that is absent says nothing, while a charge of zero is a statement of its own. With VAT
// 0 and no discount value the text is "VAT-free"; with both at zero it is "VAT-free · No discount"
// in English; with both absent it is empty, and lineCard() then adds no row.
QString grnLineChargesText(const GoodsReceiptLineDto &line, bool bn) {
  QStringList parts;
  if (line.vatMinor) {
    parts.append(*line.vatMinor != 0 ? QStringLiteral("VAT ") + grnDetailMoney(*line.vatMinor)
                                     : trEnBn(bn, QStringLiteral("VAT-free"), QStringLiteral("ভ্যাট নেই")));
  }
  if (line.discountMinor) {
    parts.append(*line.discountMinor != 0
                     ? trEnBn(bn, QStringLiteral("Discount"), QStringLiteral("ডিসকাউন্ট")) + QLatin1Char(' ') + grnDetailMoney(*line.discountMinor)
                     : trEnBn(bn, QStringLiteral("No discount"), QStringLiteral("ডিসকাউন্ট নেই")));
  }
  return parts.join(QStringLiteral(" · "));
}

GrnDetailScreen::GrnDetailScreen(ProviderContainer &container, Router *router, QString id, QWidget *parent)
    : RecordDetailPage(parent), container_(container), router_(router), id_(std::move(id)) {
  setObjectName(QStringLiteral("grn-detail-screen"));
  bengali_ = isBengaliContext(parent ? parent : this);
  Frame frame;
  frame.loadingKey = QStringLiteral("grn-detail-loading");
  frame.failedKey = QStringLiteral("grn-detail-error");
  frame.retryKey = QStringLiteral("grn-detail-retry");
  frame.backKey = QStringLiteral("grn-detail-back");
  frame.router = router_;
  frame.backTo = QStringLiteral("/home/purchasing");
  frame.titleEn = QStringLiteral("Stock receipt");
  frame.titleBn = QStringLiteral("স্টক রসিদ");
  frame.failedTitleEn = QStringLiteral("Could not load stock receipt");
  frame.failedTitleBn = QStringLiteral("স্টক রসিদ লোড করা যায়নি");
  // Retry only drops the provider's value; the page does not load anything itself and hears of the
  // new result through the registration made by showOnChange().
  frame.reload = [this] { container_.invalidate(goodsReceiptDetailProvider(id_)); };
  // The failure arrives as an exception_ptr, so it is thrown again here to get its type back.
  // Handlers are tried in order: the two typed ones have to stand before std::exception, which
  // could otherwise take a typed failure and leave only its what() text. A null pointer or an
  // exception of some other type leaves the error at its default value.
  frame.failureText = [](std::exception_ptr failed, bool bn) {
    ErrorValue error;
    try {
      if (failed) std::rethrow_exception(failed);
    } catch (const PurchasingFailure<PurchasingError> &failure) {
      error = ErrorValue(failure.error());
    } catch (const PurchasingFailure<PurchasingActionError> &failure) {
      error = ErrorValue(failure.error());
    } catch (const std::exception &failure) {
      error = ErrorValue(QString::fromUtf8(failure.what()));
    } catch (...) {
    }
    return humanErrorText(error, bn);
  };
  // The frame comes first because showRecord() places its body or state in it. The last call does
  // not wait for a change, so the page starts from whatever the provider holds already.
  buildFrame(std::move(frame));
  showOnChange(container_, goodsReceiptDetailProvider(id_));
  showRecord();
}

// A language switched while the page is open: the receipt it holds is told again in it, where it was scrolled,
// the bar keeping its state (it follows on its own), nothing asked of the server again.
void GrnDetailScreen::languageChanged() {
  const bool now = isBengaliContext(this);
  // A change event that leaves the language as it was must not rebuild the page, since that would
  // throw away the line cards already made.
  if (now == bengali_) return;
  bengali_ = now;
  // Read before showBody(), because the scroll area that knows the position is replaced there.
  const int scrolled = scrollPlaceOf(scrollAreaOf(shown()));
  if (shown_) {
    // Set only around this one buildBody() call. Adding the section to the new layout gives it a
    // new parent, which takes it out of the old body before showBody() replaces that body. It is
    // cleared afterwards so that a later reload makes a section of its own.
    keptAttachments_ = attachments_;
    showBody(buildBody(*shown_));
    keptAttachments_ = nullptr;
  } else {
    shownError_ = false;
    showRecord();
  }
  restoreScrollPlace(scrollAreaOf(shown()), scrolled);
}

void GrnDetailScreen::showRecord() {
  const AsyncValue<GoodsReceiptDetailDto> value = container_.read(goodsReceiptDetailProvider(id_));
  // Stays null unless the receipt is a draft, so the call at the end also takes away the bar when
  // a draft has become finalized or cancelled, or when loading fails. The early returns skip that
  // call and leave the present bar with its state.
  QWidget *bar = nullptr;
  switch (recordStateOf(value)) {
    case RecordState::shown:
      // A reload that brings the same receipt keeps the page (and the state of its bar) as it is.
      if (shown_ && *shown_ == value.value() && shown()) return;
      // Stored before the body is built, because the filler set up in buildBody() makes its cards
      // from shown_ and not from the argument.
      shown_ = value.value();
      shownError_ = false;
      showBody(buildBody(value.value()));
      if (value.value().summary.status == QLatin1String("draft")) bar = new GrnDetailActionBar(container_, router_, value.value(), this);
      break;
    case RecordState::failed:
      // Forgetting the receipt matters for the next success: if the same receipt came back after
      // an error, the comparison above would find it unchanged and the failure would stay on the
      // page.
      shown_.reset();
      shownError_ = true;
      showState(RecordState::failed, value.error());
      break;
    case RecordState::loading:
    case RecordState::notFound:
      // With neither a receipt nor an error on record, what the page shows is the loading state
      // already, so another loading value does not build it again.
      if (shown() && !shown_ && !shownError_) return;
      showState(RecordState::loading);
      break;
  }
  setActionBar(bar);
}

QWidget *GrnDetailScreen::headerCard(const GoodsReceiptDetailDto &detail, QWidget *parent) {
  const bool bn = bengali_;
  const GoodsReceiptSummaryDto &summary = detail.summary;
  const TextTheme &theme = kitTextTheme();
  auto *card = new TonePanel(ColorToken::surface, ColorToken::border, 12, parent);
  card->setObjectName(QStringLiteral("grn-detail-header"));
  auto *column = new QVBoxLayout(card);
  column->setContentsMargins(16, 14, 16, 14);
  column->setSpacing(6);
  auto *titleRow = new QHBoxLayout;
  titleRow->addWidget(grnDetailLabel(summary.grnNo, theme.titleMedium, ColorToken::fg, QStringLiteral("grn-detail-number"), card, QFont::Bold), 1);
  // A draft whose finalize waits in the outbox is on its way to finalized: it reads so, as the list does.
  const bool finalizing = summary.status == QLatin1String("draft") &&
                          container_.read(grnActionsControllerProvider)->hasQueuedFinalize(summary.id);
  titleRow->addWidget(grnStatusBadge(finalizing ? QStringLiteral("finalizing") : summary.status, bn, card), 0, Qt::AlignTop);
  column->addLayout(titleRow);
  column->addWidget(grnDetailLabel(summary.supplierName, theme.bodyMedium, ColorToken::fgMuted, QStringLiteral("grn-detail-supplier"), card));
  if (summary.supplierInvoiceNo) {
    column->addWidget(grnDetailLabel(trEnBn(bn, QStringLiteral("Invoice no"), QStringLiteral("চালান নং")) + QStringLiteral(": ") +
                                         *summary.supplierInvoiceNo,
                                     theme.bodySmall, ColorToken::fgMuted, QStringLiteral("grn-detail-supplier-invoice-no"), card));
  }
  // A received time below 1 stands for no date and shows a dash instead of a day in 1970.
  column->addWidget(grnDetailLabel(QStringLiteral("Received: ") + (summary.receivedAt < 1 ? QStringLiteral("—") : grnDetailDate(summary.receivedAt, this)),
                                   theme.bodySmall, ColorToken::fgMuted, QStringLiteral("grn-detail-received"), card));
  if (summary.finalizedAt) {
    column->addWidget(grnDetailLabel(QStringLiteral("Finalized: ") + grnDetailDate(*summary.finalizedAt, this), theme.bodySmall,
                                     ColorToken::fgMuted, QStringLiteral("grn-detail-finalized"), card));
  }
  if (summary.poId && !summary.poId->isEmpty()) {
    // The receipt names its order by the server's key only, which is no number a person knows.
    column->addWidget(grnDetailLabel(trEnBn(bn, QStringLiteral("Received against a purchase order"), QStringLiteral("ক্রয় অর্ডারের বিপরীতে গৃহীত")),
                                     theme.bodySmall, ColorToken::fgMuted, QStringLiteral("grn-detail-po"), card));
  }
  auto *divider = new QFrame(card);
  divider->setFixedHeight(1);
  bindStyleSheet(divider, [](const ViraroziColors &colors) {
    return QStringLiteral("QFrame { background: %1; border: none; }").arg(cssColor(colors, ColorToken::border));
  });
  column->addWidget(divider);
  const qint64 shipping = grnDetailCharge(summary.shippingCostMinor);
  const qint64 vat = grnDetailCharge(summary.vatMinor);
  const qint64 discount = grnDetailCharge(summary.discountMinor);
  // Without charges the goods total would only repeat the grand total, so the breakdown is left
  // out. With goods 100000, shipping 5000, no VAT and discount 2500 the rows are goods total,
  // shipping and discount, followed by a total of 102500. The minus sign of the discount is put
  // into the text, as the amount itself is positive.
  if (summary.hasCharges()) {
    column->addWidget(grnMoneyRow(trEnBn(bn, QStringLiteral("Goods total"), QStringLiteral("পণ্যের মোট")), grnDetailMoney(summary.totalMinor),
                                  QStringLiteral("grn-detail-goods-total"), false, card));
    if (shipping >= 1) {
      column->addWidget(grnMoneyRow(trEnBn(bn, QStringLiteral("Shipping"), QStringLiteral("শিপিং")), grnDetailMoney(shipping),
                                    QStringLiteral("grn-detail-shipping"), false, card));
    }
    if (vat > 0) {
      column->addWidget(grnMoneyRow(trEnBn(bn, QStringLiteral("VAT"), QStringLiteral("ভ্যাট")), grnDetailMoney(vat), QStringLiteral("grn-detail-vat"),
                                    false, card));
    }
    if (discount > 0) {
      column->addWidget(grnMoneyRow(trEnBn(bn, QStringLiteral("Discount"), QStringLiteral("ডিসকাউন্ট")),
                                    QStringLiteral("\u2212 ") + grnDetailMoney(discount), QStringLiteral("grn-detail-discount"), false, card));
    }
  }
  column->addWidget(grnMoneyRow(trEnBn(bn, QStringLiteral("Total"), QStringLiteral("মোট")), grnDetailMoney(grnInvoiceAmountMinor(summary)),
                                QStringLiteral("grn-detail-grand-total"), true, card));
  return card;
}

// Builds the card of one line, adding the optional parts only when they hold something. A product
// "Tea" with variant "500 g" and lot "L-12" is titled "Tea · 500 g · L-12". The object names end
// in the line's id, which keeps the cards of one receipt apart.
QWidget *GrnDetailScreen::lineCard(const GoodsReceiptLineDto &line, bool finalized, bool landed, QWidget *parent) {
  const bool bn = bengali_;
  const TextTheme &theme = kitTextTheme();
  auto *card = new TonePanel(ColorToken::surface, ColorToken::border, 10, parent);
  card->setObjectName(QStringLiteral("grn-detail-line-") + line.id);
  auto *column = new QVBoxLayout(card);
  column->setContentsMargins(12, 10, 12, 10);
  column->setSpacing(3);
  QString title = line.productName;
  if (line.variantLabel && !line.variantLabel->isEmpty()) title += QStringLiteral(" · ") + *line.variantLabel;
  // Serialized stock arrives without a lot number: no separator is left hanging after the name.
  if (!line.batchNo.trimmed().isEmpty()) title += QStringLiteral(" · ") + line.batchNo;
  column->addWidget(grnDetailLabel(title, theme.bodyMedium, ColorToken::fg, QStringLiteral("grn-detail-line-title-") + line.id, card, QFont::DemiBold));
  if (line.productSku && !line.productSku->isEmpty()) {
    column->addWidget(figureLine(grnDetailLabel(*line.productSku, theme.bodySmall, ColorToken::fgMuted, QStringLiteral("grn-detail-line-sku-") + line.id, card)));
  }
  // Shows the unit cost before any line charge, as in "12 × Tk 1,250.00"; the charges have their
  // own row below. An expiry below 1 means the line has none, and the suffix is dropped.
  QString quantity = QString::number(line.qtyReceived) + QStringLiteral(" × ") + grnDetailMoney(line.unitCostMinor);
  if (line.expiryDate >= 1) quantity += QStringLiteral(" · expires ") + grnDetailDate(line.expiryDate, this);
  column->addWidget(figureLine(grnDetailLabel(quantity, theme.bodySmall, ColorToken::fg, QStringLiteral("grn-detail-line-qty-") + line.id, card)));
  const QString charges = grnLineChargesText(line, bn);
  if (!charges.isEmpty()) {
    column->addWidget(figureLine(grnDetailLabel(charges, theme.bodySmall, ColorToken::fgMuted, QStringLiteral("grn-detail-line-charges-") + line.id, card)));
  }
  // The flag is decided once for the whole receipt, not from this line, so every card of a receipt
  // either has the landed cost row or lacks it.
  if (landed) column->addWidget(new GrnLineLandedCost(line, finalized, card));
  // The stock row depends on the batch id alone. A batch without a stock quantity is shown with 0,
  // not hidden.
  if (line.batchId) {
    column->addWidget(figureLine(grnDetailLabel(QStringLiteral("Stock: ") + QString::number(line.batchStockQty.value_or(0)) + QStringLiteral(" (") +
                                                    *line.batchId + QStringLiteral(")"),
                                                theme.bodySmall, ColorToken::success, QStringLiteral("grn-detail-line-stock-") + line.id, card)));
  }
  return card;
}

// Besides returning the scroll area, this points scroll_, linesBox_, linesColumn_, filler_ and
// attachments_ at the new body. The caller must have put the same receipt into shown_ first,
// because the line cards are made from there.
QWidget *GrnDetailScreen::buildBody(const GoodsReceiptDetailDto &detail) {
  const bool bn = bengali_;
  const GoodsReceiptSummaryDto &summary = detail.summary;
  const bool finalized = summary.status == QLatin1String("finalized");
  const TextTheme &theme = kitTextTheme();
  // Made in the place it is shown, and filled only once it is there: a widget moved to another parent has its
  // whole tree styled again, which for a receipt of many lines costs more than making it.
  scroll_ = new QScrollArea(this);
  scroll_->setObjectName(QStringLiteral("grn-detail-scroll"));
  // The body follows the width of the viewport, so long texts wrap within it; with the horizontal
  // bar switched off there is no sideways scrolling to reach anything wider.
  scroll_->setWidgetResizable(true);
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto *body = new TonePanel(ColorToken::bg, std::nullopt, 0, scroll_->viewport());
  body->setObjectName(QStringLiteral("grn-detail-body"));
  auto *column = new QVBoxLayout(body);
  column->setContentsMargins(16, 12, 16, 16);
  column->setSpacing(12);
  scroll_->setWidget(body);

  // Maps line ids to readable names for the variance panel. A line without a product name falls
  // back to its product id, so no entry is blank for want of a name.
  QHash<QString, QString> names;
  for (const GoodsReceiptLineDto &line : detail.lines) names.insert(line.id, line.productName.isEmpty() ? line.productId : line.productName);
  column->addWidget(new GrnAcceptedVariancePanel(detail.poVariance, names, bn, body));
  column->addWidget(headerCard(detail, body));

  if (finalized) {
    auto *invoice = new QPushButton(themedIcon(QStringLiteral("receipt"), ColorToken::accent, body),
                                    trEnBn(bn, QStringLiteral("Record supplier invoice"), QStringLiteral("সরবরাহকারীর চালান রেকর্ড করুন")), body);
    invoice->setObjectName(QStringLiteral("grn-detail-record-invoice"));
    invoice->setProperty("variant", QStringLiteral("outlined"));
    // The click handler holds a QPointer, which turns null if the router is destroyed first, where
    // a raw pointer would dangle. The location is worked out now, so it describes the receipt this
    // body was built from.
    const QPointer<Router> router(router_);
    const QString location = grnInvoiceLocation(summary);
    connect(invoice, &QPushButton::clicked, this, [router, location] { pushLater(router, location); });
    column->addWidget(invoice);
    QList<ProductLabelTarget> targets;
    for (const GoodsReceiptLineDto &line : detail.lines) {
      ProductLabelTarget target;
      target.productId = line.productId;
      target.name = line.productName;
      target.sku = line.productSku;
      target.batchNo = line.batchNo;
      if (line.expiryDate >= 1) target.expiry = grnDetailDate(line.expiryDate, this);
      // One label for each unit received, and a single one when the quantity is zero or negative.
      // The quantity is 64 bits wide and is capped before it is narrowed to int: 12 gives 12
      // copies, 0 gives 1, and 3000000000 gives 2147483647 instead of a wrapped number.
      target.copies = line.qtyReceived > 0 ? int(qMin<qint64>(line.qtyReceived, std::numeric_limits<int>::max())) : 1;
      targets.append(target);
    }
    column->addWidget(new PrintLabelsButton(container_, targets, {}, std::nullopt, body));
  }

  auto *linesHeader = new QHBoxLayout;
  linesHeader->addWidget(grnDetailLabel(QStringLiteral("Lines (") + QString::number(detail.lines.size()) + QStringLiteral(")"), theme.titleSmall,
                                        ColorToken::fg, QStringLiteral("grn-detail-lines-header"), body, QFont::DemiBold),
                         1);
  // Drafts get the button as well as finalized receipts; only a cancelled one goes without.
  if (summary.status != QLatin1String("cancelled")) linesHeader->addWidget(new GrnSerialLabelsButton(container_, summary.id, body));
  column->addLayout(linesHeader);
  linesBox_ = new QWidget(body);
  linesColumn_ = new QVBoxLayout(linesBox_);
  linesColumn_->setContentsMargins(0, 0, 0, 0);
  linesColumn_->setSpacing(8);
  column->addWidget(linesBox_);
  // Cards are made as the view reaches them: those that fill it open with the page (however tall the window),
  // the rest as the list is scrolled towards them, so a receipt of hundreds of lines opens at once.
  if (filler_) filler_->reset(0, {});
  // Must be set before the filler gets its row count, since makeLineCard() reads it for the first
  // card onwards.
  linesLanded_ = showGrnLandedCost(detail.lines);
  filler_ = new LazyRowFiller(scroll_);
  // A line card is a dozen widgets: only those that reach the margin below the view are made at a time.
  filler_->setAtLeast(kLineCardsAtATime);
  // The count comes from detail while the callback indexes shown_->lines, so every index is valid
  // only as long as both are the same receipt.
  filler_->reset(int(detail.lines.size()), [this](int index) { return makeLineCard(index); });
  if (showGrnLandedCost(detail.lines)) column->addWidget(new GrnLandedCostNote(body));
  if (detail.notes && !detail.notes->isEmpty()) {
    auto *notes = new TonePanel(ColorToken::surfaceSunken, std::nullopt, 10, body);
    notes->setObjectName(QStringLiteral("grn-detail-notes"));
    auto *box = new QVBoxLayout(notes);
    box->setContentsMargins(12, 10, 12, 10);
    box->addWidget(grnDetailLabel(*detail.notes, theme.bodyMedium, ColorToken::fg, QStringLiteral("grn-detail-notes-text"), notes));
    column->addWidget(notes);
  }
  // The section told again in another language is the one that showed: its uploads and its phone session go on.
  GrnAttachmentsSection *attachments = keptAttachments_ ? keptAttachments_.data() : new GrnAttachmentsSection(container_, summary.id, body);
  column->addWidget(attachments);
  // Remembered for the next language switch, which passes this section on to the body built then.
  attachments_ = attachments;
  // Takes up the spare height of a tall window, so the sections stay together at the top.
  column->addStretch(1);
  return scroll_;
}

// Counts the cards built so far, which can be fewer than the lines of the receipt; it is 0 until a
// first body exists.
int GrnDetailScreen::lineCardsMade() const { return filler_ ? filler_->made() : 0; }

// Called by the filler, possibly long after buildBody() has returned. It needs shown_ to hold a
// receipt and the index to lie within its lines, and checks neither. Cards are appended to the
// column, so they appear in the order in which they are asked for.
QWidget *GrnDetailScreen::makeLineCard(int index) {
  const QList<GoodsReceiptLineDto> &lines = shown_->lines;
  const bool finalized = shown_->summary.status == QLatin1String("finalized");
  QWidget *card = lineCard(lines.at(index), finalized, linesLanded_, linesBox_);
  linesColumn_->addWidget(card);
  // Shown with the page when it is not shown yet: showing a card lays it out at once, and the page lays it
  // out again at its real width.
  if (linesBox_->isVisible()) card->show();
  return card;
}

}  // namespace tavro
