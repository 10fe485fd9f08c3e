/*
 * Builds the illustrated side of the sign-in page: a mesh background and, scrolling over it, the
 * brand, a headline, a text, three features and a picture with floating chips. These blocks are
 * wrapped in reveals that share one entrance animation. The panel's texts are stored in both
 * languages and written by retranslate, at the end of construction and again on a locale change;
 * the picture looks after its chip labels itself. The panel's height decides whether the picture
 * is shown, while setCapabilityChips decides whether it has chips and how wide it is.
 */
#include "tavrolinde_mobile/src/screens/login/login_hero_panel_p.h"

#include "tavrolinde_mobile/src/widgets/sign_in_kit.h"
#include "tavrolinde_shared/src/tokens/elevation.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/widgets/mesh_background_painter.h"
#include "tavrolinde_shared/src/widgets/skeleton.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace tavro {

namespace login_hero_detail {

// The painter is given finished colours, not tokens, so a new one has to be made whenever the
// palette changes.
MeshBackgroundPainter meshFor(const QWidget *widget) {
  const ViraroziColors &colors = ViraroziColors::of(widget);
  return MeshBackgroundPainter(colors.get(ColorToken::accent), colors.get(ColorToken::success),
                               colors.get(ColorToken::info), colors.get(ColorToken::fg), 1);
}

// The glyph is half as wide as its tile: 16 in the default tile of 32.
QLabel *iconTile(const QString &icon, QWidget *parent, int side = 32) {
  auto *tile = new QLabel(parent);
  tile->setFixedSize(side, side);
  tile->setAlignment(Qt::AlignCenter);
  tile->setPixmap(themedPixmap(icon, ColorToken::accent, side / 2, parent));
  bindStyleSheet(tile, [](const ViraroziColors &colors) {
    return QStringLiteral("QLabel { background: %1; border-radius: 8px; }").arg(cssColor(colors, ColorToken::accentSubtle));
  });
  return tile;
}

// The rings and the floating brand card, with the chips around them.
class OperationsVisual final : public QWidget {
 public:
  OperationsVisual(BusinessVertical vertical, bool chips, QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("login-hero-operations"));
    // The chips below are placed by fixed coordinates in this 560 by 300 area.
    setFixedSize(560, 300);
    setAccessibleName(QString());
    auto *card = new QWidget;
    card->setFixedSize(128, 128);
    auto *cardLayout = new QVBoxLayout(card);
    cardLayout->setContentsMargins(0, 0, 0, 0);
    cardLayout->addWidget(new LoginBrandTile(vertical, 76, card), 0, Qt::AlignCenter);
    card->setAttribute(Qt::WA_StyledBackground);
    card->setObjectName(QStringLiteral("hero-brand-card"));
    bindStyleSheet(card, [](const ViraroziColors &colors) {
      // A radius of 64 is half the card's side of 128, which makes the card a circle.
      return QStringLiteral("QWidget#hero-brand-card { background: %1; border: 1px solid %2; border-radius: 64px; }")
          .arg(cssColor(colors, ColorToken::surfaceElevated), cssColor(colors, ColorToken::border));
    });
    floatCard_ = new FloatingLoop(card, 4, 7000, 0, this);
    // The height is the card's 128 plus twice the amplitude of 4, which leaves room for the
    // movement both ways. The wrapper starts at x 216 and y 82, so it is centred.
    floatCard_->setGeometry((560 - 128) / 2, (300 - 136) / 2, 128, 136);
    struct Chip {
      const char *icon;
      const char *en;
      const char *bn;
      QPoint at;
      qreal amplitude;
      int periodMs;
      qreal phase;
      bool bars;
    };
    // Right-hand chips start at 392 because 392 plus their width of 168 is 560. The periods and
    // phases all differ, so the chips do not move in step.
    const Chip all[] = {
        {"receipt", "Sales", "বিক্রয়", {0, 8}, 6, 9000, 0.30, false},
        {"box-seam", "Inventory", "ইনভেন্টরি", {392, 8}, 5, 11000, 0.65, false},
        {"people", "Customers", "কাস্টমার", {0, 212}, 6, 10000, 0.15, false},
        {"graph-up", "Reports", "রিপোর্ট", {392, 212}, 5, 8000, 0.85, true},
    };
    for (const Chip &chip : all) {
      auto *box = new QWidget;
      box->setFixedSize(168, 64);
      box->setAttribute(Qt::WA_StyledBackground);
      box->setObjectName(QStringLiteral("hero-chip"));
      bindStyleSheet(box, [](const ViraroziColors &colors) {
        return QStringLiteral("QWidget#hero-chip { background: %1; border: 1px solid %2; border-radius: 14px; }")
            .arg(cssColor(colors, ColorToken::surfaceElevated), cssColor(colors, ColorToken::border));
      });
      auto *row = new QHBoxLayout(box);
      row->setContentsMargins(10, 8, 10, 8);
      row->setSpacing(8);
      row->addWidget(iconTile(QString::fromLatin1(chip.icon), box));
      auto *column = new QVBoxLayout;
      column->setSpacing(4);
      auto *label = new QLabel(trEnBn(parent, QString::fromUtf8(chip.en), QString::fromUtf8(chip.bn)), box);
      label->setTextFormat(Qt::PlainText);
      label->setFont(kitFont(kitTextTheme().labelMedium, 600));
      bindTextColor(label, ColorToken::fg);
      column->addWidget(label);
      // The pointers stay valid after the table goes out of scope, because string literals live as
      // long as the program.
      chipLabels_.append({label, chip.en, chip.bn});
      if (chip.bars) {
        column->addWidget(new MiniBars(MiniBars::Variant::signInChip, box));
      } else {
        auto *lines = new QVBoxLayout;
        lines->setSpacing(4);
        for (const int width : {76, 48}) {
          auto *bar = new QWidget(box);
          bar->setFixedSize(width, 5);
          bar->setAttribute(Qt::WA_StyledBackground);
          bindStyleSheet(bar, [](const ViraroziColors &colors) {
            return QStringLiteral("background: %1; border-radius: 2px;").arg(cssColor(colors, ColorToken::borderSubtle));
          });
          lines->addWidget(bar);
        }
        column->addLayout(lines);
      }
      row->addLayout(column, 1);
      auto *floating = new FloatingLoop(box, chip.amplitude, chip.periodMs, chip.phase, this);
      // Height for the chip, its travel up and down and one spare pixel: 77 for an amplitude of 6,
      // 75 for 5. The lower chips thus end at 289 and 287, inside the 300.
      floating->setGeometry(chip.at.x(), chip.at.y(), 168, 64 + int(2 * chip.amplitude) + 1);
      chips_.append(floating);
    }
    // Must follow the loop and the card: it goes through chips_ and moves floatCard_.
    setChips(chips);
    // The chips' words follow a language switched while the sign-in page shows.
    watchLocale(this, [this] {
      for (const ChipLabel &chip : chipLabels_) chip.label->setText(trEnBn(this, QString::fromUtf8(chip.en), QString::fromUtf8(chip.bn)));
    });
  }

  // Without the chips the picture is the rings and the card alone, and only as wide as the outer ring, so a
  // narrower panel holds it whole.
  void setChips(bool on) {
    for (QWidget *chip : chips_) chip->setVisible(on);
    // The 300 leaves a little over 9 on each side of the outer ring, which is 280 wide with a pen
    // of 1.5. The card moves from x 216 to 86 and keeps its y; the rings need no move, since
    // paintEvent centres them on the current width.
    const int width = on ? 560 : 300;
    setFixedSize(width, 300);
    floatCard_->move((width - 128) / 2, floatCard_->y());
  }

 protected:
  void paintEvent(QPaintEvent *) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Read at each paint, so the rings use the current palette without a stored colour. As the
    // parent's own painting, they lie beneath the card and the chips.
    const QColor accent = ViraroziColors::of(this).get(ColorToken::accent);
    const QPointF centre(width() / 2.0, height() / 2.0);
    // The outer ring is the fainter one; drawEllipse takes radii, hence 140 and 100.
    for (const auto &[diameter, alpha] : {std::pair{280.0, 0.10}, std::pair{200.0, 0.18}}) {
      QColor ring = accent;
      ring.setAlphaF(alpha);
      painter.setPen(QPen(ring, 1.5));
      painter.setBrush(Qt::NoBrush);
      painter.drawEllipse(centre, diameter / 2, diameter / 2);
    }
  }

 private:
  // The moving wrapper around the card, not the card itself.
  QWidget *floatCard_ = nullptr;
  // The wrappers as well, so hiding one hides the chip inside it.
  QList<QWidget *> chips_;
  struct ChipLabel {
    QLabel *label;
    const char *en, *bn;
  };
  QList<ChipLabel> chipLabels_;
};

}  // namespace login_hero_detail

LoginHeroPanel::LoginHeroPanel(QVariantAnimation *entrance, BusinessVertical vertical, bool capabilityChips,
                               QWidget *parent)
    : QWidget(parent) {
  using namespace login_hero_detail;
  setObjectName(QStringLiteral("login-hero-panel"));
  // The mesh is in no layout; resizeEvent gives it its size. It is lowered so that the scroll area
  // lies above it.
  mesh_ = new MeshBackgroundView(meshFor(this), this);
  mesh_->lower();
  ViraroziColors::watch(this, [this](const ViraroziColors &) { mesh_->setPainter(meshFor(this)); });

  // The content scrolls over the background when the panel is shorter than it.
  auto *scroll = new QScrollArea(this);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  // Content wider than the panel is cut off, not scrolled to. The widest fixed part is the picture
  // with chips: with the margins of 48 and 16 it needs 624.
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
  // The scroll area, its viewport and the content are separate layers, and each has to be
  // transparent for the mesh to show through.
  scroll->viewport()->setStyleSheet(QStringLiteral("background: transparent;"));
  auto *content = new QWidget;
  content->setObjectName(QStringLiteral("login-hero-content"));
  content->setStyleSheet(QStringLiteral("QWidget#login-hero-content { background: transparent; }"));
  scroll->setWidget(content);
  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(scroll);
  auto *column = new QVBoxLayout(content);
  // The right margin is narrow enough for the picture with its chips at 1180 wide, where the panel is 627.
  column->setContentsMargins(48, 64, 16, 32);
  column->setSpacing(18);
  // The row is put in a widget of its own because a reveal wraps a single widget.
  auto *brand = new QWidget;
  auto *brandRow = new QHBoxLayout(brand);
  brandRow->setContentsMargins(0, 0, 0, 0);
  brandRow->setSpacing(10);
  brandRow->addWidget(new LoginBrandTile(vertical, 44, brand));
  brandRow->addWidget(new LoginWordmark(vertical, 30, brand));
  brandRow->addStretch(1);
  column->addWidget(new EntranceReveal(entrance, brand, 0, 0.55, QPointF(0, 16), this));

  // Makes a label without text and records it with its two wordings. It stays blank until
  // retranslate runs at the end of the constructor. A text label made without this helper would
  // not follow a change of language.
  const auto text = [&](const TextStyle &style, int weight, ColorToken color, const char *en, const char *bn) {
    auto *label = new QLabel;
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setFont(kitFont(style, weight));
    bindTextColor(label, color);
    texts_.append({label, {QString::fromUtf8(en), QString::fromUtf8(bn)}});
    return label;
  };
  QLabel *headline = text(kitTextTheme().displaySmall, 700, ColorToken::fg, "Your workspace. Connected.",
                          "আপনার ওয়ার্কস্পেস। সংযুক্ত।");
  headline->setObjectName(QStringLiteral("login-hero-headline"));
  column->addWidget(new EntranceReveal(entrance, headline, 0.10, 0.65, QPointF(0, 16), this));
  QLabel *body = text(kitTextTheme().bodyLarge, 400, ColorToken::fgMuted,
                      "Access inventory, sales, customers and operations from one secure business platform.",
                      "ইনভেন্টরি, বিক্রয়, কাস্টমার ও অপারেশন — সবকিছু এক নিরাপদ বিজনেস প্ল্যাটফর্ম থেকে।");
  column->addWidget(new EntranceReveal(entrance, body, 0.18, 0.75, QPointF(0, 16), this));
  struct Feature {
    const char *icon;
    const char *en;
    const char *bn;
  };
  const Feature features[] = {{"box-seam", "Real-time inventory", "রিয়েল-টাইম ইনভেন্টরি"},
                              {"shield-check", "Secure workspace access", "নিরাপদ ওয়ার্কস্পেস অ্যাক্সেস"},
                              {"diagram-3", "Unified business operations", "একীভূত বিজনেস অপারেশন"}};
  // The bound has to match the number of entries in features.
  for (int i = 0; i < 3; ++i) {
    auto *row = new QWidget;
    auto *rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    rowLayout->setSpacing(12);
    rowLayout->addWidget(iconTile(QString::fromLatin1(features[i].icon), row));
    rowLayout->addWidget(text(kitTextTheme().bodyMedium, 500, ColorToken::fg, features[i].en, features[i].bn), 1);
    // Later rows get later numbers, 0.30 and 0.85, then 0.38 and 0.90, then 0.46 and 0.95. Their
    // offset is 12 to the left, where the other blocks have 16 downwards.
    column->addWidget(new EntranceReveal(entrance, row, 0.30 + 0.08 * i, 0.85 + 0.05 * i, QPointF(-12, 0), this));
  }
  visual_ = new OperationsVisual(vertical, capabilityChips, this);
  column->addSpacing(8);
  // The other methods reach this wrapper through visual_->parentWidget(), so the picture must stay
  // directly inside it. Were the panel itself the parent, hiding the picture would hide the whole
  // panel.
  column->addWidget(new EntranceReveal(entrance, visual_, 0.28, 0.95, QPointF(0, 16), this), 0, Qt::AlignLeft);
  column->addStretch(1);
  // Gives the labels their first text, so it must come after the last use of the helper.
  retranslate();
}

// The cast holds because the constructor stores an OperationsVisual in visual_. Besides hiding or
// showing the chips, the call changes the picture's width between 560 and 300.
void LoginHeroPanel::setCapabilityChips(bool on) { static_cast<login_hero_detail::OperationsVisual *>(visual_)->setChips(on); }

// Null while the panel is too low for the picture. isHidden looks at the wrapper's own state, so a
// hidden page around the panel does not by itself make the result null.
QWidget *LoginHeroPanel::operationsVisual() const { return visual_->parentWidget()->isHidden() ? nullptr : visual_; }

void LoginHeroPanel::resizeEvent(QResizeEvent *event) {
  QWidget::resizeEvent(event);
  mesh_->setGeometry(rect());
  // Hides the wrapper, not the picture, so the reveal takes up no room in the column either. A
  // height of exactly kVisualMinHeight still shows it.
  visual_->parentWidget()->setVisible(height() >= kVisualMinHeight);
}

void LoginHeroPanel::changeEvent(QEvent *event) {
  // The chips are not handled here: the picture has its own locale watch.
  if (event->type() == QEvent::LocaleChange) retranslate();
  QWidget::changeEvent(event);
}

void LoginHeroPanel::retranslate() {
  // The cast holds because texts_ is filled by the constructor's text helper, which makes QLabels.
  for (const auto &[widget, pair] : texts_) static_cast<QLabel *>(widget)->setText(trEnBn(this, pair.first, pair.second));
}

}  // namespace tavro
