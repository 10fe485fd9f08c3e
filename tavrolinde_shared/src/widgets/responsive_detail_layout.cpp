/*
 * Places two widgets side by side or stacked, deciding from the width it is handed. A private
 * QLayout does the work: the widget's constructor installs it, and Qt asks it for a height and
 * later hands it a rectangle. Both answers repeat the same arithmetic, so a change to one must be
 * made in the other, or the height promised no longer fits the columns placed. The choice is not
 * stored; it is made afresh at every call.
 */
#include "tavrolinde_shared/src/widgets/responsive_detail_layout.h"

#include "tavrolinde_shared/src/widgets/page_body.h"

#include <QLayout>
#include <QWidgetItem>

#include <memory>

namespace tavro {

namespace detail_layout_detail {

int naturalHeight(QLayoutItem &item, int width) {
  return item.hasHeightForWidth() ? item.heightForWidth(width) : item.sizeHint().height();
}

class DetailColumnsLayout final : public QLayout {
 public:
  DetailColumnsLayout(QWidget *owner, QWidget *primary, QWidget *secondary,
                      const ResponsiveDetailLayout::Options &options)
      : QLayout(owner), options_(options) {
    setContentsMargins(0, 0, 0, 0);
    // Makes the widgets children of the owner, which then deletes them; the QWidgetItems below
    // only wrap them for measuring and placing.
    addChildWidget(primary);
    addChildWidget(secondary);
    primary_ = std::make_unique<QWidgetItem>(primary);
    secondary_ = std::make_unique<QWidgetItem>(secondary);
  }

  bool sideBySide(int width) const { return width >= options_.breakpoint; }

  void addItem(QLayoutItem *item) override { delete item; }  // the two columns are fixed
  int count() const override { return 2; }
  // Qt walks a layout by rising index until it gets null, so an index past the second column must
  // end the walk.
  QLayoutItem *itemAt(int index) const override {
    if (index == 0) return primary_.get();
    if (index == 1) return secondary_.get();
    return nullptr;
  }
  QLayoutItem *takeAt(int) override { return nullptr; }
  Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }
  bool hasHeightForWidth() const override { return true; }

  int heightForWidth(int width) const override {
    if (sideBySide(width)) {
      const int row = std::min(width, ResponsiveDetailLayout::kMaxRowWidth);
      // With the default options a width of 1000 leaves the main column 1000 - 16 - 360 = 624. The
      // floor of 0 matters when the breakpoint is set below gap plus panel width.
      const int primaryWidth = std::max(0, row - options_.gap - options_.secondaryWidth);
      return std::max(naturalHeight(*primary_, primaryWidth), naturalHeight(*secondary_, options_.secondaryWidth));
    }
    return naturalHeight(*primary_, width) + options_.gap + naturalHeight(*secondary_, width);
  }

  QSize sizeHint() const override {
    const int width = primary_->sizeHint().width();
    return {width, heightForWidth(width)};
  }
  QSize minimumSize() const override { return {0, 0}; }

  void setGeometry(const QRect &rect) override {
    QLayout::setGeometry(rect);
    if (sideBySide(rect.width())) {
      const int row = std::min(rect.width(), ResponsiveDetailLayout::kMaxRowWidth);
      // At a width of 1400 the row is capped at 1200 and starts 100 in; by default the main column
      // gets 824 and the panel runs from 940 to 1300.
      const int left = rect.x() + (rect.width() - row) / 2;
      const int primaryWidth = std::max(0, row - options_.gap - options_.secondaryWidth);
      primary_->setGeometry({left, rect.y(), primaryWidth, naturalHeight(*primary_, primaryWidth)});
      secondary_->setGeometry({left + primaryWidth + options_.gap, rect.y(), options_.secondaryWidth,
                               naturalHeight(*secondary_, options_.secondaryWidth)});
      return;
    }
    const int primaryHeight = naturalHeight(*primary_, rect.width());
    primary_->setGeometry({rect.x(), rect.y(), rect.width(), primaryHeight});
    secondary_->setGeometry({rect.x(), rect.y() + primaryHeight + options_.gap, rect.width(),
                             naturalHeight(*secondary_, rect.width())});
  }

 private:
  ResponsiveDetailLayout::Options options_;
  std::unique_ptr<QWidgetItem> primary_;
  std::unique_ptr<QWidgetItem> secondary_;
};

}  // namespace detail_layout_detail

ResponsiveDetailLayout::ResponsiveDetailLayout(QWidget *primary, QWidget *secondary, Options options, QWidget *parent)
    : QWidget(parent), options_(options) {
  new detail_layout_detail::DetailColumnsLayout(this, primary, secondary, options_);
}

// Matches the layout's own test because the contents margins are 0, so the layout is given the
// widget's full width.
bool ResponsiveDetailLayout::isSideBySide() const { return width() >= options_.breakpoint; }

void ResponsiveDetailLayout::showEvent(QShowEvent *event) {
  QWidget::showEvent(event);
  letPageGroundShow(this);
}

}  // namespace tavro
