/*
 * Decides which ways of adding a product a shop is offered, shows them as a row of pills, and
 * provides the save shortcut with its hint. addModePills() computes labels and selection from the
 * shop flags and the current mode, and AddModeSelector::setPills() turns that list into buttons. A
 * click only calls the selector's callback, so the highlight moves when the owner passes in a new
 * list. The shortcut object starts disabled and saves nothing until it is enabled.
 */
#include "tavrolinde_mobile/src/screens/inventory/product_add/product_add_mode_p.h"

#include "tavrolinde_mobile/src/util/desktop_platform.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QVBoxLayout>

namespace tavro {

// The order of the tests settles overlapping flags: gadget with nonPharmacy gives catalog,
// supershop with nonPharmacy gives grocery, and only three false flags give dgda.
AddMode initialAddMode(bool gadget, bool supershop, bool nonPharmacy) {
  if (gadget) return AddMode::catalog;
  if (supershop) return AddMode::grocery;
  if (nonPharmacy) return AddMode::custom;
  return AddMode::dgda;
}

// False only for a non-pharmacy shop that is neither gadget nor supershop, the case in which
// initialAddMode() returns custom.
bool addModeSelectorShown(bool gadget, bool supershop, bool nonPharmacy) { return !nonPharmacy || gadget || supershop; }

// catalog itself counts too, the mode in which no hit has been picked yet.
bool isFederatedMode(AddMode mode) {
  return mode == AddMode::catalog || mode == AddMode::laptop || mode == AddMode::mobile || mode == AddMode::gadget;
}

// The key becomes part of each pill button's object name, so changing one renames the button. A
// value outside the enum gives an empty string.
QString addModeKey(AddMode mode) {
  switch (mode) {
    case AddMode::dgda: return QStringLiteral("dgda");
    case AddMode::surgical: return QStringLiteral("surgical");
    case AddMode::grocery: return QStringLiteral("grocery");
    case AddMode::custom: return QStringLiteral("custom");
    case AddMode::catalog: return QStringLiteral("catalog");
    case AddMode::laptop: return QStringLiteral("laptop");
    case AddMode::mobile: return QStringLiteral("mobile");
    case AddMode::gadget: return QStringLiteral("gadget");
  }
  return {};
}

QList<AddModePill> addModePills(AddMode current, bool gadget, bool supershop, bool bn) {
  const auto pill = [&](AddMode mode, const char *icon, const QString &en, const QString &bengali) {
    // The catalogue pill stands for every mode but custom: with laptop as the current mode "From
    // catalog" is lit. This fits because it is offered beside Custom alone. Other pills need an
    // exact match.
    const bool selected = mode == AddMode::catalog ? current != AddMode::custom : current == mode;
    return AddModePill{QString::fromLatin1(icon), trEnBn(bn, en, bengali), selected, mode};
  };
  const AddModePill custom = pill(AddMode::custom, "pencil", QStringLiteral("Custom"), QStringLiteral("কাস্টম"));
  const AddModePill grocery = pill(AddMode::grocery, "basket", QStringLiteral("Grocery"), QStringLiteral("গ্রোসারি"));
  if (gadget) return {pill(AddMode::catalog, "search", QStringLiteral("From catalog"), QStringLiteral("ক্যাটালগ থেকে")), custom};
  if (supershop) return {grocery, custom};
  return {pill(AddMode::dgda, "capsule-pill", QStringLiteral("DGDA"), QStringLiteral("ডিজিডিএ")),
          pill(AddMode::surgical, "shield-check", QStringLiteral("Surgical"), QStringLiteral("সার্জিক্যাল")), grocery, custom};
}

namespace {

// Filled with the accent while selected, plain otherwise.
void styleModePill(QPushButton *button, const ViraroziColors &colors) {
  // The state is read from the button's properties, so the colour watcher and setPills() can both
  // restyle it without passing anything along. An unset property reads as false.
  const bool on = button->property("selectedPill").toBool();
  button->setIcon(themedIcon(button->property("pillIcon").toString(), on ? ColorToken::accentFg : ColorToken::fgMuted, button));
  // The radius of 24 is half the 48 minimum height set in setPills(), which gives fully rounded
  // ends.
  button->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border: 1px solid %3; border-radius: 24px;"
                                       " padding: 0 18px; font-weight: 600; }")
                            .arg(cssColor(colors, on ? ColorToken::accent : ColorToken::surface),
                                 cssColor(colors, on ? ColorToken::accentFg : ColorToken::fg),
                                 cssColor(colors, on ? ColorToken::accent : ColorToken::border)));
}

}  // namespace

AddModeSelector::AddModeSelector(std::function<void(AddMode)> onSelect, QWidget *parent)
    : QScrollArea(parent), onSelect_(std::move(onSelect)) {
  setObjectName(QStringLiteral("product-add-mode"));
  setFrameShape(QFrame::NoFrame);
  setWidgetResizable(true);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  row_ = new QWidget(this);
  row_->setObjectName(QStringLiteral("product-add-mode-row"));
  layout_ = new QHBoxLayout(row_);
  layout_->setContentsMargins(0, 0, 0, 0);
  layout_->setSpacing(8);
  // The stretch keeps the pills to the left and remains the last item of the layout; setPills()
  // counts on that.
  layout_->addStretch(1);
  setWidget(row_);
  fitHeight();
  viewport()->setAutoFillBackground(false);
  // This must follow setWidget(), which switches the row's background filling on.
  row_->setAutoFillBackground(false);
}

void AddModeSelector::setPills(const QList<AddModePill> &pills) {
  // An unchanged list costs nothing, so callers may pass it on each refresh.
  if (pills == pills_) return;
  // The same modes in another language keep their buttons (and the one that has the focus): only the words turn.
  const bool sameModes = pills.size() == pills_.size() &&
                         std::equal(pills.begin(), pills.end(), pills_.begin(),
                                    [](const AddModePill &a, const AddModePill &b) { return a.mode == b.mode; });
  pills_ = pills;
  if (!sameModes) {
    // Stops at one item to spare the trailing stretch: four pills and the stretch make five items,
    // of which four are taken.
    while (layout_->count() > 1) {
      QLayoutItem *item = layout_->takeAt(0);
      if (QWidget *widget = item->widget()) {
        // Deletion is deferred because setPills() may be running inside this button's own click
        // handler. Hiding it at once keeps the old pill from showing until then.
        widget->hide();
        widget->deleteLater();
      }
      delete item;
    }
    for (int i = 0; i < pills_.size(); ++i) {
      const AddModePill &pill = pills_[i];
      auto *button = new QPushButton(pill.label, row_);
      button->setObjectName(QStringLiteral("product-add-mode-") + addModeKey(pill.mode));
      button->setCursor(Qt::PointingHandCursor);
      button->setMinimumHeight(48);
      button->setAutoDefault(false);
      // The mode is copied because pill refers into pills_, which a later call replaces.
      const AddMode mode = pill.mode;
      connect(button, &QPushButton::clicked, this, [this, mode] {
        if (onSelect_) onSelect_(mode);
      });
      // styleModePill() reads this property, so it is set before the watcher is attached.
      button->setProperty("pillIcon", pill.icon);
      ViraroziColors::watch(button, [button](const ViraroziColors &colors) { styleModePill(button, colors); });
      layout_->insertWidget(i, button);
    }
  }
  for (int i = 0; i < pills_.size(); ++i) {
    // The cast holds because items 0 to size-1 are the buttons, in the order of pills_, with the
    // stretch behind them.
    auto *button = static_cast<QPushButton *>(layout_->itemAt(i)->widget());
    if (button->text() != pills_[i].label) button->setText(pills_[i].label);
    // A new button has no such property yet and reads as false, so among new buttons only the
    // selected one is restyled here.
    if (button->property("selectedPill").toBool() == pills_[i].selected) continue;
    button->setProperty("selectedPill", pills_[i].selected);
    styleModePill(button, ViraroziColors::of(button));
  }
  fitHeight();
}

void AddModeSelector::resizeEvent(QResizeEvent *event) {
  QScrollArea::resizeEvent(event);
  // The width decides whether the scroll bar is needed, so each resize measures again.
  fitHeight();
}

void AddModeSelector::fitHeight() {
  const bool scrolls = row_->sizeHint().width() > width();
  // 52 leaves 4 pixels beyond the 48 of a button. A row 520 wide in a width of 360 with a bar 14
  // high gives 66.
  const int height = 52 + (scrolls ? horizontalScrollBar()->sizeHint().height() : 0);
  // setFixedHeight() can itself cause a resize and lead back here; the comparison ends that loop.
  // The minimum is compared too, since a height can match without having been fixed.
  if (this->height() != height || minimumHeight() != height) setFixedHeight(height);
}

QString productAddSaveChordLabel(const QWidget *) {
#if defined(Q_OS_MACOS) || defined(Q_OS_IOS)
  return QStringLiteral("⌘+Enter");
#else
  return QStringLiteral("Ctrl+Enter");
#endif
}

// The shortcuts belong to the host but their handlers use this object, so it must stay alive and
// in place as long as they can fire.
ProductAddKeyboard::ProductAddKeyboard(QWidget *host, std::function<void()> onSave) : onSave_(std::move(onSave)) {
  // Qt swaps Control and Meta on macOS, so listing both covers Command and Control there.
  // Key_Return is the main key, Key_Enter the one on the keypad.
  const QList<QKeySequence> chords{QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter),
                                   QKeySequence(Qt::META | Qt::Key_Return), QKeySequence(Qt::META | Qt::Key_Enter)};
  for (const QKeySequence &chord : chords) {
    auto *shortcut = new QShortcut(chord, host);
    shortcut->setObjectName(QStringLiteral("product-add-save-chord"));
    shortcut->setContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(shortcut, &QShortcut::activated, host, [this] {
      // Checked at each press, so setEnabled() takes effect without touching the shortcuts.
      if (enabled_ && onSave_) onSave_();
    });
  }
}

ProductAddSaveChordHint::ProductAddSaveChordHint(bool bn, QWidget *parent) : QWidget(parent) {
  setObjectName(QStringLiteral("product-add-save-chord-hint"));
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  label_ = new QLabel(this);
  label_->setFont(kitFont(kitTextTheme().bodySmall));
  bindTextColor(label_, ColorToken::fgMuted);
  column->addWidget(label_);
  // Each language has its own sentence around the chord because the word order differs.
  const auto tell = [this](bool bengali) {
    const QString chord = productAddSaveChordLabel(this);
    label_->setText(bengali ? QStringLiteral("পণ্য তৈরি করতে ") + chord + QStringLiteral(" চাপুন।")
                            : QStringLiteral("Press ") + chord + QStringLiteral(" to create the product."));
  };
  // The first text follows the bn argument; later ones follow the language found from the widget's
  // context.
  tell(bn);
  watchLocale(this, [this, tell] { tell(isBengaliContext(this)); });
  setVisible(isDesktopPlatform());
}

QString ProductAddSaveChordHint::text() const { return label_->text(); }

}  // namespace tavro
