#include "tavrolinde_mobile/src/screens/activity/activity_detail_sheet_p.h"

#include "tavrolinde_mobile/src/activity/audit_entry_view.h"
#include "tavrolinde_mobile/src/util/datetime.h"
#include "tavrolinde_mobile/src/widgets/wrap_label.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/widgets/adaptive_modal.h"
#include "tavrolinde_shared/src/widgets/scroll_place.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QDateTime>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace tavro {

namespace activity_detail_detail {

QFont monospace(const QFont &base) {
  QFont font = base;
  font.setFamilies({QStringLiteral("Menlo"), QStringLiteral("Consolas"), QStringLiteral("Courier"), QStringLiteral("Noto Sans Mono"),
                    QStringLiteral("monospace")});
  font.setStyleHint(QFont::Monospace);
  return font;
}

// A bordered, rounded box on the sunken surface, keyed `key`.
QWidget *sunkenBox(const QString &key, QWidget *parent) {
  auto *box = new QWidget(parent);
  box->setObjectName(key);
  box->setAttribute(Qt::WA_StyledBackground);
  bindStyleSheet(box, [key](const ViraroziColors &colors) {
    return QStringLiteral("QWidget#%1 { background: %2; border: 1px solid %3; border-radius: 10px; }")
        .arg(key, cssColor(colors, ColorToken::surfaceSunken), cssColor(colors, ColorToken::border));
  });
  return box;
}

QString changeText(const AuditChange &change, bool bn) {
  if (change.isSingle()) return change.value.value_or(auditNotSet(bn));
  return change.before.value_or(auditNotSet(bn)) + QStringLiteral(" → ") + change.after.value_or(auditNotSet(bn));
}

}  // namespace activity_detail_detail

namespace add = activity_detail_detail;

QLabel *activityLabel(const QString &text, const TextStyle &style, ColorToken tone, QWidget *parent, std::optional<int> weight) {
  auto *label = new WrapLabel(text, parent);
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  label->setFont(kitFont(style, weight));
  bindTextColor(label, tone);
  return label;
}

ActivityDetailSheet::ActivityDetailSheet(AuditLogEntry entry, bool privileged, std::optional<QString> brand,
                                         DraggableSheetController *scroll, std::function<void()> onClose, QWidget *parent)
    : QWidget(parent), entry_(std::move(entry)), privileged_(privileged), brand_(std::move(brand)), onClose_(std::move(onClose)) {
  setObjectName(QStringLiteral("activity-detail-sheet"));
  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(20, 8, 12, 0);
  outer->setSpacing(6);
  auto *handle = new QWidget(this);
  handle->setFixedSize(40, 4);
  handle->setAttribute(Qt::WA_StyledBackground);
  bindStyleSheet(handle, [](const ViraroziColors &colors) {
    return QStringLiteral("QWidget { background: %1; border-radius: 2px; }").arg(cssColor(colors, ColorToken::borderStrong));
  });
  outer->addWidget(handle, 0, Qt::AlignHCenter);

  auto *head = new QHBoxLayout;
  head->setSpacing(8);
  title_ = activityLabel(QString(), kitTextTheme().titleLarge, ColorToken::fg, this, QFont::DemiBold);
  title_->setObjectName(QStringLiteral("activity-detail-title"));
  head->addWidget(title_, 1);
  close_ = new QToolButton(this);
  close_->setObjectName(QStringLiteral("activity-detail-close"));
  close_->setIcon(themedIcon(QStringLiteral("x-lg"), ColorToken::fgMuted, this));
  close_->setAutoRaise(true);
  connect(close_, &QToolButton::clicked, this, [this] {
    if (onClose_) onClose_();
  });
  head->addWidget(close_, 0, Qt::AlignTop);
  outer->addLayout(head);
  auto *divider = new QFrame(this);
  divider->setFrameShape(QFrame::HLine);
  divider->setFixedHeight(1);
  bindStyleSheet(divider, [](const ViraroziColors &colors) {
    return QStringLiteral("QFrame { background: %1; border: none; }").arg(cssColor(colors, ColorToken::borderSubtle));
  });
  outer->addWidget(divider);

  area_ = new QScrollArea(this);
  area_->setObjectName(QStringLiteral("activity-detail-scroll"));
  area_->setWidgetResizable(true);
  area_->setFrameShape(QFrame::NoFrame);
  area_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  area_->setStyleSheet(QStringLiteral("#activity-detail-scroll, #activity-detail-body { background: transparent; }"));
  area_->viewport()->setAutoFillBackground(false);
  outer->addWidget(area_, 1);
  if (scroll) scroll->attach(area_);
  fill(isBengaliContext(parent ? parent : this));
  // A language switched while the sheet is open: the entry is told again in it, the raw record as open as it
  // was and the body where it was scrolled.
  watchLocale(this, [this] {
    const int place = scrollPlaceOf(area_);
    fill(isBengaliContext(this));
    restoreScrollPlace(area_, place);
  });
}

void ActivityDetailSheet::fill(bool bn) {
  const QString actor = auditActorLabel(entry_, bn, brand_);
  const AuditNarrative narrative = describeAuditEntry(auditRowOf(entry_), bn, actor, brand_);
  pretty_ = auditPrettyDiff(entry_, bn);
  title_->setText(narrative.title);
  close_->setToolTip(trEnBn(bn, QStringLiteral("Close"), QStringLiteral("বন্ধ")));
  if (QWidget *old = area_->takeWidget()) {
    old->hide();
    old->deleteLater();
  }
  toggle_ = nullptr;
  raw_ = nullptr;
  auto *body = new QWidget(area_);
  body->setObjectName(QStringLiteral("activity-detail-body"));
  auto *column = new QVBoxLayout(body);
  column->setContentsMargins(0, 8, 8, 20);
  column->setSpacing(8);

  QLabel *sentence = activityLabel(narrative.sentence, kitTextTheme().bodyLarge, ColorToken::fg, body);
  sentence->setObjectName(QStringLiteral("activity-detail-sentence"));
  column->addWidget(sentence);
  if (narrative.note) {
    QLabel *note = activityLabel(*narrative.note, kitTextTheme().bodySmall, ColorToken::fgMuted, body);
    note->setObjectName(QStringLiteral("activity-detail-note"));
    column->addWidget(note);
  }

  const auto addRow = [&](const char *key, const QString &label, const QString &value, bool mono) {
    auto *row = new QWidget(body);
    row->setObjectName(QStringLiteral("activity-detail-") + QLatin1String(key));
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 2, 0, 2);
    line->setSpacing(12);
    QLabel *name = activityLabel(label, kitTextTheme().labelMedium, ColorToken::fgMuted, row, QFont::Medium);
    name->setFixedWidth(96);
    line->addWidget(name, 0, Qt::AlignTop);
    QLabel *text = activityLabel(value, kitTextTheme().bodyMedium, ColorToken::fg, row, QFont::Medium);
    text->setObjectName(QStringLiteral("activity-detail-") + QLatin1String(key) + QStringLiteral("-value"));
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    if (mono) text->setFont(add::monospace(text->font()));
    line->addWidget(text, 1);
    column->addWidget(row);
  };
  const QLocale locale = bn ? QLocale(QLocale::Bengali, QLocale::Bangladesh) : QLocale(QLocale::English, QLocale::UnitedStates);
  addRow("timestamp", trEnBn(bn, QStringLiteral("Timestamp"), QStringLiteral("সময়")),
         formatDhakaSkeletons(QDateTime::fromSecsSinceEpoch(entry_.createdAt), {QStringLiteral("yMMMd"), QStringLiteral("jms")}, locale), false);
  addRow("who", trEnBn(bn, QStringLiteral("Who"), QStringLiteral("কে করেছেন")), actor, false);
  addRow("action", trEnBn(bn, QStringLiteral("Action"), QStringLiteral("ক্রিয়া")), narrative.title, false);
  addRow("event-key", trEnBn(bn, QStringLiteral("Event key"), QStringLiteral("ইভেন্ট কী")), entry_.action, true);
  const QString dash = QStringLiteral("—");
  const QString target = narrative.target ? narrative.target->label + QStringLiteral(" · ") + narrative.target->fullId.value_or(dash) : dash;
  addRow("target", trEnBn(bn, QStringLiteral("Target"), QStringLiteral("লক্ষ্য")), target, true);
  if (privileged_ && entry_.ip && !entry_.ip->isEmpty()) addRow("ip", trEnBn(bn, QStringLiteral("IP"), QStringLiteral("আইপি")), *entry_.ip, true);
  if (entry_.deviceId && !entry_.deviceId->isEmpty()) {
    addRow("device", trEnBn(bn, QStringLiteral("Device"), QStringLiteral("ডিভাইস")), *entry_.deviceId, true);
  }

  if (!narrative.changes.isEmpty()) {
    QLabel *heading = activityLabel(trEnBn(bn, QStringLiteral("What changed"), QStringLiteral("কী বদলেছে")), kitTextTheme().titleSmall,
                                    ColorToken::fg, body, QFont::DemiBold);
    heading->setObjectName(QStringLiteral("activity-detail-changes-heading"));
    column->addSpacing(4);
    column->addWidget(heading);
    QWidget *box = add::sunkenBox(QStringLiteral("activity-detail-changes"), body);
    auto *list = new QVBoxLayout(box);
    list->setContentsMargins(12, 10, 12, 10);
    list->setSpacing(8);
    for (qsizetype i = 0; i < narrative.changes.size(); ++i) {
      const AuditChange &change = narrative.changes.at(i);
      auto *entryBox = new QWidget(box);
      entryBox->setObjectName(QStringLiteral("activity-detail-change-") + QString::number(i));
      auto *entryColumn = new QVBoxLayout(entryBox);
      entryColumn->setContentsMargins(0, 0, 0, 0);
      entryColumn->setSpacing(2);
      auto *line = new QHBoxLayout;
      line->setSpacing(12);
      QLabel *label = activityLabel(change.label, kitTextTheme().labelMedium, ColorToken::fgMuted, entryBox);
      label->setObjectName(QStringLiteral("activity-detail-change-label"));
      line->addWidget(label, 2, Qt::AlignTop);
      QLabel *value = activityLabel(add::changeText(change, bn), kitTextTheme().bodyMedium, ColorToken::fg, entryBox, QFont::Medium);
      value->setObjectName(QStringLiteral("activity-detail-change-value"));
      value->setAlignment(Qt::AlignRight | Qt::AlignTop);
      value->setTextInteractionFlags(Qt::TextSelectableByMouse);
      line->addWidget(value, 3);
      entryColumn->addLayout(line);
      if (change.hint) {
        QLabel *hint = activityLabel(*change.hint, kitTextTheme().labelSmall, ColorToken::fgMuted, entryBox);
        hint->setObjectName(QStringLiteral("activity-detail-change-hint"));
        entryColumn->addWidget(hint);
      }
      list->addWidget(entryBox);
    }
    column->addWidget(box);
  }

  if (pretty_.isEmpty()) {
    QLabel *none = activityLabel(trEnBn(bn, QStringLiteral("No payload recorded"), QStringLiteral("কোনো পেলোড নেই")),
                                 kitTextTheme().bodySmall, ColorToken::fgMuted, body);
    none->setObjectName(QStringLiteral("activity-detail-no-payload"));
    column->addWidget(none);
  } else {
    auto *rawHead = new QHBoxLayout;
    QLabel *heading = activityLabel(trEnBn(bn, QStringLiteral("Raw record (for auditors)"), QStringLiteral("মূল রেকর্ড (অডিটরের জন্য)")),
                                    kitTextTheme().titleSmall, ColorToken::fg, body, QFont::DemiBold);
    heading->setObjectName(QStringLiteral("activity-detail-raw-heading"));
    rawHead->addWidget(heading, 1);
    toggle_ = new QPushButton(body);
    toggle_->setObjectName(QStringLiteral("activity-detail-toggle-diff"));
    toggle_->setProperty("variant", QStringLiteral("text"));
    toggle_->setCursor(Qt::PointingHandCursor);
    connect(toggle_, &QPushButton::clicked, this, [this] { toggleRaw(); });
    rawHead->addWidget(toggle_);
    column->addLayout(rawHead);
    QWidget *box = add::sunkenBox(QStringLiteral("activity-detail-diff-box"), body);
    auto *boxLayout = new QVBoxLayout(box);
    boxLayout->setContentsMargins(12, 10, 12, 10);
    raw_ = new QLabel(pretty_, box);
    raw_->setObjectName(QStringLiteral("activity-detail-diff"));
    raw_->setTextFormat(Qt::PlainText);
    raw_->setWordWrap(true);
    raw_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    raw_->setFont(add::monospace(kitFont(kitTextTheme().bodySmall)));
    bindTextColor(raw_, ColorToken::fg);
    boxLayout->addWidget(raw_);
    column->addWidget(box);
    box->setVisible(false);
  }
  column->addStretch(1);
  area_->setWidget(body);
  if (toggle_) {
    expanded_ = !expanded_;  // flipped back below, which also sets the button's text
    toggleRaw();
  }
}

void ActivityDetailSheet::toggleRaw() {
  expanded_ = !expanded_;
  const bool bn = isBengaliContext(this);
  toggle_->setText(expanded_ ? trEnBn(bn, QStringLiteral("Hide"), QStringLiteral("লুকান")) : trEnBn(bn, QStringLiteral("Show"), QStringLiteral("দেখান")));
  raw_->parentWidget()->setVisible(expanded_);
}

QSize ActivityDetailSheet::sizeHint() const { return {560, 720}; }

QCoro::Task<void> openActivityDetail(QWidget *context, AuditLogEntry entry, bool privileged, std::optional<QString> brand) {
  AdaptiveDraggableSheetOptions options;
  options.initialChildSize = 0.6;
  options.minChildSize = 0.4;
  options.maxChildSize = 0.92;
  // Named first: g++ 12 destroys a capturing lambda made inside a co_await expression twice.
  DraggableContentBuilder<bool> builder = [entry = std::move(entry), privileged, brand = std::move(brand)](
                                              ModalRoute<bool> &route, DraggableSheetController *scroll) -> QWidget * {
    return new ActivityDetailSheet(entry, privileged, brand, scroll, [&route] { route.dismiss(); }, route.context());
  };
  QCoro::Task<std::optional<bool>> shown = showAdaptiveDraggableSheet<bool>(context, std::move(builder), options);
  co_await std::move(shown);
}

}  // namespace tavro
