#include "tavrolinde_mobile/src/screens/pos/pos_cart_footer.h"

#include "tavrolinde_mobile/src/pos/receipt_text.h"
#include "tavrolinde_mobile/src/screens/pos/pos_common.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace tavro {

SaleNoteField::SaleNoteField(const QString &text, QWidget *parent) : QWidget(parent), bn_(isBengaliContext(parent)) {
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(4);
  opener_ = new QPushButton(themedIcon(QStringLiteral("pencil-square"), ColorToken::accent, this),
                            trEnBn(bn_, QStringLiteral("Add a note to the receipt"), QStringLiteral("রসিদে নোট যোগ করুন")), this);
  opener_->setObjectName(QStringLiteral("pos-sale-note-open"));
  opener_->setProperty("variant", QStringLiteral("text"));
  opener_->setAutoDefault(false);
  column->addWidget(opener_, 0, Qt::AlignLeft);

  body_ = new QWidget(this);
  auto *bodyColumn = new QVBoxLayout(body_);
  bodyColumn->setContentsMargins(0, 0, 0, 0);
  bodyColumn->setSpacing(4);
  bodyColumn->addWidget(posLabel(body_, receiptNoteLabels(bn_ ? QStringLiteral("bn") : QStringLiteral("en")).headingLabel, true, true));
  field_ = new QLineEdit(body_);
  field_->setObjectName(QStringLiteral("pos-sale-note-input"));
  field_->setMaxLength(kMaxLength);
  field_->setPlaceholderText(trEnBn(bn_, QStringLiteral("Delivery after 5pm — call before arriving"),
                                    QStringLiteral("বিকেল ৫টার পর ডেলিভারি — আসার আগে ফোন করুন")));
  field_->setText(text);
  bodyColumn->addWidget(field_);
  QLabel *help = posLabel(body_,
                          trEnBn(bn_, QStringLiteral("Optional. Prints on the customer's copy — thermal slip and A4 invoice both."),
                                 QStringLiteral("ঐচ্ছিক। গ্রাহকের কপিতে প্রিন্ট হয় — থার্মাল স্লিপ ও A4 ইনভয়েস দুটোতেই।")),
                          true, true);
  help->setWordWrap(true);
  bodyColumn->addWidget(help);
  auto *counterRow = new QHBoxLayout;
  counter_ = posLabel(body_, QString(), true, true);
  counter_->setObjectName(QStringLiteral("pos-sale-note-counter"));
  counter_->setWordWrap(true);
  counterRow->addWidget(counter_, 1);
  auto *clear = new QPushButton(trEnBn(bn_, QStringLiteral("Remove note"), QStringLiteral("নোট মুছুন")), body_);
  clear->setObjectName(QStringLiteral("pos-sale-note-clear"));
  clear->setProperty("variant", QStringLiteral("text"));
  clear->setAutoDefault(false);
  counterRow->addWidget(clear, 0, Qt::AlignTop);
  bodyColumn->addLayout(counterRow);
  column->addWidget(body_);

  connect(opener_, &QPushButton::clicked, this, [this] { setOpen(true, true); });
  connect(clear, &QPushButton::clicked, this, [this] {
    field_->clear();
    setOpen(false, false);
  });
  connect(field_, &QLineEdit::textChanged, this, [this] { refreshCounter(); });
  setOpen(!text.isEmpty(), false);
  refreshCounter();
}

QString SaleNoteField::text() const { return field_->text(); }
bool SaleNoteField::isOpen() const { return !body_->isHidden(); }

QString SaleNoteField::counterText(qsizetype length, bool bn) {
  if (length >= kMaxLength) {
    return trEnBn(bn,
                  QStringLiteral("That is the full 200 characters this receipt can print. Shorten the note — anything past "
                                 "the limit cannot be typed, so nothing is dropped without you seeing it."),
                  QStringLiteral("এই রসিদে সর্বোচ্চ 200 অক্ষর প্রিন্ট করা যায়, সেটিই পূর্ণ হয়েছে। নোটটি ছোট করুন — সীমার পরে আর টাইপ "
                                 "করা যায় না, তাই আপনার অজান্তে কিছু বাদ পড়ে না।"));
  }
  const QString left = QString::number(kMaxLength - length);
  return bn ? QStringLiteral("আর ") + left + QStringLiteral(" অক্ষর লেখা যাবে") : left + QStringLiteral(" characters left");
}

void SaleNoteField::setOpen(bool open, bool focus) {
  opener_->setVisible(!open);
  body_->setVisible(open);
  if (open && focus) QTimer::singleShot(0, field_, [field = field_] { field->setFocus(Qt::OtherFocusReason); });
}

void SaleNoteField::refreshCounter() { counter_->setText(counterText(field_->text().size(), bn_)); }

}  // namespace tavro
