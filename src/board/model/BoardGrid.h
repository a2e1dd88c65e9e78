#pragma once

#include <array>
#include <cstddef>
#include <vector>

namespace game {

inline constexpr int BOARD_WIDTH = 9;
inline constexpr int BOARD_HEIGHT = 9;

// One column of a sub-board grid, indexed by y (growing upward). Board code computes cells as
// ints, so the index is an int; the grid is fixed at 9 cells, so callers check the range.
template <class T>
struct BoardColumn {
  std::array<T, BOARD_HEIGHT> cells{};

  T& operator[](int y) { return cells[static_cast<std::size_t>(y)]; }
  const T& operator[](int y) const { return cells[static_cast<std::size_t>(y)]; }
  void fill(const T& value) { cells.fill(value); }
  auto begin() { return cells.begin(); }
  auto end() { return cells.end(); }
  auto begin() const { return cells.begin(); }
  auto end() const { return cells.end(); }
  bool operator==(const BoardColumn&) const = default;
};

// One property of every cell of a sub-board, indexed [x][y].
template <class T>
struct BoardGrid {
  std::array<BoardColumn<T>, BOARD_WIDTH> columns{};

  BoardColumn<T>& operator[](int x) { return columns[static_cast<std::size_t>(x)]; }
  const BoardColumn<T>& operator[](int x) const { return columns[static_cast<std::size_t>(x)]; }
  auto begin() { return columns.begin(); }
  auto end() { return columns.end(); }
  auto begin() const { return columns.begin(); }
  auto end() const { return columns.end(); }
  bool operator==(const BoardGrid&) const = default;
};

template <class T>
BoardGrid<T> MakeBoardGrid(T value) {
  BoardGrid<T> grid;
  for (auto& column : grid) column.fill(value);
  return grid;
}

// A grid whose size is known only at run time (the digging grids), indexed [x][y].
template <class T>
using DynamicGrid = std::vector<std::vector<T>>;

template <class T>
DynamicGrid<T> MakeDynamicGrid(int width, int height, T value) {
  if (width <= 0 || height <= 0) return {};
  return DynamicGrid<T>(static_cast<std::size_t>(width), std::vector<T>(static_cast<std::size_t>(height), value));
}

}  // namespace game
