// The active token map, handed down the widget tree.
//
// A holder is attached to a widget (a window, a gallery page) or is the application's own; a control finds
// the nearest holder among itself and its ancestors, else the application's. The theme (AppTheme) owns the
// application holder and swaps its map when the preset or the brightness changes.
//
// Reading a colour in paintEvent needs nothing more: `ViraroziColors::of(this).get(ColorToken::accent)`;
// the theme change repaints every widget. A control that keeps colours in state (a per-widget style sheet,
// a pixmap) registers with `watch`, which applies at once and again whenever its holder's map changes or
// the control moves under another holder.
#pragma once

#include "tavrolinde_shared/src/tokens/color_token.h"
#include "tavrolinde_shared/src/tokens/preset.h"

#include <QColor>
#include <QObject>

#include <functional>

class QWidget;

namespace tavro {

class ViraroziColors : public QObject {
  Q_OBJECT

 public:
  ViraroziColors(TokenMapPtr map, Brightness brightness, QObject *parent = nullptr);
  ~ViraroziColors() override;

  // The nearest holder at `context` (the widget itself, its ancestors, then the application holder).
  // Throws StateError when there is none: a control built outside every holder is a programming fault.
  // A null context asks for the application holder.
  static ViraroziColors &of(const QWidget *context);
  // The same lookup without the throw.
  static ViraroziColors *find(const QWidget *context);

  // Attaches a holder to `host` for host and its descendants; replaces a holder already attached there.
  // The holder is owned by host.
  static ViraroziColors *attach(QWidget *host, TokenMapPtr map, Brightness brightness);
  // The holder attached to exactly this widget, if any.
  static ViraroziColors *attachedTo(const QWidget *host);

  // The application holder (owned by the caller; one at a time). Null clears it.
  static void setApplicationHolder(ViraroziColors *holder);
  static ViraroziColors *applicationHolder();

  // Calls `apply` with the nearest holder now, and again whenever that holder's map changes or the
  // widget is reparented under another holder. Stops with the widget's destruction. Every call adds one
  // more `apply` to the widget's watcher: for what a widget may be given again (its colours, its style
  // sheet), use bind.
  static void watch(QWidget *widget, std::function<void(const ViraroziColors &)> apply);
  // The same, under `name` (a string literal): a later bind of the widget under the same name replaces
  // this `apply`, so a widget re-coloured on every update keeps one of each.
  static void bind(QWidget *widget, const char *name, std::function<void(const ViraroziColors &)> apply);
  // How many watchers follow `widget`: one for all of its watches and bindings, none before the first.
  static int watcherCount(const QWidget *widget);

  QColor get(ColorToken token) const;
  QRgb rgba(ColorToken token) const;
  const TokenMapPtr &map() const { return map_; }
  Brightness brightness() const { return brightness_; }
  bool isDark() const { return brightness_ == Brightness::dark; }

  // Replaces the map. Dependants are notified when the new map is another object than the current one
  // (identity, not content) or the brightness differs.
  void setMap(TokenMapPtr map, Brightness brightness);

 signals:
  void mapChanged();

 private:
  TokenMapPtr map_;
  Brightness brightness_;
};

}  // namespace tavro
