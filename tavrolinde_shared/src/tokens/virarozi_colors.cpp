#include "tavrolinde_shared/src/tokens/virarozi_colors.h"

#include "tavrolinde_shared/src/utils/state_error.h"

#include <QByteArray>
#include <QEvent>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <vector>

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
QHash<const QWidget *, ColorWatcher *> &watcherByWidget() {
  static auto *watchers = new QHash<const QWidget *, ColorWatcher *>();
  return *watchers;
}

using ApplyColors = std::function<void(const ViraroziColors &)>;

// Follows one widget for all of its bindings: applies the colours of its nearest holder now, when that
// holder's map changes and when the widget moves under another holder. A widget has one watcher however
// often it is bound; a named binding given again replaces the earlier one of that name.
class ColorWatcher final : public QObject {
 public:
  // The widget's watcher, made on first use; it goes with the widget.
  static ColorWatcher &of(QWidget *widget) {
    if (ColorWatcher *found = watcherByWidget().value(widget)) return *found;
    auto *made = new ColorWatcher(widget);
    watcherByWidget().insert(widget, made);
    return *made;
  }
  ~ColorWatcher() override { watcherByWidget().remove(widget_); }

  // Adds `apply` and applies it now. It replaces the binding called `name`, when there is one, and runs
  // after the others from now on, as a binding made later would.
  void bind(const char *name, ApplyColors apply) {
    if (name) {
      std::erase_if(bindings_, [name](const Binding &b) { return b.name && qstrcmp(b.name, name) == 0; });
    }
    bindings_.push_back({name, std::make_shared<const ApplyColors>(std::move(apply))});
    const std::shared_ptr<const ApplyColors> added = bindings_.back().apply;
    if (holder_) (*added)(*holder_);
  }

  bool eventFilter(QObject *watched, QEvent *event) override {
    if (watched == widget_ && (event->type() == QEvent::ParentChange || event->type() == QEvent::Show)) {
      rebind(false);
    }
    // A style sheet's repolish (the application's, or one set on a widget above) puts back the palette the
    // widget had when it was first polished: a palette binding is applied again after it, or the widget would
    // keep the colours of the theme it was built in.
    if (watched == widget_ && event->type() == QEvent::StyleChange) applyNamed("textColor");
    return false;
  }

  // Holders were attached or replaced: the nearest one may be another now.
  static void rebindAll() {
    // By widget: an earlier watcher's bindings may have destroyed a later widget and its watcher.
    const QList<const QWidget *> widgets = watcherByWidget().keys();
    for (const QWidget *widget : widgets) {
      if (ColorWatcher *watcher = watcherByWidget().value(widget)) watcher->rebind(false);
    }
  }

 private:
  struct Binding {
    const char *name;  // null: not replaced by later bindings
    std::shared_ptr<const ApplyColors> apply;
  };

  explicit ColorWatcher(QWidget *widget) : QObject(widget), widget_(widget) {
    widget->installEventFilter(this);
    rebind(true);
  }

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

  void applyNamed(const char *name) {
    if (!holder_) return;
    for (const Binding &binding : bindings_) {
      if (binding.name && qstrcmp(binding.name, name) == 0) {
        const std::shared_ptr<const ApplyColors> apply = binding.apply;
        (*apply)(*holder_);
        return;
      }
    }
  }

  void applyNow() {
    if (!holder_) return;
    applied_ = holder_->map();
    // A binding may bind the widget again, or destroy it, while it runs: they run from a copy of the list,
    // and stop when the widget (and so this watcher) or the holder went.
    QList<std::shared_ptr<const ApplyColors>> applies;
    applies.reserve(qsizetype(bindings_.size()));
    for (const Binding &binding : bindings_) applies.append(binding.apply);
    const QPointer<ColorWatcher> self(this);
    const QPointer<ViraroziColors> holder = holder_;
    for (const auto &apply : applies) {
      if (!self || !holder) return;
      (*apply)(*holder);
    }
  }

  QWidget *widget_;
  std::vector<Binding> bindings_;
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
  colors_detail::ColorWatcher::of(widget).bind(nullptr, std::move(apply));
}

void ViraroziColors::bind(QWidget *widget, const char *name, std::function<void(const ViraroziColors &)> apply) {
  if (!widget) throw StateError("ViraroziColors::bind needs a widget");
  if (!name) throw StateError("ViraroziColors::bind needs a name");
  colors_detail::ColorWatcher::of(widget).bind(name, std::move(apply));
}

int ViraroziColors::watcherCount(const QWidget *widget) { return colors_detail::watcherByWidget().contains(widget) ? 1 : 0; }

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
