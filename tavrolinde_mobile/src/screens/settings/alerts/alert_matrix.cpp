/*
 * Lays out the alert kinds as cards under group headings and hands a card's clicks on to
 * callbacks. New inputs are compared with the last ones: when the kinds, their order and the
 * layout match, the standing cards are updated in place, otherwise the whole column is rebuilt.
 * The cards are held in the order of the input kinds, and both paths rely on that shared index. A
 * click travels from the card to the matrix and out to the page, and the resulting state comes
 * back as new inputs.
 */
#include "tavrolinde_mobile/src/screens/settings/alerts/alert_matrix_p.h"

#include "tavrolinde_mobile/src/widgets/settings_view_kit.h"
#include "tavrolinde_mobile/src/widgets/segmented_pill.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/widgets/button_spinner.h"
#include "tavrolinde_shared/src/widgets/plain_tool_tip.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace tavro {

namespace alert_matrix_detail {

// The kind's icon in the accent colour on a round tinted badge.
QWidget *kindBadge(const QString &icon, QWidget *parent) {
  auto *badge = new TonePanel(ColorToken::accentSubtle, std::nullopt, 17, parent);
  badge->setFixedSize(34, 34);
  auto *inside = new QHBoxLayout(badge);
  inside->setContentsMargins(0, 0, 0, 0);
  auto *glyph = new QLabel(badge);
  glyph->setPixmap(themedPixmap(icon, ColorToken::accent, 18, parent));
  glyph->setAlignment(Qt::AlignCenter);
  inside->addWidget(glyph);
  return badge;
}

}  // namespace alert_matrix_detail

// Leaves out the connection, the saving and testing sets and the chosen channels, because setState
// can apply those to standing rows. Kinds are compared position by position, so the same two kinds
// in swapped order count as a new shape.
bool AlertMatrixInputs::sameShape(const AlertMatrixInputs &other) const {
  if (wide != other.wide || kinds.size() != other.kinds.size()) return false;
  for (qsizetype i = 0; i < kinds.size(); ++i) {
    if (kinds[i].kind != other.kinds[i].kind) return false;
  }
  return true;
}

// With no channel of its own and the default "auto", a kind shows Telegram while connected and SMS
// otherwise. An own channel is not adjusted to the connection: "telegram" stays selected after the
// chat is unlinked, although setState then disables that segment.
QString AlertRow::selectedChannel(const AlertPref &pref, bool connected) {
  const QString effective = pref.channel ? *pref.channel : resolveDefaultChannel(pref.defaultChannel, connected);
  return alertChannels().contains(effective) ? effective : QStringLiteral("off");
}

// Icon, label and description are set here once and setState leaves them alone, so a row stays
// bound to its kind and a changed list of kinds needs new rows.
AlertRow::AlertRow(const AlertPref &pref, bool bn, QWidget *parent) : QWidget(parent), pref_(pref), bn_(bn) {
  setObjectName(QStringLiteral("alerts-row-") + pref.kind);
  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  auto *card = new TonePanel(ColorToken::surface, ColorToken::border, 12, this);
  outer->addWidget(card);
  auto *column = new QVBoxLayout(card);
  column->setContentsMargins(16, 16, 16, 16);
  column->setSpacing(8);
  const AlertKindMeta meta = metaForKind(pref.kind);
  auto *line = new QHBoxLayout;
  line->setSpacing(12);
  line->addWidget(alert_matrix_detail::kindBadge(meta.icon, card), 0, Qt::AlignVCenter);
  auto *texts = new QVBoxLayout;
  texts->setSpacing(2);
  QLabel *label = settingsElidedLabel(trEnBn(bn, meta.labelEn, meta.labelBn), kitTextTheme().bodyLarge, QFont::Medium, ColorToken::fg, card);
  label->setObjectName(QStringLiteral("alerts-label-") + pref.kind);
  texts->addWidget(label);
  const QString description = trEnBn(bn, meta.descriptionEn, meta.descriptionBn);
  if (!description.isEmpty()) {
    QLabel *under = settingsElidedLabel(description, kitTextTheme().bodySmall, std::nullopt, ColorToken::fgMuted, card);
    under->setObjectName(QStringLiteral("alerts-description-") + pref.kind);
    texts->addWidget(under);
  }
  line->addLayout(texts, 1);
  test_ = new QToolButton(card);
  test_->setObjectName(QStringLiteral("alerts-test-") + pref.kind);
  test_->setIcon(themedIcon(QStringLiteral("send"), ColorToken::accent, card));
  test_->setIconSize(QSize(18, 18));
  test_->setAutoRaise(true);
  test_->setMinimumSize(40, 40);
  test_->setCursor(Qt::PointingHandCursor);
  setPlainToolTip(test_, trEnBn(bn, QStringLiteral("Send test"), QStringLiteral("টেস্ট পাঠান")));
  test_->setAccessibleName(trEnBn(bn, QStringLiteral("Send test"), QStringLiteral("টেস্ট পাঠান")));
  auto *testInside = new QHBoxLayout(test_);
  testInside->setContentsMargins(0, 0, 0, 0);
  testSpinner_ = new ButtonSpinner(16, ColorToken::accent, test_);
  testSpinner_->hide();
  testInside->addWidget(testSpinner_, 0, Qt::AlignCenter);
  connect(test_, &QToolButton::clicked, this, [this] {
    if (onTest_) onTest_(pref_.kind);
  });
  line->addWidget(test_, 0, Qt::AlignVCenter);
  column->addLayout(line);
  QList<PillSegment> segments;
  for (const QString &channel : alertChannels()) {
    const QString text = alertChannelLabel(bn, channel);
    segments.append(PillSegment{channel, text, text, std::nullopt});
  }
  selector_ = new SegmentedPill(segments, true, std::nullopt, card);
  selector_->setObjectName(QStringLiteral("alerts-segmented-") + pref.kind);
  // The handler passes pref_ as it is at the click, so the callback gets the preference from the
  // latest setState, not the one the row was built with.
  selector_->setOnSelected([this](const QString &value) {
    if (onChannel_) onChannel_(pref_, value);
  });
  column->addWidget(selector_, 0, Qt::AlignLeft);
  // Has to come last, since it writes to the selector, the test button and the spinner made above.
  setState(pref, false, false, false);
}

void AlertRow::setState(const AlertPref &pref, bool connected, bool saving, bool testing) {
  pref_ = pref;
  const QString resolvedDefault = resolveDefaultChannel(pref.defaultChannel, connected);
  const QString suffix = trEnBn(bn_, QStringLiteral(" (default)"), QStringLiteral(" (ডিফল্ট)"));
  for (int i = 0; i < alertChannels().size(); ++i) {
    const QString &channel = alertChannels()[i];
    QString text = alertChannelLabel(bn_, channel);
    // Only a kind without its own channel carries the suffix. With the default "auto" and no
    // linked chat, the SMS segment reads "SMS (default)"; once a chat is linked, the suffix moves
    // to Telegram.
    if (!pref.channel && channel == resolvedDefault) text += suffix;
    PillSegment segment{channel, text, text, std::nullopt};
    if (!(selector_->buttons()[i]->segment() == segment)) selector_->setSegment(i, segment);
    PillSegmentButton *button = selector_->buttons()[i];
    button->setObjectName(QStringLiteral("alerts-segment-") + pref.kind + QLatin1Char('-') + channel);
    const bool needsChat = channel == QLatin1String("telegram") || channel == QLatin1String("both");
    // A save in progress locks all four segments, so a second choice cannot overlap the first.
    // Without a linked chat, "telegram" and "both" stay locked as well.
    button->setEnabled(!saving && (connected || !needsChat));
  }
  selector_->setSelected(selectedChannel(pref, connected));
  test_->setVisible(connected);
  test_->setEnabled(!testing);
  testSpinner_->setVisible(testing);
  test_->setIcon(testing ? QIcon() : themedIcon(QStringLiteral("send"), ColorToken::accent, this));
  fitSelector();
}

void AlertRow::resizeEvent(QResizeEvent *event) {
  QWidget::resizeEvent(event);
  fitSelector();
}

void AlertRow::fitSelector() {
  // The selector shrinks to the card's inner width when its natural width does not fit.
  const int room = width() - 32;
  // Measured at scale 1, not at the scale in force, so that a selector shrunk earlier can grow
  // back when the card widens.
  const int natural = selector_->sizeAt(1).width();
  // A card 300 wide has room for 268; a selector of 335 then gets the scale 0.8. The scale stops
  // at 0.6, and a row with no positive room yet keeps 1.
  const qreal scale = room > 0 && natural > room ? std::max<qreal>(0.6, qreal(room) / natural) : 1.0;
  selector_->setScale(scale);
}

AlertMatrix::AlertMatrix(QWidget *parent) : QWidget(parent) {
  setObjectName(QStringLiteral("alerts-matrix"));
  bn_ = isBengaliContext(parent ? parent : this);
  column_ = new QVBoxLayout(this);
  column_->setContentsMargins(0, 0, 0, 0);
  column_->setSpacing(0);
}

void AlertMatrix::setInputs(AlertMatrixInputs inputs) {
  // The comparison has to precede the move, which overwrites the old inputs. built_ forces the
  // first call to build, even for inputs that equal the empty initial ones.
  const bool rebuildNeeded = !built_ || !inputs.sameShape(inputs_);
  inputs_ = std::move(inputs);
  if (rebuildNeeded) {
    rebuild();
    return;
  }
  for (qsizetype i = 0; i < rows_.size(); ++i) {
    const AlertPref &pref = inputs_.kinds[i];
    rows_[i]->setState(pref, inputs_.connected, inputs_.saving.contains(pref.kind), inputs_.testing.contains(pref.kind));
  }
}

QWidget *AlertMatrix::groupHeader(AlertGroup group) {
  const AlertGroupMeta &meta = alertGroupMeta(group);
  auto *header = new QWidget(this);
  // mid(11) cuts off the eleven characters of "AlertGroup.", so the summaries group is named
  // "alerts-group-summaries".
  header->setObjectName(QStringLiteral("alerts-group-") + alertGroupText(group).mid(11));
  auto *line = new QHBoxLayout(header);
  line->setContentsMargins(0, 8, 0, 0);
  line->setSpacing(8);
  auto *glyph = new QLabel(header);
  glyph->setPixmap(themedPixmap(meta.icon, ColorToken::fgMuted, 16, this));
  line->addWidget(glyph);
  TextStyle style = kitTextTheme().labelSmall;
  style.size = 11;
  QLabel *title = settingsLabel(trEnBn(bn_, meta.titleEn, meta.titleBn).toUpper(), style, 600, ColorToken::fgMuted, header);
  title->setObjectName(header->objectName() + QStringLiteral("-title"));
  QFont font = title->font();
  font.setLetterSpacing(QFont::AbsoluteSpacing, 0.6);
  title->setFont(font);
  line->addWidget(title, 1);
  return header;
}

void AlertMatrix::rebuild() {
  built_ = true;
  clearSettingsLayout(column_);
  rows_.clear();
  QList<QList<qsizetype>> buckets(alertGroupsInOrder().size());
  // The group's enum value serves as the bucket index, so alertGroupsInOrder must list as many
  // groups as the enum has. Buckets hold positions in the kinds list, which keeps the server's
  // order inside a group.
  for (qsizetype i = 0; i < inputs_.kinds.size(); ++i) buckets[static_cast<int>(metaForKind(inputs_.kinds[i].kind).group)].append(i);
  // Rows are kept in list order so that updates find them by index.
  QList<AlertRow *> byIndex(inputs_.kinds.size(), nullptr);
  // Rows are made group by group but stored by their position in the kinds list. If kinds 0 and 2
  // belong to a later group than kind 1, the rows are created as 1, 0, 2 and still land in their
  // own slots.
  const auto makeRow = [&](qsizetype index) {
    const AlertPref &pref = inputs_.kinds[index];
    auto *row = new AlertRow(pref, bn_, this);
    row->setState(pref, inputs_.connected, inputs_.saving.contains(pref.kind), inputs_.testing.contains(pref.kind));
    row->setOnChannel([this](const AlertPref &chosen, const QString &channel) {
      if (onChannel_) onChannel_(chosen, channel);
    });
    row->setOnTest([this](const QString &kind) {
      if (onTest_) onTest_(kind);
    });
    byIndex[index] = row;
    return row;
  };
  for (AlertGroup group : alertGroupsInOrder()) {
    const QList<qsizetype> &bucket = buckets[static_cast<int>(group)];
    if (bucket.isEmpty()) continue;
    column_->addWidget(groupHeader(group));
    column_->addSpacing(8);
    if (!inputs_.wide) {
      for (qsizetype index : bucket) {
        column_->addWidget(makeRow(index));
        column_->addSpacing(8);
      }
    } else {
      for (qsizetype at = 0; at < bucket.size(); at += 2) {
        auto *pair = new QHBoxLayout;
        pair->setSpacing(12);
        pair->addWidget(makeRow(bucket[at]), 1, Qt::AlignTop);
        // With three kinds in a group, the second pass has one card left. The empty cell beside it
        // has the same stretch as a card, so that last card keeps to half the width.
        if (at + 1 < bucket.size()) {
          pair->addWidget(makeRow(bucket[at + 1]), 1, Qt::AlignTop);
        } else {
          auto *empty = new QWidget(this);
          empty->setObjectName(QStringLiteral("alerts-empty-cell"));
          pair->addWidget(empty, 1);
        }
        column_->addLayout(pair);
        column_->addSpacing(8);
      }
    }
    column_->addSpacing(12);
  }
  rows_ = byIndex;
}

}  // namespace tavro
