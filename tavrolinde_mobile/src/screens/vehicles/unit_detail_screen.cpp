/*
 * Draws one vehicle unit's page from the rows held on the device and runs the user's actions on
 * it. load() fetches the unit, stores the answer and ends in rebuild(), which reads the stored
 * rows again and shows either the sections or a panel with a spinner, an error or "not found".
 * Actions finish with rebuild() when the device already holds the result and with load() when the
 * server's rows are wanted. Each section compares a key with the one it last drew, so a rebuild
 * remakes only what changed. The coroutines hold a QPointer to the page because it can be
 * destroyed while they are suspended.
 */
#include "tavrolinde_mobile/src/screens/vehicles/unit_detail_screen_p.h"

#include "tavrolinde_mobile/src/hardware/media_pickers.h"
#include "tavrolinde_mobile/src/net/human_error_text.h"
#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_mobile/src/router/router_later.h"
#include "tavrolinde_mobile/src/widgets/settings_view_kit.h"
#include "tavrolinde_mobile/src/screens/vehicles/unit_detail_papers_p.h"
#include "tavrolinde_mobile/src/screens/vehicles/unit_detail_photos_p.h"
#include "tavrolinde_mobile/src/screens/vehicles/unit_detail_sections.h"
#include "tavrolinde_mobile/src/screens/vehicles/unit_edit_sheet.h"
#include "tavrolinde_mobile/src/screens/vehicles/vehicle_booking_create_sheet.h"
#include "tavrolinde_mobile/src/screens/vehicles/vehicle_sell_sheet.h"
#include "tavrolinde_mobile/src/screens/vehicles/vehicle_shared.h"
#include "tavrolinde_mobile/src/widgets/tabbed_list_page.h"
#include "tavrolinde_mobile/src/widgets/vehicle_shared_panels.h"
#include "tavrolinde_mobile/src/state/auth.h"
#include "tavrolinde_mobile/src/state/repository_providers.h"
#include "tavrolinde_mobile/src/state/vehicle_bookings.h"
#include "tavrolinde_mobile/src/state/vehicle_media.h"
#include "tavrolinde_mobile/src/widgets/business_page_header.h"
#include "tavrolinde_mobile/src/widgets/entry_view_parts.h"
#include "tavrolinde_mobile/src/widgets/image_loader.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_shared/src/state/provider_watch.h"
#include "tavrolinde_shared/src/tokens/theme_builder.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/widgets/button_spinner.h"
#include "tavrolinde_shared/src/widgets/empty_state.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <exception>
#include <optional>
#include <tuple>

namespace tavro {

namespace vehicle_unit_detail_detail {


// One part of the page in a holder of its own, made again only when what it shows has changed: a rebuild
// after the listing switch or a paper's save leaves the photo strip, the papers or the grid as they are.
template <class Key>
class DetailSlot {
 public:
  // Has to run before show(), which uses the holder. The holder stays in the column for good, so a
  // part that is left out and made later comes back at the same place in the page.
  void place(QVBoxLayout *column, QWidget *parent) {
    holder_ = new QWidget(parent);
    layout_ = new QVBoxLayout(holder_);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
    column->addWidget(holder_);
  }
  // `make` builds the part in the holder it is given, or gives none to leave the part out.
  template <class Make>
  void show(const Key &key, Make &&make) {
    // With an equal key `make` is not called at all: the old widget stays, together with the
    // handlers and values it captured. A change the key does not carry is therefore not drawn. The
    // language is in none of the page's keys as such; a language switch replaces the slots
    // themselves.
    if (key_ && *key_ == key) return;
    key_ = key;
    if (shown_) {
      // It may hold the button whose handler runs this: it goes once the handler has returned.
      layout_->removeWidget(shown_);
      // Deletion waits for the event loop, so the old part is hidden now; otherwise it would still
      // be painted beside its replacement for a moment.
      shown_->hide();
      shown_->deleteLater();
    }
    // Runs `make` before show() returns, which is why callers may pass lambdas that capture their
    // locals by reference.
    shown_ = make(holder_);
    if (shown_) {
      layout_->addWidget(shown_);
      // Made in a holder that may already show: shown now, not an event-loop turn later as the layout would.
      shown_->show();
    }
    // A hidden widget takes neither height nor spacing in a box layout, so a part that is left out
    // leaves no gap in the column.
    holder_->setVisible(shown_ != nullptr);
  }

 private:
  // Owned by the parent given to place(), as is everything below it; the slot itself deletes only
  // the part it replaces.
  QWidget *holder_ = nullptr;
  QVBoxLayout *layout_ = nullptr;
  QPointer<QWidget> shown_;
  // Empty until the first show(), so the first call makes the part whatever its key is. Afterwards
  // it is also kept for a part that was left out, so the same key does not ask `make` again.
  std::optional<Key> key_;
};

}  // namespace vehicle_unit_detail_detail

using namespace vehicle_unit_detail_detail;

// The changeable parts of the content now on the page. makeContent() replaces the whole struct
// along with the widgets, so its pointers belong to one content widget and its keys start empty.
// The tuple in each slot lists the values whose change makes that part again.
struct VehicleUnitDetailScreen::Sections {
  DetailSlot<std::tuple<QString, qint64>> status;
  // Not in a slot, because the strip compares photo by photo in apply() and keeps the tiles that
  // did not change; a slot would throw all of them away for one new photo.
  VehiclePhotoSection *photos = nullptr;
  DetailSlot<std::tuple<qsizetype, qsizetype, bool, bool>> count;
  // The switch lives inside the count line and goes with it, and there is none for a user who may
  // not manage stock. The QPointer turns null once the switch is destroyed.
  QPointer<QCheckBox> listedSwitch;
  DetailSlot<VehicleListingGate> hint;
  DetailSlot<std::tuple<std::optional<VehicleBookingRow>, QString, bool>> booking;
  DetailSlot<std::tuple<QString, std::optional<QString>, QList<VehicleUnitDocumentRow>, bool>> papers;
  DetailSlot<QList<std::pair<QString, QString>>> spec;
};

// Defined here because Sections is complete only in this file, and destroying the page deletes it.
VehicleUnitDetailScreen::~VehicleUnitDetailScreen() = default;

// Builds the fixed frame and draws what the device already holds. Nothing is loaded yet: that
// starts with the first show event, so a page that is made but never shown does not fetch the
// unit.
VehicleUnitDetailScreen::VehicleUnitDetailScreen(ProviderContainer &container, Router *router, QString unitId, QWidget *parent)
    : QWidget(parent), container_(container), router_(router), unitId_(std::move(unitId)) {
  setObjectName(QStringLiteral("vehicle-unit-detail-screen"));
  // Without a focus policy the page could not take the keyboard focus itself, and F5 would reach
  // it only by way of a focused child.
  setFocusPolicy(Qt::StrongFocus);
  bn_ = isBengaliContext(parent ? parent : this);
  const bool bn = bn_;
  const QPointer<VehicleUnitDetailScreen> self(this);
  // A child of the page and not of the content, so the fetched images survive when a language
  // switch throws the content away.
  thumbs_ = new VehicleThumbStore(this);

  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  QToolButton *back = listHeaderAction(QStringLiteral("vehicle-unit-detail-back"), QStringLiteral("chevron-left"),
                                   trEnBn(bn, QStringLiteral("Back"), QStringLiteral("পেছনে")), this);
  editAction_ = listHeaderAction(QStringLiteral("vehicle-unit-detail-edit"), QStringLiteral("pencil"),
                             trEnBn(bn, QStringLiteral("Edit"), QStringLiteral("সম্পাদনা করুন")), this);
  QToolButton *refresh = listHeaderAction(QStringLiteral("vehicle-unit-detail-refresh"), QStringLiteral("arrow-clockwise"),
                                      trEnBn(bn, QStringLiteral("Refresh (F5)"), QStringLiteral("রিফ্রেশ (F5)")), this);
  header_ = new BusinessPageHeader(title(), QString(), {editAction_, refresh}, back, this);
  header_->setObjectName(QStringLiteral("vehicle-unit-detail-header"));
  header_->titleLabel()->setObjectName(QStringLiteral("vehicle-unit-detail-title"));
  // The title is a product name or chassis number; as plain text, characters that look like markup
  // are shown as they are.
  header_->titleLabel()->setTextFormat(Qt::PlainText);
  outer->addWidget(header_);
  auto *body = new TonePanel(ColorToken::bg, std::nullopt, 0, this);
  bodyColumn_ = new QVBoxLayout(body);
  bodyColumn_->setContentsMargins(0, 0, 0, 0);
  bodyColumn_->setSpacing(0);
  scroll_ = new QScrollArea(body);
  scroll_->setObjectName(QStringLiteral("vehicle-unit-detail-content"));
  // The host follows the viewport's width, so with the horizontal bar switched off the content is
  // laid out to fit and scrolls only downwards.
  scroll_->setWidgetResizable(true);
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The scroll area keeps one host for the page's life: a rebuild swaps the content inside it, so that neither
  // the old nor the new content is moved between parents, which styles every widget of it again.
  contentHost_ = new QWidget;
  contentColumn_ = new QVBoxLayout(contentHost_);
  contentColumn_->setContentsMargins(0, 0, 0, 0);
  contentColumn_->setSpacing(0);
  scroll_->setWidget(contentHost_);
  bodyColumn_->addWidget(scroll_, 1);
  outer->addWidget(body, 1);

  connect(back, &QToolButton::clicked, this, [self] {
    if (self) popOrGoLater(self->router_, QStringLiteral("/home/vehicles"));
  });
  connect(editAction_, &QToolButton::clicked, this, [self] {
    if (self) fireAndForget(self->edit(), QStringLiteral("vehicles.unit-edit"));
  });
  connect(refresh, &QToolButton::clicked, this, [self] {
    if (self) fireAndForget(self->load(), QStringLiteral("vehicles.unit-load"));
  });
  // A store that opens or a workspace that changes replaces the repositories: draw from the new ones.
  const auto redraw = [self](const auto &) {
    // Before the first show, the constructor's own drawing stands; load() draws again as soon as
    // it starts, so nothing is missed by waiting.
    if (self && self->started_) self->rebuild();
  };
  watch(this, container_, vehicleUnitsRepositoryProvider, redraw);
  watch(this, container_, vehicleMediaRepositoryProvider, redraw);
  watch(this, container_, queuedVehicleMediaRepositoryProvider, redraw);
  watch(this, container_, vehicleBookingsRepositoryProvider, redraw);
  watch(this, container_, canProvider(kInventoryManage), [self](const bool &can) {
    if (!self) return;
    // Stored even before the first show, so that the drawing load() begins with already uses the
    // current right.
    self->canManage_ = can;
    if (self->started_) self->rebuild();
  });
  // A language switched while the page is open: it is drawn again in it from the mirror, at the place it
  // was scrolled to, nothing asked of the server again.
  watchLocale(this, [this, back, refresh] {
    bn_ = isBengaliContext(this);
    back->setToolTip(trEnBn(bn_, QStringLiteral("Back"), QStringLiteral("পেছনে")));
    editAction_->setToolTip(trEnBn(bn_, QStringLiteral("Edit"), QStringLiteral("সম্পাদনা করুন")));
    refresh->setToolTip(trEnBn(bn_, QStringLiteral("Refresh (F5)"), QStringLiteral("রিফ্রেশ (F5)")));
    // The sections are made again in the new language; the old ones go once the new ones hold the place.
    QWidget *old = content_;
    // A null content_ makes rebuild() call makeContent(), whose new slots have no keys yet, so
    // every part is built in the new language. If the unit is not on the device, rebuild() shows a
    // panel, content_ stays null and the next rebuild that finds the unit makes the content.
    content_ = nullptr;
    rebuild();
    if (old) {
      contentColumn_->removeWidget(old);
      old->hide();
      old->deleteLater();
    }
  });
  rebuild();
}

// Takes the first that is neither missing nor empty: the product name, the chassis number, a
// general heading. The product name is looked up at the end of load(), so a page just opened shows
// the chassis number or the heading until then.
QString VehicleUnitDetailScreen::title() const {
  if (productName_ && !productName_->isEmpty()) return *productName_;
  if (const std::optional<VehicleUnitRow> unit = localUnit(); unit && unit->vinChassis && !unit->vinChassis->isEmpty()) return *unit->vinChassis;
  return trEnBn(bn_, QStringLiteral("Vehicle detail"), QStringLiteral("গাড়ির বিবরণ"));
}

// Looks the unit up again at each call and caches nothing, so code that resumes after a wait sees
// the row as it is now. An empty id counts as no unit and leads to the "not found" panel.
std::optional<VehicleUnitRow> VehicleUnitDetailScreen::localUnit() const {
  if (unitId_.isEmpty()) return std::nullopt;
  return findVehicleUnit(container_, unitId_);
}

// A show event comes each time the page becomes visible again; started_ lets only the first one
// load. Later refreshes come from the user or from an action.
void VehicleUnitDetailScreen::showEvent(QShowEvent *event) {
  QWidget::showEvent(event);
  if (started_) return;
  started_ = true;
  const QPointer<VehicleUnitDetailScreen> self(this);
  // Puts the load off until the event loop runs again, so the show event is finished before load()
  // starts swapping widgets. The timer is tied to the page and does not fire once it is gone.
  QTimer::singleShot(0, this, [self] {
    if (self) fireAndForget(self->load(), QStringLiteral("vehicles.unit-load"));
  });
}

// F5 is used up here and does not travel on to the parent; other keys get the normal handling.
void VehicleUnitDetailScreen::keyPressEvent(QKeyEvent *event) {
  if (event->key() == Qt::Key_F5) {
    fireAndForget(load(), QStringLiteral("vehicles.unit-load"));
    return;
  }
  QWidget::keyPressEvent(event);
}

// Fetches the unit, stores it, sends queued photos and redraws. With the unit already on the
// device its content stays visible meanwhile; the spinner appears only when there is nothing to
// show. An empty result, as opposed to an error, sets no error, so a unit that is also missing
// from the device ends as "not found".
QCoro::Task<void> VehicleUnitDetailScreen::load() {
  const QPointer<VehicleUnitDetailScreen> self(this);
  loading_ = true;
  loadError_.reset();
  rebuild();
  if (const std::optional<Result<VehicleUnitDetailDto, VehicleApiError>> fetched = co_await fetchVehicleUnitDetail(container_, unitId_)) {
    // Members may be read only after this check, since the page can have been closed during the
    // fetch. The same check follows the upload below.
    if (!self) co_return;
    if (fetched->isOk()) {
      const VehicleUnitDetailDto &detail = fetched->value();
      catalogImageUrl_ = detail.catalogImageUrl;
      // Stored before the final rebuild(), which draws from the device's rows and never from the
      // fetched answer directly. The catalogue address is the exception: the page holds it itself,
      // so after a failed refresh the last one remains.
      storeVehicleUnitDetail(container_, unitId_, detail);
      // Queued photos are tried only after a fetch that succeeded, and before the last redraw, so
      // that the strip shows how they ended.
      co_await uploadQueuedVehiclePhotos(container_, unitId_);
      if (!self) co_return;
    } else if (!findVehicleUnit(container_, unitId_)) {
      // Reached only when the device has no copy of the unit. If it has one, a failed refresh
      // keeps the stored content on the page instead of covering it with an error.
      loadError_ = fetched->error();
    }
  }
  if (!self) co_return;
  // No catalogue yet: the title falls back to the VIN.
  productName_.reset();
  if (const std::optional<VehicleUnitRow> unit = localUnit()) productName_ = vehicleProductName(container_, unit->productId);
  loading_ = false;
  rebuild();
}

// Shows a panel in place of the scrolled content, or brings the content back when given null. The
// old panel is deleted later and not at once, because the call can come from its own Retry button:
// the click starts load(), whose first rebuild() replaces the panel while the button's handler is
// still running.
void VehicleUnitDetailScreen::showPanel(QWidget *panel) {
  if (panel_) {
    panel_->hide();
    panel_->deleteLater();
  }
  panel_ = panel;
  if (panel_) {
    bodyColumn_->insertWidget(0, panel_, 1);
    panel_->show();
  }
  scroll_->setVisible(!panel_);
}

// Can be called at any time and as often as needed: it asks the server for nothing but the images
// of photos not yet requested. Without a unit the order of the cases matters: loading hides an
// earlier error, and "not found" is left for when there is neither.
void VehicleUnitDetailScreen::rebuild() {
  const bool bn = bn_;
  const QPointer<VehicleUnitDetailScreen> self(this);
  const std::optional<VehicleUnitRow> unit = localUnit();
  header_->titleLabel()->setText(title());
  editAction_->setVisible(unit && canManage_);
  if (unit) {
    showPanel(nullptr);
    // Remade parts can change the height for a moment and make the scroll bar move, so the
    // position is read first and set again afterwards; a value beyond the new end is cut to the
    // end.
    const int scrolled = scroll_->verticalScrollBar()->value();
    showContent(*unit);
    scroll_->verticalScrollBar()->setValue(scrolled);
    return;
  }
  // With no unit there is no strip, so its images are let go; should the unit return, its photos
  // are fetched again.
  thumbs_->keepOnly({});
  auto *holder = new QWidget(this);
  auto *column = new QVBoxLayout(holder);
  column->setContentsMargins(16, 48, 16, 16);
  if (loading_) {
    holder->setObjectName(QStringLiteral("vehicle-unit-detail-loading"));
    column->addWidget(new ButtonSpinner(28, ColorToken::accent, holder), 0, Qt::AlignHCenter);
  } else if (loadError_) {
    holder->setObjectName(QStringLiteral("vehicle-unit-detail-failed"));
    EmptyState::Setup setup;
    setup.icon = QStringLiteral("exclamation-triangle");
    setup.tone = EmptyTone::danger;
    setup.title = trEnBn(bn, QStringLiteral("Could not load"), QStringLiteral("লোড করা যায়নি"));
    setup.message = vehicleErrorMessage(*loadError_, bn);
    setup.actionLabel = trEnBn(bn, QStringLiteral("Retry"), QStringLiteral("আবার চেষ্টা করুন"));
    setup.action = [self] {
      if (self) fireAndForget(self->load(), QStringLiteral("vehicles.unit-load"));
    };
    auto *empty = new EmptyState(setup, holder);
    if (empty->actionButton()) empty->actionButton()->setObjectName(QStringLiteral("vehicle-unit-detail-retry"));
    column->addWidget(empty);
  } else {
    holder->setObjectName(QStringLiteral("vehicle-unit-detail-not-found"));
    EmptyState::Setup setup;
    setup.icon = QStringLiteral("car-front");
    setup.title = trEnBn(bn, QStringLiteral("Unit not found"), QStringLiteral("ইউনিট পাওয়া যায়নি"));
    column->addWidget(new EmptyState(setup, holder));
  }
  column->addStretch(1);
  showPanel(holder);
}

// Lays out headings, dividers and empty slots in page order; showContent() has to follow to fill
// them. The headings are written once in the current language, which is why a language switch
// needs a whole new content widget.
void VehicleUnitDetailScreen::makeContent() {
  const bool bn = bn_;
  sections_ = std::make_unique<Sections>();
  content_ = new TonePanel(ColorToken::bg, std::nullopt, 0, contentHost_);
  auto *column = new QVBoxLayout(content_);
  column->setContentsMargins(0, 0, 0, 24);
  column->setSpacing(4);
  sections_->status.place(column, content_);
  column->addWidget(vehicleDetailSectionTitle(trEnBn(bn, QStringLiteral("Photos"), QStringLiteral("ছবি")), content_));
  // Starts empty; the real photos and handlers arrive through apply() in the same drawing.
  sections_->photos = new VehiclePhotoSection(VehiclePhotoSection::Setup{}, content_);
  column->addWidget(sections_->photos);
  sections_->count.place(column, content_);
  sections_->hint.place(column, content_);
  column->addWidget(vehicleDetailDivider(content_));
  column->addWidget(vehicleDetailSectionTitle(trEnBn(bn, QStringLiteral("Booking"), QStringLiteral("বুকিং")), content_));
  sections_->booking.place(column, content_);
  column->addWidget(vehicleDetailDivider(content_));
  column->addWidget(vehicleDetailSectionTitle(trEnBn(bn, QStringLiteral("Papers checklist"), QStringLiteral("কাগজপত্রের তালিকা")), content_));
  sections_->papers.place(column, content_);
  column->addWidget(vehicleDetailDivider(content_));
  column->addWidget(vehicleDetailSectionTitle(trEnBn(bn, QStringLiteral("Specification"), QStringLiteral("স্পেসিফিকেশন")), content_));
  sections_->spec.place(column, content_);
  column->addStretch(1);
  contentColumn_->addWidget(content_);
  content_->show();
}

// Reads all it needs from the device and offers it to the sections in turn. The lambdas that build
// parts run before this method returns and may use its locals by reference, but handlers kept in
// the widgets outlive it, so they capture copies and a guarded pointer to the page.
void VehicleUnitDetailScreen::showContent(const VehicleUnitRow &unit) {
  const bool bn = bn_;
  const bool canManage = canManage_;
  const QPointer<VehicleUnitDetailScreen> self(this);
  const QList<VehicleUnitMediaRow> photos = vehicleUnitPhotos(container_, unit.id);
  const QList<QueuedVehiclePhoto> queued = vehicleUnitQueuedPhotos(container_, unit.id);
  const VehicleListingGate gate = vehicleUnitListingGate(container_, unit.id);
  if (!content_) makeContent();
  Sections &sections = *sections_;

  sections.status.show(std::make_tuple(unit.status, unit.pricePaisa),
                       [&](QWidget *parent) { return vehicleDetailStatusLine(unit, bn, parent); });

  const VehicleMediaFetcher fetcher = vehicleMediaFetcher(container_);
  QStringList shownIds;
  for (const VehicleUnitMediaRow &photo : photos) {
    // Runs at every rebuild, yet an image already requested is not fetched twice. Photos that have
    // left the list are dropped from the store after the loop.
    thumbs_->request(fetcher, photo.id);
    shownIds.append(photo.id);
  }
  thumbs_->keepOnly(shownIds);
  VehiclePhotoSection::Setup strip;
  strip.photos = photos;
  strip.queued = queued;
  strip.catalogImageUrl = catalogImageUrl_;
  strip.busy = busy_;
  strip.canManage = canManage;
  strip.bn = bn;
  strip.motorbike = unit.vehicleClass == QLatin1String("motorbike");
  strip.imageLoader = container_.read(imageLoaderProvider);
  strip.thumbs = thumbs_;
  strip.onAdd = [self] {
    if (self) fireAndForget(self->addPhoto(), QStringLiteral("vehicles.unit-photo-add"));
  };
  strip.onSetCover = [self](VehicleUnitMediaRow photo) {
    if (self) fireAndForget(self->setCover(std::move(photo)), QStringLiteral("vehicles.unit-photo-cover"));
  };
  strip.onDelete = [self](VehicleUnitMediaRow photo) {
    if (self) fireAndForget(self->deletePhoto(std::move(photo)), QStringLiteral("vehicles.unit-photo-delete"));
  };
  // Takes along the list that is drawn now, so that the step is counted in the order the user sees
  // on the strip.
  strip.onMove = [self, photos](VehicleUnitMediaRow photo, int step) {
    if (self) fireAndForget(self->movePhoto(photos, std::move(photo), step), QStringLiteral("vehicles.unit-photo-move"));
  };
  strip.onRetry = [self](QueuedVehiclePhoto photo) {
    if (self) fireAndForget(self->retryQueuedPhoto(std::move(photo)), QStringLiteral("vehicles.unit-photo-retry"));
  };
  sections.photos->apply(std::move(strip));

  // Three stored photos, one queued, a user who manages stock and an unlisted unit give the key
  // (3, 1, true, false). Listing the unit changes the last value, so the line is made again with
  // the other label and a new switch.
  sections.count.show(std::make_tuple(photos.size(), queued.size(), canManage, unit.listed), [&](QWidget *parent) {
    auto *line = new QWidget(parent);
    auto *countRow = new QHBoxLayout(line);
    countRow->setContentsMargins(16, 0, 16, 0);
    countRow->setSpacing(8);
    QLabel *count = entryText(vehiclePhotoCountLine(photos.size(), queued.size(), bn), kitTextTheme().bodyMedium, ColorToken::fgMuted,
                              QStringLiteral("vehicle-unit-detail-photo-count"), line);
    countRow->addWidget(count, 1);
    if (canManage) {
      countRow->addWidget(entryText(unit.listed ? trEnBn(bn, QStringLiteral("Listed"), QStringLiteral("তালিকাভুক্ত"))
                                                : trEnBn(bn, QStringLiteral("Not listed"), QStringLiteral("অতালিকাভুক্ত")),
                                    kitTextTheme().bodyMedium, ColorToken::fg, QStringLiteral("vehicle-unit-detail-listed-label"), line));
      auto *listed = new QCheckBox(line);
      listed->setObjectName(QStringLiteral("vehicle-unit-detail-listed-switch"));
      listed->setAccessibleName(trEnBn(bn, QStringLiteral("Listed"), QStringLiteral("তালিকাভুক্ত")));
      // Bound to clicked, which only the user's action emits. The setChecked() after this slot
      // would emit toggled as well, and with that signal each redraw could start another listing
      // change.
      connect(listed, &QCheckBox::clicked, this, [self] {
        if (self) self->toggleListed();
      });
      countRow->addWidget(listed);
      // Its state is set after the slot and not here, because the line may be kept. When a click
      // on an unlisted unit with 2 photos is refused, the key (2, 0, true, false) is unchanged and
      // the same switch stays, ticked by the click; only setting it outside the slot unticks it.
      sections.listedSwitch = listed;
    }
    return line;
  });
  // A click has already flipped the switch: a refused or failed change has to put it back.
  if (sections.listedSwitch) sections.listedSwitch->setChecked(unit.listed);
  sections.hint.show(gate, [&](QWidget *parent) -> QWidget * {
    if (gate.mayList) return nullptr;
    // The two flags pick the reasons to name. With a cover but 2 photos they are false and true,
    // so only the number of photos is reported; with 3 photos and no cover it is the other way
    // round.
    QLabel *hint = entryText(vehicleListingGateHint(bn, !gate.hasCover, gate.photoCount < 3), kitTextTheme().bodySmall, ColorToken::danger,
                             QStringLiteral("vehicle-unit-detail-gate-hint"), parent);
    hint->setContentsMargins(16, 0, 16, 0);
    return hint;
  });

  const std::optional<VehicleBookingRow> open = pendingVehicleBooking(container_, unit.id);
  // The booking itself is part of the key, so when it changes the block is made again and its
  // handler cannot go on holding an outdated one.
  sections.booking.show(std::make_tuple(open, unit.status, canManage), [&](QWidget *parent) {
    VehicleBookingBlockSetup booking;
    booking.booking = open;
    booking.unitStatus = unit.status;
    booking.canManage = canManage;
    booking.bn = bn;
    // Completing passes the booking on to sell(), which then marks it completed; the plain sale
    // further down passes none, so no booking is touched.
    booking.onComplete = [self, open] {
      if (self) fireAndForget(self->sell(open), QStringLiteral("vehicles.unit-sell"));
    };
    booking.onBook = [self] {
      if (self) fireAndForget(self->book(), QStringLiteral("vehicles.unit-book"));
    };
    booking.onSell = [self] {
      if (self) fireAndForget(self->sell(std::nullopt), QStringLiteral("vehicles.unit-sell"));
    };
    return vehicleBookingBlock(booking, parent);
  });

  const QList<VehicleUnitDocumentRow> papers = vehicleUnitPapers(container_, unit.id);
  sections.papers.show(std::make_tuple(unit.regStatus, unit.auctionGrade, papers, canManage),
                       [&](QWidget *parent) { return buildPapers(unit, papers, parent); });
  // The rows of text serve as the key, so the grid is remade exactly when one of the displayed
  // values differs.
  sections.spec.show(vehicleSpecRows(unit, bn), [&](QWidget *parent) { return vehicleSpecGrid(unit, bn, parent); });
}

// Builds the checklist in one box: the papers due now, then a note and the deferred papers under
// it. With nothing deferred, the note is left out too.
QWidget *VehicleUnitDetailScreen::buildPapers(const VehicleUnitRow &unit, const QList<VehicleUnitDocumentRow> &papers, QWidget *parent) {
  const bool bn = bn_;
  const QPointer<VehicleUnitDetailScreen> self(this);
  const VehiclePaperPlan plan =
      vehiclePaperPlan(unit.regStatus, unit.auctionGrade, papers, bn, unit.vehicleClass == QLatin1String("motorbike"));
  auto *box = new QWidget(parent);
  box->setObjectName(QStringLiteral("vehicle-unit-papers"));
  auto *column = new QVBoxLayout(box);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  // Used only while the box is being built, so it may capture by reference; the edit handler stays
  // in the row and therefore keeps its own copy of the paper. Without the right to manage stock
  // the handler remains empty. The right is part of the slot's key, so a change of it makes the
  // rows again.
  const auto row = [&](const VehicleUnitDocumentRow &paper, bool deferred) {
    std::function<void()> onEdit;
    if (canManage_) {
      onEdit = [self, paper] {
        if (self) fireAndForget(self->editDocument(paper), QStringLiteral("vehicles.unit-paper"));
      };
    }
    column->addWidget(new VehicleDocumentRow(paper, deferred, bn, std::move(onEdit), box));
  };
  for (const VehicleUnitDocumentRow &paper : plan.shownNow) row(paper, false);
  if (!plan.deferred.isEmpty()) {
    auto *note = new TonePanel(ColorToken::surfaceSunken, std::nullopt, 10, box);
    note->setObjectName(QStringLiteral("vehicle-papers-deferred-note"));
    auto *noteColumn = new QVBoxLayout(note);
    noteColumn->setContentsMargins(12, 10, 12, 10);
    noteColumn->setSpacing(2);
    QLabel *title = entryText(plan.noteTitle, kitTextTheme().labelLarge, ColorToken::fg, QStringLiteral("vehicle-papers-deferred-title"), note);
    title->setFont(kitFont(kitTextTheme().labelLarge, QFont::DemiBold));
    noteColumn->addWidget(title);
    noteColumn->addWidget(entryText(plan.noteBody, kitTextTheme().bodySmall, ColorToken::fgMuted, QStringLiteral("vehicle-papers-deferred-body"), note));
    // The space around the note comes from a layout of its own: margins set on the panel would lie
    // inside its coloured background.
    auto *inset = new QVBoxLayout;
    inset->setContentsMargins(16, 8, 16, 4);
    inset->addWidget(note);
    column->addLayout(inset);
    for (const VehicleUnitDocumentRow &paper : plan.deferred) row(paper, true);
  }
  return box;
}

void VehicleUnitDetailScreen::snack(const QString &message) { settingsSnack(this, message); }

// Works from the stored row and does not read the switch, which the click has already flipped.
void VehicleUnitDetailScreen::toggleListed() {
  const bool bn = bn_;
  try {
    const std::optional<VehicleUnitRow> unit = localUnit();
    if (!unit) return;
    const VehicleListingSwitch switched = switchVehicleUnitListing(container_, unitId_, unit->listed);
    if (switched.kind == VehicleListingSwitch::Kind::unavailable) return;
    if (switched.kind == VehicleListingSwitch::Kind::refused) {
      snack(vehicleListingGateHint(bn, !switched.gate.hasCover, switched.gate.photoCount < 3));
      rebuild();
      return;
    }
  } catch (const std::exception &error) {
    snack(humanErrorText(ErrorValue(QString::fromUtf8(error.what())), bn));
  }
  rebuild();
}

QCoro::Task<void> VehicleUnitDetailScreen::sell(std::optional<VehicleBookingRow> booking) {
  const QPointer<VehicleUnitDetailScreen> self(this);
  const std::optional<VehicleUnitRow> unit = localUnit();
  if (!unit) co_return;
  const std::optional<VehicleSellOutcome> outcome = co_await showVehicleSellSheet(this, container_, *unit, booking);
  // The detail fetch does not carry bookings: the one this sale completed is recorded here, so that the page
  // does not offer to complete it again.
  // The next bookings list fetch brings the outcome should the mirror fail to keep it.
  if (outcome && booking) markVehicleBookingCompleted(container_, booking->id);
  if (!outcome || !self) co_return;
  // Reloads before the receipt opens, so the page behind the dialog already shows the unit after
  // the sale.
  co_await load();
  if (!self) co_return;
  // The receipt names the unit as it was before the sale, with the name the reload found.
  co_await showVehicleSaleCompletedDialog(this, container_, *outcome, productName_, *unit);
}

QCoro::Task<void> VehicleUnitDetailScreen::edit() {
  const QPointer<VehicleUnitDetailScreen> self(this);
  const std::optional<VehicleUnitRow> unit = localUnit();
  // The right is checked here as well as in the button's visibility. The copy of the unit taken
  // above is what the sheet edits from; a saved change is on the device, so a redraw is enough
  // afterwards.
  if (!unit || !canManage_) co_return;
  const std::optional<bool> saved = co_await showVehicleUnitEditSheet(this, container_, *unit);
  if (self && saved && *saved) rebuild();
}

// Leaving the sheet without booking changes nothing here. After a booking, load() redraws from the
// device at once and again when the fetch is done.
QCoro::Task<void> VehicleUnitDetailScreen::book() {
  const QPointer<VehicleUnitDetailScreen> self(this);
  VehicleBookingSheetArgs args;
  args.preselectUnitId = unitId_;
  const std::optional<bool> booked = co_await showVehicleBookingCreateSheet(this, container_, std::move(args));
  if (self && booked && *booked) co_await load();
}

QCoro::Task<void> VehicleUnitDetailScreen::addPhoto() {
  if (busy_) co_return;
  const bool bn = bn_;
  const QPointer<VehicleUnitDetailScreen> self(this);
  // The upload may outlive the page; this copy lives in the coroutine and not in the page's
  // member.
  const QString unitId = unitId_;
  const std::shared_ptr<PhotoSource> source = container_.read(photoSourceProvider);
  if (!source) co_return;
  const std::optional<CapturedPhoto> photo = co_await source->pick();
  if (!photo || !self) co_return;
  // Set only after a photo was picked, so cancelling the picker leaves nothing to undo. The
  // rebuild hands the flag to the strip, which shows a spinner in place of the add control.
  busy_ = true;
  rebuild();
  // A photo that fails is queued on the device, even after the page closed: never lost.
  const bool uploaded = co_await addVehicleUnitPhoto(container_, unitId, photo->bytes, photo->contentType, photo->filename);
  if (!self) co_return;
  busy_ = false;
  rebuild();
  if (!uploaded) {
    snack(trEnBn(bn, QStringLiteral("No connection — the photo is queued and will upload once you're back online."),
                 QStringLiteral("সংযোগ নেই — ছবিটি সারিতে রাখা হয়েছে, সংযোগ ফিরলে আপলোড হবে।")));
  }
}

// Needs the server and is not queued like a new photo. An empty answer and a false one both count
// as failure and leave the strip alone; success fetches the unit again. The photo is taken by
// value so that the coroutine still owns it if the strip is redrawn meanwhile.
QCoro::Task<void> VehicleUnitDetailScreen::setCover(VehicleUnitMediaRow photo) {
  const bool bn = bn_;
  const QPointer<VehicleUnitDetailScreen> self(this);
  if (!vehicleServerAvailable(container_)) {
    snack(trEnBn(bn, QStringLiteral("A connection is needed to set the cover."), QStringLiteral("কভার সেট করতে ইন্টারনেট সংযোগ প্রয়োজন।")));
    co_return;
  }
  const std::optional<bool> done = co_await setVehicleUnitCover(container_, photo.id);
  if (!self) co_return;
  if (done && *done) {
    co_await load();
  } else {
    snack(trEnBn(bn, QStringLiteral("Could not set the cover photo."), QStringLiteral("কভার সেট করা যায়নি।")));
  }
}

QCoro::Task<void> VehicleUnitDetailScreen::movePhoto(QList<VehicleUnitMediaRow> photos, VehicleUnitMediaRow photo, int step) {
  const bool bn = bn_;
  const QPointer<VehicleUnitDetailScreen> self(this);
  if (!vehicleServerAvailable(container_)) {
    snack(trEnBn(bn, QStringLiteral("A connection is needed to reorder photos."), QStringLiteral("পুনরায় সাজাতে ইন্টারনেট সংযোগ প্রয়োজন।")));
    co_return;
  }
  // Stays -1 when the photo is not in the list, which needs a test of its own: -1 with a step of 1
  // gives target 0, a valid place, and would swap the wrong photos.
  qsizetype index = -1;
  for (qsizetype i = 0; i < photos.size(); ++i) {
    if (photos.at(i).id == photo.id) index = i;
  }
  // In a strip of three, moving the second photo by 1 gives index 1 and target 2, so it trades
  // places with the third. Moving the first by -1 gives -1 and the last by 1 gives 3; both are
  // outside the list and end here.
  const qsizetype target = index + step;
  if (index < 0 || target < 0 || target >= photos.size()) co_return;
  const VehicleUnitMediaRow neighbour = photos.at(target);
  // Only these two photos are named, each with the sort order it had in the drawn list; the others
  // keep theirs.
  const std::optional<bool> swapped = co_await swapVehicleUnitPhotos(container_, photo.id, photo.sortOrder, neighbour.id, neighbour.sortOrder);
  if (!self) co_return;
  if (swapped && *swapped) {
    co_await load();
  } else {
    snack(trEnBn(bn, QStringLiteral("Could not reorder the photos."), QStringLiteral("পুনরায় সাজানো যায়নি।")));
  }
}

// Follows the same course as setting the cover: connection first, then the server's answer, then a
// reload. The tile stays until the reload, so a deletion that fails needs nothing put back.
QCoro::Task<void> VehicleUnitDetailScreen::deletePhoto(VehicleUnitMediaRow photo) {
  const bool bn = bn_;
  const QPointer<VehicleUnitDetailScreen> self(this);
  if (!vehicleServerAvailable(container_)) {
    snack(trEnBn(bn, QStringLiteral("A connection is needed to delete a photo."), QStringLiteral("ছবি মুছতে ইন্টারনেট সংযোগ প্রয়োজন।")));
    co_return;
  }
  const std::optional<bool> deleted = co_await deleteVehicleUnitPhoto(container_, photo.id);
  if (!self) co_return;
  if (deleted && *deleted) {
    co_await load();
  } else {
    snack(trEnBn(bn, QStringLiteral("Could not delete the photo."), QStringLiteral("ছবি মুছে ফেলা যায়নি।")));
  }
}

QCoro::Task<void> VehicleUnitDetailScreen::retryQueuedPhoto(QueuedVehiclePhoto photo) {
  const QPointer<VehicleUnitDetailScreen> self(this);
  if (!retryQueuedVehiclePhoto(container_, photo.id)) co_return;
  // Draws the queued photo's new state before the upload begins, so the tap has a visible effect
  // at once; the second rebuild shows how the upload ended.
  rebuild();
  co_await uploadQueuedVehiclePhotos(container_, unitId_);
  if (self) rebuild();
}

QCoro::Task<void> VehicleUnitDetailScreen::editDocument(VehicleUnitDocumentRow paper) {
  const bool bn = bn_;
  const QPointer<VehicleUnitDetailScreen> self(this);
  const std::optional<VehicleDocumentChoice> choice = co_await showVehicleDocumentEditDialog(this, container_, paper, unitId_);
  if (!self) co_return;
  // A scan uploaded in the dialog is stored even when it was cancelled: draw it either way.
  if (!choice) {
    rebuild();
    co_return;
  }
  // An exception while recording becomes a message and the redraw below still runs, so a scan
  // stored from the dialog appears even if the status and expiry date could not be saved.
  try {
    VehicleDocumentEdit edit;
    edit.unitId = unitId_;
    edit.docType = paper.docType;
    edit.status = choice->status;
    edit.expiresOn = choice->expiresOn;
    if (!recordVehicleUnitPaper(container_, edit)) co_return;
  } catch (const std::exception &error) {
    snack(humanErrorText(ErrorValue(QString::fromUtf8(error.what())), bn));
  }
  rebuild();
}

}  // namespace tavro
