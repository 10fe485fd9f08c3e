// The shared shadow levels. Each is a list of box shadows in black whose alpha depends on the brightness
// (glow: a given colour). paintBoxShadows draws a list around a rounded rectangle; its blurred images are
// cached per size, so repainting a card costs a pixmap copy.
#pragma once

#include "tavrolinde_shared/src/tokens/preset.h"

#include <QColor>
#include <QList>
#include <QMarginsF>
#include <QPointF>
#include <QRectF>

class QPainter;

namespace tavro {

struct BoxShadow {
  QColor color;
  QPointF offset;
  qreal blurRadius = 0;
  qreal spreadRadius = 0;

  bool operator==(const BoxShadow &) const = default;
};

using ShadowList = QList<BoxShadow>;

namespace Elevation {

ShadowList low(Brightness brightness);       // resting cards
ShadowList medium(Brightness brightness);    // cards lifted under the pointer
ShadowList high(Brightness brightness);      // preview cards and chips of the brand panel
ShadowList overlay(Brightness brightness);   // command palette, sign-in card, workspace panel
ShadowList edgeRight(Brightness brightness); // cast to the right by a side panel
ShadowList glow(const QColor &color);        // a coloured halo, the same in both brightnesses

}  // namespace Elevation

// How far the shadows reach beyond the rectangle on each side: the margin a widget keeps free for them.
QMarginsF shadowExtent(const ShadowList &shadows);

// Paints the shadows of a rounded rectangle (the rectangle itself is not filled), first shadow first.
void paintBoxShadows(QPainter &painter, const QRectF &rect, qreal cornerRadius, const ShadowList &shadows);

}  // namespace tavro
