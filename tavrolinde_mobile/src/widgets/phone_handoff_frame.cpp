/*
 * Lays out a two-page box once, at construction, and from then on switches pages and rewrites
 * texts. A deriving panel reaches the buttons through the accessors, can add lines of its own with
 * addSessionLine, and pushes its state in through showState, which settles the page, the busy look
 * of the button, the hint and the QR payload. The payload goes to a small painting widget that
 * turns it into modules and fills them as squares. The language is held in bengali_, which a
 * locale watcher refreshes before it retells the texts.
 */
#include "tavrolinde_mobile/src/widgets/phone_handoff_frame.h"

#include "tavrolinde_mobile/src/hardware/printer/qr_code.h"
#include "tavrolinde_mobile/src/widgets/entry_view_parts.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/widgets/button_spinner.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSizePolicy>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace tavro {

namespace {

constexpr int kQrSide = 132;

QLabel *handoffLine(const QString &text, ColorToken tone, int pixelSize, int weight, const QString &key, QWidget *parent) {
  QLabel *label = entryText(text, kitTextTheme().bodySmall, tone, key, parent);
  // Starts from the font entryText gave the label, so the family stays the kit's and just the size
  // and weight are replaced.
  QFont font = label->font();
  font.setPixelSize(pixelSize);
  font.setWeight(QFont::Weight(weight));
  label->setFont(font);
  label->setWordWrap(true);
  return label;
}

}  // namespace

// The capture link as a QR code, whole pixels per module so a phone's camera reads it.
class PhoneHandoffQrView final : public QWidget {
 public:
  PhoneHandoffQrView(const QString &key, QWidget *parent) : QWidget(parent) {
    setObjectName(key);
    setFixedSize(kQrSide, kQrSide);
  }
  void setText(const QString &text) {
    // showState passes the payload on each call that has one, so an unchanged text returns here
    // without a new encoding or a repaint.
    if (text == text_) return;
    text_ = text;
    modules_ = qrModules(text);
    update();
  }

 protected:
  void paintEvent(QPaintEvent *) override {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    // Reached before the first payload, leaving a blank white square; the size test also keeps the
    // division below from dividing by zero.
    if (!modules_ || modules_->size == 0) return;
    const int quiet = 6;
    // Integer division rounds a module down to whole pixels and the rest widens the white margin:
    // 25 modules give 120 / 25 = 4, so 100 pixels are drawn from offset 16, while 33 modules give
    // 3, so 99 pixels, again from 16.
    const int cell = qMax(1, (kQrSide - 2 * quiet) / modules_->size);
    const int drawn = cell * modules_->size;
    const int left = (width() - drawn) / 2;
    const int top = (height() - drawn) / 2;
    for (int y = 0; y < modules_->size; ++y) {
      for (int x = 0; x < modules_->size; ++x) {
        if (modules_->isDark(x, y)) painter.fillRect(left + x * cell, top + y * cell, cell, cell, Qt::black);
      }
    }
  }

 private:
  QString text_;
  std::optional<QrModules> modules_;
};

PhoneHandoffFrame::PhoneHandoffFrame(const QString &keyPrefix, ColorToken background, QWidget *parent)
    : QFrame(parent), keyPrefix_(keyPrefix) {
  const QString panelKey = keyPrefix + QStringLiteral("-panel");
  setObjectName(panelKey);
  bengali_ = isBengaliContext(parent ? parent : this);
  const bool bn = bengali_;
  setFrameShape(QFrame::NoFrame);
  setAttribute(Qt::WA_StyledBackground, true);
  // The selector uses this frame's own object name, so the border and background do not spread to
  // the labels and buttons inside it.
  bindStyleSheet(this, [panelKey, background](const ViraroziColors &colors) {
    return QStringLiteral("#%1 { border: 1px solid %2; border-radius: 12px; background: %3; }")
        .arg(panelKey, cssColor(colors, ColorToken::border), cssColor(colors, background));
  });
  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(12, 12, 12, 12);
  views_ = new QStackedWidget(this);
  outer->addWidget(views_);

  auto *idle = new QWidget(views_);
  auto *idleColumn = new QVBoxLayout(idle);
  idleColumn->setContentsMargins(0, 0, 0, 0);
  idleColumn->setSpacing(6);
  mint_ = new QPushButton(themedIcon(QStringLiteral("qr-code"), ColorToken::accent, idle),
                          trEnBn(bn, QStringLiteral("Use a phone as the camera"), QStringLiteral("ফোনকে ক্যামেরা হিসেবে ব্যবহার করুন")), idle);
  mint_->setObjectName(keyPrefix + QStringLiteral("-mint"));
  mint_->setProperty("variant", QStringLiteral("outlined"));
  mint_->setMinimumHeight(44);
  mintSpinner_ = new ButtonSpinner(16, ColorToken::accent, mint_);
  mintSpinner_->hide();
  idleColumn->addWidget(mint_, 0, Qt::AlignLeft);
  idleHint_ = handoffLine(QString(), ColorToken::fgMuted, 12, QFont::Normal, keyPrefix + QStringLiteral("-hint"), idle);
  idleColumn->addWidget(idleHint_);
  // Height the box is given beyond the hint's lines goes below them, not between the button and its hint.
  idleColumn->addStretch(1);
  // This is page 0 and the session view below is page 1; showState selects them by number, so the
  // order of adding matters.
  views_->addWidget(idle);

  auto *active = new QWidget(views_);
  auto *row = new QHBoxLayout(active);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(12);
  qr_ = new PhoneHandoffQrView(keyPrefix + QStringLiteral("-qr"), active);
  row->addWidget(qr_, 0, Qt::AlignTop);
  sessionColumn_ = new QVBoxLayout;
  sessionColumn_->setSpacing(6);
  title_ = handoffLine(trEnBn(bn, QStringLiteral("Scan with the capture phone"), QStringLiteral("ক্যাপচার ফোন দিয়ে স্ক্যান করুন")), ColorToken::fg, 14,
                       QFont::DemiBold, keyPrefix + QStringLiteral("-title"), active);
  sessionColumn_->addWidget(title_);
  countdown_ = handoffLine(QString(), ColorToken::fgMuted, 12, QFont::Normal, keyPrefix + QStringLiteral("-countdown"), active);
  sessionColumn_->addWidget(countdown_);
  stop_ = new QPushButton(themedIcon(QStringLiteral("x-circle"), ColorToken::accent, active),
                          trEnBn(bn, QStringLiteral("Stop phone capture"), QStringLiteral("ফোন ক্যাপচার বন্ধ করুন")), active);
  stop_->setObjectName(keyPrefix + QStringLiteral("-stop"));
  stop_->setProperty("variant", QStringLiteral("text"));
  stop_->setMinimumHeight(40);
  sessionColumn_->addWidget(stop_, 0, Qt::AlignLeft);
  sessionColumn_->addStretch(1);
  row->addLayout(sessionColumn_, 1);
  views_->addWidget(active);
  watchLocale(this, [this] {
    // Refreshed first, because the texts below and a languageChanged override that asks bengali()
    // depend on it. The hint is not retold here: it changes through showState.
    bengali_ = isBengaliContext(this);
    mint_->setText(trEnBn(bengali_, QStringLiteral("Use a phone as the camera"), QStringLiteral("ফোনকে ক্যামেরা হিসেবে ব্যবহার করুন")));
    title_->setText(trEnBn(bengali_, QStringLiteral("Scan with the capture phone"), QStringLiteral("ক্যাপচার ফোন দিয়ে স্ক্যান করুন")));
    stop_->setText(trEnBn(bengali_, QStringLiteral("Stop phone capture"), QStringLiteral("ফোন ক্যাপচার বন্ধ করুন")));
    languageChanged();
  });
}

PhoneHandoffFrame::~PhoneHandoffFrame() = default;

QLabel *PhoneHandoffFrame::addSessionLine(ColorToken tone, int weight, const QString &keySuffix) {
  QLabel *line = handoffLine(QString(), tone, 12, weight, keyPrefix_ + keySuffix, stop_->parentWidget());
  // Inserting at Stop's current index pushes Stop down, so lines keep the order of the calls:
  // after the title and the countdown Stop is at 2, the first line takes 2 and moves Stop to 3,
  // and the second takes 3.
  sessionColumn_->insertWidget(sessionColumn_->indexOf(stop_), line);
  return line;
}

void PhoneHandoffFrame::showState(bool minting, bool mintFailed, const QString &idleHint, const std::optional<QString> &qrPayload) {
  mint_->setEnabled(!minting);
  ButtonSpinner::showInIconPlace(mint_, mintSpinner_, minting, themedIcon(QStringLiteral("qr-code"), ColorToken::accent, mint_));
  idleHint_->setText(mintFailed ? trEnBn(bengali_, QStringLiteral("Couldn't start phone capture — check the connection and retry."),
                                         QStringLiteral("এই মুহূর্তে ফোন-ক্যামেরা চালু করা যায়নি — সংযোগ দেখে আবার চেষ্টা করুন।"))
                                : idleHint);
  // Must come before the loop, which compares each page with the current index.
  views_->setCurrentIndex(qrPayload ? 1 : 0);
  // The box takes the height of the view it shows, not of the taller one.
  for (int i = 0; i < views_->count(); ++i) {
    // The stacked layout counts a page with an Ignored policy as zero in its size hint, so the
    // hidden page stops holding the box open.
    const QSizePolicy::Policy policy = i == views_->currentIndex() ? QSizePolicy::Preferred : QSizePolicy::Ignored;
    views_->widget(i)->setSizePolicy(policy, policy);
  }
  views_->updateGeometry();
  if (qrPayload) qr_->setText(*qrPayload);
}

}  // namespace tavro
