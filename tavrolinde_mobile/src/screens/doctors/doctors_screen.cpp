/*
 * Shows the doctors' register as a searchable list of cards, with archiving, restoring and ways to
 * the form and the sales report. The search text and the archived checkbox form a query; a change
 * of either replaces the watch on that query's provider, and each value the watch delivers goes to
 * showList. That method shows either the cards or one panel for loading, failure or emptiness, and
 * keeps the hidden cards for reuse. Cards call back into the screen through guarded pointers,
 * since dialogs and server writes can finish after the page has closed.
 */
#include "tavrolinde_mobile/src/screens/doctors/doctors_screen_p.h"
#include "tavrolinde_shared/src/widgets/pressable_accessible.h"

#include "tavrolinde_mobile/src/net/human_error_text.h"
#include "tavrolinde_mobile/src/router/router_later.h"
#include "tavrolinde_mobile/src/widgets/sidebar_workspace_header.h"
#include "tavrolinde_mobile/src/state/reload_future.h"
#include "tavrolinde_mobile/src/widgets/business_page_header.h"
#include "tavrolinde_mobile/src/widgets/tabbed_list_page.h"
#include "tavrolinde_mobile/src/widgets/detail_dialogs.h"
#include "tavrolinde_mobile/src/widgets/kept_cards.h"
#include "tavrolinde_mobile/src/widgets/page_foot_button.h"
#include "tavrolinde_mobile/src/widgets/plain_text_label.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_shared/src/state/provider_watch.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/utils/text.h"
#include "tavrolinde_shared/src/widgets/app_snack_bar.h"
#include "tavrolinde_shared/src/widgets/empty_state.h"
#include "tavrolinde_shared/src/widgets/skeleton.h"
#include "tavrolinde_shared/src/widgets/status_pill.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"
#include "tavrolinde_shared/src/widgets/token_pill.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace tavro {

namespace doctors_screen_detail {

QLabel *plainText(const QString &text, const TextStyle &style, ColorToken tone, QWidget *parent,
                  std::optional<int> weight = std::nullopt) {
  return plainTextLabel(text, style, tone, parent, weight);
}

// Rethrows the stored exception to reach its text: a std::exception gives its what(), read as
// UTF-8, and anything else falls through to the general message in the chosen language. The
// pointer must hold an exception, because rethrowing a null one is undefined.
QString errorTextOf(const std::exception_ptr &error, bool bn) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception &fault) {
    return QString::fromUtf8(fault.what());
  } catch (...) {
  }
  return humanErrorText(ErrorValue(), bn);
}

// The glyphs every card shows, drawn once per list rather than once per card.
struct DoctorCardIcons {
  // A ready pixmap, because the card paints it itself; the two icons below go to a QPushButton,
  // which takes a QIcon.
  QPixmap phone;
  QIcon archive;
  QIcon restore;
};

// One doctor: avatar, name with its specialty or archived badge, phone and registration lines, and the
// archive or restore button. A press outside the button opens the doctor. Everything but the button is
// painted: fifty cards of labels and pills were several hundred widgets to build and lay out at each
// search answer. What is painted is also given to screen readers through the accessible name and
// description.
class DoctorCard final : public TonePanel {
 public:
  // These measures are shared by sizeHint, resizeEvent and paintEvent, so that the space asked for
  // matches what is drawn. The avatar covers x 14 to 57, and the text starts at 14 + 44 + 12 = 70.
  static constexpr int kMarginLeft = 14;
  static constexpr int kMarginRight = 10;
  static constexpr int kMarginY = 12;
  static constexpr int kGap = 12;
  static constexpr int kAvatar = 44;
  static constexpr int kLineGap = 3;
  static constexpr int kPhoneIcon = 14;

  // Texts, badge and language are fixed here and have no setters. A changed doctor or a switched
  // language therefore needs a new card, which is what the comparison in showCards decides.
  DoctorCard(const Doctor &doctor, const DoctorCardIcons &icons, std::function<void()> onOpen, std::function<void()> onArchive,
             QWidget *parent)
      : TonePanel(ColorToken::surface, ColorToken::border, 12, parent),
        doctor_(doctor),
        bengali_(isBengaliContext(parent)),
        onOpen_(std::move(onOpen)),
        phoneIcon_(icons.phone),
        initialFont_(kitFont(kitTextTheme().titleMedium, QFont::DemiBold)),
        nameFont_(kitFont(kitTextTheme().titleSmall, QFont::DemiBold)),
        badgeFont_(kitFont(kitTextTheme().labelSmall, 600)),
        lineFont_(kitFont(kitTextTheme().bodySmall)) {
    // A screen reader hears a button named by the doctor, that opens the record as a click does.
    announceAsButton(this, [this] {
      if (onOpen_) onOpen_();
    });
    setObjectName(QStringLiteral("doctor-card-") + doctor.id);
    setCursor(Qt::PointingHandCursor);
    // The fixed vertical policy holds the card at its hinted height, so spare room in the list
    // does not stretch it.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    const bool bn = bengali_;
    initial_ = doctorInitial(doctor.name);
    name_ = trimText(doctor.name);
    // A missing specialty and one that trims to nothing end up the same, so neither draws an empty
    // badge. Phone and registration number are treated likewise below.
    const QString specialty = trimText(doctor.specialty.value_or(QString()));
    // There is room for one badge, and the archived state wins: an archived doctor's specialty is
    // not shown on the card or read out.
    if (doctor.isArchived) {
      badge_ = trEnBn(bn, QStringLiteral("Archived"), QStringLiteral("আর্কাইভড"));
      badgeLook_ = {QString(), ColorToken::fgMuted, ColorToken::surfaceSunken};
    } else if (!specialty.isEmpty()) {
      badge_ = specialty;
      badgeLook_ = {QString(), ColorToken::infoStrong, ColorToken::infoSubtle};
    }
    phone_ = trimText(doctor.phone.value_or(QString()));
    const QString bmdc = trimText(doctor.bmdcRegNo.value_or(QString()));
    if (!bmdc.isEmpty()) bmdc_ = QStringLiteral("BMDC: ") + bmdc;
    setProperty("initial", initial_);
    setAccessibleName(name_);
    QStringList described;
    // Empty parts are left out, so no stray separator is read. An archived doctor with no phone
    // and registration 123 is described as "Archived · BMDC: 123".
    for (const QString &line : {badge_, phone_, bmdc_}) {
      if (!line.isEmpty()) described.append(line);
    }
    setAccessibleDescription(described.join(QStringLiteral(" · ")));

    action_ = new QPushButton(doctor.isArchived ? icons.restore : icons.archive,
                              doctor.isArchived ? trEnBn(bn, QStringLiteral("Restore"), QStringLiteral("ফিরিয়ে আনুন"))
                                                : trEnBn(bn, QStringLiteral("Archive"), QStringLiteral("আর্কাইভ")),
                              this);
    action_->setObjectName(QStringLiteral("doctor-archive-") + doctor.id);
    action_->setProperty("variant", QStringLiteral("text"));
    action_->setCursor(Qt::PointingHandCursor);
    // Unlike onOpen_, this callback is called without a test, and an empty std::function would
    // throw, so the card must be given a real one, as newCard does.
    connect(action_, &QPushButton::clicked, this, [onArchive = std::move(onArchive)] { onArchive(); });
  }

  // What the card shows: a card built from an equal doctor in the same language can stand for it.
  const Doctor &doctor() const { return doctor_; }
  bool bengali() const { return bengali_; }

  QSize sizeHint() const override {
    // Room for eight capital Ms is the least the text column asks for; longer names are fitted to
    // the real width when painted.
    const int minimumText = QFontMetrics(nameFont_).horizontalAdvance(QLatin1Char('M')) * 8;
    return {kMarginLeft + kAvatar + kGap + minimumText + kGap + action_->sizeHint().width() + kMarginRight,
            kMarginY + std::max(kAvatar, linesHeight()) + kMarginY};
  }
  // Equal to the hint, so a layout does not squeeze the text column below those eight letters or
  // cut off a line.
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void resizeEvent(QResizeEvent *event) override {
    TonePanel::resizeEvent(event);
    const QSize button = action_->sizeHint();
    // The button is in no layout, so its place is set here at each resize. paintEvent reads its x
    // as the right limit of the text. In a card 360 wide with a button 90 wide, x is 360 - 10 - 90
    // = 260.
    action_->setGeometry(width() - kMarginRight - button.width(), (height() - button.height()) / 2, button.width(),
                         button.height());
  }

  void paintEvent(QPaintEvent *event) override {
    TonePanel::paintEvent(event);
    const ViraroziColors &colors = ViraroziColors::of(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRect square(kMarginLeft, kMarginY, kAvatar, kAvatar);
    QPainterPath rounded;
    rounded.addRoundedRect(QRectF(square), 10, 10);
    painter.fillPath(rounded, colors.get(ColorToken::accentSubtle));
    painter.setFont(initialFont_);
    painter.setPen(colors.get(ColorToken::accent));
    painter.drawText(square, Qt::AlignCenter, initial_);

    const int left = square.right() + 1 + kGap;
    const int right = action_->x() - kGap;
    // The clamp keeps the width from going negative when the card is narrower than its avatar and
    // button need. With the button at x 260, right is 248 and 248 - 70 = 178 remains.
    int textWidth = std::max(0, right - left);
    int y = kMarginY;
    const QFontMetrics nameMetrics(nameFont_);
    if (!badge_.isEmpty()) {
      // The badge keeps its whole text unless it would leave the name less than half the line.
      const QFontMetrics badgeMetrics(badgeFont_);
      const int badgeHeight = badgeMetrics.height() + 2 * TokenPill::kPaddingY;
      // With 178 for the line, the badge may take at most 178 / 2 - 8 = 81. After the gap of 8,
      // the name keeps 178 - 81 - 8 = 89, exactly half.
      const int badgeWidth =
          std::min(2 * TokenPill::kPaddingX + badgeMetrics.horizontalAdvance(badge_), std::max(0, textWidth / 2 - 8));
      painter.setFont(badgeFont_);
      // The pill is placed against the right limit and centred on the height of the name's line,
      // so it may reach slightly above or below that line without moving the ones that follow.
      TokenPill::paint(painter, QRect(right - badgeWidth, y + (nameMetrics.height() - badgeHeight) / 2, badgeWidth, badgeHeight),
                       badgeLook_, badge_, this);
      textWidth = std::max(0, textWidth - badgeWidth - 8);
    }
    painter.setFont(nameFont_);
    painter.setPen(colors.get(ColorToken::fg));
    painter.drawText(QRect(left, y, textWidth, nameMetrics.height()), Qt::AlignVCenter | Qt::AlignLeft,
                     fitText(nameMetrics, name_, textWidth));
    y += nameMetrics.height();

    const QFontMetrics lineMetrics(lineFont_);
    // Measured afresh rather than taken from textWidth, which the badge may have narrowed: the
    // lower lines have the full width again.
    const int lineWidth = std::max(0, right - left);
    painter.setFont(lineFont_);
    painter.setPen(colors.get(ColorToken::fgMuted));
    if (!phone_.isEmpty()) {
      y += kLineGap;
      // The line is at least as tall as the icon, so a small font does not let the icon run into
      // the next line. linesHeight uses the same maximum.
      const int lineHeight = std::max(lineMetrics.height(), kPhoneIcon);
      painter.drawPixmap(QRect(left, y + (lineHeight - kPhoneIcon) / 2, kPhoneIcon, kPhoneIcon), phoneIcon_);
      const int phoneLeft = left + kPhoneIcon + 6;
      painter.drawText(QRect(phoneLeft, y, std::max(0, right - phoneLeft), lineHeight), Qt::AlignVCenter | Qt::AlignLeft,
                       fitText(lineMetrics, phone_, std::max(0, right - phoneLeft)));
      y += lineHeight;
    }
    if (!bmdc_.isEmpty()) {
      y += kLineGap;
      painter.drawText(QRect(left, y, lineWidth, lineMetrics.height()), Qt::AlignVCenter | Qt::AlignLeft,
                       fitText(lineMetrics, bmdc_, lineWidth));
    }
  }

  void mouseReleaseEvent(QMouseEvent *event) override {
    TonePanel::mouseReleaseEvent(event);
    // The release must fall inside the card, so a press that is dragged off it and let go there
    // opens nothing.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onOpen_) onOpen_();
  }

 private:
  // Adds up the same lines and gaps as paintEvent draws; change both together, or text is cut off.
  // With a name line of 20 and other lines of 16, phone and registration give 20 + 3 + 16 + 3 + 16
  // = 58, which makes the card 12 + 58 + 12 = 82 high. With the name alone, the avatar's 44
  // decides and the card is 68.
  int linesHeight() const {
    const int line = QFontMetrics(lineFont_).height();
    int height = QFontMetrics(nameFont_).height();
    if (!phone_.isEmpty()) height += kLineGap + std::max(line, kPhoneIcon);
    if (!bmdc_.isEmpty()) height += kLineGap + line;
    return height;
  }

  Doctor doctor_;
  // The language the texts were built in, kept so that showCards can tell a card left over from
  // before a switch.
  bool bengali_;
  std::function<void()> onOpen_;
  QPixmap phoneIcon_;
  QFont initialFont_;
  QFont nameFont_;
  QFont badgeFont_;
  QFont lineFont_;
  QString initial_;
  QString name_;
  QString badge_;
  TokenPill::Look badgeLook_;
  QString phone_;
  QString bmdc_;
  QPushButton *action_ = nullptr;
};

// The loading list: five cards of an avatar square and two bars, standing still.
QWidget *placeholderCards(QWidget *parent) {
  auto *holder = new QWidget(parent);
  holder->setObjectName(QStringLiteral("doctors-loading"));
  auto *column = new QVBoxLayout(holder);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(8);
  for (int i = 0; i < 5; ++i) {
    auto *card = new TonePanel(ColorToken::surface, ColorToken::border, 12, holder);
    auto *row = new QHBoxLayout(card);
    row->setContentsMargins(14, 12, 14, 12);
    row->setSpacing(12);
    row->addWidget(new Skeleton(44, 44, 10, card));
    row->addWidget(Skeleton::lines(2, 8, 12, card), 1);
    column->addWidget(card);
  }
  return holder;
}

}  // namespace doctors_screen_detail

namespace dsc = doctors_screen_detail;

// The trim comes first, so that leading blanks do not become the initial. A name with nothing left
// gives "?", and the avatar is not blank.
QString doctorInitial(const QString &name) {
  const QString initial = firstGraphemeUpper(trimText(name));
  return initial.isEmpty() ? QStringLiteral("?") : initial;
}

// The id is encoded so that it stays one path segment: "a/b" becomes "/home/doctors/a%2Fb". The
// encoded form is plain ASCII, so reading it as Latin-1 loses nothing.
QString doctorLocation(const QString &id) {
  return QStringLiteral("/home/doctors/") + QString::fromLatin1(QUrl::toPercentEncoding(id));
}

// The order matters. The frame is built before its content column is used, and the widgets exist
// before retranslate sets their texts. followList comes last, because activeQuery reads the
// checkbox and showList needs the scroll area and the pill.
DoctorsScreen::DoctorsScreen(ProviderContainer &container, Router *router, QWidget *parent)
    : TabbedListPage(parent), container_(container), router_(router) {
  setObjectName(QStringLiteral("doctors-screen"));
  const bool bn = bengali();

  mockPill_ = new StatusPill(ConnectionStatus::mock, this);
  mockPill_->setObjectName(QStringLiteral("doctors-mock-pill"));
  // Hidden until showList receives a snapshot marked as mock.
  mockPill_->setVisible(false);
  auto *report = new QToolButton(this);
  report_ = report;
  report->setObjectName(QStringLiteral("doctors-sales-report"));
  report->setIcon(themedIcon(QStringLiteral("bar-chart"), ColorToken::fg, this));
  report->setAutoRaise(true);
  report->setCursor(Qt::PointingHandCursor);
  connect(report, &QToolButton::clicked, this, [this] { push(QStringLiteral("/home/doctors/report")); });
  TabbedListPage::Frame frame;
  frame.actions = {mockPill_, report};
  frame.search = ListSearchSetup{QStringLiteral("doctors-search"), QMargins(16, 10, 16, 0)};
  buildFrame(std::move(frame));
  QWidget *content = this->content();
  QVBoxLayout *column = contentColumn();

  auto *archivedRow = new QHBoxLayout;
  archivedRow->setContentsMargins(16, 8, 16, 4);
  archivedLabel_ = dsc::plainText(QString(), kitTextTheme().bodyMedium, ColorToken::fg, content);
  archivedRow->addWidget(archivedLabel_);
  archivedRow->addStretch(1);
  showArchived_ = new QCheckBox(content);
  showArchived_->setObjectName(QStringLiteral("doctors-show-archived"));
  showArchived_->setCursor(Qt::PointingHandCursor);
  archivedRow->addWidget(showArchived_);
  column->addLayout(archivedRow);
  connect(showArchived_, &QCheckBox::toggled, this, [this] { followList(); });

  body_ = new QScrollArea(content);
  body_->setObjectName(QStringLiteral("doctors-body"));
  // The holder follows the viewport's width, and with the horizontal bar off the cards have to fit
  // their text to that width instead of scrolling sideways.
  body_->setWidgetResizable(true);
  body_->setFrameShape(QFrame::NoFrame);
  body_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  column->addWidget(body_, 1);

  fab_ = addFootButton(QStringLiteral("doctors-new-fab"), QStringLiteral("person-plus"));
  connect(fab_, &QPushButton::clicked, this, [this] { push(QStringLiteral("/home/doctors/new")); });

  retranslate(bn);
  followList();
}

// A language switched while the page is open: its texts turn to it, with the search as typed, and the list it
// shows is shown again in it, nothing asked of the server again.
void DoctorsScreen::languageChanged() {
  if (bengali() == bengali_) return;
  retranslate(bengali());
  // The query has not changed, so this reads the provider the current watch follows. The cards are
  // rebuilt all the same, since showCards compares their language too.
  showList(container_.read(doctorsListProvider(activeQuery())));
}

void DoctorsScreen::refreshList() { fireAndForget(refresh(), QStringLiteral("doctors-refresh")); }

void DoctorsScreen::retranslate(bool bn) {
  // Remembers the language of the texts now set; languageChanged compares against it to skip
  // needless work.
  bengali_ = bn;
  setTitle(trEnBn(bn, QStringLiteral("Doctors"), QStringLiteral("ডাক্তার")));
  report_->setToolTip(trEnBn(bn, QStringLiteral("Sales report"), QStringLiteral("বিক্রয় রিপোর্ট")));
  search()->setTexts(trEnBn(bn, QStringLiteral("Search by name, phone, specialty, BMDC"), QStringLiteral("নাম, ফোন, বিশেষত্ব বা BMDC দিয়ে খুঁজুন")),
                     trEnBn(bn, QStringLiteral("Clear search"), QStringLiteral("মুছুন")));
  archivedLabel_->setText(trEnBn(bn, QStringLiteral("Show archived"), QStringLiteral("আর্কাইভ দেখান")));
  // The checkbox carries no text of its own, its label being a separate widget, so a screen reader
  // needs the name set here, after the label has its new text.
  showArchived_->setAccessibleName(archivedLabel_->text());
  fab_->setText(trEnBn(bn, QStringLiteral("New"), QStringLiteral("নতুন")));
}

DoctorsQuery DoctorsScreen::activeQuery() const {
  // Ticking the box widens the list to all doctors and does not narrow it to the archived ones.
  // The result selects the provider, so a different filter or search text means a different one to
  // follow.
  return DoctorsQuery{showArchived_->isChecked() ? DoctorStatusFilter::all : DoctorStatusFilter::active, searchQuery()};
}

void DoctorsScreen::searchChanged() { followList(); }

void DoctorsScreen::followList() {
  // The watch of the list shown before goes first, so that its load is dropped once nothing follows it.
  delete listWatch_;
  // The query is taken at this moment; the watch does not follow later edits, which is why
  // searchChanged and the checkbox both call this method again.
  listWatch_ = watch(this, container_, doctorsListProvider(activeQuery()),
                     [this](const AsyncValue<DoctorsSnapshot> &value) { showList(value); });
}

void DoctorsScreen::showList(const AsyncValue<DoctorsSnapshot> &value) {
  const bool bn = isBengaliContext(this);
  // The value is read only after the tests for a value and for no error, so a loading or failed
  // state hides the pill.
  mockPill_->setVisible(value.hasValue() && !value.hasError() && value.value().isMock);
  // Built at the first value and kept from then on: the cards in it can then be carried over from
  // one answer to the next.
  if (!holder_) {
    holder_ = new TonePanel(ColorToken::bg, std::nullopt, 0, body_);
    auto *column = new QVBoxLayout(holder_);
    column->setContentsMargins(16, 12, 16, 24);
    column->setSpacing(8);
    cards_ = new QWidget(holder_);
    cards_->setObjectName(QStringLiteral("doctors-list"));
    auto *cardColumn = new QVBoxLayout(cards_);
    cardColumn->setContentsMargins(0, 0, 0, 0);
    cardColumn->setSpacing(8);
    column->addWidget(cards_);
    column->addStretch(1);
    body_->setWidget(holder_);
  }
  if (stateView_) {
    // Hidden at once, deleted after the event that replaced it.
    stateView_->hide();
    // Retry sits inside this view. If its click leads here, deleting at once would destroy the
    // button while its own signal is still being handled.
    stateView_->deleteLater();
    stateView_ = nullptr;
  }
  // Loading is not tested here, so a reload that still carries the former doctors leaves their
  // cards on screen instead of flashing placeholders.
  if (!value.hasError() && value.hasValue() && !value.value().items.isEmpty()) {
    showCards(value.value().items);
    cards_->show();
    return;
  }
  // The cards stay behind the placeholders, empty or failed panel, for the next answer to keep.
  cards_->hide();
  // The callback is handed to a panel, so it checks that the screen still exists before it uses
  // it.
  const QPointer<DoctorsScreen> self(this);
  const auto retry = [self] {
    if (self) fireAndForget(self->refresh(), QStringLiteral("doctors-refresh"));
  };
  // Half the window, but at least 240: a window 900 high gives 450, one 400 high gives 240 instead
  // of 200.
  const int halfHeight = std::max(240, window()->height() / 2);
  QWidget *view = nullptr;
  // A failure counts as final only when nothing is loading. While a retry runs with no value to
  // show, the next branch puts up the placeholders.
  if (value.hasError() && !value.isLoading()) {
    EmptyState::Setup setup;
    setup.icon = QStringLiteral("exclamation-triangle");
    setup.title = trEnBn(bn, QStringLiteral("Could not load doctors"), QStringLiteral("ডাক্তার লোড করা যায়নি"));
    setup.message = dsc::errorTextOf(value.error(), bn);
    setup.actionLabel = trEnBn(bn, QStringLiteral("Retry"), QStringLiteral("পুনরায় চেষ্টা"));
    setup.action = retry;
    setup.tone = EmptyTone::danger;
    view = new EmptyState(setup, holder_);
    view->setObjectName(QStringLiteral("doctors-error"));
    view->setMinimumHeight(halfHeight);
  } else if (!value.hasValue()) {
    view = dsc::placeholderCards(holder_);
  } else {
    EmptyState::Setup setup;
    // A search text decides the wording first, whatever the checkbox says, since an unmatched
    // search does not mean that the register is empty.
    if (!searchQuery().isEmpty()) {
      setup.icon = QStringLiteral("search");
      setup.title = trEnBn(bn, QStringLiteral("No doctors match"), QStringLiteral("কোনো ফলাফল নেই"));
      setup.message = trEnBn(bn, QStringLiteral("Try a different search."), QStringLiteral("অন্য কিছু খুঁজে দেখুন।"));
    } else {
      setup.icon = QStringLiteral("capsule-pill");
      setup.title = showArchived_->isChecked()
                        ? trEnBn(bn, QStringLiteral("No archived doctors"), QStringLiteral("কোনো আর্কাইভ ডাক্তার নেই"))
                        : trEnBn(bn, QStringLiteral("No doctors yet"), QStringLiteral("এখনও কোনো ডাক্তার নেই"));
      setup.message = trEnBn(bn, QStringLiteral("Tap New to add a prescribing doctor."),
                             QStringLiteral("প্রেসক্রাইব করা ডাক্তার যোগ করতে নতুন চাপুন।"));
    }
    view = new EmptyState(setup, holder_);
    view->setObjectName(QStringLiteral("doctors-empty"));
    view->setMinimumHeight(halfHeight);
  }
  // Position 0 puts the view above the hidden cards and the stretch. The cast relies on the holder
  // having the vertical layout it was given above.
  static_cast<QVBoxLayout *>(holder_->layout())->insertWidget(0, view);
  stateView_ = view;
}

void DoctorsScreen::showCards(const QList<Doctor> &doctors) {
  const bool bn = isBengaliContext(this);
  // Filled when the first new card is needed, so an answer for which every card can be kept draws
  // no icons.
  std::optional<dsc::DoctorCardIcons> icons;
  // The key must equal the object name that DoctorCard gives itself. A card is kept when both its
  // doctor and its language match; a changed phone number, say, makes the doctor unequal and calls
  // for a new card.
  keepCards<dsc::DoctorCard>(
      cards_, doctors, [](const Doctor &doctor) { return QStringLiteral("doctor-card-") + doctor.id; },
      [bn](const dsc::DoctorCard &card, const Doctor &doctor) { return card.doctor() == doctor && card.bengali() == bn; },
      [&](const Doctor &doctor) {
        if (!icons) icons = cardIcons();
        return newCard(doctor, *icons, cards_);
      });
}

dsc::DoctorCardIcons DoctorsScreen::cardIcons() const {
  // The values fill DoctorCardIcons by position, so their order must stay phone, archive, restore.
  // The 14 by 14 pixmap matches kPhoneIcon, the size it is painted at.
  return {themedIcon(QStringLiteral("phone"), ColorToken::fgMuted, this).pixmap(14, 14),
          themedIcon(QStringLiteral("inbox"), ColorToken::accent, this),
          themedIcon(QStringLiteral("arrow-counterclockwise"), ColorToken::accent, this)};
}

dsc::DoctorCard *DoctorsScreen::newCard(const Doctor &doctor, const dsc::DoctorCardIcons &icons, QWidget *cards) {
  const QPointer<DoctorsScreen> self(this);
  // The id is copied into the callback, which then does not depend on the list the doctor came
  // from.
  const auto open = [self, id = doctor.id] {
    if (self) self->push(doctorLocation(id));
  };
  const auto archive = [self, doctor] {
    if (self) fireAndForget(self->archiveOrRestore(doctor), QStringLiteral("doctors-archive"));
  };
  return new dsc::DoctorCard(doctor, icons, open, archive, cards);
}

// The doctor is taken by value because the coroutine outlives the call that started it: the card
// and its callback may be gone by the time the dialog or the server answers.
QCoro::Task<void> DoctorsScreen::archiveOrRestore(Doctor doctor) {
  const QPointer<DoctorsScreen> self(this);
  const bool bn = isBengaliContext(this);
  const bool archive = !doctor.isArchived;
  // Restoring goes straight to the write; a question is asked only before archiving.
  if (archive) {
    DetailConfirmSetup setup;
    setup.key = QStringLiteral("doctor-archive-dialog");
    setup.title = trEnBn(bn, QStringLiteral("Archive doctor?"), QStringLiteral("ডাক্তার আর্কাইভ করবেন?"));
    setup.text = trEnBn(bn, QStringLiteral("Archived doctors are hidden from the default list. You can restore them later."),
                        QStringLiteral("আর্কাইভ করা ডাক্তার ডিফল্ট তালিকা থেকে লুকানো থাকবে। আপনি পরে আবার ফিরিয়ে আনতে পারবেন।"));
    setup.cancelLabel = trEnBn(bn, QStringLiteral("Cancel"), QStringLiteral("বাতিল"));
    setup.confirmLabel = trEnBn(bn, QStringLiteral("Archive"), QStringLiteral("আর্কাইভ"));
    setup.confirmKey = QStringLiteral("doctor-archive-confirm");
    const std::optional<bool> answer = co_await askDetailConfirm(this, setup);
    // The screen is checked first, as it may have closed under the dialog. An answer of none
    // differs from true just as false does, so either one ends here with nothing written.
    if (!self || answer != true) co_return;
  }
  // The shared pointer lives in the coroutine's frame and keeps the controller alive until the
  // write has answered.
  const std::shared_ptr<DoctorActionsController> actions = container_.read(doctorActionsControllerProvider);
  const DoctorActionOutcome outcome = co_await actions->setArchived(doctor.id, archive);
  // The write has already finished here; with the screen gone there is merely nowhere to show its
  // outcome.
  if (!self) co_return;
  if (outcome.isErr()) {
    showAppSnackBarOn(this, outcome.error().message);
    co_return;
  }
  showAppSnackBarOn(this, archive ? trEnBn(bn, QStringLiteral("Doctor archived"), QStringLiteral("ডাক্তার আর্কাইভ করা হয়েছে"))
                                 : trEnBn(bn, QStringLiteral("Doctor restored"), QStringLiteral("ডাক্তার ফিরিয়ে আনা হয়েছে")));
  // The write raised the doctors' reload counter: the list shown is already loading again.
}

QCoro::Task<void> DoctorsScreen::refresh() {
  // The query is fixed when the refresh starts, so the reload is for the list shown at that moment
  // even if the filter changes while it runs.
  const DoctorsQuery query = activeQuery();
  return reloadFuture(container_, doctorsListProvider(query));
}

// The report button, the New button and the cards all navigate through here.
void DoctorsScreen::push(const QString &location) { pushLater(router_, location); }

}  // namespace tavro
