/*
 * Draws a focusable card with a title and a line of help text, and opens a modal sheet from it. A
 * left click and the activation keys both end in openSheet, which starts a coroutine and returns
 * without waiting for the sheet to close. The card's labels, its accessible texts and the sheet's
 * heading share the same static text functions, so their wording stays in step.
 */
#include "tavrolinde_mobile/src/screens/more/support_contact_tile.h"

#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/widgets/adaptive_modal.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavro {

SupportContactTile::SupportContactTile(QWidget *parent)
    : QWidget(parent), title_(new QLabel(this)), line_(new QLabel(this)) {
  setObjectName(QStringLiteral("support-contact-tile"));
  setFocusPolicy(Qt::StrongFocus);
  setCursor(Qt::PointingHandCursor);
  setMinimumHeight(56);
  auto *icon = new QLabel(this);
  icon->setFixedSize(38, 38);
  icon->setAlignment(Qt::AlignCenter);
  icon->setPixmap(themedPixmap(QStringLiteral("phone"), ColorToken::accent, 19, this));
  title_->setObjectName(QStringLiteral("support-contact-title"));
  title_->setFont(kitFont(kitTextTheme().bodyMedium, QFont::DemiBold));
  bindTextColor(title_, ColorToken::fg);
  line_->setObjectName(QStringLiteral("support-contact-line"));
  line_->setFont(kitFont(kitTextTheme().bodySmall));
  line_->setWordWrap(true);
  bindTextColor(line_, ColorToken::fgMuted);
  auto *row = new QHBoxLayout(this);
  row->setContentsMargins(12, 12, 12, 12);
  row->setSpacing(12);
  row->addWidget(icon);
  auto *column = new QVBoxLayout();
  column->setSpacing(2);
  column->addWidget(title_);
  column->addWidget(line_);
  row->addLayout(column, 1);
  // paintEvent looks its colours up on each paint, so a theme change needs no more than a repaint
  // here.
  repaintOnThemeChange(this);
  retranslate();
  watchLocale(this, [this] { retranslate(); });
}

QString SupportContactTile::titleText(bool bengali) {
  return trEnBn(bengali, QStringLiteral("Talk to a human"), QStringLiteral("মানুষের সাথে কথা বলুন"));
}

QString SupportContactTile::lineText(bool bengali) {
  return trEnBn(bengali, QStringLiteral("Stuck after hours? Call or message the support desk."),
                QStringLiteral("অফিস সময়ের পরে আটকে গেছেন? সাপোর্ট ডেস্কে কল বা মেসেজ করুন।"));
}

// Runs once from the constructor and again on a language change. The accessible name and
// description are set here too, so a screen reader follows the new language along with the labels.
void SupportContactTile::retranslate() {
  const bool bengali = isBengaliContext(this);
  title_->setText(titleText(bengali));
  line_->setText(lineText(bengali));
  setAccessibleName(titleText(bengali));
  setAccessibleDescription(lineText(bengali));
}

void SupportContactTile::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const ViraroziColors &colors = ViraroziColors::of(this);
  painter.setPen(QPen(colors.get(hasFocus() ? ColorToken::focusRing : ColorToken::border), 1.2));
  painter.setBrush(colors.get(ColorToken::accentSubtle));
  // The pen is 1.2 wide and centred on the outline; insetting by half of that, 0.6, keeps the
  // whole stroke inside the widget.
  painter.drawRoundedRect(QRectF(rect()).adjusted(0.6, 0.6, -0.6, -0.6), 12, 12);
}

void SupportContactTile::mouseReleaseEvent(QMouseEvent *event) {
  // Qt sends the release to the widget that took the press even if the pointer has left it, so the
  // rectangle check lets the user cancel by dragging off the card.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) openSheet();
}

void SupportContactTile::keyPressEvent(QKeyEvent *event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) {
    openSheet();
    return;
  }
  // Other keys go to the base class, which ignores them so that a parent can handle them.
  QWidget::keyPressEvent(event);
}

void SupportContactTile::openSheet() {
  const bool bengali = isBengaliContext(this);
  // The lambda captures nothing and takes the widget and language as parameters: parameters are
  // copied into the coroutine frame, while captures would die with the lambda object at the end of
  // this statement, before the sheet closes.
  fireAndForget(
      [](QWidget *context, bool bn) -> QCoro::Task<void> {
        // A named builder: g++ 12 destroys a lambda temporary inside a co_await expression twice.
        ModalContentBuilder<bool> builder = [bn](ModalRoute<bool> &route) {
          auto *panel = new QWidget(route.context());
          panel->setObjectName(QStringLiteral("support-contact-sheet"));
          auto *column = new QVBoxLayout(panel);
          column->setContentsMargins(24, 20, 24, 20);
          column->setSpacing(12);
          auto *title = new QLabel(SupportContactTile::titleText(bn), panel);
          title->setFont(kitFont(kitTextTheme().titleMedium, QFont::DemiBold));
          bindTextColor(title, ColorToken::fg);
          auto *note = new QLabel(trEnBn(bn, QStringLiteral("The support desk's contact details are not available in this version yet."),
                                         QStringLiteral("সাপোর্ট ডেস্কের যোগাযোগের তথ্য এই সংস্করণে এখনো নেই।")),
                                  panel);
          note->setWordWrap(true);
          bindTextColor(note, ColorToken::fgMuted);
          auto *close = new QPushButton(trEnBn(bn, QStringLiteral("Close"), QStringLiteral("বন্ধ করুন")), panel);
          close->setObjectName(QStringLiteral("support-contact-close"));
          // With panel as the context object, the connection ends when the panel is destroyed.
          QObject::connect(close, &QPushButton::clicked, panel, [&route] { route.dismiss(); });
          column->addWidget(title);
          column->addWidget(note);
          column->addWidget(close, 0, Qt::AlignRight);
          return panel;
        };
        co_await showAppModalSheet<bool>(context, std::move(builder));
      }(this, bengali),
      QStringLiteral("support contact sheet"));
}

}  // namespace tavro
