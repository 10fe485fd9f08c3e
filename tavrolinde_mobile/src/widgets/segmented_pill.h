// A capsule of segments of which one is marked: the language and theme switches of the gateway controls.
// The whole pill can be drawn smaller (scale below 1) to fit a narrow space.
#pragma once

#include <QAbstractButton>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

namespace tavro {

struct PillSegment {
  QString value;
  QString label;                      // the full name: tooltip and accessible name
  std::optional<QString> shortLabel;  // the text shown in the pill
  std::optional<QString> icon;        // a bundled icon, shown instead of the short label

  bool operator==(const PillSegment &) const = default;
};

class PillSegmentButton final : public QAbstractButton {
  Q_OBJECT

 public:
  PillSegmentButton(PillSegment segment, bool dense, QWidget *parent);

  void setSegment(PillSegment segment);
  const PillSegment &segment() const { return segment_; }
  void setSelected(bool selected);
  bool isSelected() const { return isChecked(); }
  void setScale(qreal scale);
  QSize sizeAt(qreal scale) const;
  QSize sizeHint() const override { return sizeAt(scale_); }

 protected:
  void paintEvent(QPaintEvent *event) override;

 private:
  QFont fontAt(qreal scale) const;

  PillSegment segment_;
  bool dense_;
  qreal scale_ = 1;
};

class SegmentedPill final : public QWidget {
 public:
  SegmentedPill(QList<PillSegment> segments, bool dense, std::optional<int> dividerBefore = std::nullopt,
                QWidget *parent = nullptr);

  void setSegment(int index, PillSegment segment);
  void setSelected(const QString &value);
  // Called with the segment's value on every tap, also when it is already selected.
  void setOnSelected(std::function<void(const QString &)> onSelected) { onSelected_ = std::move(onSelected); }

  void setScale(qreal scale);
  QSize sizeAt(qreal scale) const;
  QSize sizeHint() const override { return sizeAt(scale_); }
  const QList<PillSegmentButton *> &buttons() const { return buttons_; }

 protected:
  void paintEvent(QPaintEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;

 private:
  qreal inner() const { return dense_ ? 2 : 3; }
  void place();

  bool dense_;
  std::optional<int> dividerBefore_;
  QList<PillSegmentButton *> buttons_;
  std::function<void(const QString &)> onSelected_;
  qreal scale_ = 1;
};

}  // namespace tavro
