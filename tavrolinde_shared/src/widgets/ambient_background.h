// The decorative backdrop of the Today screen: the content over a soft mesh in the accent, success and info
// colours with a dot grid in the text colour. The mesh is painted once into an image of its own and reused;
// it is painted again only when the size, a colour or the intensity changes.
#pragma once

#include "tavrolinde_shared/src/widgets/mesh_background_painter.h"

#include <QPixmap>
#include <QWidget>

#include <optional>

namespace tavro {

class AmbientBackground final : public QWidget {
 public:
  // Takes `content` as its child, filling the area. The Today screen uses an intensity of 0.7.
  AmbientBackground(QWidget *content, qreal intensity, QWidget *parent = nullptr);

  QWidget *content() const { return content_; }
  qreal intensity() const { return intensity_; }
  // Whether the mesh is painted behind the content (a layout that does without it keeps the widget).
  void setMeshShown(bool shown);
  bool meshShown() const { return meshShown_; }
  // The painter built from the current colours.
  MeshBackgroundPainter meshPainter() const;
  // How many times the mesh image has been painted (it is reused otherwise).
  int meshRenderCount() const { return renders_; }

 protected:
  void paintEvent(QPaintEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;

 private:
  QWidget *content_;
  qreal intensity_;
  QPixmap mesh_;
  std::optional<MeshBackgroundPainter> painted_;
  int renders_ = 0;
  bool meshShown_ = true;
};

}  // namespace tavro
