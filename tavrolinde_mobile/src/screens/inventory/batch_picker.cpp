/*
 * Builds a search field above a region of fixed height, and replaces what that region holds when
 * the query, the batch list or the locale changes. Those three paths meet in present(), which
 * reads batchesListProvider again, turns its state into an error note, a loading placeholder, an
 * empty note or a scrolling list, and then swaps that in for the old content. A row holds a
 * callback with its own copy of the batch, so a click or key press leads straight to onPicked_.
 * The constructor creates the search field and the region's layout before changeEvent() and
 * present() run, because both use them unchecked.
 */
#include "tavrolinde_mobile/src/screens/inventory/batch_picker_p.h"
#include "tavrolinde_shared/src/widgets/pressable_accessible.h"

#include "tavrolinde_mobile/src/pos/units.h"
#include "tavrolinde_mobile/src/screens/inventory/batches_tab.h"
#include "tavrolinde_mobile/src/util/strings.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/state/provider_watch.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/widgets/line_capped_label.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollArea>
#include <QVBoxLayout>

namespace tavro {

namespace {

// The key becomes the object name, which tells the error note from the empty one; both look the
// same otherwise.
QLabel *batchPickerNote(const QString &key, const QString &text, QWidget *parent) {
  auto *note = new QLabel(text, parent);
  note->setObjectName(key);
  note->setAlignment(Qt::AlignCenter);
  note->setWordWrap(true);
  note->setFont(kitFont(kitTextTheme().bodyMedium));
  bindLabelColor(note, ColorToken::fgMuted);
  return note;
}

// A bordered card that answers a click, Enter or Space: the product (or its id) and the batch number on
// the left, the stock on the right. A frame rather than a button, so its height is its layout's.
class BatchPickerRow final : public QFrame {
 public:
  BatchPickerRow(const inventory::Batch &batch, bool bn, std::function<void()> onTap, QWidget *parent)
      : QFrame(parent), onTap_(std::move(onTap)) {
    // A screen reader hears a button named by the batch, that picks it as a click does.
    announceAsButton(this, [this] { onTap_(); });
    // The id makes the style rule below match this frame alone. QLabel is itself a QFrame, so a
    // plain QFrame selector would also draw the border and hover colour around the labels inside
    // the card.
    const QString key = QStringLiteral("batch-picker-row-") + batch.id;
    setObjectName(key);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    // The visible name is read back from here, so the fallback to the product id is decided once
    // and the spoken and shown names agree.
    setAccessibleName(batch.brandName.isEmpty() ? batch.productId : batch.brandName);
    bindStyleSheet(this, [key](const ViraroziColors &colors) {
      return QStringLiteral("QFrame#%1 { background: %2; border: 1px solid %3; border-radius: 10px; }"
                            "QFrame#%1:hover, QFrame#%1:focus { background: %4; }")
          .arg(key, cssColor(colors, ColorToken::surface), cssColor(colors, ColorToken::border),
               cssColor(colors, ColorToken::surfaceSunken));
    });
    auto *line = new QHBoxLayout(this);
    line->setContentsMargins(12, 8, 12, 8);
    line->setSpacing(12);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto *name = new LineCappedLabel(1, ColorToken::fg, this);
    name->setFont(kitFont(kitTextTheme().bodyLarge, QFont::Bold));
    name->setText(accessibleName());
    texts->addWidget(name);
    auto *number = new QLabel(trEnBn(bn, QStringLiteral("Batch %1"), QStringLiteral("ব্যাচ %1")).arg(batch.batchNo), this);
    // A batch number is free text; as plain text, characters such as < and > show literally
    // instead of being read as markup.
    number->setTextFormat(Qt::PlainText);
    number->setFont(kitFont(kitTextTheme().bodySmall));
    bindLabelColor(number, ColorToken::fgMuted);
    texts->addWidget(number);
    line->addLayout(texts, 1);
    // A weighed lot reads as its weight ("47.87 kg"): its stock is thousandths of the kilogram.
    const QString held = batch.weighedUnit ? weightWithUnitText(batch.stockQty, *batch.weighedUnit, bn)
                         : bn            ? localizedInt(batch.stockQty, true) + QStringLiteral(" পরিমাণ")
                                         : QString::number(batch.stockQty) + QStringLiteral(" qty");
    auto *stock = new QLabel(held, this);
    stock->setObjectName(QStringLiteral("batch-picker-stock-") + batch.id);
    stock->setFont(kitFont(kitTextTheme().bodyMedium, QFont::Bold));
    bindLabelColor(stock, ColorToken::fg);
    line->addWidget(stock, 0, Qt::AlignVCenter);
  }

 protected:
  // Acts on release and inside the card, so pressing and then dragging off picks nothing. The
  // return skips the base handler, which would ignore the event and let it travel on to the
  // parent.
  void mouseReleaseEvent(QMouseEvent *event) override {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
      onTap_();
      return;
    }
    QFrame::mouseReleaseEvent(event);
  }
  // Return is the main key and Enter the one on the keypad, hence both. Other keys go to the base
  // class, so that a parent can still react to Escape, for example.
  void keyPressEvent(QKeyEvent *event) override {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) {
      onTap_();
      return;
    }
    QFrame::keyPressEvent(event);
  }

 private:
  std::function<void()> onTap_;
};

}  // namespace

BatchPicker::BatchPicker(ProviderContainer &container, std::function<void(const inventory::Batch &)> onPicked, QWidget *parent)
    : QWidget(parent), container_(container), onPicked_(std::move(onPicked)) {
  setObjectName(QStringLiteral("batch-picker"));
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(8);
  search_ = new QLineEdit(this);
  search_->setObjectName(QStringLiteral("batch-picker-search"));
  search_->setMinimumHeight(36);
  search_->addAction(themedIcon(QStringLiteral("search"), ColorToken::fgMuted, search_), QLineEdit::LeadingPosition);
  column->addWidget(search_);
  connect(search_, &QLineEdit::textChanged, this, [this](const QString &text) {
    // Typing " Napa " gives the query "napa", and a text of spaces alone gives an empty query.
    query_ = text.trimmed().toLower();
    present();
  });
  region_ = new QWidget(this);
  // The fixed height keeps the owner's layout still while the region changes between placeholder,
  // note and list.
  region_->setFixedHeight(kListHeight);
  regionLayout_ = new QVBoxLayout(region_);
  regionLayout_->setContentsMargins(0, 0, 0, 0);
  column->addWidget(region_);
  // Called by hand with no event to set the search texts for the first time; the null also tells
  // it to leave out the base call and present().
  changeEvent(nullptr);
  // The delivered value is ignored because present() reads the provider itself, which lets typing
  // and locale changes use the same path.
  watch(this, container_, batchesListProvider, [this](const AsyncValue<BatchesSnapshot> &) { present(); });
  present();
}

void BatchPicker::changeEvent(QEvent *event) {
  if (event) QWidget::changeEvent(event);
  // Other changes, such as font or palette, end here after the base class has seen them, so they
  // do not rebuild the list.
  if (event && event->type() != QEvent::LocaleChange) return;
  const bool bn = isBengaliContext(this);
  search_->setPlaceholderText(trEnBn(bn, QStringLiteral("Search product or batch no."), QStringLiteral("পণ্য বা ব্যাচ নং খুঁজুন")));
  search_->setAccessibleName(search_->placeholderText());
  // The rows and notes hold translated text, so a new locale needs them built again.
  if (event) present();
}

void BatchPicker::present() {
  const bool bn = isBengaliContext(this);
  const AsyncValue<BatchesSnapshot> value = container_.read(batchesListProvider);
  // Cleared before the state is looked at, so the loading, error and empty cases leave no ids of
  // an earlier list behind.
  shownIds_.clear();
  QWidget *next = nullptr;
  // An error counts once no load is running. During a retry the code falls through to the
  // placeholder, or to the list if a value is still held.
  if (value.hasError() && !value.isLoading()) {
    next = batchPickerNote(QStringLiteral("batch-picker-error"),
                           trEnBn(bn, QStringLiteral("Could not load batches"), QStringLiteral("ব্যাচ লোড করা যায়নি")), region_);
  } else if (!value.hasValue()) {
    next = inventoryListLoading(QStringLiteral("batch-picker-loading"), region_);
  } else {
    const QList<inventory::Batch> kept = batchesMatching(value.value().batches, query_);
    if (kept.isEmpty()) {
      next = batchPickerNote(QStringLiteral("batch-picker-empty"),
                             trEnBn(bn, QStringLiteral("No batches found"), QStringLiteral("কোনো ব্যাচ পাওয়া যায়নি")), region_);
    } else {
      auto *scroll = new QScrollArea(region_);
      scroll->setObjectName(QStringLiteral("batch-picker-list"));
      scroll->setWidgetResizable(true);
      scroll->setFrameShape(QFrame::NoFrame);
      scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
      scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
      auto *rows = new QWidget(scroll);
      auto *list = new QVBoxLayout(rows);
      list->setContentsMargins(0, 0, 0, 0);
      list->setSpacing(6);
      for (const inventory::Batch &batch : kept) {
        // The batch is captured by value: kept is a local list and is gone by the time the row is
        // clicked.
        list->addWidget(new BatchPickerRow(batch, bn, [this, batch] { onPicked_(batch); }, rows));
        shownIds_.append(batch.id);
      }
      // Takes the spare height, so a few rows stay at the top at their natural size.
      list->addStretch(1);
      scroll->setWidget(rows);
      next = scroll;
    }
  }
  // Deletion waits for the event loop because present() can run while a row's own click handler is
  // still on the stack. Hiding at once keeps the old content from showing beside the new one until
  // then.
  if (content_) {
    content_->hide();
    content_->deleteLater();
  }
  content_ = next;
  regionLayout_->addWidget(next);
}

}  // namespace tavro
