#include "tavrolinde_shared/src/tokens/virarozi_colors.h"

#include "tavrolinde_shared/src/utils/state_error.h"

#include <QEvent>
#include <QHash>
#include <QPointer>
#include <QSet>
#include <QWidget>

namespace tavro {

namespace colors_detail {

// The registries below are never destroyed: a holder or watcher that goes after static destruction has
// begun (a widget tree left alive when the process ends through exit()) must still find them intact.
QHash<const QWidget *, ViraroziColors *> &attachedHolders() {
  static auto *holders = new QHash<const QWidget *, ViraroziColors *>();
  return *holders;
}

constinit ViraroziColors *g_applicationHolder = nullptr;
ViraroziColors *&applicationHolderSlot() { return g_applicationHolder; }

class ColorWatcher;
QSet<ColorWatcher *> &liveWatchers() {
  static auto *watchers = new QSet<ColorWatcher *>();
  return *watchers;
}

// Follows one widget: applies the colours of its nearest holder now, when that holder's map changes and
// when the widget moves under another holder.
class ColorWatcher final : public QObject {
 public:
  ColorWatcher(QWidget *widget, std::function<void(const ViraroziColors &)> apply)
      : QObject(widget), widget_(widget), apply_(std::move(apply)) {
    widget->installEventFilter(this);
    liveWatchers().insert(this);
    rebind(true);
  }
  ~ColorWatcher() override { liveWatchers().remove(this); }

  bool eventFilter(QObject *watched, QEvent *event) override {
    if (watched == widget_ && (event->type() == QEvent::ParentChange || event->type() == QEvent::Show)) {
      rebind(false);
    }
    return false;
  }

  // Holders were attached or replaced: the nearest one may be another now.
  static void rebindAll() {
    const auto watchers = liveWatchers();
    for (ColorWatcher *watcher : watchers) {
      if (liveWatchers().contains(watcher)) watcher->rebind(false);
    }
  }

 private:
  void rebind(bool force) {
    ViraroziColors *holder = ViraroziColors::find(widget_);
    if (holder != holder_) {
      QObject::disconnect(connection_);
      holder_ = holder;
      if (holder_) connection_ = QObject::connect(holder_, &ViraroziColors::mapChanged, this, [this] { applyNow(); });
      force = true;
    }
    if (force || (holder_ && holder_->map() != applied_)) applyNow();
  }

  void applyNow() {
    if (!holder_) return;
    applied_ = holder_->map();
    apply_(*holder_);
  }

  QWidget *widget_;
  std::function<void(const ViraroziColors &)> apply_;
  QPointer<ViraroziColors> holder_;
  QMetaObject::Connection connection_;
  TokenMapPtr applied_;
};

}  // namespace colors_detail

ViraroziColors::ViraroziColors(TokenMapPtr map, Brightness brightness, QObject *parent)
    : QObject(parent), map_(std::move(map)), brightness_(brightness) {
  if (!map_) throw StateError("ViraroziColors needs a token map");
}

ViraroziColors::~ViraroziColors() {
  if (colors_detail::applicationHolderSlot() == this) colors_detail::applicationHolderSlot() = nullptr;
  auto &holders = colors_detail::attachedHolders();
  for (auto it = holders.begin(); it != holders.end();) {
    if (it.value() == this) {
      it = holders.erase(it);
    } else {
      ++it;
    }
  }
}

ViraroziColors *ViraroziColors::find(const QWidget *context) {
  const auto &holders = colors_detail::attachedHolders();
  for (const QWidget *w = context; w; w = w->parentWidget()) {
    const auto it = holders.constFind(w);
    if (it != holders.constEnd()) return it.value();
  }
  return colors_detail::applicationHolderSlot();
}

ViraroziColors &ViraroziColors::of(const QWidget *context) {
  ViraroziColors *holder = find(context);
  if (!holder) {
    throw StateError(QStringLiteral("ViraroziColors.of: no colour holder above %1 (create the AppTheme first)")
                         .arg(context ? context->objectName() : QStringLiteral("(none)")));
  }
  return *holder;
}

ViraroziColors *ViraroziColors::attach(QWidget *host, TokenMapPtr map, Brightness brightness) {
  if (!host) throw StateError("ViraroziColors::attach needs a widget");
  auto &holders = colors_detail::attachedHolders();
  if (auto *existing = holders.value(host)) {
    existing->setMap(std::move(map), brightness);
    return existing;
  }
  auto *holder = new ViraroziColors(std::move(map), brightness, host);
  holders.insert(host, holder);
  colors_detail::ColorWatcher::rebindAll();
  return holder;
}

ViraroziColors *ViraroziColors::attachedTo(const QWidget *host) {
  return colors_detail::attachedHolders().value(host);
}

void ViraroziColors::setApplicationHolder(ViraroziColors *holder) {
  colors_detail::applicationHolderSlot() = holder;
  colors_detail::ColorWatcher::rebindAll();
}

ViraroziColors *ViraroziColors::applicationHolder() { return colors_detail::applicationHolderSlot(); }

void ViraroziColors::watch(QWidget *widget, std::function<void(const ViraroziColors &)> apply) {
  if (!widget) throw StateError("ViraroziColors::watch needs a widget");
  new colors_detail::ColorWatcher(widget, std::move(apply));
}

QColor ViraroziColors::get(ColorToken token) const { return QColor::fromRgba(rgba(token)); }

QRgb ViraroziColors::rgba(ColorToken token) const {
  const auto index = static_cast<std::size_t>(token);
  if (index >= kColorTokenCount) throw StateError(QStringLiteral("unknown colour token %1").arg(index));
  return (*map_)[index];
}

void ViraroziColors::setMap(TokenMapPtr map, Brightness brightness) {
  if (!map) throw StateError("ViraroziColors needs a token map");
  if (map == map_ && brightness == brightness_) return;
  map_ = std::move(map);
  brightness_ = brightness;
  emit mapChanged();
}

}  // namespace tavro
