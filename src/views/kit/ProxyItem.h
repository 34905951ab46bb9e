#pragma once
// One row of a property sheet: a caption and a value text bound to a value of the object shown
// (a field, a property reached by name, a computed count or a whole record), how it is edited
// (TPPKind), how it is converted (TPPType), its format, pick list, place among the group rows and
// the operations run after a change. Rows convert between text and the bound value; the engine
// (TProxyProperties) runs their callbacks.
//
// Rows live in std::shared_ptr held by their engine; Parent and OwnerList are plain pointers,
// since a sheet lives and dies whole. Callbacks that refer to a row hold a std::weak_ptr.

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <typeinfo>
#include <variant>
#include <vector>

#include "core/IniPersist.h"
#include "core/ValueRanges.h"
#include "platform/ValueTypes.h"

class TProxyProperties;
class TProxyItem;

// How a row is shown and edited.
enum TPPKind : std::uint8_t {
  ppkBoolean,
  ppkFloat,
  ppkText,
  ppkInteger,
  ppkDropDown,
  ppkDropDownList,
  ppkDialog,
  ppkExpand,
  ppkExpandDialog,
  ppkColor,
  ppkDateTime
};

// Group rows precede their children and can be expanded and collapsed.
inline bool IsGroupKind(TPPKind kind) { return kind == ppkExpand || kind == ppkExpandDialog; }

// How a row's bound value is converted.
enum TPPType : std::uint8_t { pptString, pptBoolean, pptFloat, pptInteger, pptDateTime, pptProperty };

// An action a row offers (as its Action or as an icon): the main window's and the dialogs'
// actions implement it, and are executed with the engine as their sender.
class IProxyAction {
 public:
  virtual ~IProxyAction() = default;
  virtual std::string Caption() const = 0;
  virtual std::string Hint() const = 0;
  // The icon in the image list of the action's host; -1 for none.
  virtual int ImageIndex() const = 0;
  virtual bool Enabled() const = 0;
  virtual void Execute(TProxyProperties& sender) = 0;
};

// A one-byte integer or enumeration field with its valid values.
struct TPPByte {
  std::uint8_t* Field = nullptr;
  int Min = 0;
  int Max = 255;
};

// A count computed on every read ("Вершин", "Помещений"): shown, never written.
struct TPPCount {
  std::function<int()> Read;
};

// A whole record a group row stands for (the target of the reference catalogue).
struct TPPRecord {
  void* Record = nullptr;
  const std::type_info* Type = nullptr;
};

// The values a real row's object can take: the model's table of ranges (a number outside is
// refused with a message naming the range), shared with the project reader.
using TPPRange = TValueRange;

// What storing a text did: Taken when it was converted and written (the bound value may be the
// same as before); a Refusal tells the person why the text was not taken, and nothing changed.
// A text equal to the one shown is neither.
struct TStoreOutcome {
  bool Taken = false;
  std::string Refusal;
};

// What a row is bound to; monostate for captions, plain groups and property rows.
using TPPBinding = std::variant<std::monostate, double*, std::int32_t*, bool*, std::string*, TPPByte, TPPCount, TPPRecord>;

// An exact copy of the values a store may change: the row's own and, for a group that spreads
// its text, each child's.
struct TPPSnapshot {
  using TValue = std::variant<std::monostate, double, std::int32_t, bool, std::string, std::uint8_t, TPropValue>;
  struct TChild {
    std::weak_ptr<TProxyItem> Row;
    // The child's position among the engine's rows, to find it again after a rebuild.
    int Position = -1;
    std::string Key;
    TValue Value;
  };
  TValue Own;
  std::vector<TChild> Children;

  bool Holds() const;
};

bool operator==(const TPPSnapshot::TChild& a, const TPPSnapshot::TChild& b);
bool operator==(const TPPSnapshot& a, const TPPSnapshot& b);

class TProxyItem : public std::enable_shared_from_this<TProxyItem> {
 public:
  // A row under TheParent (none: a top-level row). Check boxes and drop-down lists are read-only
  // and drop-downs get their pick list; the row is not added to any engine.
  TProxyItem(TProxyItem* TheParent, TPPKind Kind, TPPType ValType);
  static std::shared_ptr<TProxyItem> Create(TProxyItem* TheParent, TPPKind Kind, TPPType ValType);

  // ---- Binding ----
  // Each checks that the binding fits ValType (throws std::logic_error otherwise).
  void Bind(double& value);
  void Bind(std::int32_t& value);
  void Bind(bool& value);
  void Bind(std::string& value);
  // A one-byte field holding Min..Max.
  void BindByte(std::uint8_t& value, int Min = 0, int Max = 255);
  // A one-byte enumeration: its ordinals 0..ordinals-1.
  template <class E>
  void BindEnum(E& value, int ordinals);
  void BindCount(std::function<int()> read);
  template <class T>
  void BindRecord(T& record);
  // The record of a group bound to one; null when the row is bound to none or to another type.
  template <class T>
  T* Record() const;
  // A pptProperty row: the property named so of obj.
  void BindProperty(Reflectable& obj, std::string name);
  const TPPBinding& Binding() const { return PVal; }
  bool HasBinding() const { return !std::holds_alternative<std::monostate>(PVal); }

  // ---- Text ----
  // Recomputes Value from the bound value or property.
  void GetItemValue();
  // Stores a text into the bound value or property; true when it was taken. A text that does not
  // convert, or a number outside the row's Range (or a byte's), is refused: false, nothing changed.
  bool SetItemValue(const std::string& fValue) { return Store(fValue).Taken; }
  // The same, with the reason of a refusal in the words of the conversion ("'abc' не является
  // вещественным числом") or of the range, naming the row. A group that spreads its text takes
  // it whole or not at all.
  TStoreOutcome Store(const std::string& fValue);

  // Whether storing a text spreads it over the children instead of writing a value.
  bool SpreadsOverChildren() const;
  // The children of a group row among its engine's rows, in order.
  std::vector<std::shared_ptr<TProxyItem>> Children() const;
  // An exact copy of the bound value or property (monostate when the row binds none), and its
  // writing back.
  TPPSnapshot::TValue OwnValue() const;
  void RestoreValue(const TPPSnapshot::TValue& value);
  // The Boolean the check box shows and the colour the swatch shows.
  bool BoolValue() const;
  void SetBoolValue(bool value);
  TColor ColorValue() const;
  void SetColorValue(TColor value);

  // ---- Data ----
  Reflectable* PropertyObject = nullptr;
  TProxyProperties* OwnerList = nullptr;
  bool visible = true;
  int RowIndex = -1;
  int Tag = 0;
  TPPKind Kind;
  TPPType ValType;
  bool NeedInvalidate = false;
  std::function<void()> BtnProc;
  std::function<void()> OnAfterChangeProc;
  std::function<void()> OnAfterChangeLastProc;
  std::function<void(const std::string&)> OnAfterChangeValProc;
  IProxyAction* Action = nullptr;
  std::string Key;
  std::string Value;
  std::string PreValue;
  std::string FormatStr;
  std::string PropertyName;
  // For rows of a real (bound or a property): the values the object can take; none takes any
  // number within TPPRange::Any().
  std::optional<TPPRange> Range;
  // What the row's value means or trades, shown when the mouse rests on the row; empty for none.
  std::string Hint;
  // For read-only result rows: whether the bound value stands for anything now; while it does not
  // the row shows kUnknownValueText (a point not calculated since it was read or changed).
  std::function<bool()> ValueKnown;
  bool Expanded = false;
  bool HasParent = false;
  bool ReadOnly = false;
  // A check box that only shows its value: a click leaves it (check boxes are always ReadOnly,
  // which only keeps typing out).
  bool Locked = false;
  bool NeedExpandValue = false;
  bool ShowPickListValue = false;
  std::uint8_t Level = 1;
  std::uint8_t KeyLines = 1;
  std::uint8_t ValLines = 1;
  // "caption=value" lines, for drop-down rows.
  std::vector<std::string> PickList;
  TProxyItem* Parent = nullptr;
  std::vector<IProxyAction*> NameActions;
  std::vector<IProxyAction*> ValueActions;

 private:
  void CheckType(TPPType expected, const char* what) const;
  std::string BoundText() const;
  // Why a trimmed text cannot go into the bound value; empty when it can.
  std::string BoundRefusal(const std::string& text) const;
  // Writes a trimmed text into the bound value; BoundRefusal has let it through.
  void StoreBound(const std::string& text);
  TStoreOutcome StoreProperty(std::string text);
  TStoreOutcome SpreadText(const std::string& fValue);

  TPPBinding PVal;
};

// What a result row shows while its value does not stand for anything.
inline constexpr const char* kUnknownValueText = "—";

// The caption and the value of a pick-list line "caption=value".
std::string PickCaption(const std::string& line);
std::string PickValue(const std::string& line);
// The transparency pick list of grids, bodies, fields and drawing items: "0.1=0.1" to "1.0=1.0".
std::vector<std::string> OpacityPickList();

template <class E>
void TProxyItem::BindEnum(E& value, int ordinals) {
  static_assert(sizeof(E) == 1, "an enumeration bound as a byte is one byte wide");
  BindByte(reinterpret_cast<std::uint8_t&>(value), 0, ordinals - 1);
}

template <class T>
void TProxyItem::BindRecord(T& record) {
  PVal = TPPRecord{static_cast<void*>(&record), &typeid(T)};
}

template <class T>
T* TProxyItem::Record() const {
  const auto* record = std::get_if<TPPRecord>(&PVal);
  if (record == nullptr || record->Type == nullptr || *record->Type != typeid(T)) return nullptr;
  return static_cast<T*>(record->Record);
}
