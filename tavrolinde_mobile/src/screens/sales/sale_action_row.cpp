/*
 * Builds the foot of a sale's detail: a row with an optional void button and a refund button, or a
 * notice in their place. The widgets decide nothing about the sale beyond the void window; clicks
 * go to the two callbacks the row was given. The window is judged once, in the constructor, and
 * that one answer picks either the button or the hint. Neither widget changes its text later, so a
 * new state or language needs a new widget.
 */
#include "tavrolinde_mobile/src/screens/sales/sale_action_row_p.h"

#include "tavrolinde_mobile/src/pos/void_window.h"
#include "tavrolinde_mobile/src/screens/sales/sale_action_page.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavro {

SaleActionRow::SaleActionRow(const Sale &sale, const Clock &clock, std::function<void()> onVoid,
                             std::function<void()> onRefund, QWidget *parent)
    : QWidget(parent) {
  setObjectName(QStringLiteral("sale-action-row"));
  const bool bn = isBengaliContext(parent ? parent : this);
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(6);
  auto *row = new QHBoxLayout;
  row->setSpacing(10);
  // This is a snapshot: a row built just before the window closes keeps its void button until the
  // row is built again.
  const bool open = isWithinVoidWindow(sale.createdAt, clock);
  if (open) {
    auto *voidButton = new QPushButton(themedIcon(QStringLiteral("x-circle"), ColorToken::danger, this),
                                       trEnBn(bn, QStringLiteral("Void"), QStringLiteral("বাতিল")), this);
    voidButton->setObjectName(QStringLiteral("sale-void-button"));
    voidButton->setMinimumHeight(48);
    voidButton->setCursor(Qt::PointingHandCursor);
    bindStyleSheet(voidButton, [](const ViraroziColors &colors) {
      return QStringLiteral("QPushButton { background: transparent; color: %1; border: 1px solid %1; border-radius: 10px;"
                            " padding: 0 16px; font-weight: 600; } QPushButton:hover { background: %2; }")
          .arg(cssColor(colors, ColorToken::danger), cssColor(colors, ColorToken::dangerSubtle));
    });
    // The lambda holds its own copy of the callback. The test matters because calling an empty
    // std::function throws std::bad_function_call.
    connect(voidButton, &QPushButton::clicked, this, [onVoid] {
      if (onVoid) onVoid();
    });
    // Both buttons get stretch 1, so they share the width evenly; with the window closed, refund
    // is alone in the row and fills it.
    row->addWidget(voidButton, 1);
  }
  auto *refund = saleActionConfirmButton(trEnBn(bn, QStringLiteral("Refund"), QStringLiteral("ফেরত")), "sale-refund-button",
                                         ColorToken::accent, this);
  refund->setIcon(themedIcon(QStringLiteral("arrow-counterclockwise"), ColorToken::accentFg, this));
  connect(refund, &QPushButton::clicked, this, [onRefund] {
    if (onRefund) onRefund();
  });
  row->addWidget(refund, 1);
  column->addLayout(row);
  // Shown exactly when the void button is absent, so that its absence is explained.
  if (!open) {
    auto *hint = saleActionText(trEnBn(bn, QStringLiteral("A sale can only be voided within 24 hours — after that, refund it instead."),
                                       QStringLiteral("বিক্রয়ের ২৪ ঘণ্টার মধ্যেই বাতিল করা যায় — এর পরে শুধু ফেরত দিন।")),
                                kitTextTheme().bodySmall, ColorToken::fgMuted, this);
    hint->setObjectName(QStringLiteral("void-window-expired-hint"));
    hint->setWordWrap(true);
    column->addWidget(hint);
  }
}

SaleRefundedNotice::SaleRefundedNotice(QWidget *parent) : QWidget(parent) {
  setObjectName(QStringLiteral("sale-refunded-notice"));
  // A plain QWidget subclass does not paint a style sheet's background or border unless this
  // attribute is set.
  setAttribute(Qt::WA_StyledBackground);
  bindStyleSheet(this, [](const ViraroziColors &colors) {
    // The selector names this object, which keeps the border and background off the labels inside
    // it.
    return QStringLiteral("#sale-refunded-notice { background: %1; border: 1px solid %2; border-radius: 10px; }")
        .arg(cssColor(colors, ColorToken::surfaceSunken), cssColor(colors, ColorToken::border));
  });
  auto *row = new QHBoxLayout(this);
  row->setContentsMargins(12, 10, 12, 10);
  row->setSpacing(10);
  auto *glyph = new QLabel(this);
  glyph->setPixmap(themedPixmap(QStringLiteral("arrow-counterclockwise"), ColorToken::fgMuted, 18, this));
  // The glyph stays level with the first line when the text beside it wraps.
  row->addWidget(glyph, 0, Qt::AlignTop);
  auto *text = saleActionText(trEnBn(parent ? parent : this, QStringLiteral("This sale was fully refunded — it can no longer be refunded."),
                                     QStringLiteral("এই বিক্রয় সম্পূর্ণ ফেরত দেওয়া হয়েছে — আর ফেরত দেওয়া যাবে না।")),
                              kitTextTheme().bodySmall, ColorToken::fgMuted, this);
  text->setWordWrap(true);
  row->addWidget(text, 1);
}

}  // namespace tavro
