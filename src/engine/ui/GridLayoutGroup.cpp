/*
 * Arranges a layout group's children in equal cells, one axis per SetLayout call. Both measuring
 * and placing go through CellCounts, which takes the cell counts from the constraint or, when
 * flexible, from the group's current rectangle. The flexible height therefore depends on the
 * width, so the width has to be settled before the height is asked for. ReadSettings reports the
 * fields that the layout depends on, so that a change to one of them is noticed.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace engine {

namespace {
// Rounds up so that a part-filled line counts as a whole one: 7 children in lines of 3 give 9 / 3
// = 3. A divisor of zero or less gives 0.
int CeilDiv(int a, int b) { return b <= 0 ? 0 : (a + b - 1) / b; }
}  // namespace

void GridLayoutGroup::CellCounts(int count, int& columns, int& rows) const {
  int n = std::max(1, constraintCount);
  if (constraint == Constraint::FixedColumnCount) {
    columns = n;
    rows = CeilDiv(count, n);
  } else if (constraint == Constraint::FixedRowCount) {
    rows = n;
    columns = CeilDiv(count, n);
  } else {
    Vec2 size = OwnRect().Size();
    // The epsilon keeps an exact fit from losing a cell to rounding.
    auto fit = [](float space, float cell, float gap) {
      // The last cell has no gap after it, so one gap is added to the space: 320 wide with cells
      // of 100 and gaps of 10 gives 330 / 110 = 3 cells. At least one cell is returned even when
      // nothing fits.
      return cell + gap <= 0 ? 1 : std::max(1, FloorToInt((space + gap + 0.001f) / (cell + gap)));
    };
    columns = fit(size.x - padding.Horizontal(), cellSize.x, spacing.x);
    rows = fit(size.y - padding.Vertical(), cellSize.y, spacing.y);
  }
}

LayoutGroup::Sizes3 GridLayoutGroup::Sizes(int axis) const {
  int count = static_cast<int>(RectChildren().size());
  int minCells = 1, prefCells = 1;
  if (axis == 0) {
    if (constraint == Constraint::FixedColumnCount) {
      minCells = prefCells = std::max(1, constraintCount);
    } else if (constraint == Constraint::FixedRowCount) {
      minCells = prefCells = CeilDiv(count, std::max(1, constraintCount));
    } else {
      // Flexible width asks for one column at least and prefers a near-square grid: 10 children
      // give ceil(3.16) = 4 columns.
      prefCells = std::max(1, static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count)))));
    }
    float pad = padding.Horizontal();
    return {pad + (cellSize.x + spacing.x) * static_cast<float>(minCells) - spacing.x,
            pad + (cellSize.x + spacing.x) * static_cast<float>(prefCells) - spacing.x, -1};
  }
  int columns = 0, rows = 0;
  if (constraint == Constraint::Flexible) {
    CellCounts(count, columns, rows);
    // Only the column count that fits the width matters here; the rows follow from the children,
    // not from the present height.
    rows = CeilDiv(count, columns);
  } else {
    CellCounts(count, columns, rows);
  }
  minCells = std::max(rows, 0);
  float pad = padding.Vertical();
  float h = pad + (cellSize.y + spacing.y) * static_cast<float>(minCells) - spacing.y;
  return {h, h, -1};
}

int GridLayoutGroup::ReadSettings(float* out) const {
  const int n = LayoutGroup::ReadSettings(out);
  const float own[] = {cellSize.x, cellSize.y, spacing.x, spacing.y, static_cast<float>(startCorner),
                       static_cast<float>(startAxis), static_cast<float>(constraint), static_cast<float>(constraintCount)};
  // The 5 is the number of values the base class writes first. A new field that SetLayout reads
  // must be added to this array too, or RunLayout can skip a layout after that field changes.
  static_assert(5 + std::size(own) <= MAX_SETTINGS);
  std::copy(std::begin(own), std::end(own), out + n);
  return n + static_cast<int>(std::size(own));
}

void GridLayoutGroup::SetLayout(int axis) {
  auto children = RectChildren();
  int count = static_cast<int>(children.size());
  // Also keeps the clamps below valid, since their upper bounds need at least one child.
  if (count == 0) return;
  int columns = 0, rows = 0;
  CellCounts(count, columns, rows);
  if (constraint == Constraint::Flexible) {
    if (startAxis == Axis::Horizontal)
      rows = CeilDiv(count, columns);
    else
      columns = CeilDiv(count, rows);
  }
  int cornerX = static_cast<int>(startCorner) % 2;
  int cornerY = static_cast<int>(startCorner) / 2;
  int perMainAxis = startAxis == Axis::Horizontal ? columns : rows;
  // Drops cells that no child reaches, so alignment works on the block really used: 2 children in
  // a row with room for 5 count as 2 columns.
  int actualColumns = startAxis == Axis::Horizontal ? std::clamp(columns, 1, count)
                                                    : std::clamp(columns, 1, CeilDiv(count, perMainAxis));
  int actualRows =
      startAxis == Axis::Horizontal ? std::clamp(rows, 1, CeilDiv(count, perMainAxis)) : std::clamp(rows, 1, count);
  Vec2 required{static_cast<float>(actualColumns) * cellSize.x + static_cast<float>(actualColumns - 1) * spacing.x,
                static_cast<float>(actualRows) * cellSize.y + static_cast<float>(actualRows - 1) * spacing.y};
  float start = StartOffset(axis, axis == 0 ? required.x : required.y);
  for (int i = 0; i < count; ++i) {
    int x, y;
    if (startAxis == Axis::Horizontal) {
      x = i % perMainAxis;
      y = i / perMainAxis;
    } else {
      x = i / perMainAxis;
      y = i % perMainAxis;
    }
    // Mirrors within the used cells, so filling begins at the chosen corner: with 3 columns, index
    // 0 becomes 2.
    if (cornerX == 1) x = actualColumns - 1 - x;
    if (cornerY == 1) y = actualRows - 1 - y;
    if (axis == 0)
      SetChildAlongAxis(*children[static_cast<size_t>(i)], 0, start + (cellSize.x + spacing.x) * static_cast<float>(x),
                        cellSize.x);
    else
      SetChildAlongAxis(*children[static_cast<size_t>(i)], 1, start + (cellSize.y + spacing.y) * static_cast<float>(y),
                        cellSize.y);
  }
}

}  // namespace engine
