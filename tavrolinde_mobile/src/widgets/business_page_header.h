// The title bar of business pages (the More hub, the inventory lists, the settings workspace): an optional
// leading button, the title with an optional subtitle, and the page's actions at the end, on the shell's
// glass surface with a subtle bottom edge.
#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QString>
#include <QWidget>

class QAbstractButton;
class QLabel;

namespace tavro {

class ViraroziColors;

// The fill of the shell's glass surfaces (sidebar, bottom bar, page header): the surface colour at alpha
// 0.42 in dark mode and 0.58 in light, opaque under high contrast or reduced motion.
QColor shellGlassColor(const ViraroziColors &colors);
QString shellGlassCss(const ViraroziColors &colors);


class BusinessPageHeader final : public QWidget {
 public:
  BusinessPageHeader(const QString &title, const QString &subtitle = QString(), const QList<QWidget *> &actions = {},
                     QAbstractButton *leading = nullptr, QWidget *parent = nullptr);

  QLabel *titleLabel() const { return title_; }
  // None when the subtitle is empty.
  QLabel *subtitleLabel() const { return subtitle_; }

  // What lies behind the header as its glass shows it: the pages beneath painted without their children,
  // blurred. Kept until the header's place, size or colours change.
  QImage blurredBackdrop();

 protected:
  bool event(QEvent *event) override;
  void paintEvent(QPaintEvent *event) override;

 private:
  QLabel *title_;
  QLabel *subtitle_ = nullptr;
  QImage backdrop_;
  QPoint backdropAt_;
  const void *backdropColours_ = nullptr;
};

}  // namespace tavro
