/*
 * Turns a list of saved workspaces into the panel the launcher shows, along with the sorting, age
 * texts and icons it needs. WorkspacePanel is built once from a WorkspacePanelSetup and not
 * updated afterwards: a change of list, query or opening state means a new panel. Clicks on its
 * cards and buttons are passed to the callbacks in the setup, so the panel does no navigation
 * itself. SavedWorkspaceCard paints itself and works out its texts for screen readers and its age
 * line at construction, against the time it is given.
 */
#include "tavrolinde_mobile/src/screens/launcher/workspace_panel_p.h"

#include "tavrolinde_mobile/src/util/strings.h"
#include "tavrolinde_mobile/src/widgets/plain_text_label.h"
#include "tavrolinde_mobile/src/widgets/sign_in_kit.h"
#include "tavrolinde_shared/src/tokens/elevation.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/widgets/button_spinner.h"
#include "tavrolinde_shared/src/widgets/skeleton.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace tavro {

// Sorts its own copy: workspaces with a last-used time first, newest at the top, then those
// without one. The sort is stable, so equal entries keep their stored order. For A without a time,
// B at 10:00 and C at 12:00 the result is C, B, A.
QList<Workspace> orderWorkspaces(QList<Workspace> workspaces) {
  std::stable_sort(workspaces.begin(), workspaces.end(), [](const Workspace &a, const Workspace &b) {
    if (a.lastUsedAt.has_value() != b.lastUsedAt.has_value()) return a.lastUsedAt.has_value();
    // Two entries without a time count as equal; answering true for both orders would break the
    // rule std::stable_sort relies on.
    if (!a.lastUsedAt) return false;
    return *a.lastUsedAt > *b.lastUsedAt;
  });
  return workspaces;
}

// Rounds down at each step, so 5400 seconds make 90 minutes and read "Opened 1h ago". A time later
// than now gives negative minutes and reads "Opened just now".
QString relativeLastOpened(bool bengali, const QDateTime &time, const QDateTime &now) {
  const qint64 seconds = time.secsTo(now);
  const qint64 minutes = seconds / 60;
  const qint64 hours = minutes / 60;
  const qint64 days = hours / 24;
  if (minutes < 1) return trEnBn(bengali, QStringLiteral("Opened just now"), QStringLiteral("এইমাত্র খোলা হয়েছে"));
  if (hours < 1) {
    return trEnBn(bengali, QStringLiteral("Opened %1 min ago").arg(minutes), QStringLiteral("%1 মিনিট আগে খোলা হয়েছে").arg(toBengaliDigits(QString::number(minutes), true)));
  }
  if (days < 1) {
    return trEnBn(bengali, QStringLiteral("Opened %1h ago").arg(hours), QStringLiteral("%1 ঘণ্টা আগে খোলা হয়েছে").arg(toBengaliDigits(QString::number(hours), true)));
  }
  // Goes by elapsed time and not by the calendar: anything from 24 to just under 48 hours counts
  // as yesterday.
  if (days == 1) return trEnBn(bengali, QStringLiteral("Opened yesterday"), QStringLiteral("গতকাল খোলা হয়েছে"));
  if (days < 30) {
    return trEnBn(bengali, QStringLiteral("Opened %1 days ago").arg(days), QStringLiteral("%1 দিন আগে খোলা হয়েছে").arg(toBengaliDigits(QString::number(days), true)));
  }
  return trEnBn(bengali, QStringLiteral("Opened a while ago"), QStringLiteral("বেশ কিছুদিন আগে খোলা হয়েছে"));
}

// A shorter, English-only form of the age. 150 minutes give "2h ago" and 1500 minutes, 25 hours,
// give "1d ago"; days have no upper limit, so 45 days read "45d ago".
QString switcherAge(const QDateTime &time, const QDateTime &now) {
  const qint64 minutes = time.secsTo(now) / 60;
  if (minutes < 1) return QStringLiteral("just now");
  if (minutes < 60) return QStringLiteral("%1m ago").arg(minutes);
  if (minutes / 60 < 24) return QStringLiteral("%1h ago").arg(minutes / 60);
  return QStringLiteral("%1d ago").arg(minutes / 60 / 24);
}

QString workspaceIcon(const Workspace &workspace) {
  if (workspace.businessType == QLatin1String("supermarket")) return QStringLiteral("basket");
  if (workspace.businessType == QLatin1String("gadget")) return QStringLiteral("phone");
  if (workspace.businessType == QLatin1String("motors")) return QStringLiteral("car-front");
  // Any other business type, an empty one included, gets this icon.
  return QStringLiteral("capsule-pill");
}

// --- SavedWorkspaceCard -----------------------------------------------------------------------------------

SavedWorkspaceCard::SavedWorkspaceCard(Workspace workspace, bool mostRecent, bool opening, bool enabled,
                                       const QDateTime &now, QWidget *parent)
    : QAbstractButton(parent), workspace_(std::move(workspace)), mostRecent_(mostRecent), opening_(opening) {
  setObjectName(QStringLiteral("launcher-workspace-") + workspace_.slug);
  setEnabled(enabled);
  setFocusPolicy(Qt::StrongFocus);
  // The arrow cursor shows that the card cannot be pressed while a workspace is being opened.
  setCursor(enabled ? Qt::PointingHandCursor : Qt::ArrowCursor);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  const bool bengali = isBengaliContext(parent);
  secondLine_ = workspace_.slug;
  // Collects what the card shows into one spoken line, since painted text is invisible to screen
  // readers. A recent workspace "Shop" with slug "shop-1" becomes "Shop, shop-1, most recent,
  // Opened 5 min ago".
  QStringList label{workspace_.name.isEmpty() ? workspace_.slug : workspace_.name, workspace_.slug};
  if (mostRecent_) label << trEnBn(bengali, QStringLiteral("most recent"), QStringLiteral("সাম্প্রতিকতম"));
  // Without a last-used time the second line is the slug alone.
  if (workspace_.lastUsedAt) {
    const QString age = relativeLastOpened(bengali, *workspace_.lastUsedAt, now);
    secondLine_ += QStringLiteral(" · ") + age;
    label << age;
  }
  setAccessibleName(label.join(QStringLiteral(", ")));
  setAccessibleDescription(trEnBn(bengali, QStringLiteral("Opens this workspace"), QStringLiteral("এই ওয়ার্কস্পেসটি খোলে")));
  // spinner_ stays null on the other cards, and paintEvent() draws the arrow there.
  if (opening_) {
    spinner_ = new ButtonSpinner(18, ColorToken::accent, this);
  }
  // The colours are read while painting, so a theme change needs no more than a repaint.
  repaintOnThemeChange(this);
}

QSize SavedWorkspaceCard::sizeHint() const { return {360, 68}; }

void SavedWorkspaceCard::enterEvent(QEnterEvent *event) {
  hovered_ = true;
  update();
  QAbstractButton::enterEvent(event);
}

void SavedWorkspaceCard::leaveEvent(QEvent *event) {
  hovered_ = false;
  update();
  QAbstractButton::leaveEvent(event);
}

// Paints from back to front: shadow, box, icon tile, name with badge, second line, then arrow. The
// positions of tile and text derive from box, so they move with it when the card is pressed.
void SavedWorkspaceCard::paintEvent(QPaintEvent *) {
  const ViraroziColors &colors = ViraroziColors::of(this);
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  // The inset leaves room for the 1.4 px border, half of which, 0.7 px, lies outside the box.
  QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
  if (isDown() && isEnabled()) {
    const QPointF c = box.center();
    // A pressed card shrinks to 99 percent around its centre: 0.495 of the size on each side.
    box = QRectF(c.x() - box.width() * 0.495, c.y() - box.height() * 0.495, box.width() * 0.99, box.height() * 0.99);
  }
  QColor border = colors.get(ColorToken::border);
  // Keyboard focus wins over hover, and hover over the mark of the most recent card, so a focused
  // card always shows the focus ring colour.
  if (hasFocus()) {
    border = colors.get(ColorToken::focusRing);
  } else if (hovered_) {
    border = colors.get(ColorToken::borderStrong);
  } else if (mostRecent_) {
    border = colors.get(ColorToken::accent);
    border.setAlphaF(0.35);
  }
  if (hovered_ && isEnabled()) paintBoxShadows(painter, box, 14, Elevation::medium(colors.brightness()));
  painter.setPen(QPen(border, 1.4));
  painter.setBrush(colors.get(hovered_ ? ColorToken::surfaceElevated : ColorToken::surface));
  painter.drawRoundedRect(box, 14, 14);
  // Set after the box is drawn, so a disabled card fades its content but keeps a solid background
  // and border.
  if (!isEnabled()) painter.setOpacity(0.6);
  // The icon tile.
  const QRectF tile(box.left() + 14, box.center().y() - 20, 40, 40);
  painter.setPen(Qt::NoPen);
  painter.setBrush(colors.get(ColorToken::accentSubtle));
  painter.drawRoundedRect(tile, 10, 10);
  // The 20 px icon sits 10 px inside the 40 px tile, which centres it.
  painter.drawPixmap(QPointF(tile.left() + 10, tile.top() + 10), themedPixmap(workspaceIcon(workspace_), ColorToken::accent, 20, this));
  const int textLeft = int(tile.right()) + 12;
  // Kept free at the right for the arrow or spinner. A card 360 px wide has its tile from 15 to 55
  // and its text from 67, which leaves 360 - 67 - 40 = 253 px.
  const int trailing = 40;
  const int textWidth = width() - textLeft - trailing;
  QFont nameFont = kitFont(kitTextTheme().titleSmall, 600);
  QFont lineFont = kitFont(kitTextTheme().bodySmall);
  const QFontMetrics nameMetrics(nameFont);
  const QFontMetrics lineMetrics(lineFont);
  QString badge;
  int badgeWidth = 0;
  if (mostRecent_) {
    badge = trEnBn(this, QStringLiteral("Recent"), QStringLiteral("সাম্প্রতিক"));
    // The 16 px are the padding of the pill, 8 at either end.
    badgeWidth = QFontMetrics(kitFont(kitTextTheme().labelSmall, 600)).horizontalAdvance(badge) + 16;
  }
  // The name is shortened before the badge is placed, so a long name cannot push the badge out.
  // With 253 px of text and a badge of 56, the name gets 253 - 64 = 189.
  const QString name = fitText(nameMetrics, workspace_.name.isEmpty() ? workspace_.slug : workspace_.name,
                               textWidth - (badgeWidth ? badgeWidth + 8 : 0));
  // Centres the two lines as one block; the 2 is the gap between them.
  const int top = int(box.center().y()) - (nameMetrics.height() + lineMetrics.height() + 2) / 2;
  painter.setFont(nameFont);
  painter.setPen(colors.get(ColorToken::fg));
  painter.drawText(QRect(textLeft, top, textWidth, nameMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter, name);
  if (!badge.isEmpty()) {
    // Follows the end of the shortened name, not the edge of the card, so name and badge stay
    // together.
    const QRectF pill(textLeft + nameMetrics.horizontalAdvance(name) + 8, top + (nameMetrics.height() - 18) / 2.0, badgeWidth, 18);
    painter.setBrush(colors.get(ColorToken::accentSubtle));
    painter.drawRoundedRect(pill, 9, 9);
    painter.setFont(kitFont(kitTextTheme().labelSmall, 600));
    painter.setPen(colors.get(ColorToken::accent));
    painter.drawText(pill, Qt::AlignCenter, badge);
  }
  painter.setFont(lineFont);
  painter.setPen(colors.get(ColorToken::fgMuted));
  painter.drawText(QRect(textLeft, top + nameMetrics.height() + 2, textWidth, lineMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                   fitText(lineMetrics, secondLine_, textWidth));
  if (spinner_) {
    // The spinner takes the arrow's place. At 18 px wide it would end 14 px from the right edge.
    spinner_->move(width() - 32, (height() - spinner_->height()) / 2);
    return;
  }
  // Hovering nudges the arrow 2 px to the right, from 16 to 14 px off the edge.
  const int shift = hovered_ ? 2 : 0;
  painter.drawPixmap(width() - 34 + shift, (height() - 18) / 2,
                     themedPixmap(QStringLiteral("arrow-right"), hovered_ ? ColorToken::accent : ColorToken::fgSubtle, 18, this));
}

// --- WorkspacePanel ---------------------------------------------------------------------------------------

namespace workspace_panel_detail {

QLabel *text(const QString &value, const TextStyle &style, int weight, ColorToken color, QWidget *parent) {
  QLabel *label = plainTextLabel(value, style, color, parent, weight);
  label->setWordWrap(true);
  return label;
}

// A placeholder with the outline of a real card: a 40 px tile and two bars where name and second
// line will be. Its padding and corner radius follow the card's look, so the change to real cards
// is less abrupt.
QWidget *skeletonCard(QWidget *parent) {
  auto *card = new QWidget(parent);
  card->setObjectName(QStringLiteral("workspace-card-skeleton"));
  card->setMinimumHeight(64);
  card->setAttribute(Qt::WA_StyledBackground);
  bindStyleSheet(card, [](const ViraroziColors &colors) {
    return QStringLiteral("QWidget#workspace-card-skeleton { background: %1; border: 1px solid %2; border-radius: 14px; }")
        .arg(cssColor(colors, ColorToken::surface), cssColor(colors, ColorToken::border));
  });
  auto *row = new QHBoxLayout(card);
  row->setContentsMargins(14, 12, 14, 12);
  row->setSpacing(12);
  row->addWidget(new Skeleton(40, 40, 10, card));
  auto *bars = new QVBoxLayout;
  bars->setSpacing(8);
  bars->addWidget(new Skeleton(140, 12, 6, card));
  bars->addWidget(new Skeleton(90, 9, 5, card));
  row->addLayout(bars);
  row->addStretch(1);
  return card;
}

}  // namespace workspace_panel_detail

// Builds heading, list and actions from top to bottom. The setup is gone when the constructor
// returns, so the handlers below capture copies of the callbacks and of the workspace they need.
WorkspacePanel::WorkspacePanel(WorkspacePanelSetup setup, QWidget *parent) : QWidget(parent) {
  using namespace workspace_panel_detail;
  setObjectName(QStringLiteral("launcher-workspace-panel"));
  // Asked of the parent, which already has its place in the widget tree.
  const bool bengali = isBengaliContext(parent);
  const auto tr = [bengali](const char *en, const char *bn) { return trEnBn(bengali, QString::fromUtf8(en), QString::fromUtf8(bn)); };
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(28, 28, 28, 24);
  column->setSpacing(14);

  auto *head = new QWidget;
  auto *headLayout = new QVBoxLayout(head);
  headLayout->setContentsMargins(0, 0, 0, 0);
  headLayout->setSpacing(4);
  headLayout->addWidget(text(tr("Your workspaces", "আপনার ওয়ার্কস্পেস"), kitTextTheme().titleLarge, 700, ColorToken::fg, head));
  headLayout->addWidget(text(tr("Select a workspace to continue.", "চালিয়ে যেতে একটি ওয়ার্কস্পেস বেছে নিন।"),
                             kitTextTheme().bodySmall, 400, ColorToken::fgMuted, head));
  // A null pointer means that search is not offered. Otherwise the field is only borrowed: placing
  // it in head makes it a child of this panel, so its owner has to take it back before the panel
  // is deleted.
  if (setup.search) {
    setup.search->setObjectName(QStringLiteral("launcher-workspace-search"));
    setup.search->setPlaceholderText(tr("Search workspaces", "ওয়ার্কস্পেস খুঁজুন"));
    setup.search->addAction(themedIcon(QStringLiteral("search"), ColorToken::fgMuted, setup.search), QLineEdit::LeadingPosition);
    setup.search->setParent(head);
    headLayout->addSpacing(8);
    headLayout->addWidget(setup.search);
  }
  // Heading, cards and actions share the launcher's entrance animation, each with its own start
  // and end, so they appear one after another.
  column->addWidget(new EntranceReveal(setup.entrance, head, 0.30, 0.60, QPointF(0, 12), this));

  auto *list = new QWidget;
  auto *listLayout = new QVBoxLayout(list);
  listLayout->setContentsMargins(0, 0, 0, 0);
  listLayout->setSpacing(10);
  // Loading is tested first, so placeholders are shown even when the list is still empty.
  if (setup.loading) {
    list->setAccessibleName(tr("Loading your workspaces", "আপনার ওয়ার্কস্পেস লোড হচ্ছে"));
    listLayout->addWidget(skeletonCard(list));
    listLayout->addWidget(skeletonCard(list));
  } else if (setup.workspaces.isEmpty() && setup.search) {
    // An empty list with the search field present means that the query matched nothing, as the
    // field appears only when enough workspaces are saved.
    QLabel *none = text(tr("No workspaces match your search.", "আপনার অনুসন্ধানে কোনো ওয়ার্কস্পেস মেলেনি।"),
                        kitTextTheme().bodyMedium, 400, ColorToken::fgMuted, list);
    none->setObjectName(QStringLiteral("launcher-no-match"));
    none->setAlignment(Qt::AlignCenter);
    listLayout->addWidget(none);
  } else {
    for (int i = 0; i < setup.workspaces.size(); ++i) {
      const Workspace &workspace = setup.workspaces.at(i);
      // Relies on the order from orderWorkspaces(), which puts the latest first. While the search
      // field is present no card carries the mark, and a first entry that was never used gets none
      // either.
      const bool mostRecent = i == 0 && !setup.search && workspace.lastUsedAt.has_value();
      // An empty openingSlug equals no slug, so no card spins and all are enabled. Once it is set,
      // the matching card spins and every card is disabled.
      auto *card = new SavedWorkspaceCard(workspace, mostRecent, setup.openingSlug == workspace.slug,
                                          !setup.openingSlug.has_value(), setup.now, this);
      cards_.append(card);
      const auto onOpen = setup.onOpen;
      // The panel is the context object, so the connection ends when the panel is destroyed.
      connect(card, &QAbstractButton::clicked, this, [onOpen, workspace] {
        if (onOpen) onOpen(workspace);
      });
      // Each card starts 0.06 after the one before it, up to 0.8, and takes 0.25. Card 0 runs from
      // 0.38 to 0.63; from card 7 on they start together at 0.8 and the end is cut from 1.05 to
      // 1.0.
      const qreal start = std::min(0.38 + 0.06 * i, 0.8);
      listLayout->addWidget(new EntranceReveal(setup.entrance, card, start, std::min(start + 0.25, 1.0), QPointF(0, 12), list));
    }
  }
  column->addWidget(list);

  auto *actions = new QWidget;
  auto *actionsLayout = new QVBoxLayout(actions);
  actionsLayout->setContentsMargins(0, 4, 0, 0);
  actionsLayout->setSpacing(12);
  auto *another = new QPushButton(themedIcon(QStringLiteral("person"), ColorToken::accent, actions),
                                  tr("Sign in to another account", "অন্য অ্যাকাউন্টে সাইন ইন করুন"), actions);
  another->setObjectName(QStringLiteral("launcher-sign-in-another"));
  another->setProperty("variant", QStringLiteral("outlined"));
  another->setMinimumHeight(48);
  another->setAutoDefault(false);
  // Locked together with the cards, so nothing can navigate elsewhere while a workspace opens.
  another->setEnabled(!setup.openingSlug);
  const auto onSignIn = setup.onSignInAnother;
  connect(another, &QPushButton::clicked, this, [onSignIn] {
    if (onSignIn) onSignIn();
  });
  actionsLayout->addWidget(another);
  actionsLayout->addWidget(makeCaptionDivider(QString(), actions));
  // The button has no text of its own: icon, two captions and arrow are child labels in a layout.
  auto *pair = new QPushButton(actions);
  pair->setObjectName(QStringLiteral("launcher-pair-device"));
  pair->setProperty("variant", QStringLiteral("text"));
  pair->setAutoDefault(false);
  pair->setEnabled(!setup.openingSlug);
  // QPushButton takes its size hint from its own text and icon, not from a layout inside it, so
  // the height for the two captions is set by hand.
  pair->setMinimumHeight(56);
  auto *pairRow = new QHBoxLayout(pair);
  pairRow->setContentsMargins(8, 6, 8, 6);
  pairRow->setSpacing(12);
  auto *pairIcon = new QLabel(pair);
  pairIcon->setPixmap(themedPixmap(QStringLiteral("qr-code"), ColorToken::accent, 20, actions));
  pairRow->addWidget(pairIcon);
  auto *pairText = new QVBoxLayout;
  pairText->setSpacing(2);
  QLabel *pairTitle = text(tr("Pair this device", "এই ডিভাইস পেয়ার করুন"), kitTextTheme().titleSmall, 600, ColorToken::fg, pair);
  QLabel *pairHint = text(tr("Connect using a code from another signed-in session.", "অন্য একটি সাইন-ইন করা সেশনের কোড দিয়ে যুক্ত করুন।"),
                          kitTextTheme().bodySmall, 400, ColorToken::fgMuted, pair);
  // Mouse events pass through the captions, so a press on the words reaches the button beneath.
  for (QLabel *label : {pairTitle, pairHint}) label->setAttribute(Qt::WA_TransparentForMouseEvents);
  pairText->addWidget(pairTitle);
  pairText->addWidget(pairHint);
  pairRow->addLayout(pairText, 1);
  auto *arrow = new QLabel(pair);
  arrow->setPixmap(themedPixmap(QStringLiteral("arrow-right"), ColorToken::fgSubtle, 18, actions));
  pairRow->addWidget(arrow);
  // With no text on the button, a screen reader would have nothing to read, so the title is given
  // as its name.
  pair->setAccessibleName(pairTitle->text());
  const auto onPair = setup.onPair;
  connect(pair, &QPushButton::clicked, this, [onPair] {
    if (onPair) onPair();
  });
  actionsLayout->addWidget(pair);
  column->addWidget(new EntranceReveal(setup.entrance, actions, 0.55, 0.95, QPointF(0, 12), this));
  repaintOnThemeChange(this);
}

void WorkspacePanel::paintEvent(QPaintEvent *) {
  const ViraroziColors &colors = ViraroziColors::of(this);
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(colors.get(ColorToken::border), 1));
  painter.setBrush(colors.get(ColorToken::surfaceElevated));
  // The half-pixel inset centres the 1 px border on the pixel grid and keeps it sharp and inside
  // the widget.
  painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 24, 24);
}

}  // namespace tavro
