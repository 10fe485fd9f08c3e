// The two-column layout of detail pages: a main column with a side panel beside it when there is room,
// stacked below it otherwise. The choice follows the width given to the layout, not the window's, so a
// page beside a sidebar stacks sooner.
#pragma once

#include <QPointer>
#include <QWidget>

namespace tavro {

class ResponsiveDetailLayout final : public QWidget {
 public:
  struct Options {
    int secondaryWidth = 360;
    int gap = 16;
    int breakpoint = 900;
  };

  // Takes both widgets as children.
  ResponsiveDetailLayout(QWidget *primary, QWidget *secondary, Options options, QWidget *parent = nullptr);
  ResponsiveDetailLayout(QWidget *primary, QWidget *secondary, QWidget *parent = nullptr)
      : ResponsiveDetailLayout(primary, secondary, Options{}, parent) {}

  // Whether the current width puts the two side by side.
  bool isSideBySide() const;

  // The widest the two columns together grow; wider areas centre them.
  static constexpr int kMaxRowWidth = 1200;

 protected:
  // Stands as a page's body: the page's ground shows through it (page_body.h).
  void showEvent(QShowEvent *event) override;

 private:
  Options options_;
};

}  // namespace tavro
