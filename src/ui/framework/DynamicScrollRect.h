#pragma once

#include <vector>

#include "engine/core/Entity.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/ScrollRect.h"

namespace game {

// The owner of a recycling list: hands back the object to show for a data index, normally the
// leaving object refilled with that index's data.
class IEventDynamicScrollRect {
 public:
  virtual ~IEventDynamicScrollRect() = default;
  virtual engine::Entity* GetReplaceObject(engine::Entity* replaceObj, int index) = 0;
};

// A scroll view over a long list that keeps a fixed set of item objects: the line leaving one
// end of the view is refilled and moved to the other end. The axis comes from the subclass.
class DynamicScrollRect : public engine::ScrollRect {
 public:
  int eachLineCount = 1;
  IEventDynamicScrollRect* eventObject = nullptr;
  int firstListCount = 0;
  bool init = false;
  float ItemAnotherSize = 0;
  float ItemSize = 0;
  int listMaxCount = 0;
  // Item objects by data index; a slot whose object moved elsewhere holds null.
  std::vector<engine::Ref<engine::Entity>> listObjects;
  int listStartIndex = 0;
  float viewListSize = 0;
  float viewStartPosition = 0;
  float ItemAnotherOffset = 0;

  engine::RectTransform& t();

  virtual float GetDimension(engine::Vec2 v) const = 0;
  virtual engine::Vec2 GetVector(float a) const = 0;
  virtual engine::Vec2 GetReverseVector(float a) const = 0;
  virtual float OneOrMinusOne() const = 0;
  virtual float ReverseOneOrMinusOne() const = 0;
  virtual float GetViewSize() = 0;

  // The live items are `listFirstObjects`, in data order from index 0.
  void Init(IEventDynamicScrollRect* _eventObject, std::vector<engine::Entity*> _listFirstObjects, int maxListCount,
            float _itemSize, float _itemSpacing, int _eachLineCount, float _itemAnotherSize, float _itemAnotherSpacing,
            float _itemAnotherOffset, float _addContentSize);
  void RemoveAllListObjects();
  engine::Entity* GetFirstListItem() const;

 protected:
  void OnUpdate() override;

 private:
  int Lines(int count) const { return eachLineCount == 0 ? 1 : (count - 1) / eachLineCount + 1; }
  int Column(int index) const { return eachLineCount == 0 ? 0 : index % eachLineCount; }
  void Place(engine::Entity& item, float along, int index);
  engine::Entity* Slot(int index) const;
  void SetSlot(int index, engine::Entity* item);
  bool MoveForward(float scrolled);
  void MoveBackward(float scrolled);
  engine::Ref<engine::RectTransform> _t;
};

class DynamicScrollRectHorizontal : public DynamicScrollRect {
 public:
  float GetDimension(engine::Vec2 v) const override { return v.x; }
  engine::Vec2 GetVector(float a) const override { return {a, 0}; }
  engine::Vec2 GetReverseVector(float a) const override { return {0, a}; }
  float OneOrMinusOne() const override { return 1; }
  float ReverseOneOrMinusOne() const override { return -1; }
  float GetViewSize() override { return t().Size().x; }
};

class DynamicScrollRectVertical : public DynamicScrollRect {
 public:
  float GetDimension(engine::Vec2 v) const override { return v.y; }
  engine::Vec2 GetVector(float a) const override { return {0, a}; }
  engine::Vec2 GetReverseVector(float a) const override { return {a, 0}; }
  float OneOrMinusOne() const override { return -1; }
  float ReverseOneOrMinusOne() const override { return 1; }
  float GetViewSize() override { return t().Size().y; }
};

}  // namespace game
