/*
 * Shows a long list through a few item objects that are moved from one end to the other as the
 * content scrolls. Init lays out the first objects and sets up a window of firstListCount entries
 * starting at listStartIndex; OnUpdate then compares the scrolled distance with that window and
 * lets MoveForward or MoveBackward shift it. Slots are indexed by list entry, and those outside
 * the window are empty. The owner, if there is one, supplies the object for each entry that comes
 * into view.
 */
#include "ui/framework/DynamicScrollRect.h"

namespace game {

// The entity must have a RectTransform, as the result is dereferenced unchecked.
engine::RectTransform& DynamicScrollRect::t() {
  if (_t.Get() == nullptr) _t = GetEntity().GetRectTransform();
  return *_t.Get();
}

void DynamicScrollRect::Init(IEventDynamicScrollRect* _eventObject, std::vector<engine::Entity*> _listFirstObjects,
                             int maxListCount, float _itemSize, float _itemSpacing, int _eachLineCount,
                             float _itemAnotherSize, float _itemAnotherSpacing, float _itemAnotherOffset,
                             float _addContentSize) {
  eventObject = _eventObject;
  listMaxCount = maxListCount;
  eachLineCount = _eachLineCount;
  // Sizes include the spacing from here on: an item of 100 with a spacing of 10 takes a step of
  // 110.
  ItemSize = _itemSize + _itemSpacing;
  ItemAnotherSize = _itemAnotherSize + _itemAnotherSpacing;
  ItemAnotherOffset = _itemAnotherOffset;
  init = true;
  listObjects.assign(static_cast<std::size_t>(std::max(maxListCount, static_cast<int>(_listFirstObjects.size()))),
                     engine::Ref<engine::Entity>());
  if (engine::RectTransform* c = content.Get()) {
    const engine::Vec2 size = GetVector(ItemSize * static_cast<float>(Lines(listMaxCount)) + _addContentSize);
    // A zero component means no size was worked out for that axis, so the content keeps its own.
    c->SetSizeDelta({size.x != 0 ? size.x : c->SizeDelta().x, size.y != 0 ? size.y : c->SizeDelta().y});
    const float along = GetDimension(c->AnchoredPosition());
    c->SetAnchoredPosition(GetVector(along));
  }
  const int count = static_cast<int>(_listFirstObjects.size());
  float p = OneOrMinusOne() * _itemSpacing;
  for (int i = 0; i < count; ++i) {
    // The position advances only where a new line starts; the first line stays at the initial
    // offset.
    if (i > 0 && Column(i) == 0) p += ItemSize * OneOrMinusOne();
    engine::Entity* item = _listFirstObjects[static_cast<std::size_t>(i)];
    SetSlot(i, item);
    if (item != nullptr) {
      const engine::Vec2 at = GetVector(p) + GetReverseVector(ItemAnotherOffset + ItemAnotherSize * static_cast<float>(Column(i)));
      item->GetTransform().SetLocalPosition({at.x, at.y, 0});
    }
  }
  // The window is kept as plain distances without a sign; the scroll direction is applied when an
  // item is placed.
  viewStartPosition = 0;
  viewListSize = count > 0 ? ItemSize * static_cast<float>(Lines(count)) : 0;
  listStartIndex = 0;
  firstListCount = count;
}

// The counters stay as they were, so a new list has to start with Init.
void DynamicScrollRect::RemoveAllListObjects() {
  for (const engine::Ref<engine::Entity>& ref : listObjects) {
    if (engine::Entity* e = ref.Get()) engine::Object::Destroy(e);
  }
  listObjects.clear();
}

engine::Entity* DynamicScrollRect::GetFirstListItem() const { return Slot(listStartIndex); }

engine::Entity* DynamicScrollRect::Slot(int index) const {
  if (index < 0 || index >= static_cast<int>(listObjects.size())) return nullptr;
  return listObjects[static_cast<std::size_t>(index)].Get();
}

// Grows the list when needed, leaving the slots in between empty; a negative index is ignored.
void DynamicScrollRect::SetSlot(int index, engine::Entity* item) {
  if (index < 0) return;
  if (index >= static_cast<int>(listObjects.size())) listObjects.resize(static_cast<std::size_t>(index) + 1);
  listObjects[static_cast<std::size_t>(index)] = item;
}

// `along` is an unsigned distance, and the index decides only the place across the line.
void DynamicScrollRect::Place(engine::Entity& item, float along, int index) {
  const engine::Vec2 at =
      GetVector(along) * OneOrMinusOne() + GetReverseVector(ItemAnotherOffset + ItemAnotherSize * static_cast<float>(Column(index)));
  item.GetTransform().SetLocalPosition({at.x, at.y, 0});
}

// Moves whole lines from the front to the back while the window's end is inside the view. With one
// entry per line, steps of 100, seven objects and a view of 400, entry 0's object becomes entry 7
// once 300 is scrolled (0 + 700 <= 300 + 400); at 299 nothing moves.
bool DynamicScrollRect::MoveForward(float scrolled) {
  bool moved = false;
  while (viewStartPosition + viewListSize <= scrolled + GetViewSize()) {
    int j = listStartIndex + firstListCount;
    if (j >= listMaxCount) break;
    do {
      engine::Entity* leaving = Slot(listStartIndex);
      engine::Entity* shown = eventObject != nullptr ? eventObject->GetReplaceObject(leaving, j) : leaving;
      // An owner that hands back nothing leaves the window where it is.
      if (shown == nullptr) return moved;
      SetSlot(listStartIndex, nullptr);
      SetSlot(j, shown);
      // Keeps the sibling order the same as the list order.
      shown->GetTransform().SetAsLastSibling();
      Place(*shown, viewStartPosition + viewListSize, j);
      ++j;
      ++listStartIndex;
    } while (j < listMaxCount && Column(j) != 0);
    // Raised only after the whole line has moved, so its items share one position.
    viewStartPosition += ItemSize;
    moved = true;
  }
  return moved;
}

// Starts once the view comes within one line of the window's start. The window must be more than
// two lines longer than the view; otherwise this move can meet MoveForward's condition, and the
// two would undo each other on alternate frames.
void DynamicScrollRect::MoveBackward(float scrolled) {
  if (scrolled > viewStartPosition + ItemSize) return;
  while (listStartIndex > 0) {
    if (Column(listStartIndex) == 0) viewStartPosition -= ItemSize;
    do {
      const int last = listStartIndex + firstListCount - 1;
      // Also ends the move after RemoveAllListObjects, before the owner is asked for anything.
      if (last < 0 || last >= static_cast<int>(listObjects.size())) return;
      engine::Entity* leaving = Slot(last);
      engine::Entity* shown = eventObject != nullptr ? eventObject->GetReplaceObject(leaving, listStartIndex - 1) : leaving;
      if (shown == nullptr) return;
      SetSlot(last, nullptr);
      SetSlot(listStartIndex - 1, shown);
      shown->GetTransform().SetAsFirstSibling();
      Place(*shown, viewStartPosition, listStartIndex - 1);
      --listStartIndex;
    } while (listStartIndex > 0 && Column(listStartIndex) != 0);
    // Enough lines are back once the window starts before the scrolled position.
    if (viewStartPosition < scrolled) return;
  }
}

void DynamicScrollRect::OnUpdate() {
  if (!init) return;
  engine::RectTransform* c = content.Get();
  if (c == nullptr || GetDimension(c->SizeDelta()) == 0) return;
  // The content's offset from its anchor: the distance scrolled, whatever the view's pivot.
  const float scrolled = GetDimension(c->AnchoredPosition()) * ReverseOneOrMinusOne();
  // Moving back is tried only if nothing moved forward, so one frame never does both.
  if (!MoveForward(scrolled)) MoveBackward(scrolled);
}

}  // namespace game
