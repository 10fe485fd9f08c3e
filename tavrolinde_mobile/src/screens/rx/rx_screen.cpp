/*
 * Shows the prescriptions kept in the local database as painted cards, grouped into awaiting and
 * dispensed, and runs the actions on them. The page watches the database and list providers, and
 * any change makes rebuild() replace the whole scrolled content with an error, a spinner, an empty
 * state or a card list. A card only reports a click on its options button; the page opens the menu
 * and runs the chosen action. Each action that changes a record writes first and then bumps the
 * list provider, so the cards are redrawn from what was stored, not edited in place.
 */
#include "tavrolinde_mobile/src/screens/rx/rx_screen.h"
#include "tavrolinde_mobile/src/screens/rx/rx_screen_p.h"

#include "tavrolinde_mobile/src/db/app_database.h"
#include "tavrolinde_mobile/src/router/router_later.h"
#include "tavrolinde_mobile/src/widgets/pos_rx_attach_dialog.h"
#include "tavrolinde_mobile/src/widgets/rx_common.h"
#include "tavrolinde_mobile/src/screens/rx/rx_edit_dialog.h"
#include "tavrolinde_mobile/src/services/report_error.h"
#include "tavrolinde_mobile/src/state/counter_providers.h"
#include "tavrolinde_mobile/src/state/list_caches.h"
#include "tavrolinde_mobile/src/state/rx.h"
#include "tavrolinde_mobile/src/util/datetime.h"
#include "tavrolinde_mobile/src/widgets/business_page_header.h"
#include "tavrolinde_mobile/src/widgets/list_state_blocks.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_shared/src/state/provider_watch.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/utils/bn_digits.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/utils/text.h"
#include "tavrolinde_shared/src/widgets/button_spinner.h"
#include "tavrolinde_shared/src/widgets/empty_state.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"
#include "tavrolinde_shared/src/widgets/token_pill.h"

#include <QCursor>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace tavro {

namespace rx_screen_detail {

// What every card draws, made once per list.
struct RxCardKit {
  // Both badge glyphs are drawn at 20 by 20 pixels; the card's dispensed_ flag picks one of them.
  QPixmap awaiting;
  QPixmap dispensed;
  QPixmap image;
  QIcon menu;
  QFont nameFont;
  QFont lineFont;
  QFont bodyFont;
  QFont chipFont;
  QFont monoFont;
  // The prefixes end in a space because the card appends the value directly, as in "Reg " and
  // "A-123" giving "Reg A-123".
  QString regPrefix;
  QString patientPrefix;
  QString noImage;
  QString menuTip;
  QLocale locale;
};

// A status that is neither "dispensed" nor "deleted" reads as awaiting, so a new status needs its
// own line here and in chipLookOf().
QString chipTextOf(const QString &status, bool bn) {
  if (status == QLatin1String("dispensed")) return trEnBn(bn, QStringLiteral("Dispensed"), QStringLiteral("বিতরণ হয়েছে"));
  if (status == QLatin1String("deleted")) return trEnBn(bn, QStringLiteral("Deleted"), QStringLiteral("মুছে ফেলা"));
  return trEnBn(bn, QStringLiteral("Awaiting"), QStringLiteral("অপেক্ষমাণ"));
}

// The look's text stays empty because paintEvent() hands the chip text to TokenPill::paint()
// separately. The branches must match those of chipTextOf(), or words and colours would disagree.
TokenPill::Look chipLookOf(const QString &status) {
  if (status == QLatin1String("dispensed")) return {QString(), ColorToken::successStrong, ColorToken::successSubtle};
  if (status == QLatin1String("deleted")) return {QString(), ColorToken::fgMuted, ColorToken::surfaceSunken};
  return {QString(), ColorToken::accentStrong, ColorToken::accentSubtle};
}

// One prescription, painted but for its options button: a hundred cards of labels and pills were too many
// widgets to build each time the list reloads. The painted lines are also the card's properties and its
// accessible description.
class RxCard final : public TonePanel {
 public:
  // Pixel sizes used by both paintEvent() and layoutHeight(). Gaps written as plain numbers, such
  // as the 10 above the patient line, appear in both methods and have to be changed together.
  static constexpr int kPad = 14;
  static constexpr int kBadge = 40;
  static constexpr int kGap = 12;
  static constexpr int kLineGap = 4;
  static constexpr int kFooterIcon = 14;

  // Turns the record into finished strings once, so painting does no formatting. The kit is kept
  // by reference and must live as long as the card; onMenu receives the options button as the
  // anchor for the menu.
  RxCard(const RxRecord &record, const RxCardKit &kit, bool bn, std::function<void(QWidget *)> onMenu, QWidget *parent)
      : TonePanel(ColorToken::surface, ColorToken::border, 12, parent), kit_(kit) {
    setObjectName(QStringLiteral("rx-card-") + record.localId);
    // The vertical policy is fixed so that a layout gives the card just the height its text needs
    // at that width.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    dispensed_ = record.isDispensed();
    name_ = record.doctorName;
    reg_ = kit.regPrefix + record.doctorRegNo;
    chip_ = chipTextOf(record.status, bn);
    chipLook_ = chipLookOf(record.status);
    // A missing patient name and one of spaces only both end up empty, and an empty line takes no
    // room in the card. Notes are treated the same way.
    const QString patient = trimText(record.patientName.value_or(QString()));
    if (!patient.isEmpty()) patient_ = kit.patientPrefix + patient;
    notes_ = trimText(record.notes.value_or(QString()));
    // The footer always has something to show: a null or empty image path is replaced by the kit's
    // "(no image)" text.
    path_ = record.imagePath && !record.imagePath->isEmpty() ? *record.imagePath : kit.noImage;
    time_ = formatDhakaDateTime(record.createdAt, kit.locale);
    setProperty("chip", chip_);
    setProperty("reg", reg_);
    setProperty("patient", patient_);
    setProperty("notes", notes_);
    setProperty("footerPath", path_);
    setProperty("footerTime", time_);
    setAccessibleName(name_);
    // The doctor's name is the accessible name, so the description starts with the registration
    // and chip. Empty lines are skipped to avoid doubled separators: without patient and notes it
    // is registration, chip, path and time.
    QStringList described{reg_, chip_};
    for (const QString &line : {patient_, notes_, path_, time_}) {
      if (!line.isEmpty()) described.append(line);
    }
    setAccessibleDescription(described.join(QStringLiteral(" · ")));

    menu_ = new QToolButton(this);
    menu_->setObjectName(QStringLiteral("rx-card-menu-") + record.localId);
    menu_->setIcon(kit.menu);
    menu_->setToolTip(kit.menuTip);
    menu_->setAccessibleName(kit.menuTip);
    menu_->setAutoRaise(true);
    menu_->setCursor(Qt::PointingHandCursor);
    // The callback is moved into the connection, which lasts as long as the card, and is given the
    // button itself so that the menu can open below it.
    connect(menu_, &QToolButton::clicked, this, [this, onMenu = std::move(onMenu)] { onMenu(menu_); });
  }

  // Tells the parent layout to ask heightForWidth(), since wrapped notes make a narrow card taller
  // than a wide one.
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override { return layoutHeight(width); }
  // Uses the current width once there is one and 360 otherwise, so the suggested height fits the
  // notes as they wrap now.
  QSize sizeHint() const override { return {360, layoutHeight(width() > 0 ? width() : 360)}; }
  QSize minimumSizeHint() const override { return {240, layoutHeight(240)}; }

 protected:
  void resizeEvent(QResizeEvent *event) override {
    TonePanel::resizeEvent(event);
    const QSize button = menu_->sizeHint();
    // Puts the button 10 pixels from the top and right edges, 4 closer than the padding: at width
    // 360 its right edge is at 350. paintEvent() reads menu_->x() to place the chip, so the
    // button's position governs the text too.
    menu_->setGeometry(width() - kPad + 4 - button.width(), kPad - 4, button.width(), button.height());
  }

  // Paints from top to bottom with y as the running offset. Each step that moves y has its
  // counterpart in layoutHeight(); a line added in one method alone would be cut off or leave a
  // gap.
  void paintEvent(QPaintEvent *event) override {
    TonePanel::paintEvent(event);
    const ViraroziColors &colors = ViraroziColors::of(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRect badge(kPad, kPad, kBadge, kBadge);
    QPainterPath rounded;
    rounded.addRoundedRect(QRectF(badge), 10, 10);
    painter.fillPath(rounded, colors.get(dispensed_ ? ColorToken::successSubtle : ColorToken::accentSubtle));
    const QPixmap &glyph = dispensed_ ? kit_.dispensed : kit_.awaiting;
    // The badge spans pixels 14 to 53, so its integer centre is 33 and the glyph starts at 23 on
    // both axes.
    painter.drawPixmap(QRect(badge.center() - QPoint(10, 10), QSize(20, 20)), glyph);

    // The chip sits left of the options button, on the name's line.
    const QFontMetrics chipMetrics(kit_.chipFont);
    const int chipWidth = 2 * TokenPill::kPaddingX + chipMetrics.horizontalAdvance(chip_);
    const int chipHeight = chipMetrics.height() + 2 * TokenPill::kPaddingY;
    const int chipRight = menu_->x() - 4;
    // QRect::right() is the last pixel inside the badge, hence the extra 1: 53 + 1 + 12 puts the
    // text column at 66.
    const int left = badge.right() + 1 + kGap;
    const QFontMetrics nameMetrics(kit_.nameFont);
    // The chip is aligned to the right but may not start before left + 40, which is 106. After the
    // 8 pixel gap that leaves the doctor's name at least 32 pixels; on a narrow card the chip
    // gives way instead.
    const int chipLeft = std::max(left + 40, chipRight - chipWidth);
    painter.setFont(kit_.chipFont);
    TokenPill::paint(painter, QRect(chipLeft, kPad + (nameMetrics.height() - chipHeight) / 2, chipRight - chipLeft, chipHeight),
                     chipLook_, chip_, this);
    painter.setFont(kit_.nameFont);
    painter.setPen(colors.get(ColorToken::fg));
    const int nameWidth = std::max(0, chipLeft - 8 - left);
    painter.drawText(QRect(left, kPad, nameWidth, nameMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                     fitText(nameMetrics, name_, nameWidth));
    const QFontMetrics lineMetrics(kit_.lineFont);
    painter.setFont(kit_.lineFont);
    painter.setPen(colors.get(ColorToken::fgMuted));
    // The registration line sits below the chip, so it may run on to the chip's right edge and is
    // wider than the name.
    const int lineWidth = std::max(0, chipRight - left);
    painter.drawText(QRect(left, kPad + nameMetrics.height() + kLineGap, lineWidth, lineMetrics.height()),
                     Qt::AlignLeft | Qt::AlignVCenter, fitText(lineMetrics, reg_, lineWidth));

    // The header is as tall as the badge or the two text lines, whichever is more. With a name of
    // 18 and a line of 16 the text needs 38, so the badge's 40 wins and y becomes 54.
    int y = kPad + std::max(kBadge, nameMetrics.height() + kLineGap + lineMetrics.height());
    const int inner = std::max(0, width() - 2 * kPad);
    if (!patient_.isEmpty()) {
      const QFontMetrics bodyMetrics(kit_.bodyFont);
      y += 10;
      painter.setFont(kit_.bodyFont);
      painter.setPen(colors.get(ColorToken::fg));
      painter.drawText(QRect(kPad, y, inner, bodyMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                       fitText(bodyMetrics, patient_, inner));
      y += bodyMetrics.height();
    }
    if (!notes_.isEmpty()) {
      y += 6;
      painter.setFont(kit_.lineFont);
      painter.setPen(colors.get(ColorToken::fgMuted));
      // The box is the height layoutHeight() reserved for the notes. Text beyond it is clipped by
      // the painter, without an ellipsis.
      const QRect box(kPad, y, inner, notesHeight(inner));
      painter.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, notes_);
      y += box.height();
    }
    y += 10;
    painter.setPen(colors.get(ColorToken::borderSubtle));
    painter.drawLine(kPad, y, width() - kPad, y);
    y += 8;
    const int footer = std::max(lineMetrics.height(), kFooterIcon);
    painter.drawPixmap(QRect(kPad, y + (footer - kFooterIcon) / 2, kFooterIcon, kFooterIcon), kit_.image);
    painter.setFont(kit_.lineFont);
    painter.setPen(colors.get(ColorToken::fgMuted));
    // The time is measured first and keeps its full width; the path gets what is left.
    const int timeWidth = lineMetrics.horizontalAdvance(time_);
    painter.drawText(QRect(width() - kPad - timeWidth, y, timeWidth, footer), Qt::AlignRight | Qt::AlignVCenter, time_);
    const int pathLeft = kPad + kFooterIcon + 6;
    // With a width of 360 and a time 100 pixels wide, the path starts at 34 and has 360 - 14 - 100
    // - 12 - 34 = 200 pixels.
    const int pathWidth = std::max(0, width() - kPad - timeWidth - 12 - pathLeft);
    const QFontMetrics monoMetrics(kit_.monoFont);
    painter.setFont(kit_.monoFont);
    // Cutting in the middle keeps both the start of the path and the file name at its end
    // readable.
    painter.drawText(QRect(pathLeft, y, pathWidth, footer), Qt::AlignLeft | Qt::AlignVCenter,
                     monoMetrics.elidedText(path_, Qt::ElideMiddle, pathWidth));
  }

 private:
  // Height of the wrapped notes, at most four lines. With a line spacing of 16 the cap is 64, so
  // long notes cannot make one card fill the page.
  int notesHeight(int inner) const {
    if (notes_.isEmpty()) return 0;
    const QFontMetrics metrics(kit_.lineFont);
    // The rectangle is 10000 high so that only its width limits the text, and at least 1 wide so
    // that there is always a width to wrap to.
    const int full = metrics.boundingRect(QRect(0, 0, std::max(1, inner), 10000), Qt::TextWordWrap, notes_).height();
    return std::min(full, 4 * metrics.lineSpacing());
  }

  int layoutHeight(int width) const {
    const QFontMetrics nameMetrics(kit_.nameFont);
    const QFontMetrics lineMetrics(kit_.lineFont);
    int height = kPad + std::max(kBadge, nameMetrics.height() + kLineGap + lineMetrics.height());
    if (!patient_.isEmpty()) height += 10 + QFontMetrics(kit_.bodyFont).height();
    if (!notes_.isEmpty()) height += 6 + notesHeight(std::max(0, width - 2 * kPad));
    height += 10 + 8 + std::max(lineMetrics.height(), kFooterIcon) + kPad;
    return height;
  }

  // A reference into the RxCardList that is also the card's parent, so a card must not be moved to
  // another parent that outlives the list.
  const RxCardKit &kit_;
  bool dispensed_ = false;
  QString name_;
  QString reg_;
  QString chip_;
  TokenPill::Look chipLook_;
  QString patient_;
  QString notes_;
  QString path_;
  QString time_;
  QToolButton *menu_ = nullptr;
};

// The cards' shared kit, owned by the list that shows them.
class RxCardList final : public QWidget {
 public:
  // Fills the kit before a card can be made from it. The texts and the locale are fixed for the
  // given language, so a language switch needs a new list, which RxScreen::rebuild() makes.
  explicit RxCardList(QWidget *parent, bool bn) : QWidget(parent) {
    setObjectName(QStringLiteral("rx-list"));
    kit.awaiting = themedIcon(QStringLiteral("clipboard"), ColorToken::accent, this).pixmap(20, 20);
    kit.dispensed = themedIcon(QStringLiteral("check-circle"), ColorToken::success, this).pixmap(20, 20);
    kit.image = themedIcon(QStringLiteral("image"), ColorToken::fgMuted, this).pixmap(14, 14);
    kit.menu = themedIcon(QStringLiteral("three-dots-vertical"), ColorToken::fgMuted, this);
    kit.nameFont = kitFont(kitTextTheme().titleSmall, QFont::DemiBold);
    kit.lineFont = kitFont(kitTextTheme().bodySmall);
    kit.bodyFont = kitFont(kitTextTheme().bodyMedium);
    kit.chipFont = kitFont(kitTextTheme().labelSmall, 600);
    kit.monoFont = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    kit.monoFont.setPixelSize(12);
    kit.regPrefix = trEnBn(bn, QStringLiteral("Reg "), QStringLiteral("রেজি. "));
    kit.patientPrefix = trEnBn(bn, QStringLiteral("Patient: "), QStringLiteral("রোগী: "));
    kit.noImage = trEnBn(bn, QStringLiteral("(no image)"), QStringLiteral("(ছবি নেই)"));
    kit.menuTip = trEnBn(bn, QStringLiteral("Rx options"), QStringLiteral("প্রেসক্রিপশনের বিকল্প"));
    // Used by the cards to format the creation time in the same language as the prefixes.
    kit.locale = bn ? QLocale(QLocale::Bengali, QLocale::Bangladesh) : QLocale(QLocale::English, QLocale::UnitedStates);
  }
  RxCardKit kit;
};

}  // namespace rx_screen_detail

namespace rxsd = rx_screen_detail;

// Builds the fixed frame of header, scroll area and upload button once; only the scrolled content
// is replaced later. The widgets come before the watches because rebuild() uses body_ and fab_,
// and retranslate() uses the header and buttons.
RxScreen::RxScreen(ProviderContainer &container, Router *router, QWidget *parent)
    : QWidget(parent), container_(container), router_(router) {
  setObjectName(QStringLiteral("rx-screen"));
  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  const auto iconButton = [this](const char *key, const char *icon) {
    auto *button = new QToolButton(this);
    button->setObjectName(QString::fromLatin1(key));
    button->setIcon(themedIcon(QString::fromLatin1(icon), ColorToken::fg, this));
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    return button;
  };
  queue_ = iconButton("rx-queue-button", "list-check");
  camera_ = iconButton("rx-upload-button", "camera");
  connect(queue_, &QToolButton::clicked, this, [this] { pushLater(router_, QStringLiteral("/home/rx/server")); });
  connect(camera_, &QToolButton::clicked, this, [this] { fireAndForget(upload(), QStringLiteral("rx-upload")); });
  header_ = new BusinessPageHeader(QString(), QString(), {queue_, camera_}, nullptr, this);
  outer->addWidget(header_);

  body_ = new QScrollArea(this);
  body_->setObjectName(QStringLiteral("rx-body"));
  // The content follows the width of the scroll area, which is what makes the cards wrap their
  // notes anew on a resize.
  body_->setWidgetResizable(true);
  body_->setFrameShape(QFrame::NoFrame);
  body_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  outer->addWidget(body_, 1);

  // Created without a label; retranslate() sets it, as it does for the header title and the
  // tooltips.
  fab_ = rxButton(QStringLiteral("rx-upload-fab"), QString(), RxButtonLook::filled, this, QStringLiteral("camera"));
  fab_->setMinimumHeight(48);
  connect(fab_, &QPushButton::clicked, this, [this] { fireAndForget(upload(), QStringLiteral("rx-upload")); });
  auto *bottom = new QHBoxLayout;
  bottom->setContentsMargins(16, 8, 16, 16);
  bottom->addStretch(1);
  bottom->addWidget(fab_);
  outer->addLayout(bottom);

  // Both watches ignore the value they are given. rebuild() reads the two providers itself, so
  // whichever one changed, the page is drawn from the current state of both.
  watch(this, container_, appDatabaseProvider, [this](const auto &) { rebuild(); });
  watch(this, container_, rxListProvider, [this](const auto &) { rebuild(); });
  retranslate();
  rebuild();
  // A language switched while the page is open: its own texts and the list in the new one.
  watchLocale(this, [this] {
    retranslate();
    rebuild();
  });
}

// Sets only the texts of the fixed frame. Card texts belong to the scrolled content, so a language
// switch has to call rebuild() as well.
void RxScreen::retranslate() {
  const bool bn = isBengaliContext(this);
  header_->titleLabel()->setText(trEnBn(bn, QStringLiteral("Prescriptions"), QStringLiteral("প্রেসক্রিপশন")));
  const QString queue = trEnBn(bn, QStringLiteral("Review queue"), QStringLiteral("পর্যালোচনার সারি"));
  queue_->setToolTip(queue);
  queue_->setAccessibleName(queue);
  const QString camera = trEnBn(bn, QStringLiteral("Upload prescription"), QStringLiteral("প্রেসক্রিপশন আপলোড"));
  camera_->setToolTip(camera);
  camera_->setAccessibleName(camera);
  fab_->setText(trEnBn(bn, QStringLiteral("Upload Rx"), QStringLiteral("প্রেসক্রিপশন আপলোড")));
}

// Builds a complete new content widget and swaps it in at the end. The database is checked before
// the list, since the list is read only once the database is open.
void RxScreen::rebuild() {
  const bool bn = isBengaliContext(this);
  const AsyncValue<std::shared_ptr<AppDatabase>> database = container_.read(appDatabaseProvider);
  auto *holder = new TonePanel(ColorToken::bg, std::nullopt, 0, body_);
  auto *column = new QVBoxLayout(holder);
  column->setContentsMargins(16, 12, 16, 24);
  column->setSpacing(8);
  // Messages fill about half the window so that they appear near its middle, and at least 200
  // pixels: a window of 900 gives 450, one of 300 gives 200.
  const int lowered = std::max(200, window()->height() / 2);
  bool open = false;
  // An error counts only when no new attempt is running; during a retry the spinner below is shown
  // instead.
  if (database.hasError() && !database.isLoading()) {
    QLabel *failed = rxLabel(trEnBn(bn, QStringLiteral("Local database failed to open: "),
                                    QStringLiteral("লোকাল ডাটাবেস খোলা যায়নি: ")) +
                                 describeException(database.error()),
                             kitTextTheme().bodyMedium, ColorToken::danger, holder);
    failed->setObjectName(QStringLiteral("rx-db-error"));
    failed->setWordWrap(true);
    failed->setAlignment(Qt::AlignCenter);
    failed->setMinimumHeight(lowered);
    column->addWidget(failed);
  } else if (!readyAppDatabase(database)) {
    auto *spinner = new ButtonSpinner(32, ColorToken::accent, holder);
    spinner->setObjectName(QStringLiteral("rx-db-loading"));
    column->addSpacing(lowered / 2);
    column->addWidget(spinner, 0, Qt::AlignHCenter);
  } else {
    open = true;
    const AsyncValue<QList<RxRecord>> list = container_.read(rxListProvider);
    // The loading flag is not tested here, so cards already read stay visible while the list
    // reloads and the page does not flash a spinner on each bump.
    if (list.hasValue() && !list.hasError()) {
      column->addWidget(listBody(list.value(), holder));
    } else if (list.hasError() && !list.isLoading()) {
      EmptyState *failed = loadFailedBlock(QStringLiteral("rx-list-error"), bn,
                                           {trEnBn(bn, QStringLiteral("Could not read prescriptions"), QStringLiteral("প্রেসক্রিপশন পড়া যায়নি")),
                                            describeException(list.error())},
                                           holder);
      failed->setMinimumHeight(lowered);
      column->addWidget(failed);
    } else {
      auto *spinner = new ButtonSpinner(32, ColorToken::accent, holder);
      spinner->setObjectName(QStringLiteral("rx-list-loading"));
      column->addSpacing(lowered / 2);
      column->addWidget(spinner, 0, Qt::AlignHCenter);
    }
  }
  column->addStretch(1);
  // The button follows the database, not the list: it is shown while the list is still loading or
  // has failed, and hidden until the database is ready.
  fab_->setVisible(open);
  // The position is read before the old content is taken out, because the scroll bar's range
  // changes with the content.
  const int scrolled = body_->verticalScrollBar() ? body_->verticalScrollBar()->value() : 0;
  // setWidget() would delete the previous content at once. Taking it out first and using
  // deleteLater() lets a handler of an old card that is still running finish.
  QWidget *old = body_->takeWidget();
  if (old) old->deleteLater();
  body_->setWidget(holder);
  // The scroll bar clamps the value to its current range, so content that became shorter cannot be
  // scrolled past its end.
  body_->verticalScrollBar()->setValue(scrolled);
}

// Returns either the empty state or a card list, owned by the given parent. Within each section
// the cards keep the order of the records.
QWidget *RxScreen::listBody(const QList<RxRecord> &records, QWidget *parent) {
  const bool bn = isBengaliContext(this);
  if (records.isEmpty()) {
    EmptyState::Setup setup;
    setup.icon = QStringLiteral("file-medical");
    setup.title = trEnBn(bn, QStringLiteral("No prescriptions yet"), QStringLiteral("এখনও কোনো প্রেসক্রিপশন নেই"));
    setup.message = trEnBn(bn, QStringLiteral("Tap \"Upload Rx\" to capture a prescription. They appear here once attached."),
                           QString::fromUtf8("প্রেসক্রিপশন তুলতে \"প্রেসক্রিপশন আপলোড\" চাপুন। সংযুক্ত হলে এখানে দেখা যাবে।"));
    auto *empty = new EmptyState(setup, parent);
    empty->setObjectName(QStringLiteral("rx-empty"));
    empty->setMinimumHeight(std::max(240, window()->height() / 2));
    return empty;
  }
  auto *list = new rxsd::RxCardList(parent, bn);
  auto *column = new QVBoxLayout(list);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(8);
  QList<RxRecord> awaiting;
  QList<RxRecord> dispensed;
  for (const RxRecord &record : records) {
    // Only "attached" and "dispensed" records get a card. A record with another status is left out
    // of both sections and both counts.
    if (record.status == QLatin1String("attached")) awaiting.append(record);
    if (record.status == QLatin1String("dispensed")) dispensed.append(record);
  }
  // The card callbacks outlive this call, so they hold a guarded pointer to the page and not a
  // bare one.
  const QPointer<RxScreen> self(this);
  const auto countText = [bn](qsizetype count) {
    return bn ? toBnDigits(QString::number(count)) : QString::number(count);
  };
  // Captures by reference because it is called only inside this method; the callback it gives each
  // card copies the record, as the two local lists are gone when a click comes.
  const auto section = [&](const char *key, const QString &title, const QList<RxRecord> &members) {
    QLabel *header = rxLabel(title, kitTextTheme().titleSmall, ColorToken::fgMuted, list, QFont::DemiBold);
    header->setObjectName(QString::fromLatin1(key));
    column->addWidget(header);
    for (const RxRecord &record : members) {
      // The list is both the card's parent and the owner of the kit it refers to, which ties their
      // lifetimes together.
      column->addWidget(new rxsd::RxCard(record, list->kit, bn, [self, record](QWidget *anchor) {
        if (self) self->openMenu(record, anchor);
      }, list));
    }
  };
  // An empty group gets neither title nor gap. Three attached records give the title "Awaiting
  // dispense (3)".
  if (!awaiting.isEmpty()) {
    section("rx-section-awaiting",
            trEnBn(bn, QStringLiteral("Awaiting dispense (%1)"), QStringLiteral("বিতরণের অপেক্ষায় (%1)")).arg(countText(awaiting.size())),
            awaiting);
  }
  if (!dispensed.isEmpty()) {
    column->addSpacing(12);
    section("rx-section-dispensed",
            trEnBn(bn, QStringLiteral("Dispensed (%1)"), QStringLiteral("বিতরণ হয়েছে (%1)")).arg(countText(dispensed.size())), dispensed);
  }
  column->addSpacing(12);
  QLabel *footnote = rxLabel(
      trEnBn(bn, QStringLiteral("Mushak / NCD Act audit: every Rx row creates an outbox reconciliation record. Mark dispensed "
                                "once you ring the sale."),
             QString::fromUtf8("মূসক / এনসিডি আইন অডিট: প্রতিটি প্রেসক্রিপশন সারি একটি আউটবক্স মিলকরণ রেকর্ড তৈরি করে। বিক্রি "
                               "সম্পন্ন হলে বিতরণ চিহ্নিত করুন।")),
      kitTextTheme().bodySmall, ColorToken::fgMuted, list);
  footnote->setObjectName(QStringLiteral("rx-footnote"));
  footnote->setWordWrap(true);
  footnote->setAlignment(Qt::AlignCenter);
  column->addWidget(footnote);
  // Room for the floating button under the last card.
  column->addSpacing(72);
  return list;
}

// Opens the menu without blocking, so an entry runs after this method has returned. The entries
// therefore copy the record or its id and test the page pointer before they use it.
void RxScreen::openMenu(const RxRecord &record, QWidget *anchor) {
  const bool bn = isBengaliContext(this);
  auto *menu = new QMenu(this);
  menu->setObjectName(QStringLiteral("rx-card-menu"));
  // A new menu is made for each click and is a child of the page; without this attribute closed
  // menus would pile up until the page goes.
  menu->setAttribute(Qt::WA_DeleteOnClose);
  const QPointer<RxScreen> self(this);
  const auto entry = [menu](const char *key, const char *icon, const QString &label, std::function<void()> action) {
    QAction *item = menu->addAction(icon ? themedIcon(QString::fromLatin1(icon), ColorToken::fg, menu) : QIcon(), label);
    item->setObjectName(QString::fromLatin1(key));
    QObject::connect(item, &QAction::triggered, menu, [action = std::move(action)] { action(); });
  };
  // This entry passes on the page and the container but not the record, and it does not bump the
  // list itself.
  entry("rx-menu-read-ai", "stars", trEnBn(bn, QStringLiteral("Read with AI"), QStringLiteral("এআই দিয়ে পড়ুন")), [self] {
    if (self) fireAndForget(showRxOcrSheet(self, self->container_), QStringLiteral("rx-ocr-sheet"));
  });
  entry("rx-menu-edit", "pencil", trEnBn(bn, QStringLiteral("Edit"), QStringLiteral("সম্পাদনা")), [self, record] {
    if (self) fireAndForget(self->edit(record), QStringLiteral("rx-edit"));
  });
  // A prescription already dispensed does not offer the step again.
  if (!record.isDispensed()) {
    entry("rx-menu-dispense", "check-circle", trEnBn(bn, QStringLiteral("Mark dispensed"), QStringLiteral("বিতরণ হয়েছে চিহ্নিত করুন")),
          [self, id = record.localId] {
            if (self) self->dispense(id);
          });
  }
  entry("rx-menu-delete", "trash", trEnBn(bn, QStringLiteral("Delete"), QStringLiteral("মুছুন")), [self, id = record.localId] {
    if (self) fireAndForget(self->remove(id), QStringLiteral("rx-delete"));
  });
  // Opens at the lower left corner of the button, so a button 24 high gives the local point (0,
  // 24). Without an anchor the menu opens at the mouse pointer.
  menu->popup(anchor ? anchor->mapToGlobal(QPoint(0, anchor->height())) : QCursor::pos());
}

// Started by both the camera button in the header and the large one below. The page can be closed
// while the dialog is open, so the pointer is tested before the page is used again.
QCoro::Task<void> RxScreen::upload() {
  const QPointer<RxScreen> self(this);
  ProviderContainer &container = container_;
  co_await showRxAttachDialog(this, container);
  // Whatever the dialog's answer: a cancelled attach reloads too and shows nothing new.
  if (self) self->bumpList();
}

// Takes the record by value because the coroutine is suspended while the dialog is open and the
// caller's copy may be gone by then.
QCoro::Task<void> RxScreen::edit(RxRecord record) {
  const QPointer<RxScreen> self(this);
  const std::optional<RxRecord> edited = co_await showRxEditDialog(this, record);
  // No record back from the dialog, or a page closed meanwhile, ends the edit with nothing
  // written.
  if (!self || !edited) co_return;
  try {
    updateRxRecord(container_, *edited);
  } catch (const std::exception &fault) {
    // Rolled back by the repository; the log keeps the failure, the list stays as it was.
    reportError(QString::fromUtf8(fault.what()), QString(), QStringLiteral("rx.edit"));
    co_return;
  }
  bumpList();
}

// Runs without a pause for a dialog, so unlike edit() and remove() it needs no guard for the page.
// A failed write is reported and returns early, leaving the list and the outbox counter untouched.
void RxScreen::dispense(const QString &localId) {
  try {
    markRxDispensed(container_, localId);
  } catch (const std::exception &fault) {
    reportError(QString::fromUtf8(fault.what()), QString(), QStringLiteral("rx.dispense"));
    return;
  }
  bumpList();
  refreshOutboxCounter();
}

// Asks first and writes only after a yes. The id is taken by value since it has to last through
// the wait for the answer.
QCoro::Task<void> RxScreen::remove(QString localId) {
  const QPointer<RxScreen> self(this);
  const bool bn = isBengaliContext(this);
  RxConfirmSetup setup;
  setup.key = QStringLiteral("rx-delete-dialog");
  setup.title = trEnBn(bn, QStringLiteral("Delete prescription?"), QStringLiteral("প্রেসক্রিপশন মুছবেন?"));
  setup.text = trEnBn(bn, QStringLiteral("The Rx is soft-deleted locally and queued for the worker to remove on the next sync. "
                                         "This cannot be undone from the app."),
                      QString::fromUtf8("প্রেসক্রিপশনটি এই ডিভাইসে মুছে রাখা হবে এবং পরের সিঙ্কে সার্ভার থেকে মুছে ফেলার জন্য "
                                        "পাঠানো হবে। অ্যাপ থেকে এটি আর ফেরানো যাবে না।"));
  setup.cancelLabel = trEnBn(bn, QStringLiteral("Cancel"), QStringLiteral("বাতিল"));
  setup.confirmLabel = trEnBn(bn, QStringLiteral("Delete"), QStringLiteral("মুছুন"));
  setup.confirmLook = RxButtonLook::danger;
  const bool confirmed = co_await askRxConfirm(this, setup);
  // The page is tested before the answer, as container_ below belongs to it.
  if (!self || !confirmed) co_return;
  try {
    softDeleteRx(container_, localId);
  } catch (const std::exception &fault) {
    reportError(QString::fromUtf8(fault.what()), QString(), QStringLiteral("rx.delete"));
    co_return;
  }
  // Reached only after the delete went through, so the reload leaves the card out and the counter
  // is refreshed after the write, not before.
  bumpList();
  refreshOutboxCounter();
}

// Adds one, so that every call gives the provider a value different from the last and is seen as a
// change; the number itself has no use on this page.
void RxScreen::bumpList() { container_.update(rxListBumpProvider, [](int value) { return value + 1; }); }

void RxScreen::refreshOutboxCounter() { container_.notifier(outboxCounterProvider).refresh(); }

// F5 reloads the list and stops there. Other keys go to the base class, which passes unhandled
// ones on to the parent widget.
void RxScreen::keyPressEvent(QKeyEvent *event) {
  if (event->key() == Qt::Key_F5) {
    bumpList();
    return;
  }
  QWidget::keyPressEvent(event);
}

}  // namespace tavro
