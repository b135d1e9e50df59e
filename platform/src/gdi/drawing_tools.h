// Pens and brushes: the objects behind HPEN and HBRUSH. Stock ones are
// shared by every DC and live for the whole session.
#pragma once

#include <memory>

#include "win16/gdi.h"

namespace orvanta::detail {

struct Pen {
  LOGPEN description{};
  bool stock = false;
};

struct Brush {
  LOGBRUSH description{};
  bool stock = false;
};

Pen* FindPen(HPEN handle);
Brush* FindBrush(HBRUSH handle);

// Register a new pen or brush; 0 when the handle space is full.
HPEN AddPen(std::unique_ptr<Pen> pen);
HBRUSH AddBrush(std::unique_ptr<Brush> brush);

// Delete one that is neither stock nor selected into a DC; false otherwise.
bool DeletePen(HPEN handle);
bool DeleteBrush(HBRUSH handle);

int LiveDrawingTools();  // pens and brushes, without the stock ones

}  // namespace orvanta::detail
