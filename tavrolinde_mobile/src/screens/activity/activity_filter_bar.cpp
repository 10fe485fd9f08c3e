/*
 * Keeps the bar's controls in step with one filter held in activityLogFilterProvider; the controls
 * hold no filter of their own. A control's handler reads the stored filter, changes its one field
 * on a copy and passes it to write(). The provider's watch then calls show(), which sets the
 * severity, person, chips, dates and clear button from the new filter. The names in the person
 * dropdown come by another way, from the log controller's state through offerPeople(). Both ways
 * meet in selectPerson(), which finds the row for the filter's person id.
 */
#include "tavrolinde_mobile/src/screens/activity/activity_filter_bar_p.h"

#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/state/provider_watch.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/widgets/filter_controls.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace tavro {

namespace activity_filter_detail {

// `key` is the action type as the filter holds it, read as Latin-1, so it must stay plain ASCII.
// The two labels are read as UTF-8.
struct ChipWords {
  const char *key;
  const char *en;
  const char *bn;
};

// The order here is the order of the chips. activityActionTypes() is built from this table, and
// chips are matched to it by position.
constexpr ChipWords kChipWords[] = {
    {"sale", "Sales", "বিক্রয়"},         {"product", "Products", "পণ্য"},        {"customer", "Customers", "গ্রাহক"},
    {"stock_take", "Stock take", "স্টক গণনা"}, {"compliance", "Compliance", "কমপ্লায়েন্স"}, {"device", "Devices", "ডিভাইস"},
    {"auth", "Sign-in", "সাইন-ইন"},
};

// The dropdown's rows: none first, then the severities in their order.
const std::optional<AuditSeverity> kSeverities[] = {std::nullopt, AuditSeverity::info, AuditSeverity::warning, AuditSeverity::critical};

// The bar asks for these words when it is built and again when the language switches, so both
// times give the same text.
QString severityCaption(bool bn) { return trEnBn(bn, QStringLiteral("Severity"), QStringLiteral("গুরুত্ব")); }
QString personCaption(bool bn) { return trEnBn(bn, QStringLiteral("Staff member"), QStringLiteral("কর্মী")); }
QString everyoneLabel(bool bn) { return trEnBn(bn, QStringLiteral("Everyone"), QStringLiteral("সবাই")); }
QString personHint(bool bn) { return trEnBn(bn, QStringLiteral("Filter by staff member"), QStringLiteral("কর্মী দিয়ে ফিল্টার")); }
// A person chosen before the log named them (the filter kept from another visit): still chosen, never shown by id.
QString unnamedPersonLabel(bool bn) { return trEnBn(bn, QStringLiteral("Chosen staff member"), QStringLiteral("বাছাই করা কর্মী")); }

// No severity is a choice of its own, "All severities". Critical leaves the switch for the last
// return, so every path returns a text.
QString severityLabel(const std::optional<AuditSeverity> &severity, bool bn) {
  if (!severity) return trEnBn(bn, QStringLiteral("All severities"), QStringLiteral("সব গুরুত্ব"));
  switch (*severity) {
    case AuditSeverity::info:
      return trEnBn(bn, QStringLiteral("Info"), QStringLiteral("তথ্য"));
    case AuditSeverity::warning:
      return trEnBn(bn, QStringLiteral("Warning"), QStringLiteral("সতর্কতা"));
    case AuditSeverity::critical:
      break;
  }
  return trEnBn(bn, QStringLiteral("Critical"), QStringLiteral("গুরুতর"));
}

}  // namespace activity_filter_detail

namespace afd = activity_filter_detail;

// Only the keys in the table have Bengali words; any other key is spelled out from itself in
// either language: "_gift_card" becomes " gift card", is trimmed, and ends as "Gift card". An
// empty key, or one of underscores alone, gives an empty label, and the check before words[0]
// keeps that case from reading past the end.
QString chipLabelForActionType(const QString &actionType, bool bengali) {
  for (const afd::ChipWords &words : afd::kChipWords) {
    if (actionType == QLatin1String(words.key)) return QString::fromUtf8(bengali ? words.bn : words.en);
  }
  QString words = QString(actionType).replace(u'_', u' ').trimmed();
  if (!words.isEmpty()) words[0] = words[0].toUpper();
  return words;
}

// Built on the first call and kept for the life of the program, so the reference stays valid.
const QStringList &activityActionTypes() {
  static const QStringList types = [] {
    QStringList keys;
    for (const afd::ChipWords &words : afd::kChipWords) keys.append(QString::fromLatin1(words.key));
    return keys;
  }();
  return types;
}

// An empty kind or person id counts as no filter, just as show() and selectPerson() treat it. The
// dates are tested for presence, not value, so a start of 0 still counts as filtered.
bool isActivityFiltered(const ActivityLogFilter &filter) {
  return filter.severity || (filter.actionType && !filter.actionType->isEmpty()) || (filter.userId && !filter.userId->isEmpty()) ||
         filter.since || filter.until;
}

// A day starting at 86,400 ends at 172,799, one second before the next begins at 172,800.
qint64 activityDayEnd(qint64 dayStart) { return dayStart + 86'399; }

ActivityFilterBar::ActivityFilterBar(ProviderContainer &container, QWidget *parent) : QWidget(parent), container_(container) {
  setObjectName(QStringLiteral("activity-filter-bar"));
  // Without this attribute a QWidget subclass does not paint the background its style sheet gives
  // it.
  setAttribute(Qt::WA_StyledBackground);
  bindStyleSheet(this, [](const ViraroziColors &colors) {
    // Style sheets write the :: of a namespace as --.
    return QStringLiteral("tavro--ActivityFilterBar { background: %1; }").arg(cssColor(colors, ColorToken::surface));
  });
  // Remembers which language the words are in now, so that the locale watch below can tell a real
  // switch.
  bengali_ = isBengaliContext(parent ? parent : this);
  const bool bn = bengali_;
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(16, 10, 16, 8);
  column->setSpacing(8);

  auto *top = new QHBoxLayout;
  top->setSpacing(12);
  severity_ = new QComboBox(this);
  severity_->setObjectName(QStringLiteral("activity-filter-severity"));
  severity_->setMinimumHeight(40);
  severity_->setToolTip(afd::severityLabel(std::nullopt, bn));
  for (const std::optional<AuditSeverity> &severity : afd::kSeverities) severity_->addItem(afd::severityLabel(severity, bn));
  // `activated` fires only when the user picks a row, not on setCurrentIndex(), so show() can set
  // the row without causing another write.
  connect(severity_, &QComboBox::activated, this, [this](int index) {
    // The row number is the index into kSeverities: row 2 is a warning, and row 0 is empty and
    // takes the clearing branch.
    const std::optional<AuditSeverity> picked = afd::kSeverities[std::clamp(index, 0, 3)];
    const ActivityLogFilter current = container_.read(activityLogFilterProvider);
    write(picked ? current.copyWith({.severity = picked}) : current.copyWith({.clearSeverity = true}));
  });
  top->addWidget(captionedFilterField(afd::severityCaption(bn), severity_, this), 1);
  // Staff pick a person by name; the filter holds that person's id, which the log compares with each entry's actor.
  user_ = new QComboBox(this);
  user_->setObjectName(QStringLiteral("activity-filter-user"));
  user_->setMinimumHeight(40);
  user_->setToolTip(afd::personHint(bn));
  // The width does not follow the longest name, so a long one cannot push the severity field
  // aside.
  user_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  // The empty id marks "Everyone"; the handler below reads it as clearing the person.
  user_->addItem(afd::everyoneLabel(bn), QString());
  connect(user_, &QComboBox::activated, this, [this](int index) {
    const QString id = user_->itemData(index).toString();
    const ActivityLogFilter current = container_.read(activityLogFilterProvider);
    write(id.isEmpty() ? current.copyWith({.clearUserId = true}) : current.copyWith({.userId = id}));
  });
  top->addWidget(captionedFilterField(afd::personCaption(bn), user_, this), 1);
  column->addLayout(top);

  auto *chipArea = new QScrollArea(this);
  chipArea->setObjectName(QStringLiteral("activity-filter-chips"));
  chipArea->setFrameShape(QFrame::NoFrame);
  chipArea->setWidgetResizable(true);
  chipArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  chipArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  chipArea->viewport()->setAutoFillBackground(false);
  auto *chipHolder = new QWidget(chipArea);
  chipHolder->setAutoFillBackground(false);
  auto *chipRow = new QHBoxLayout(chipHolder);
  chipRow->setContentsMargins(0, 0, 0, 0);
  chipRow->setSpacing(8);
  // Each chip's callback keeps its own copy of `type`, because it runs long after the
  // constructor's variables are gone. Chips start unselected; show() marks the chosen one.
  const auto addChip = [&](const QString &key, const QString &label, const std::optional<QString> &type) {
    auto *chip = new FilterChip(label, false, [this, type] {
      const ActivityLogFilter current = container_.read(activityLogFilterProvider);
      // The selected kind again clears it, as "All" does.
      if (!type || current.actionType == type) {
        write(current.copyWith({.clearActionType = true}));
      } else {
        write(current.copyWith({.actionType = type}));
      }
    }, chipHolder);
    chip->setObjectName(QStringLiteral("activity-filter-chip-") + key);
    chipRow->addWidget(chip);
    chips_.append(chip);
  };
  addChip(QStringLiteral("all"), trEnBn(bn, QStringLiteral("All"), QStringLiteral("সব")), std::nullopt);
  for (const QString &type : activityActionTypes()) addChip(type, chipLabelForActionType(type, bn), type);
  chipRow->addStretch(1);
  chipArea->setWidget(chipHolder);
  // setWidget turns background filling on with the toolkit's palette: the bar's own surface shows through.
  chipHolder->setAutoFillBackground(false);
  chipArea->setStyleSheet(QStringLiteral("QScrollArea#activity-filter-chips, QScrollArea#activity-filter-chips > QWidget { background: transparent; }"));
  // Measured only after the chips are in the row, since the hint comes from them: a hint of 32
  // gives a height of 42.
  chipArea->setFixedHeight(chipHolder->sizeHint().height() + 10);
  column->addWidget(chipArea);

  auto *dates = new QHBoxLayout;
  dates->setSpacing(12);
  const Clock *clock = container_.read(clockProvider);
  from_ = new DateFilterField(trEnBn(bn, QStringLiteral("From"), QStringLiteral("থেকে")), std::nullopt, [this](std::optional<qint64> seconds) {
    const ActivityLogFilter current = container_.read(activityLogFilterProvider);
    write(seconds ? current.copyWith({.since = seconds}) : current.copyWith({.clearSince = true}));
  }, this);
  from_->setObjectName(QStringLiteral("activity-filter-from"));
  from_->setClock(clock);
  to_ = new DateFilterField(trEnBn(bn, QStringLiteral("To"), QStringLiteral("পর্যন্ত")), std::nullopt, [this](std::optional<qint64> seconds) {
    const ActivityLogFilter current = container_.read(activityLogFilterProvider);
    // The end is stored as the chosen day's last second, while "From" stores its value as given.
    write(seconds ? current.copyWith({.until = activityDayEnd(*seconds)}) : current.copyWith({.clearUntil = true}));
  }, this);
  to_->setObjectName(QStringLiteral("activity-filter-to"));
  to_->setClock(clock);
  dates->addWidget(from_, 1);
  dates->addWidget(to_, 1);
  column->addLayout(dates);

  clear_ = new QPushButton(themedIcon(QStringLiteral("x-circle"), ColorToken::accent, this),
                           trEnBn(bn, QStringLiteral("Clear filters"), QStringLiteral("ফিল্টার মুছুন")), this);
  clear_->setObjectName(QStringLiteral("activity-filter-clear"));
  clear_->setProperty("variant", QStringLiteral("text"));
  clear_->setCursor(Qt::PointingHandCursor);
  // One write replaces the whole filter, so the log sees a single change instead of one for each
  // field.
  connect(clear_, &QPushButton::clicked, this, [this] { write(ActivityLogFilter{}); });
  column->addWidget(clear_, 0, Qt::AlignRight);

  // The watches come after every control is made, because show() and offerPeople() use them
  // without null checks.
  watch(this, container_, activityLogFilterProvider, [this](const ActivityLogFilter &filter) { show(filter); });
  watch(this, container_, activityLogControllerProvider, [this](const ActivityLogState &state) { offerPeople(state.people); });
  // Takes in the people the log already holds, without waiting for its next change.
  offerPeople(container_.read(activityLogControllerProvider).people);
  // A language switched while the bar shows: its words turn to it with the person and the filter as chosen.
  watchLocale(this, [this] {
    if (isBengaliContext(this) == bengali_) return;
    bengali_ = isBengaliContext(this);
    const bool now = bengali_;
    severity_->setToolTip(afd::severityLabel(std::nullopt, now));
    setFilterCaption(severity_, afd::severityCaption(now));
    for (int i = 0; i < 4; ++i) severity_->setItemText(i, afd::severityLabel(afd::kSeverities[i], now));
    user_->setToolTip(afd::personHint(now));
    setFilterCaption(user_, afd::personCaption(now));
    user_->setItemText(0, afd::everyoneLabel(now));
    // bengali_ must already be updated here: selectPerson() removes the row of an unnamed person
    // and adds it again, which is how its label changes language.
    selectPerson(container_.read(activityLogFilterProvider).userId);
    chips_.first()->setText(trEnBn(now, QStringLiteral("All"), QStringLiteral("সব")));
    // Chip 0 is "All", so chip i belongs to kind i - 1: chip 3 is "customer".
    for (qsizetype i = 1; i < chips_.size(); ++i) chips_[i]->setText(chipLabelForActionType(activityActionTypes().at(i - 1), now));
    for (FilterChip *chip : chips_) chip->updateGeometry();
    from_->setPlaceholder(trEnBn(now, QStringLiteral("From"), QStringLiteral("থেকে")));
    to_->setPlaceholder(trEnBn(now, QStringLiteral("To"), QStringLiteral("পর্যন্ত")));
    clear_->setText(trEnBn(now, QStringLiteral("Clear filters"), QStringLiteral("ফিল্টার মুছুন")));
  });
}

void ActivityFilterBar::write(const ActivityLogFilter &next) {
  // Equal by value: nothing changes and nothing reloads.
  if (next == container_.read(activityLogFilterProvider)) return;
  // The handlers leave the controls alone after this; the watch on the provider brings them up to
  // date.
  container_.set(activityLogFilterProvider, next);
}

void ActivityFilterBar::show(const ActivityLogFilter &filter) {
  // Row 0 stays chosen if no severity matches.
  int index = 0;
  for (int i = 0; i < 4; ++i) {
    if (afd::kSeverities[i] == filter.severity) index = i;
  }
  severity_->setCurrentIndex(index);
  selectPerson(filter.userId);
  const bool anyKind = !filter.actionType || filter.actionType->isEmpty();
  chips_.first()->setSelectedChip(anyKind);
  // A kind without a chip, such as "price_list", leaves every chip unselected, "All" included.
  for (qsizetype i = 1; i < chips_.size(); ++i) chips_[i]->setSelectedChip(!anyKind && filter.actionType == activityActionTypes().at(i - 1));
  from_->setValue(filter.since);
  to_->setValue(filter.until);
  clear_->setVisible(isActivityFiltered(filter));
}

// An unchanged list returns early and leaves the dropdown as it is. Otherwise all rows but
// "Everyone" are made anew, and the choice is restored from the filter, since removing rows loses
// the dropdown's own.
void ActivityFilterBar::offerPeople(const QList<ActivityPerson> &people) {
  if (people == people_) return;
  // Set before selectPerson() runs, which works out row positions from the size of this list.
  people_ = people;
  const QSignalBlocker quiet(user_);
  while (user_->count() > 1) user_->removeItem(user_->count() - 1);
  for (const ActivityPerson &person : people_) user_->addItem(person.name, person.id);
  selectPerson(container_.read(activityLogFilterProvider).userId);
}

// Keeps the rows as "Everyone", then the named people, then at most one row for a chosen person
// without a name. With two people that last row is row 3: an old one there is removed first, and
// if findData() returns -1 for the id, a new one is added at row 3 and chosen.
void ActivityFilterBar::selectPerson(const std::optional<QString> &userId) {
  // When called from offerPeople() the signals are already blocked; this blocker restores that
  // state on leaving, so they stay blocked there.
  const QSignalBlocker quiet(user_);
  const QString id = userId.value_or(QString());
  // The row for a person the log has not named (yet) goes once they are named or no longer chosen.
  const int unnamed = 1 + int(people_.size());
  if (user_->count() > unnamed) user_->removeItem(unnamed);
  // An empty id goes straight to "Everyone" and never adds a row.
  int index = id.isEmpty() ? 0 : user_->findData(id);
  if (index < 0) {
    user_->addItem(afd::unnamedPersonLabel(bengali_), id);
    index = unnamed;
  }
  user_->setCurrentIndex(index);
}

}  // namespace tavro
