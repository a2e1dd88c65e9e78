#include "editor/MapToolSlot.h"

#include <algorithm>
#include <utility>

#include "board/model/MapData.h"
#include "editor/MapToolManager.h"
#include "engine/scene/Templates.h"
#include "engine/ui/UiImage.h"

namespace game {

namespace {

using engine::Entity;
using engine::Ref;

constexpr engine::Color ARROW_WHITE{1, 1, 1, 0.5f};
constexpr engine::Color ARROW_RED{1, 0, 0, 0.5f};

MapToolManager& Manager() { return MapToolManager::Instance(); }

void DestroyLayer(Ref<Entity>& layer) {
  if (Entity* e = layer.Get()) {
    // Detached at once so that the drawing order and the next lookups never see it again.
    e->SetActive(false);
    engine::Object::Destroy(e);
  }
  layer = nullptr;
}

engine::UiImage* ImageOf(const Ref<Entity>& layer) {
  Entity* e = layer.Get();
  return e != nullptr ? e->GetComponent<engine::UiImage>() : nullptr;
}

engine::Text* LabelIn(Entity& holder, const std::string& templateName, engine::Vec2 position) {
  Entity* label = engine::Templates::Get().Build(templateName, &holder.GetTransform());
  if (label == nullptr) return nullptr;
  if (engine::RectTransform* rt = label->GetRectTransform()) rt->SetAnchoredPosition(position);
  return label->GetComponent<engine::Text>();
}

}  // namespace

MapToolSlot::MapToolSlot(BoardPosition pos, engine::Entity& parent) : boardPosition(pos), objParent(&parent) {
  railNextX = -1;
  railNextY = -1;
  Reset();
}

void MapToolSlot::SetGeneratorIndex(std::int32_t value) {
  generatorIndex = value;
  if (engine::Text* t = TextGeneratorIndex.Get(); t != nullptr && isGenerator) t->text = std::to_string(value);
}

void MapToolSlot::SetGeneratorSpecialIndex(std::int32_t value) {
  generatorSpecialIndex = value;
  if (engine::Text* t = TextGeneratorIndex.Get(); t != nullptr && isGeneratorSpecial) t->text = std::to_string(value);
}

void MapToolSlot::SetNumberChocolateIndex(std::int32_t value) {
  numberChocolateIndex = value;
  if (engine::Text* t = TextNumberChocolateIndex.Get()) t->text = std::to_string(value);
}

void MapToolSlot::Reset() {
  dropDirection = DropDirection::Down;
  isRail = false;
  numberChocolateIndex = 0;
  isGeneratorSpecial = false;
  isNumberChocolate = false;
  isBringDownStart = false;
  isBringDownEnd = false;
  isDropLock = false;
  isGenerator = false;
  SetNull(false);
  if (objChip) {
    chipID = 0;
    chipType = ChipType::None;
  }
  RemoveAllObject();
  DestroyLayer(objDropDirection);
  if (!objParent) return;
  Entity& arrow = CreateChildObject("DD", objDropDirection);
  arrow.GetTransform().SetLocalScale({DIRECTION_SCALE, DIRECTION_SCALE, 1});
  ApplyDirectionLook();
}

void MapToolSlot::SetBackgroundVisible(bool visible) {
  Entity* parent = objParent.Get();
  if (parent == nullptr) return;
  if (auto* image = parent->GetComponent<engine::UiImage>()) image->color = engine::Color{1, 1, 1, visible ? 1.0f : 0.0f};
}

void MapToolSlot::SetNull(bool newSetValue) {
  IsNull = newSetValue;
  if (IsNull) {
    SetBackgroundVisible(false);
    chipType = ChipType::None;
    dropDirection = DropDirection::Down;
    RemoveAllObject();
    if (Entity* arrow = objDropDirection.Get()) arrow->SetActive(false);
  } else {
    SetBackgroundVisible(true);
    if (Entity* arrow = objDropDirection.Get()) arrow->SetActive(true);
  }
}

void MapToolSlot::ChangeNull() { SetNull(!IsNull); }

void MapToolSlot::RemoveAllObject() {
  const bool hadObstacle = static_cast<bool>(objObstacle);
  for (Ref<Entity>* layer :
       {&objRoadEnterOrExit, &objGenerator, &objChip, &objObstacle, &objBackTile, &objJellyTile, &objMilkTile,
        &objTunnel, &objRibbon, &objKnot, &objYarn, &objClothButton, &objRescueGingerMan, &objBringDownStartOrEnd,
        &objRailInfo, &objRailImage, &objRailNextPosition, &objTutorial, &objSafeObs, &objWallH, &objWallV}) {
    DestroyLayer(*layer);
  }
  TextGeneratorIndex = nullptr;
  TextNumberChocolateIndex = nullptr;
  if (hadObstacle) RemoveNumberChocolate();
}

void MapToolSlot::SetActiveDirectionLayer(bool isActive) {
  if (Entity* arrow = objDropDirection.Get()) arrow->SetActive(isActive && !IsNull);
}

void MapToolSlot::SetBlock(ChipType type, std::int32_t id, IBlockType block) {
  chipID = id;
  chipType = type;
  iBlockType = block;
  if (block != IBlockType::None) chipType = ChipType::None;
}

void MapToolSlot::SetChip(ChipType type, std::int32_t id) {
  if (IsNull) return;
  if (type == ChipType::SimpleChip && id == -1) type = ChipType::Empty;
  if (type == chipType && id == chipID) return;
  chipType = type;
  chipID = id;
  NewSetChip();
}

void MapToolSlot::NewSetChip() {
  DestroyLayer(objChip);
  iBlockType = IBlockType::None;
  if (chipType == ChipType::None) return;
  if (chipType == ChipType::SimpleChip && (chipID == 0 || chipID == -1)) return;
  if (!objParent) return;
  CreateChildObject(MapData::GetChipJsonFormat(chipType, chipID), objChip);
}

void MapToolSlot::SetEraseChip() {
  chipID = 0;
  chipType = ChipType::None;
  NewSetChip();
}

std::int32_t MapToolSlot::GetChipIdByColorName(std::string_view name) const {
  const auto it = std::find(chipColors.begin(), chipColors.end(), name);
  return it == chipColors.end() ? 0 : static_cast<std::int32_t>(it - chipColors.begin()) + 1;
}

void MapToolSlot::SetObs(IBlockType blockType) {
  if (IsNull || !objParent) return;
  const std::string code = MapData::GetBlockJsonFormat(blockType);
  if (Entity* present = objObstacle.Get()) {
    if (present->Name() == code) return;
    // A different obstacle only clears the cell; the next click places the new one.
    RemoveObs();
    return;
  }
  obsLayerNo = MapData::GetBlockLayerNo(blockType);
  Entity& image = CreateChildObject(code, objObstacle);
  image.SetName(code);
  ResetSibling();
  if (obsLayerNo == 1) {
    chipID = 0;
    chipType = ChipType::None;
    NewSetChip();
  }
  if (MapData::IsNumberChocolate(blockType)) {
    TextNumberChocolateIndex = LabelIn(image, Manager().PrefabGeneratorIndex, {-MARKER_OFFSET, -MARKER_OFFSET});
    SetNumberChocolateIndex(Manager().AddNumberChocolateInOrder(*this));
    isNumberChocolate = true;
  }
}

void MapToolSlot::RemoveObs() {
  if (IsNull || !objObstacle) return;
  DestroyLayer(objObstacle);
  TextNumberChocolateIndex = nullptr;
  if (MapData::main) MapData::main->CurrentMapBoardData().SetBlock(boardPosition.x, boardPosition.y, IBlockType::None);
  RemoveNumberChocolate();
}

void MapToolSlot::RemoveNumberChocolate() {
  if (!isNumberChocolate) return;
  Manager().DeleteNumberChocolateInOrder(*this);
  isNumberChocolate = false;
}

void MapToolSlot::SetRockCandyTile(std::int32_t level) {
  if (IsNull || !objParent) return;
  const std::string key = "B" + std::to_string(level);
  if (engine::UiImage* image = ImageOf(objBackTile)) {
    image->sprite = Manager().GetBlockSprite(key);
    return;
  }
  CreateChildObject(key, objBackTile).GetTransform().SetLocalScale({1, 1, 1});
}

void MapToolSlot::RemoveRockCandyTile() {
  if (IsNull) return;
  DestroyLayer(objBackTile);
}

void MapToolSlot::SetJellyTile() {
  if (!objJellyTile && objParent) CreateChildObject("J", objJellyTile);
}
void MapToolSlot::RemoveJellyTile() { DestroyLayer(objJellyTile); }
void MapToolSlot::SetMilkTile() {
  if (!objMilkTile && objParent) CreateChildObject("MK", objMilkTile);
}
void MapToolSlot::RemoveMilkTile() { DestroyLayer(objMilkTile); }

bool MapToolSlot::ToggleLayer(const std::string& spriteKey, engine::Ref<engine::Entity>& target) {
  if (target) {
    DestroyLayer(target);
    ResetSibling();
    return false;
  }
  if (!objParent) return false;
  CreateChildObject(spriteKey, target);
  return true;
}

bool MapToolSlot::SetTunnel(const std::string& tunnelImageKey) { return ToggleLayer(tunnelImageKey, objTunnel); }
bool MapToolSlot::SetRibbon(const std::string& ribbonImageKey) { return ToggleLayer(ribbonImageKey, objRibbon); }
bool MapToolSlot::SetYarn(const std::string& yarnImageKey) { return ToggleLayer(yarnImageKey, objYarn); }

bool MapToolSlot::SetKnot(const std::string& knotImageKey) {
  if (objKnot) return ToggleLayer(knotImageKey, objKnot);
  const std::string ribbon = GetRibbonName();
  if (ribbon != "H" && ribbon != "V") return false;
  return ToggleLayer(knotImageKey, objKnot);
}

bool MapToolSlot::SetClothButton(const std::string& buttonImageKey) {
  if (objClothButton) return ToggleLayer(buttonImageKey, objClothButton);
  const engine::UiImage* yarn = ImageOf(objYarn);
  if (yarn == nullptr || !yarn->sprite || yarn->sprite->name != "yarn") return false;
  return ToggleLayer(buttonImageKey, objClothButton);
}

std::string MapToolSlot::GetRibbonName() const {
  const engine::UiImage* ribbon = ImageOf(objRibbon);
  return ribbon != nullptr && ribbon->sprite ? ribbon->sprite->name : std::string();
}

void MapToolSlot::RemoveTunnel() { DestroyLayer(objTunnel); }

void MapToolSlot::RemoveRibbon() {
  if (!objRibbon) return;
  DestroyLayer(objRibbon);
  RemoveObs();
}
void MapToolSlot::RemoveKnot() {
  if (!objKnot) return;
  DestroyLayer(objKnot);
  RemoveObs();
}
void MapToolSlot::RemoveYarn() {
  if (!objYarn) return;
  DestroyLayer(objYarn);
  RemoveObs();
}
void MapToolSlot::RemoveClothButton() {
  if (!objClothButton) return;
  DestroyLayer(objClothButton);
  RemoveObs();
}

bool MapToolSlot::SetWall(bool isH) {
  Ref<Entity>& wall = isH ? objWallH : objWallV;
  if (wall) {
    DestroyLayer(wall);
    return false;
  }
  if (!objParent) return false;
  Entity& e = CreateChildObject(isH ? "WH" : "WV", wall);
  if (engine::RectTransform* rt = e.GetRectTransform()) {
    rt->SetAnchoredPosition(isH ? engine::Vec2{0, WALL_OFFSET} : engine::Vec2{WALL_OFFSET, 0});
    rt->SetSizeDelta(isH ? engine::Vec2{100, 14} : engine::Vec2{14, 100});
  }
  return true;
}

void MapToolSlot::RemoveWall(bool isH) { DestroyLayer(isH ? objWallH : objWallV); }

void MapToolSlot::ApplyDirectionLook() {
  engine::UiImage* arrow = ImageOf(objDropDirection);
  if (arrow == nullptr) return;
  const auto index = static_cast<std::size_t>(dropDirection);
  const auto& sprites = Manager().SpriteDropDirection;
  if (index < sprites.size() && sprites[index]) arrow->sprite = sprites[index];
  arrow->color = isDropLock ? ARROW_RED : ARROW_WHITE;
}

void MapToolSlot::SetDirection(DropDirection dir, bool isLock) {
  if (IsNull) return;
  if (Entity* arrow = objDropDirection.Get()) arrow->SetActive(true);
  if (dir == dropDirection && isLock == isDropLock) return;
  dropDirection = dir;
  isDropLock = isLock;
  ApplyDirectionLook();
}

bool MapToolSlot::ToggleGenerator(bool special) {
  if (IsNull) return false;
  // Either mark present is taken away, whichever kind was asked; only a bare cell gains one.
  if (isGenerator || isGeneratorSpecial) {
    const bool wasSpecial = isGeneratorSpecial;
    DestroyLayer(objGenerator);
    TextGeneratorIndex = nullptr;
    isGenerator = false;
    isGeneratorSpecial = false;
    if (wasSpecial) Manager().RemoveGeneratorSpecialList(generatorSpecialIndex);
    else Manager().RemoveGeneratorList(generatorIndex);
    return true;
  }
  if (!objParent) return false;
  Entity& marker = CreateMarker(special ? "GS" : "G", objGenerator, -MARKER_OFFSET, MARKER_OFFSET);
  TextGeneratorIndex = LabelIn(marker, Manager().PrefabGeneratorIndex, {21, -9});
  if (special) {
    isGeneratorSpecial = true;
    SetGeneratorSpecialIndex(Manager().AddGeneratorSpecialList(*this));
  } else {
    isGenerator = true;
    SetGeneratorIndex(Manager().AddGeneratorList(*this));
  }
  return true;
}

bool MapToolSlot::SetGenerator() { return ToggleGenerator(false); }
bool MapToolSlot::SetGeneratorSpecial() { return ToggleGenerator(true); }

bool MapToolSlot::SetRailInfo() {
  if (IsNull) return false;
  if (!isRail) {
    if (objParent) CreateChildObject("Rail", objRailInfo);
    isRail = true;
    railNextX = -1;
    railNextY = -1;
    return true;
  }
  DestroyLayer(objRailInfo);
  DestroyLayer(objRailImage);
  DestroyLayer(objRailNextPosition);
  isRail = false;
  return false;
}

bool MapToolSlot::SetRailImage(const std::string& railImageKey) {
  const bool present = ToggleLayer(railImageKey, objRailImage);
  // The rail picture stands in for the plain rail marker while it is there.
  if (engine::UiImage* marker = ImageOf(objRailInfo)) marker->SetEnabled(!present);
  return present;
}

void MapToolSlot::SetNextRail(std::int32_t x, std::int32_t y) {
  railNextX = x;
  railNextY = y;
  if (!objRailInfo || !objParent) return;
  if (!objRailNextPosition) {
    Entity* label = engine::Templates::Get().Build(Manager().PrefabRailNextText, &objParent->GetTransform());
    if (label == nullptr) return;
    objRailNextPosition = label;
    if (engine::RectTransform* rt = label->GetRectTransform()) rt->SetAnchoredPosition({0, -34});
    ResetSibling();
  }
  if (auto* text = objRailNextPosition->GetComponent<engine::Text>()) {
    text->text = "(" + std::to_string(x) + "," + std::to_string(y) + ")";
  }
}

bool MapToolSlot::SetBringDown(bool isStart) {
  if (IsNull) return false;
  if ((isStart && isBringDownStart) || (!isStart && isBringDownEnd)) {
    DestroyLayer(objBringDownStartOrEnd);
    isBringDownStart = false;
    isBringDownEnd = false;
    return true;
  }
  DestroyLayer(objBringDownStartOrEnd);
  if (objParent) CreateMarker(isStart ? "BDS" : "BDE", objBringDownStartOrEnd, MARKER_OFFSET, MARKER_OFFSET);
  isBringDownStart = isStart;
  isBringDownEnd = !isStart;
  return true;
}

bool MapToolSlot::SetTutorial() {
  if (objTutorial) {
    DestroyLayer(objTutorial);
    return false;
  }
  if (!objParent) return false;
  CreateMarker("Tutorial", objTutorial, MARKER_OFFSET, -MARKER_OFFSET);
  return true;
}

bool MapToolSlot::SetSafeObs() {
  if (objSafeObs) {
    DestroyLayer(objSafeObs);
    return false;
  }
  if (!objParent) return false;
  CreateMarker("Safe", objSafeObs, -MARKER_OFFSET, -MARKER_OFFSET);
  return true;
}

void MapToolSlot::SetRoadGate(bool isGateEnter) {
  if (IsNull || !objParent) return;
  DestroyLayer(objRoadEnterOrExit);
  CreateMarker(isGateEnter ? "GateEnter" : "GateExit", objRoadEnterOrExit, 0, MARKER_OFFSET);
}

void MapToolSlot::RemoveRoadGate() { DestroyLayer(objRoadEnterOrExit); }

void MapToolSlot::SetRescueGingerMan(const std::string& sizeName) {
  MapToolManager& manager = Manager();
  const auto it = manager.dicPrefabRescueGingerMan.find(sizeName);
  Entity* layer = manager.ObjParentRescueGingerMan.Get();
  if (it == manager.dicPrefabRescueGingerMan.end() || layer == nullptr || !objParent) return;
  DestroyLayer(objRescueGingerMan);
  Entity* figure = engine::Templates::Get().Build(it->second, &layer->GetTransform());
  if (figure == nullptr) return;
  objRescueGingerMan = figure;
  const engine::RectTransform* cell = objParent->GetRectTransform();
  if (engine::RectTransform* rt = figure->GetRectTransform(); rt != nullptr && cell != nullptr) {
    rt->SetAnchoredPosition(cell->AnchoredPosition() + engine::Vec2{-50, 50});
  }
}

void MapToolSlot::RemoveRescueGingerMan() { DestroyLayer(objRescueGingerMan); }

engine::Entity& MapToolSlot::CreateChildObject(const std::string& spriteKey, engine::Ref<engine::Entity>& target) {
  Entity& e = Entity::Create(spriteKey, &objParent->GetTransform(), true);
  engine::RectTransform& rt = *e.GetRectTransform();
  rt.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  const engine::RectTransform* parentRect = objParent->GetRectTransform();
  rt.SetSizeDelta(parentRect != nullptr ? parentRect->SizeDelta() : engine::Vec2{100, 100});
  rt.SetAnchoredPosition({0, 0});
  e.GetTransform().SetLocalScale({LAYER_SCALE, LAYER_SCALE, 1});
  auto& image = e.AddComponent<engine::UiImage>();
  image.sprite = Manager().GetBlockSprite(spriteKey);
  image.preserveAspect = true;
  image.raycastTarget = false;
  target = &e;
  ResetSibling();
  return e;
}

engine::Entity& MapToolSlot::CreateMarker(const std::string& spriteKey, engine::Ref<engine::Entity>& target, float x,
                                          float y) {
  Entity& e = CreateChildObject(spriteKey, target);
  e.GetTransform().SetLocalScale({1, 1, 1});
  engine::RectTransform& rt = *e.GetRectTransform();
  rt.SetSizeDelta({MARKER_SIZE, MARKER_SIZE});
  rt.SetAnchoredPosition({x, y});
  return e;
}

void MapToolSlot::ResetSibling() {
  const Ref<Entity>* obstacle0 = obsLayerNo == 0 ? &objObstacle : nullptr;
  const Ref<Entity>* obstacle1 = obsLayerNo == 1 ? &objObstacle : nullptr;
  const Ref<Entity>* obstacle2 = obsLayerNo == 2 ? &objObstacle : nullptr;
  const Ref<Entity>* order[] = {&objRailImage,   &objRailInfo,    &objJellyTile,      &objMilkTile, &objBackTile,
                                obstacle0,       &objChip,        obstacle1,          obstacle2,    &objTunnel,
                                &objRibbon,      &objKnot,        &objYarn,           &objClothButton,
                                &objDropDirection, &objRailNextPosition, &objRoadEnterOrExit, &objGenerator,
                                &objBringDownStartOrEnd, &objTutorial, &objSafeObs, &objWallH, &objWallV};
  int index = 0;
  for (const Ref<Entity>* layer : order) {
    if (layer == nullptr) continue;
    if (Entity* e = layer->Get(); e != nullptr && !e->PendingDestroy()) e->GetTransform().SetSiblingIndex(index++);
  }
}

}  // namespace game
