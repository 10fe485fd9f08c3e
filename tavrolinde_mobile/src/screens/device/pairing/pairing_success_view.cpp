/*
 * Builds the page that closes a pairing and plays its check mark in once. The constructor lays out
 * every part and then calls retell, which fills in the words that depend on the language and runs
 * again on each locale switch. The mark keeps no scale of its own: each animation value only asks
 * for a repaint, and the paint then asks the view for the scale. The two buttons just call the
 * functions handed in, so where they lead is the caller's business.
 */
#include "tavrolinde_mobile/src/screens/device/pairing/pairing_success_view_p.h"

#include "tavrolinde_mobile/src/screens/device/pairing/device_kinds.h"
#include "tavrolinde_shared/src/tokens/motion.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVariantAnimation>
#include <QVBoxLayout>

namespace tavro {

// The animation comes back stopped and with Qt's linear easing; the caller picks another curve if
// it wants one and starts it. The owner frees it as its QObject parent.
QVariantAnimation *makePairingAnimation(QObject *owner) {
  auto *animation = new QVariantAnimation(owner);
  animation->setStartValue(0.0);
  animation->setEndValue(1.0);
  animation->setDuration(420);
  return animation;
}

namespace {

// A check in a success-coloured circle, drawn at the scale its owner gives.
class PairSuccessMark final : public QWidget {
 public:
  PairSuccessMark(std::function<qreal()> scale, QWidget *parent) : QWidget(parent), scale_(std::move(scale)) {
    setObjectName(QStringLiteral("pair-success-mark"));
    setFixedSize(72, 72);
  }

 protected:
  void paintEvent(QPaintEvent *) override {
    const ViraroziColors &colors = ViraroziColors::of(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal s = scale_();
    // The run starts at 0, where there is nothing to draw yet.
    if (s <= 0) return;
    // The origin moves to the middle before the scaling, so the mark grows from its centre and the
    // coordinates below are offsets from it.
    painter.translate(width() / 2.0, height() / 2.0);
    painter.scale(s, s);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colors.get(ColorToken::successSubtle));
    painter.drawEllipse(QPointF(0, 0), 34, 34);
    painter.setBrush(colors.get(ColorToken::success));
    painter.drawEllipse(QPointF(0, 0), 26, 26);
    QPen tick(colors.get(ColorToken::successFg), 4.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(tick);
    painter.setBrush(Qt::NoBrush);
    // Short stroke down to the right, then the long one up. The farthest point, (12, -7), is about
    // 14 from the centre, well inside the inner circle's radius of 26.
    const QPointF points[] = {{-11, 1}, {-3, 9}, {12, -7}};
    painter.drawPolyline(points, 3);
  }

 private:
  std::function<qreal()> scale_;
};

}  // namespace

PairingSuccessView::PairingSuccessView(const PairSuccess &success, const std::optional<QString> &workspace,
                                       const QString &platform, bool bengali, std::function<void()> onContinue,
                                       std::function<void()> onPairAnother, QWidget *parent)
    : QWidget(parent), success_(success), workspace_(workspace), check_(makePairingAnimation(this)) {
  setObjectName(QStringLiteral("pair-success"));
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 8, 0, 0);
  column->setSpacing(12);
  // The mark is a child of the view, so it cannot outlive the object its lambda reads.
  auto *mark = new PairSuccessMark([this] { return checkScale(); }, this);
  column->addWidget(mark, 0, Qt::AlignHCenter);
  connect(check_, &QVariantAnimation::valueChanged, mark, [mark] { mark->update(); });

  // Only the two wordings are registered here; the title gets its text when retell applies them.
  auto *title = words_.add(new QLabel(this), QStringLiteral("Device paired successfully"), QStringLiteral("ডিভাইস সফলভাবে পেয়ার হয়েছে"));
  title->setObjectName(QStringLiteral("pair-success-title"));
  title->setAlignment(Qt::AlignCenter);
  title->setWordWrap(true);
  title->setFont(kitFont(kitTextTheme().titleLarge, QFont::DemiBold));
  bindTextColor(title, ColorToken::fg);
  column->addWidget(title);
  line_ = new QLabel(this);
  line_->setObjectName(QStringLiteral("pair-success-line"));
  // The line carries the device's name, whose characters must show as they are and not be read as
  // markup.
  line_->setTextFormat(Qt::PlainText);
  line_->setAlignment(Qt::AlignCenter);
  line_->setWordWrap(true);
  line_->setFont(kitFont(kitTextTheme().bodyMedium));
  bindTextColor(line_, ColorToken::fgMuted);
  column->addWidget(line_);

  auto *box = new QWidget(this);
  box->setObjectName(QStringLiteral("pair-success-rows"));
  box->setAttribute(Qt::WA_StyledBackground);
  bindStyleSheet(box, [](const ViraroziColors &colors) {
    return QStringLiteral("#pair-success-rows { background: %1; border: 1px solid %2; border-radius: 12px; }")
        .arg(cssColor(colors, ColorToken::surfaceSunken), cssColor(colors, ColorToken::border));
  });
  auto *grid = new QGridLayout(box);
  grid->setContentsMargins(14, 12, 14, 12);
  grid->setHorizontalSpacing(12);
  grid->setVerticalSpacing(8);
  grid->setColumnMinimumWidth(0, 92);
  grid->setColumnStretch(1, 1);
  int row = 0;
  // Noto Sans sets its digits at one width, so the id's figures line up as they are.
  const auto addRow = [&](const char *en, const char *bn, const QString &value) {
    auto *name = new QLabel(box);
    name->setFixedWidth(92);
    name->setFont(kitFont(kitTextTheme().bodySmall));
    bindTextColor(name, ColorToken::fgMuted);
    words_.add(name, QString::fromUtf8(en), QString::fromUtf8(bn));
    auto *shown = new QLabel(value, box);
    shown->setTextFormat(Qt::PlainText);
    shown->setWordWrap(true);
    shown->setTextInteractionFlags(Qt::TextSelectableByMouse);
    shown->setFont(kitFont(kitTextTheme().bodyMedium, QFont::Medium));
    bindTextColor(shown, ColorToken::fg);
    grid->addWidget(name, row, 0, Qt::AlignVCenter);
    grid->addWidget(shown, row, 1);
    ++row;
    return shown;
  };
  // Kept and left empty, because the kind's wording depends on the language and is set by retell.
  // The other values are fixed for the life of the view.
  kind_ = addRow("Type", "ধরন", QString());
  addRow("Platform", "প্ল্যাটফর্ম", platform);
  // Without a workspace the row is left out, though the line above still speaks of "your
  // workspace".
  if (workspace) addRow("Workspace", "ওয়ার্কস্পেস", *workspace);
  if (success.branchId) addRow("Branch", "শাখা", *success.branchId);
  addRow("Device ID", "ডিভাইস আইডি", success.deviceId);
  column->addWidget(box);

  auto *proceed = words_.add(new QPushButton(this), QStringLiteral("Continue to sign in"), QStringLiteral("সাইন ইন এ যান"));
  proceed->setObjectName(QStringLiteral("pair-success-continue"));
  proceed->setProperty("variant", QStringLiteral("filled"));
  proceed->setAutoDefault(false);
  proceed->setMinimumHeight(44);
  // The function moves into the lambda, which leaves the parameter empty from here on. An empty
  // function makes the button do nothing.
  connect(proceed, &QPushButton::clicked, this, [onContinue = std::move(onContinue)] {
    if (onContinue) onContinue();
  });
  column->addWidget(proceed);
  auto *another = words_.add(new QPushButton(this), QStringLiteral("Pair another device"), QStringLiteral("আরেকটি ডিভাইস পেয়ার করুন"));
  another->setObjectName(QStringLiteral("pair-success-another"));
  another->setProperty("variant", QStringLiteral("text"));
  another->setAutoDefault(false);
  connect(another, &QPushButton::clicked, this, [onPairAnother = std::move(onPairAnother)] {
    if (onPairAnother) onPairAnother();
  });
  column->addWidget(another, 0, Qt::AlignHCenter);
  // This has to follow the creation of line_ and kind_, which retell uses without a check. The
  // first language comes from the caller, later ones from the widget's context.
  retell(bengali);
  // A language switched while the view shows: its texts turn; the mark does not play again.
  watchLocale(this, [this] { retell(isBengaliContext(this)); });

  // OutBack runs past the end value and comes back, so the mark swells a little before it settles.
  check_->setEasingCurve(QEasingCurve::OutBack);
  // The run begins with construction, not with the first show, so the view should be built when it
  // is about to appear.
  check_->start();
}

void PairingSuccessView::retell(bool bengali) {
  words_.apply(bengali);
  // The device's name is the one it was registered with, in whichever language that was.
  const QString where = bengali ? workspace_.value_or(QStringLiteral("আপনার ওয়ার্কস্পেস"))
                                : workspace_.value_or(QStringLiteral("your workspace"));
  // The names are joined on rather than put through arg(), so a "%1" inside a name stays plain
  // text.
  line_->setText(bengali ? QStringLiteral("“") + success_.deviceName + QStringLiteral("” এখন ") + where +
                               QStringLiteral("-এর সাথে যুক্ত।")
                         : success_.deviceName + QStringLiteral(" is now connected to ") + where + QStringLiteral("."));
  kind_->setText(deviceKindLabel(success_.kind, bengali));
}

// Outside a run the scale is 1, so a repaint long after the animation still shows the whole mark.
// During a run the eased value is used and may pass 1: halfway, at 210 ms, it is about 1.09.
// Reduced motion gives 1 even while the animation runs, so the mark stands in place from the first
// paint.
qreal PairingSuccessView::checkScale() const {
  if (Motion::reduced()) return 1;
  return check_->state() == QAbstractAnimation::Running ? check_->currentValue().toReal() : 1.0;
}

}  // namespace tavro
