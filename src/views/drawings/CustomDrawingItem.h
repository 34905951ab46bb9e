#pragma once
// The base of everything drawn on a drawing sheet (TCustomDrawingItem) and the plain folder item
// (TDrawingItemsGroup). An item has its place in the sheet's tree (the sheet holds the top-level
// items, any item may hold children), the flags the sheet and the editor work with, an opacity,
// a name shown in the editor's tree, and four virtual operations: draw, pass shared style to the
// children, write to JSON, read from JSON.
//
// Items are made by MakeDrawingItem, which appends them to their owner's list (the parent's
// Childs or the sheet's Items) and names them "#" and their position; an item made without a
// sheet (MakeLooseDrawingItem) belongs to its caller, invisible, unnamed and in no list. An
// owner's list owns its items; whoever deletes an item takes it out of its list first.
//
// Items draw only through the sheet's primitives and hold no window type.

#include <cstdint>
#include <exception>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

class TGDIPPlot;
class TWorldBasis;

// The error of an item class that has no JSON form.
class ENoJsonForm : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TCustomDrawingItem {
 public:
  // The fields the item takes from its sheet and parent; the owner's list and the name come from
  // MakeDrawingItem.
  TCustomDrawingItem(TGDIPPlot* fParentPlot, TCustomDrawingItem* fParentDrawingItem);
  // Frees the children from the last to the first.
  virtual ~TCustomDrawingItem();
  TCustomDrawingItem(const TCustomDrawingItem&) = delete;
  TCustomDrawingItem& operator=(const TCustomDrawingItem&) = delete;

  // The sheet the item draws on and the item whose child it is (none for a top-level item).
  TGDIPPlot* ParentPlot = nullptr;
  TCustomDrawingItem* ParentDrawingItem = nullptr;
  // Drawn, selectable and editable, with its children.
  bool visible = false;
  // Selected in the editor: the item draws in the sheet's selection colour.
  bool selected = false;
  // The kind of item whose style the sheet remembers under this number (0: none).
  int tag = 0;
  // Added by the user or a view template rather than built from the world: refills keep it.
  bool isManual = false;
  // The editor may drag the item.
  bool CanMove = false;
  // Opacity from 0 (transparent) to 1 (opaque).
  double Alfa = 1.0;
  std::string Name;
  std::vector<std::unique_ptr<TCustomDrawingItem>> Childs;

  // The item's class name, as the sheet finds items by it.
  virtual std::string ClassName() const { return "TCustomDrawingItem"; }
  // Draws the item on its sheet's current surface.
  virtual void Draw() = 0;
  // Lets go of a model object the world deleted: the item and its children no longer refer to it.
  virtual void ForgetObject(const TWorldBasis* obj) noexcept;
  // Passes a group's shared style to its children; nothing by default.
  virtual void UpdateChilds() {}
  // The item as one JSON object; with AsTemplate its style only. Throws ENoJsonForm for a class
  // without a JSON form.
  virtual std::string ToJSONString(bool AsTemplate) const;
  // Reads such an object back; with AsTemplate the geometry and content stay. Throws on a
  // missing or malformed key (the keys before it keep their new values) and ENoJsonForm for a
  // class without a JSON form.
  virtual void FromJSONString(const std::string& JSContent, bool AsTemplate);

  // Frees every child from the last to the first and empties Childs.
  void ClearChilds();
  // Draws the visible children in order while the item is visible; the first child that fails
  // ends the loop.
  void DrawChilds();
  // Select and UnSelect set or clear selected on a visible item and its visible children.
  void Select();
  void UnSelect();
  // The alpha byte of the item's colours: Trunc(Alfa × 255), kept within 0..255.
  std::uint8_t AlphaByte() const;

 private:
  void SetSelected(bool value);
};

// The plain folder item: it draws its visible children.
class TDrawingItemsGroup : public TCustomDrawingItem {
 public:
  using TCustomDrawingItem::TCustomDrawingItem;
  std::string ClassName() const override { return "TDrawingItemsGroup"; }
  void Draw() override;
  // Gives the group's Alfa to each direct child.
  void UpdateChildsAlfa();
};

// Appends the item to its owner's list (the parent's Childs, else the sheet's Items) and names it
// "#" and its position there, counted from 1, unless its constructor gave it a name.
void AdoptDrawingItem(TGDIPPlot& plot, TCustomDrawingItem* parent, std::unique_ptr<TCustomDrawingItem> item);

// Makes an item of class T on the sheet, a child of parent when one is given.
template <class T, class... Args>
T& MakeDrawingItem(TGDIPPlot& plot, TCustomDrawingItem* parent, Args&&... args) {
  auto item = std::make_unique<T>(&plot, parent, std::forward<Args>(args)...);
  T& made = *item;
  AdoptDrawingItem(plot, parent, std::move(item));
  return made;
}

// Makes an item of class T without a sheet: invisible, unnamed, in no list, owned by the caller.
template <class T, class... Args>
std::unique_ptr<T> MakeLooseDrawingItem(Args&&... args) {
  return std::make_unique<T>(nullptr, nullptr, std::forward<Args>(args)...);
}

// The alpha byte of an opacity from 0 to 1: Trunc(Alfa × 255), kept within 0..255.
std::uint8_t AlphaByteOf(double Alfa);

// Writes a warning line for a failure that a drawing guard contains, naming where it happened.
void LogDrawingFailure(std::string_view where, const std::exception& error);
