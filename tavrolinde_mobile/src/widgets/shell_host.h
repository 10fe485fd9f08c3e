// What a page may ask of the frame that holds the signed-in pages: the router it navigates with, the container
// it was made with and the page stack. The home shell is that frame; a page finds it by walking up its parents,
// so features that open pages or sheets need not know the shell itself.
#pragma once

#include <functional>

class QStackedWidget;
class QWidget;

namespace tavro {

class ProviderContainer;
class Router;

class ShellHost {
 public:
  virtual ~ShellHost() = default;
  virtual Router *router() const = 0;
  virtual ProviderContainer &container() const = 0;
  // The page stack: the root view adds the pages of its stack entries here.
  virtual QStackedWidget *pages() const = 0;
};

// The frame that holds `context` (or is it), and what it was made with; null outside one.
const ShellHost *shellHostOf(const QWidget *context);
Router *shellRouterOf(const QWidget *context);
ProviderContainer *shellContainerOf(const QWidget *context);
QStackedWidget *shellPagesOf(const QWidget *context);

// Opens the command palette over `context`; set by the palette. Without one the chords do nothing.
std::function<void(QWidget *context)> &commandPaletteOpener();
// Opens it unless the frame's navigation is held (a page that holds it refuses instead).
void openCommandPalette(QWidget *context);

}  // namespace tavro
