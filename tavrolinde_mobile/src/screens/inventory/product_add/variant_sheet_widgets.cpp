/*
 * Supplies the parts that variant sheets are built from: a header, a footer, a warning, a text
 * field with its label painted inside, and a chip editor for a list of values. Sheets push texts
 * and props in, and taps come back out through callbacks. AxisChipInput works on the caller's own
 * list: add() and removeAt() change it, refresh() brings chips and suggestions in line, and only
 * then is onChange_ told. VariantWrapRow lays those chips out and disposes of the ones no longer
 * listed.
 */
#include "tavrolinde_mobile/src/screens/inventory/product_add/variant_sheet_widgets_p.h"

#include "tavrolinde_mobile/src/screens/inventory/product_add/product_add_validation.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/utils/text.h"
#include "tavrolinde_shared/src/widgets/button_spinner.h"
#include "tavrolinde_shared/src/widgets/plain_tool_tip.h"
#include "tavrolinde_shared/src/widgets/text_input_filter.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMultiHash>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace tavro {

namespace variant_widgets_detail {

QLabel *variantLabel(const QString &text, const TextStyle &style, ColorToken tone, QWidget *parent,
                     std::optional<int> weight = std::nullopt) {
  auto *label = new QLabel(text, parent);
  // Plain text, so a title or value containing markup is shown as typed instead of being rendered.
  label->setTextFormat(Qt::PlainText);
  label->setFont(kitFont(style, weight));
  bindLabelColor(label, tone);
  return label;
}

// Children placed left to right, wrapping onto new lines, `kGap` apart both ways.
class VariantWrapRow final : public QWidget {
 public:
  static constexpr int kGap = 6;
  explicit VariantWrapRow(QWidget *parent) : QWidget(parent) {
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
  }
  // The new list may hold widgets from the old one; those stay alive and only move. The rest are
  // hidden at once, since deleteLater() keeps them until control is back in the event loop, which
  // also lets a handler running on one of them finish.
  void setItems(const QList<QWidget *> &items) {
    for (QWidget *old : std::as_const(items_)) {
      if (!items.contains(old)) {
        old->hide();
        old->deleteLater();
      }
    }
    items_ = items;
    for (QWidget *item : items_) {
      if (item->parentWidget() != this) item->setParent(this);
      // A child added to a parent that is already on screen stays hidden until it is shown.
      if (item->isHidden()) item->show();
    }
    // The row's own size may be unchanged, and then no resize event comes to place the new items.
    place(width(), true);
    updateGeometry();
  }
  const QList<QWidget *> &items() const { return items_; }
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override { return place(width, false); }
  QSize sizeHint() const override { return {360, heightForWidth(360)}; }
  QSize minimumSizeHint() const override { return {120, heightForWidth(std::max(width(), 120))}; }

 protected:
  void resizeEvent(QResizeEvent *) override { place(width(), true); }

 private:
  // Measures and places with the same walk, so the height reported for a width fits the lines laid
  // out at it. At width 100, items 50, 40 and 30 wide and 24 high give two lines: 50 goes at x 0,
  // 40 at x 56, ending at 96; 30 would end at 132, so it moves to y 30. The result is 54.
  int place(int width, bool apply) const {
    int x = 0;
    int y = 0;
    int lineHeight = 0;
    for (QWidget *item : items_) {
      const QSize size = item->sizeHint().boundedTo(QSize(std::max(width, 1), QWIDGETSIZE_MAX));
      // Testing x > 0 keeps the first item of a line where it is, so a full-width item does not
      // leave an empty line above it.
      if (x > 0 && x + size.width() > width) {
        x = 0;
        y += lineHeight + kGap;
        lineHeight = 0;
      }
      if (apply) item->setGeometry(x, y, size.width(), size.height());
      x += size.width() + kGap;
      lineHeight = std::max(lineHeight, size.height());
    }
    return items_.isEmpty() ? 0 : y + lineHeight;
  }
  QList<QWidget *> items_;
};

// A value chip: its text and a delete mark.
QWidget *valueChip(const QString &key, const QString &value, const QString &deleteTip, std::function<void()> onDelete,
                   QWidget *parent) {
  auto *chip = new TonePanel(ColorToken::accentSubtle, ColorToken::border, 14, parent);
  chip->setObjectName(key);
  auto *row = new QHBoxLayout(chip);
  row->setContentsMargins(10, 2, 4, 2);
  row->setSpacing(2);
  row->addWidget(variantLabel(value, kitTextTheme().labelLarge, ColorToken::accentStrong, chip));
  auto *remove = new QToolButton(chip);
  remove->setObjectName(key + QStringLiteral("-delete"));
  remove->setAutoRaise(true);
  remove->setIcon(themedIcon(QStringLiteral("x"), ColorToken::accentStrong, chip));
  remove->setIconSize(QSize(16, 16));
  remove->setFixedSize(24, 24);
  remove->setCursor(Qt::PointingHandCursor);
  setPlainToolTip(remove, deleteTip);
  // onDelete is called untested, so it must hold a function. The chip is the connection's context,
  // so the connection ends with it.
  QObject::connect(remove, &QToolButton::clicked, chip, [onDelete = std::move(onDelete)] { onDelete(); });
  row->addWidget(remove);
  return chip;
}

QWidget *suggestionChip(const QString &key, const QString &text, std::function<void()> onTap, QWidget *parent) {
  auto *chip = new QPushButton(themedIcon(QStringLiteral("plus-lg"), ColorToken::fgMuted, parent), text, parent);
  chip->setObjectName(key);
  chip->setProperty("variant", QStringLiteral("outlined"));
  chip->setFont(kitFont(kitTextTheme().labelMedium));
  chip->setIconSize(QSize(14, 14));
  chip->setCursor(Qt::PointingHandCursor);
  bindStyleSheet(chip, [](const ViraroziColors &colors) {
    return QStringLiteral("QPushButton { padding: 3px 10px; min-height: 0; border-radius: 13px; border: 1px solid %1; "
                          "color: %2; background: transparent; }")
        .arg(cssColor(colors, ColorToken::border), cssColor(colors, ColorToken::fgMuted));
  });
  QObject::connect(chip, &QPushButton::clicked, chip, [onTap = std::move(onTap)] { onTap(); });
  return chip;
}

}  // namespace variant_widgets_detail

// A leading # is optional and just one is removed: "#1E90FF" gives 30, 144, 255, while "#fff" and
// a missing value give no colour.
std::optional<QColor> variantSwatchColor(const std::optional<QString> &hex) {
  QString text = trimText(hex.value_or(QString()));
  if (text.startsWith(u'#')) text.remove(0, 1);
  if (text.size() != 6) return std::nullopt;
  bool ok = false;
  const uint value = text.toUInt(&ok, 16);
  // toUInt accepts a sign or a "0x" prefix; only six plain hexadecimal digits count.
  for (const QChar c : text) {
    if (!isAsciiDigit(c) && !QStringLiteral("abcdefABCDEF").contains(c)) return std::nullopt;
  }
  if (!ok) return std::nullopt;
  return QColor(int((value >> 16) & 0xff), int((value >> 8) & 0xff), int(value & 0xff));
}

// --- Header ---

VariantSheetHeader::VariantSheetHeader(const QString &closeKey, const QString &title, const QString &subtitle,
                                       std::function<void()> onClose, QWidget *parent)
    : QWidget(parent) {
  using variant_widgets_detail::variantLabel;
  auto *row = new QHBoxLayout(this);
  row->setContentsMargins(20, 16, 12, 12);
  row->setSpacing(12);
  auto *icon = new QLabel(this);
  icon->setPixmap(themedPixmap(QStringLiteral("layers"), ColorToken::accent, 24, this));
  icon->setFixedSize(24, 24);
  row->addWidget(icon, 0, Qt::AlignTop);
  auto *texts = new QVBoxLayout;
  texts->setSpacing(2);
  QLabel *titleLabel = variantLabel(title, kitTextTheme().titleMedium, ColorToken::fg, this, QFont::DemiBold);
  titleLabel->setObjectName(QStringLiteral("variant-sheet-title"));
  texts->addWidget(titleLabel);
  subtitleLabel_ = variantLabel(QString(), kitTextTheme().bodySmall, ColorToken::fgMuted, this);
  subtitleLabel_->setObjectName(QStringLiteral("variant-sheet-subtitle"));
  // Ignored stops a long subtitle from setting the header's width; the layout gives the label what
  // is left and fitSubtitle() cuts the text to it.
  subtitleLabel_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  texts->addWidget(subtitleLabel_);
  row->addLayout(texts, 1);
  auto *close = new QToolButton(this);
  close->setObjectName(closeKey);
  close->setAutoRaise(true);
  close->setIcon(themedIcon(QStringLiteral("x-lg"), ColorToken::fgMuted, this));
  close->setIconSize(QSize(18, 18));
  close->setFixedSize(36, 36);
  close->setCursor(Qt::PointingHandCursor);
  setPlainToolTip(close, trEnBn(isBengaliContext(parent ? parent : this), QStringLiteral("Close"), QStringLiteral("বন্ধ করুন")));
  connect(close, &QToolButton::clicked, this, [onClose = std::move(onClose)] {
    if (onClose) onClose();
  });
  row->addWidget(close, 0, Qt::AlignTop);
  setSubtitle(subtitle);
}

void VariantSheetHeader::setSubtitle(const QString &subtitle) {
  // The whole text is kept apart from the label, whose own text may be shortened; after a widening
  // it is fitted from subtitle_ again.
  subtitle_ = subtitle;
  subtitleLabel_->setToolTip(plainToolTipText(subtitle));
  fitSubtitle();
}

void VariantSheetHeader::resizeEvent(QResizeEvent *event) {
  QWidget::resizeEvent(event);
  fitSubtitle();
}

void VariantSheetHeader::fitSubtitle() {
  const int width = subtitleLabel_->width() > 0 ? subtitleLabel_->width() : 400;
  subtitleLabel_->setText(fitText(subtitleLabel_->fontMetrics(), subtitle_, width));
}

// --- Footer ---

VariantSheetFooter::VariantSheetFooter(bool bengali, std::function<void()> dismiss, QWidget *parent)
    : QWidget(parent), bengali_(bengali), dismiss_(std::move(dismiss)) {
  using variant_widgets_detail::variantLabel;
  setObjectName(QStringLiteral("variant-sheet-footer"));
  auto *row = new QHBoxLayout(this);
  row->setContentsMargins(20, 10, 16, 14);
  row->setSpacing(10);
  auto *texts = new QVBoxLayout;
  texts->setSpacing(2);
  summary_ = variantLabel(QString(), kitTextTheme().bodyMedium, ColorToken::fgMuted, this);
  summary_->setObjectName(QStringLiteral("variant-sheet-summary"));
  summary_->setWordWrap(true);
  texts->addWidget(summary_);
  blockReason_ = variantLabel(QString(), kitTextTheme().bodySmall, ColorToken::danger, this);
  blockReason_->setWordWrap(true);
  blockReason_->hide();
  texts->addWidget(blockReason_);
  row->addLayout(texts, 1);
  cancel_ = new QPushButton(this);
  cancel_->setObjectName(QStringLiteral("variant-sheet-cancel"));
  cancel_->setProperty("variant", QStringLiteral("text"));
  connect(cancel_, &QPushButton::clicked, this, [this] {
    // The props' onCancel wins over the dismiss given at construction. The copy stays valid even
    // when the action replaces props_ through setProps().
    const std::function<void()> action = props_.onCancel ? props_.onCancel : dismiss_;
    if (action) action();
  });
  row->addWidget(cancel_, 0, Qt::AlignVCenter);
  submit_ = new QPushButton(this);
  submit_->setProperty("variant", QStringLiteral("filled"));
  submit_->setMinimumHeight(40);
  connect(submit_, &QPushButton::clicked, this, [this] {
    // props_ is read at the tap, so the handler connected once here serves every later setProps().
    if (props_.canSubmit && props_.onSubmit) props_.onSubmit();
  });
  auto *inside = new QHBoxLayout(submit_);
  inside->setContentsMargins(0, 0, 0, 0);
  spinner_ = new ButtonSpinner(18, std::nullopt, submit_);
  spinner_->hide();
  inside->addWidget(spinner_, 0, Qt::AlignCenter);
  row->addWidget(submit_, 0, Qt::AlignVCenter);
}

// Replaces the whole set of props: a field left out goes back to its default, so an absent
// blockReason hides that line and an absent cancelLabel brings back Cancel. The caller therefore
// has to pass the callbacks again each time.
void VariantSheetFooter::setProps(VariantSheetFooterProps props) {
  props_ = std::move(props);
  summary_->setText(props_.summary);
  blockReason_->setObjectName(props_.submitKey + QStringLiteral("-block-reason"));
  blockReason_->setText(props_.blockReason.value_or(QString()));
  blockReason_->setVisible(props_.blockReason.has_value());
  cancel_->setText(props_.cancelLabel.value_or(trEnBn(bengali_, QStringLiteral("Cancel"), QStringLiteral("বাতিল"))));
  submit_->setObjectName(props_.submitKey);
  // The label keeps the button's width while the ring stands in for it.
  const int labelWidth = submit_->fontMetrics().horizontalAdvance(props_.submitLabel) + 40;
  // The minimum width only grows: a label 80 px wide makes it at least 120, and a later one of 60
  // px leaves it there, so the footer does not jump as the label changes.
  submit_->setMinimumWidth(std::max(submit_->minimumWidth(), labelWidth));
  submit_->setText(props_.submitting ? QString() : props_.submitLabel);
  spinner_->setVisible(props_.submitting);
  // Enabling follows canSubmit alone; submitting only swaps the label for the ring.
  submit_->setEnabled(props_.canSubmit);
}

// --- High-variant warning ---

VariantHighVariantWarning::VariantHighVariantWarning(bool bengali, int count, QWidget *parent)
    : QFrame(parent), bengali_(bengali) {
  setObjectName(QStringLiteral("variant-high-variant-warning"));
  auto *panel = new TonePanel(ColorToken::infoSubtle, ColorToken::info, 10, this);
  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(panel);
  auto *row = new QHBoxLayout(panel);
  row->setContentsMargins(12, 10, 12, 10);
  row->setSpacing(10);
  auto *icon = new QLabel(panel);
  icon->setPixmap(themedPixmap(QStringLiteral("info-circle"), ColorToken::infoStrong, 18, this));
  row->addWidget(icon, 0, Qt::AlignTop);
  text_ = variant_widgets_detail::variantLabel(QString(), kitTextTheme().bodyMedium, ColorToken::infoStrong, panel);
  text_->setObjectName(QStringLiteral("variant-high-variant-warning-text"));
  text_->setWordWrap(true);
  row->addWidget(text_, 1);
  setCount(count);
}

QString VariantHighVariantWarning::message(bool bengali, int count) {
  const QString n = QString::number(count);
  return bengali ? n + QStringLiteral(" টি পণ্য একসাথে তৈরি হবে — নিশ্চিত হয়ে নিন।")
                 : QStringLiteral("You are about to create ") + n + QStringLiteral(" products at once — confirm this is intended.");
}

// Sets the text only; whether the warning is visible is up to the sheet that holds it.
void VariantHighVariantWarning::setCount(int count) { text_->setText(message(bengali_, count)); }

QString VariantHighVariantWarning::text() const { return text_->text(); }

// --- Text field ---

VariantTextField::VariantTextField(Setup setup, QWidget *parent) : QLineEdit(parent), label_(std::move(setup.label)) {
  setObjectName(setup.key);
  setProperty("dense", true);
  setAccessibleName(label_);
  // The label is painted inside the field's own frame, above the text: what it says is told like a placeholder.
  setProperty("paintedCaption", label_);
  // Room for the label above the text.
  setTextMargins(0, QFontMetrics(kitFont(kitTextTheme().labelSmall)).height(), 0, 0);
  if (setup.numeric) {
    // The hint only steers on-screen keyboards and restricts nothing by itself, hence the filter
    // as well.
    setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    installTextInputFilter(this, priceInputRule());
  }
  setText(setup.initialValue);
  // textEdited comes from user input only, so the setText() in syncText() does not call onChanged
  // back.
  if (setup.onChanged) connect(this, &QLineEdit::textEdited, this, std::move(setup.onChanged));
  repaintOnThemeChange(this);
}

void VariantTextField::setLabel(const QString &label) {
  if (label_ == label) return;
  label_ = label;
  setAccessibleName(label_);
  setProperty("paintedCaption", label_);
  update();
}

void VariantTextField::syncText(const QString &text) {
  // Setting equal text would still move the cursor to the end and drop the undo history, which
  // would disturb typing, as the pick rows sync their fields after every edit.
  if (this->text() != text) setText(text);
}

void VariantTextField::paintEvent(QPaintEvent *event) {
  // The base draws the frame and the text first; the label then goes on top, in the band that the
  // top text margin keeps free.
  QLineEdit::paintEvent(event);
  QPainter painter(this);
  const QFont font = kitFont(kitTextTheme().labelSmall);
  painter.setFont(font);
  painter.setPen(ViraroziColors::of(this).get(ColorToken::fgMuted));
  const QFontMetrics metrics(font);
  const QRect box(9, 4, std::max(0, width() - 18), metrics.height());
  painter.drawText(box, Qt::AlignLeft | Qt::AlignVCenter, fitText(metrics, label_, box.width()));
}

// --- Chip input ---

AxisChipInput::AxisChipInput(bool bengali, const QString &keyPrefix, Inputs inputs, std::function<void()> onChange,
                             QWidget *parent)
    : QWidget(parent), bengali_(bengali), keyPrefix_(keyPrefix), inputs_(std::move(inputs)), onChange_(std::move(onChange)) {
  using namespace variant_widgets_detail;
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(6);
  label_ = variantLabel(QString(), kitTextTheme().labelMedium, ColorToken::fgMuted, this);
  column->addWidget(label_);
  chips_ = new VariantWrapRow(this);
  column->addWidget(chips_);
  auto *entry = new QHBoxLayout;
  entry->setSpacing(4);
  field_ = new QLineEdit(this);
  field_->setObjectName(keyPrefix_);
  field_->setProperty("dense", true);
  // The values' caption stands over their chips, out of the field's reach: it names the field all the same.
  label_->setBuddy(field_);
  connect(field_, &QLineEdit::returnPressed, this, [this] { add(field_->text()); });
  entry->addWidget(field_, 1);
  auto *plus = new QToolButton(this);
  plus->setObjectName(keyPrefix_ + QStringLiteral("-add"));
  plus->setProperty("variant", QStringLiteral("icon"));
  plus->setIcon(themedIcon(QStringLiteral("plus-lg"), ColorToken::accent, this));
  plus->setIconSize(QSize(18, 18));
  plus->setCursor(Qt::PointingHandCursor);
  setPlainToolTip(plus, trEnBn(bengali_, QStringLiteral("OK"), QStringLiteral("ঠিক আছে")));
  connect(plus, &QToolButton::clicked, this, [this] { add(field_->text()); });
  entry->addWidget(plus);
  column->addLayout(entry);
  suggestionsRow_ = new VariantWrapRow(this);
  column->addWidget(suggestionsRow_);
  refresh();
}

// Does not call onChange_, since the change comes from the caller. It is also the way to show a
// list that the caller has edited itself, as nothing here watches the list.
void AxisChipInput::setInputs(Inputs inputs) {
  inputs_ = std::move(inputs);
  refresh();
}

// Compares without regard to case: with Red among the values, the suggestions red and Blue leave
// only Blue. What is left keeps its order and spelling.
QStringList AxisChipInput::shownSuggestions() const {
  QStringList lowered;
  if (inputs_.values) {
    for (const QString &value : std::as_const(*inputs_.values)) lowered.append(value.toLower());
  }
  QStringList shown;
  for (const QString &suggestion : inputs_.suggestions) {
    if (!lowered.contains(suggestion.toLower())) shown.append(suggestion);
  }
  return shown;
}

void AxisChipInput::add(const QString &text) {
  const QString value = trimText(text);
  if (value.isEmpty() || !inputs_.values) return;
  const QString lower = value.toLower();
  for (const QString &existing : std::as_const(*inputs_.values)) {
    if (existing.toLower() == lower) {
      // A duplicate, such as red after Red, clears the field as if it had been added but changes
      // nothing, so onChange_ is not called.
      field_->clear();
      return;
    }
  }
  // Writes straight into the caller's list. refresh() comes before onChange_, so the chips already
  // match the list when the caller reacts.
  inputs_.values->append(value);
  field_->clear();
  refresh();
  if (onChange_) onChange_();
}

void AxisChipInput::removeAt(int index) {
  // The index is -1 when a deferred delete finds its chip no longer in the row; that request is
  // dropped here.
  if (!inputs_.values || index < 0 || index >= inputs_.values->size()) return;
  inputs_.values->removeAt(index);
  refresh();
  if (onChange_) onChange_();
}

// Brings the widgets in line with the inputs, but rebuilds a row of chips only when its list
// differs from what is shown. shownValues_ and the items of the chip row run in parallel, entry i
// belonging to item i. The same holds for shownSuggestions_ and its row, so each pair must be
// changed together.
void AxisChipInput::refresh() {
  using namespace variant_widgets_detail;
  if (label_->text() != inputs_.label) label_->setText(inputs_.label);
  const QStringList values = inputs_.values ? *inputs_.values : QStringList();
  auto *chipRow = static_cast<VariantWrapRow *>(chips_);
  if (values != shownValues_) {
    // Chips of values still listed are kept: one value more must not make every chip again.
    QMultiHash<QString, QWidget *> spare;
    // spare is a multi-hash because the caller's list may hold the same value twice, and each of
    // those chips has to be kept.
    for (int i = 0; i < shownValues_.size(); ++i) spare.insert(shownValues_.at(i), chipRow->items().at(i));
    QList<QWidget *> chips;
    const QString tip = trEnBn(bengali_, QStringLiteral("Delete"), QStringLiteral("মুছুন"));
    for (const QString &value : values) {
      QWidget *chip = nullptr;
      // Going from S, M, L to S, L takes the chips of S and L out of spare and makes none; M stays
      // behind and setItems() removes it.
      const auto found = spare.find(value);
      if (found != spare.end()) {
        chip = found.value();
        spare.erase(found);
      } else {
        const QPointer<AxisChipInput> self(this);
        // The handler is built before its chip exists, so it gets a shared holder that is filled
        // below. The QPointer inside does not own the chip and turns null when the chip is
        // deleted.
        auto made = std::make_shared<QPointer<QWidget>>();
        // Deferred: the chip that was pressed goes away with the rebuild its removal starts. The position
        // is read when it is pressed, as the chips before it may have gone meanwhile.
        chip = valueChip(keyPrefix_ + QStringLiteral("-chip-") + value, value, tip,
                         [self, made] {
                           QMetaObject::invokeMethod(self, [self, made] {
                             // Tested when the queued call runs, since the widget or the chip may
                             // have been deleted in between.
                             if (!self || !*made) return;
                             self->removeAt(int(static_cast<VariantWrapRow *>(self->chips_)->items().indexOf(made->data())));
                           }, Qt::QueuedConnection);
                         },
                         chipRow);
        *made = chip;
      }
      chips.append(chip);
    }
    shownValues_ = values;
    chipRow->setItems(chips);
  }
  chipRow->setVisible(!values.isEmpty());
  field_->setPlaceholderText(values.isEmpty() ? trEnBn(bengali_, QStringLiteral("Type + Enter to add"), QStringLiteral("লিখে Enter দিন"))
                                              : QString());
  const QStringList suggestions = shownSuggestions();
  auto *suggestRow = static_cast<VariantWrapRow *>(suggestionsRow_);
  if (suggestions != shownSuggestions_) {
    QHash<QString, QWidget *> spare;
    for (int i = 0; i < shownSuggestions_.size(); ++i) spare.insert(shownSuggestions_.at(i), suggestRow->items().at(i));
    QList<QWidget *> chips;
    for (const QString &suggestion : suggestions) {
      if (QWidget *kept = spare.take(suggestion)) {
        chips.append(kept);
        continue;
      }
      const QPointer<AxisChipInput> self(this);
      chips.append(suggestionChip(keyPrefix_ + QStringLiteral("-suggest-") + suggestion, suggestion,
                                  [self, suggestion] {
                                    // Queued for the same reason as the delete: add() refreshes,
                                    // and that removes the chip whose click is still being
                                    // handled.
                                    QMetaObject::invokeMethod(self, [self, suggestion] {
                                      // Passes the text and not a position, so a second queued tap
                                      // on the same suggestion ends at the duplicate test in
                                      // add().
                                      if (self) self->add(suggestion);
                                    }, Qt::QueuedConnection);
                                  },
                                  suggestRow));
    }
    shownSuggestions_ = suggestions;
    suggestRow->setItems(chips);
  }
  suggestRow->setVisible(!suggestions.isEmpty());
}

}  // namespace tavro
