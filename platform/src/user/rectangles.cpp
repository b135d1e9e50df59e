// Rectangle arithmetic of USER.
#include "win16/windowing.h"

BOOL PtInRect(const RECT FAR* rect, POINT point) {
  if (rect == nullptr) return FALSE;
  return point.x >= rect->left && point.x < rect->right && point.y >= rect->top &&
                 point.y < rect->bottom
             ? TRUE
             : FALSE;
}

BOOL IntersectRect(LPRECT result, const RECT FAR* a, const RECT FAR* b) {
  if (result == nullptr || a == nullptr || b == nullptr) return FALSE;
  const RECT common{a->left > b->left ? a->left : b->left, a->top > b->top ? a->top : b->top,
                    a->right < b->right ? a->right : b->right,
                    a->bottom < b->bottom ? a->bottom : b->bottom};
  if (common.left >= common.right || common.top >= common.bottom) {
    *result = RECT{0, 0, 0, 0};
    return FALSE;
  }
  *result = common;
  return TRUE;
}

void OffsetRect(LPRECT rect, int dx, int dy) {
  if (rect == nullptr) return;
  rect->left += dx;
  rect->right += dx;
  rect->top += dy;
  rect->bottom += dy;
}

void InflateRect(LPRECT rect, int dx, int dy) {
  if (rect == nullptr) return;
  rect->left -= dx;
  rect->right += dx;
  rect->top -= dy;
  rect->bottom += dy;
}

BOOL IsRectEmpty(const RECT FAR* rect) {
  if (rect == nullptr) return TRUE;
  return rect->right <= rect->left || rect->bottom <= rect->top ? TRUE : FALSE;
}
