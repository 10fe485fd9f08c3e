/*
 * Builds the modal in which a weight is typed and returns the quantity it stands for. The
 * validator screens each edit of the field; an accepted change fires textChanged, which runs
 * recompute, and that sets the stored quantity, the preview line and whether Add is enabled. Add
 * and the Enter key both go through submit, which hands over the stored quantity when it is above
 * zero, while Cancel hands over none. Submit does not parse the field again, so recompute has to
 * run after every change of the text.
 */
#include "tavrolinde_mobile/src/screens/pos/weight_entry_dialog.h"

#include "tavrolinde_mobile/src/pos/product_helpers.h"
#include "tavrolinde_mobile/src/pos/units.h"
#include "tavrolinde_mobile/src/widgets/pos_common.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/widgets/adaptive_modal.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QValidator>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <functional>

namespace tavro {

// 1.25 is written as "1.250" and loses one zero; 0.0004 rounds to "0.000" and ends as "0".
QString formatWeightNumber(double value) {
  QString text = QString::number(value, 'f', 3);
  if (text.contains(QLatin1Char('.'))) {
    while (text.endsWith(QLatin1Char('0'))) text.chop(1);
    // The point stops the loop above, so zeros of the whole part stay: "100.000" becomes "100."
    // and then "100".
    if (text.endsWith(QLatin1Char('.'))) text.chop(1);
  }
  return text;
}

namespace weight_entry_detail {

// The typed amount: none when empty, unreadable or negative.
std::optional<double> typedWeight(const QString &text) {
  const QString trimmed = text.trimmed();
  if (trimmed.isEmpty()) return std::nullopt;
  bool ok = false;
  const double value = trimmed.toDouble(&ok);
  // Text such as "inf" or "nan" can convert with ok set, so finiteness is tested separately.
  if (!ok || !std::isfinite(value) || value < 0) return std::nullopt;
  return value;
}

// The amount field takes the digits 0 to 9 and the point. A pasted weight keeps its number: white space
// and the field's own unit after it ("1.25 kg", " 0.5", "2kg") are dropped; anything else (another unit,
// letters, a minus sign) leaves the field as it was and `onRefused` says why.
class WeightInputValidator final : public QValidator {
 public:
  WeightInputValidator(QString unit, std::function<void()> onRefused, QObject *parent)
      : QValidator(parent), unit_(std::move(unit)), onRefused_(std::move(onRefused)) {}

  // Cleans the text in place and answers Acceptable for everything made of digits and points, the
  // empty field included. QLineEdit emits returnPressed only for acceptable input, so Enter also
  // works on an unfinished "1.".
  State validate(QString &input, int &pos) const override {
    QString kept;
    int cursor = 0;
    for (qsizetype i = 0; i < input.size(); ++i) {
      const QChar c = input.at(i);
      // U+FEFF is invisible but isSpace does not count it as white space, so it is dropped by its
      // code.
      if (c.isSpace() || c == QChar(0xFEFF)) continue;
      // Only kept characters in front of the cursor move it: " 0.5" with the cursor at 4 becomes
      // "0.5" with the cursor at 3.
      if (i < pos) ++cursor;
      kept += c;
    }
    // Case is ignored, so "2KG" in a kg field becomes "2". A unit with nothing before it is not
    // cut, and its letters then fail the check below.
    if (!unit_.isEmpty() && kept.size() > unit_.size() && kept.endsWith(unit_, Qt::CaseInsensitive)) {
      kept.chop(unit_.size());
      cursor = std::min(cursor, int(kept.size()));
    }
    for (const QChar c : kept) {
      if ((c < u'0' || c > u'9') && c != u'.') {
        // Invalid makes the line edit keep its former text, so textChanged does not fire and the
        // notice raised here stays up until the text next changes.
        if (onRefused_) onRefused_();
        return Invalid;
      }
    }
    input = kept;
    pos = cursor;
    return Acceptable;
  }

 private:
  QString unit_;
  std::function<void()> onRefused_;
};

// Draws `unit` inside the field at its trailing edge, muted, and keeps the typed text clear of it.
void setFieldSuffix(QLineEdit *field, const QString &unit) {
  auto *label = new QLabel(unit, field);
  label->setObjectName(field->objectName() + QStringLiteral("-suffix"));
  label->setTextFormat(Qt::PlainText);
  // Clicks on the unit go through to the field beneath, where they place the cursor as usual.
  label->setAttribute(Qt::WA_TransparentForMouseEvents);
  label->setFont(field->font());
  label->setAlignment(Qt::AlignVCenter | Qt::AlignRight);
  bindStyleSheet(label, [](const ViraroziColors &colors) {
    return QStringLiteral("QLabel { color: %1; background: transparent; }").arg(cssColor(colors, ColorToken::fgMuted));
  });
  // A unit 18 pixels wide gets a label of 20 and a right text margin of 26, which leaves a gap of
  // 6 between the number and the unit.
  const int width = label->fontMetrics().horizontalAdvance(unit) + 2;
  field->setTextMargins(0, 0, width + 6, 0);
  // The label is in no layout, so this filter moves it whenever the field is resized. It returns
  // false because the field still has to handle the event itself.
  struct Keeper final : QObject {
    Keeper(QLineEdit *f, QLabel *l, int w) : QObject(f), field(f), label(l), width(w) {
      f->installEventFilter(this);
      place();
    }
    // The style's padding comes after the margin: the unit ends where the text would have ended.
    void place() { label->setGeometry(field->width() - 12 - width, 0, width, field->height()); }
    bool eventFilter(QObject *, QEvent *event) override {
      if (event->type() == QEvent::Resize) place();
      return false;
    }
    QLineEdit *field;
    QLabel *label;
    int width;
  };
  // Owned by the field through its parent and deleted with it.
  new Keeper(field, label, width);
}

// Reports its end through onClose_, with a quantity above zero or none, and leaves closing the
// modal to that callback.
class WeightEntryContent final : public QWidget {
 public:
  WeightEntryContent(const Product &product, std::function<void(std::optional<qint64>)> onClose, QWidget *parent)
      : QWidget(parent), product_(product), onClose_(std::move(onClose)) {
    bn_ = isBengaliContext(parent);
    // Typing falls back to the product's own unit when no weight unit is set. The price unit is
    // derived from the weight unit alone, so the two can differ and the preview names both.
    entryUnit_ = product.weightUom.value_or(product.uom);
    priceUnit_ = priceUomFor(product.weightUom.value_or(QString()));
    rate_ = product.pricePerUomMinor.value_or(0);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 16);
    column->setSpacing(10);
    auto *title = new QLabel(trEnBn(bn_, QStringLiteral("Enter weight"), QStringLiteral("ওজন লিখুন")), this);
    title->setFont(kitFont(kitTextTheme().titleLarge));
    bindTextColor(title, ColorToken::fg);
    column->addWidget(title);
    QLabel *name = posLabel(this, product.name);
    name->setWordWrap(true);
    column->addWidget(name);
    const QString price = posMoney(rate_, bn_);
    column->addWidget(posLabel(this,
                               bn_ ? QStringLiteral("প্রতি ") + priceUnit_ + QLatin1Char(' ') + price
                                   : price + QStringLiteral(" per ") + priceUnit_,
                               true));
    QLabel *fieldLabel = posLabel(this, trEnBn(bn_, QStringLiteral("Weight ("), QStringLiteral("ওজন (")) + entryUnit_ +
                                            QLatin1Char(')'),
                                  true, true);
    column->addWidget(fieldLabel);
    field_ = new QLineEdit(this);
    field_->setObjectName(QStringLiteral("pos-weight-field"));
    field_->setAccessibleName(fieldLabel->text());
    // The validator is attached before the notice is created, hence the test for null.
    field_->setValidator(new WeightInputValidator(entryUnit_, [this] {
      if (refused_) refused_->setVisible(true);
    }, field_));
    field_->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    setFieldSuffix(field_, entryUnit_);
    column->addWidget(field_);
    refused_ = posLabel(this,
                        trEnBn(bn_, QStringLiteral("Only a number goes here, like 1.25"),
                               QStringLiteral("এখানে শুধু সংখ্যা লিখুন, যেমন 1.25")),
                        false, true);
    refused_->setObjectName(QStringLiteral("pos-weight-refused"));
    refused_->setWordWrap(true);
    setTextTone(refused_, ColorToken::danger);
    refused_->setVisible(false);
    column->addWidget(refused_);
    preview_ = posLabel(this, QString());
    preview_->setObjectName(QStringLiteral("pos-weight-preview"));
    preview_->setWordWrap(true);
    column->addWidget(preview_);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto *cancel = new QPushButton(trEnBn(bn_, QStringLiteral("Cancel"), QStringLiteral("বাতিল")), this);
    cancel->setObjectName(QStringLiteral("pos-weight-cancel"));
    cancel->setProperty("variant", QStringLiteral("text"));
    // With auto-default off on both buttons, Enter in the field reaches submit through
    // returnPressed alone and does not also press a button.
    cancel->setAutoDefault(false);
    add_ = new QPushButton(trEnBn(bn_, QStringLiteral("Add"), QStringLiteral("যোগ করুন")), this);
    add_->setObjectName(QStringLiteral("pos-weight-add"));
    add_->setProperty("variant", QStringLiteral("filled"));
    add_->setAutoDefault(false);
    buttons->addWidget(cancel);
    buttons->addWidget(add_);
    column->addLayout(buttons);
    connect(field_, &QLineEdit::textChanged, this, [this] {
      refused_->setVisible(false);
      recompute();
    });
    connect(field_, &QLineEdit::returnPressed, this, [this] { submit(); });
    connect(add_, &QPushButton::clicked, this, [this] { submit(); });
    connect(cancel, &QPushButton::clicked, this, [this] { onClose_(std::nullopt); });
    // An untouched field emits no textChanged, so the first hint and the disabled Add button are
    // set by hand.
    recompute();
    // Focus waits for the next turn of the event loop, after this constructor has returned. With
    // the field as context, the call is dropped if the field is destroyed first.
    QTimer::singleShot(0, field_, [field = field_] { field->setFocus(Qt::OtherFocusReason); });
  }

 private:
  void recompute() {
    const std::optional<double> weight = typedWeight(field_->text());
    qtyMilli_ = weight ? qtyMilliFor(product_, *weight) : 0;
    // Weight and quantity are tested apart: if a typed weight above zero converts to a quantity of
    // 0, its sum is still shown, but muted, and Add stays disabled.
    add_->setEnabled(qtyMilli_ > 0);
    if (!weight || *weight == 0) {
      preview_->setText(trEnBn(bn_, QStringLiteral("Enter a weight"), QStringLiteral("ওজন লিখুন")));
      setTextTone(preview_, ColorToken::fgMuted);
      return;
    }
    preview_->setText(formatWeightNumber(*weight) + QLatin1Char(' ') + entryUnit_ + QStringLiteral(" × ") +
                      posMoney(rate_, bn_) + QLatin1Char('/') + priceUnit_ + QStringLiteral(" = ") +
                      posMoney(weightLineNet(qtyMilli_, rate_), bn_));
    setTextTone(preview_, qtyMilli_ > 0 ? ColorToken::accent : ColorToken::fgMuted);
  }

  void submit() {
    // Enter calls this even while Add is disabled, so the quantity is tested here too.
    if (qtyMilli_ > 0) onClose_(qtyMilli_);
  }

  Product product_;
  std::function<void(std::optional<qint64>)> onClose_;
  bool bn_ = false;
  QString entryUnit_;
  QString priceUnit_;
  qint64 rate_ = 0;
  // Set by recompute and read by submit; 0 means there is nothing to add.
  qint64 qtyMilli_ = 0;
  QLineEdit *field_;
  QLabel *refused_ = nullptr;
  QLabel *preview_;
  QPushButton *add_;
};

}  // namespace weight_entry_detail

QCoro::Task<std::optional<qint64>> showWeightEntryDialog(QWidget *context, Product product) {
  // The product is captured by value because the builder is moved into the modal and must not
  // depend on this function's parameter.
  ModalContentBuilder<qint64> build = [product](ModalRoute<qint64> &route) -> QWidget * {
    return new weight_entry_detail::WeightEntryContent(
        product,
        [&route](std::optional<qint64> qty) { route.finish(std::move(qty)); },
        route.context());
  };
  AppModalSheetOptions options;
  options.desktopMaxWidth = 420;
  return showAppModalSheet<qint64>(context, std::move(build), options);
}

}  // namespace tavro
