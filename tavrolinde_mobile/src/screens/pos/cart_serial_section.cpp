/*
 * Lets a cashier type or scan the serial number and IMEI of one cart line, and binds the line to a
 * product unit when a code matches one. Each keystroke goes straight to the cart notifier, while
 * the unit lookup waits for a pause in typing, Enter or the loss of focus, all of which end in
 * tryAutoLock. A changed line comes in through syncFromLine, and refreshView then picks between a
 * one-line button and the two open fields. That choice rests on the held line, the editing flag
 * and which field has focus, so code that changes one of these calls refreshView afterwards.
 */
#include "tavrolinde_mobile/src/screens/pos/cart_serial_section_p.h"

#include "tavrolinde_mobile/src/screens/pos/unit_refusal.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/state/pos_cart.h"
#include "tavrolinde_mobile/src/state/repository_providers.h"
#include "tavrolinde_mobile/src/util/imei.h"
#include "tavrolinde_mobile/src/util/strings.h"
#include "tavrolinde_mobile/src/widgets/pos_common.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace tavro {

// The fields are filled before their signals are connected, and the closing refreshView picks the
// first face: a line with a serial or IMEI starts as the button, one with neither starts with open
// fields.
CartSerialSection::CartSerialSection(ProviderContainer &container, qsizetype index, const CartLine &line,
                                     QWidget *parent)
    : QWidget(parent), container_(container), index_(index), line_(line) {
  const bool bn = isBengaliContext(parent);
  const QString n = QString::number(index);
  quiet_ = std::make_unique<Debouncer>(kLookupQuiet, *container.read(timerFactoryProvider));
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(4);
  compact_ = new QToolButton(this);
  compact_->setObjectName(QStringLiteral("pos-line-serial-display-") + n);
  compact_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  compact_->setIcon(themedIcon(QStringLiteral("upc-scan"), ColorToken::fgMuted, this));
  compact_->setAutoRaise(true);
  compact_->setMinimumHeight(44);
  // Takes no focus on click or Tab; startEdit hands it to the serial field instead.
  compact_->setFocusPolicy(Qt::NoFocus);
  column->addWidget(compact_);
  fields_ = new QWidget(this);
  auto *fieldColumn = new QVBoxLayout(fields_);
  fieldColumn->setContentsMargins(0, 0, 0, 0);
  fieldColumn->setSpacing(4);
  serial_ = new QLineEdit(line.serialNo.value_or(QString()), fields_);
  serial_->setObjectName(QStringLiteral("pos-line-serial-") + n);
  serial_->setPlaceholderText(trEnBn(bn, QStringLiteral("Serial number"), QStringLiteral("সিরিয়াল নম্বর")));
  serial_->addAction(themedIcon(QStringLiteral("tag"), ColorToken::fgMuted, this), QLineEdit::LeadingPosition);
  imei_ = new QLineEdit(line.imei.value_or(QString()), fields_);
  imei_->setObjectName(QStringLiteral("pos-line-imei-") + n);
  imei_->setPlaceholderText(trEnBn(bn, QStringLiteral("IMEI (optional)"), QStringLiteral("আইএমইআই (ঐচ্ছিক)")));
  imei_->addAction(themedIcon(QStringLiteral("phone"), ColorToken::fgMuted, this), QLineEdit::LeadingPosition);
  fieldColumn->addWidget(serial_);
  fieldColumn->addWidget(imei_);
  warning_ = posLabel(fields_, trEnBn(bn, QStringLiteral("IMEI checksum looks wrong — please re-scan"),
                                      QStringLiteral("IMEI চেকসাম ভুল মনে হচ্ছে — আবার স্ক্যান করুন")),
                      false, true);
  warning_->setObjectName(QStringLiteral("pos-line-imei-warning-") + n);
  warning_->setWordWrap(true);
  setTextTone(warning_, ColorToken::warning);
  fieldColumn->addWidget(warning_);
  column->addWidget(fields_);

  for (QLineEdit *field : {serial_, imei_}) {
    field->installEventFilter(this);
    connect(field, &QLineEdit::textEdited, this, [this, field](const QString &text) {
      PosCartNotifier &cart = container_.notifier(posCartProvider);
      if (field == serial_) {
        // Stored on each edit, so the cart keeps the text even when no unit matches it.
        cart.setLineSerial(index_, text);
      } else {
        cart.setLineImei(index_, text);
      }
      refreshView();
      // Looked up only once the keys stop: a scanner types the whole code first.
      QPointer<QLineEdit> source(field);
      quiet_->call([this, source] {
        if (source) tryAutoLock(source->text());
      });
    });
    connect(field, &QLineEdit::returnPressed, this, [this, field] {
      // Cancelled first, or the same code would be looked up again when the timer fires. The focus
      // loss below then finds nothing pending.
      quiet_->cancel();
      tryAutoLock(field->text());
      field->clearFocus();
    });
  }
  connect(compact_, &QToolButton::clicked, this, [this] { startEdit(); });
  refreshView();
}

// The waiting lookup captures this, so the debouncer is disposed before the members go.
CartSerialSection::~CartSerialSection() { quiet_->dispose(); }

bool CartSerialSection::eventFilter(QObject *watched, QEvent *event) {
  if ((watched == serial_ || watched == imei_) && event->type() == QEvent::FocusOut) {
    auto *field = static_cast<QLineEdit *>(watched);
    // Leaving the field within the quiet time runs the lookup now instead of dropping it.
    if (quiet_->isPending()) {
      quiet_->cancel();
      tryAutoLock(field->text());
    }
    QPointer<CartSerialSection> self(this);
    // Judged on the next turn of the event loop, once focus has settled: moving from serial to
    // IMEI keeps the fields open, leaving both ends the edit.
    QTimer::singleShot(0, this, [self] {
      if (!self) return;
      if (!self->serial_->hasFocus() && !self->imei_->hasFocus()) self->editing_ = false;
      self->refreshView();
    });
  }
  return QWidget::eventFilter(watched, event);
}

// A focused field keeps its text, so an update can't overwrite what is being typed. setText
// doesn't emit textEdited, so nothing is written back to the cart from here.
void CartSerialSection::syncFromLine(const CartLine &line) {
  line_ = line;
  if (serial_->text() != line.serialNo.value_or(QString()) && !serial_->hasFocus()) serial_->setText(line.serialNo.value_or(QString()));
  if (imei_->text() != line.imei.value_or(QString()) && !imei_->hasFocus()) imei_->setText(line.imei.value_or(QString()));
  refreshView();
}

void CartSerialSection::refreshView() {
  const bool bn = isBengaliContext(this);
  const QString serial = line_.serialNo.value_or(QString());
  const QString imei = line_.imei.value_or(QString());
  const bool hasValue = !serial.isEmpty() || !imei.isEmpty();
  // The values come from the held line, not the fields. Focus counts besides editing_, since a
  // field entered directly never went through startEdit.
  const bool compact = hasValue && !editing_ && !serial_->hasFocus() && !imei_->hasFocus();
  compact_->setVisible(compact);
  fields_->setVisible(!compact);
  if (compact) {
    QString text = serial.isEmpty() || imei.isEmpty()
                       ? (serial.isEmpty() ? imei : serial)
                       : serial + QStringLiteral(" · ") + trEnBn(bn, QStringLiteral("IMEI"), QStringLiteral("আইএমইআই")) +
                             QLatin1Char(' ') + imei;
    compact_->setText(text);  // the serial and IMEI as printed, in either language
  }
  const QString typed = imei_->text().trimmed();
  // Only a hint: a failed checksum stops neither the storing nor the lookup.
  warning_->setVisible(isImeiShaped(typed) && !isLikelyValidImei(typed));
}

void CartSerialSection::startEdit() {
  // Set before refreshView; with no field focused yet, the button would otherwise stay.
  editing_ = true;
  refreshView();
  QPointer<QLineEdit> field(serial_);
  QTimer::singleShot(0, this, [field] {
    if (field) field->setFocus(Qt::OtherFocusReason);
  });
}

// Binds at most once: a line that already has a unit is left alone. Codes under 4 characters after
// trimming are ignored, so " SN1 " stops here and "SN12" is looked up. An unknown code, or a unit
// of another product, ends silently; a refused binding is shown.
void CartSerialSection::tryAutoLock(const QString &typed) {
  if (line_.unitId && !line_.unitId->isEmpty()) return;
  const QString code = typed.trimmed();
  if (code.size() < 4) return;
  const auto units = container_.read(productUnitRepositoryProvider);
  if (!units) return;
  const std::optional<ProductUnit> unit = units->findByImeiOrSerial(code);
  if (!unit || unit->productId != line_.product.id) return;
  // Fetched before the binding, because afterwards only locals may be used: code and refusal are
  // copies, and host turns null if the parent is destroyed too.
  QPointer<QWidget> host(parentWidget());
  const UnitLineRefusal refusal = container_.notifier(posCartProvider).lockLineToUnit(index_, *unit);
  // Binding rebuilds the row and this section goes away with it.
  if (refusal != UnitLineRefusal::none && refusal != UnitLineRefusal::alreadyOnThisLine && host) {
    showUnitRefusal(host, refusal, code);
  }
}

}  // namespace tavro
