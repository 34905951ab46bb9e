/*
 * Converts between the text a property sheet row shows and the value behind it. Reading goes
 * through GetItemValue, which turns the bound field or named property into Value. Writing goes
 * through Store, which picks one route: the property, a spread over the children, or the bound
 * field; a text that cannot be taken comes back as a Refusal message. For bound fields the
 * alternative held in PVal decides the conversion, while property rows go through TIniPersist by
 * name. OwnValue and RestoreValue copy exact values past the text, so putting a value back loses
 * no digits.
 */
#include "views/kit/ProxyItem.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "core/NumberText.h"
#include "views/kit/ProxyProperties.h"

namespace {

// The number format of a field row without a format of its own.
constexpr const char* kDefaultFieldFormat = "0.##";
constexpr const char* kYes = "Да";
constexpr const char* kNo = "Нет";

std::string Trim(std::string_view text) {
  // For "  0.5 " first is 2 and last is 4, so three characters are kept. A blank text returns
  // early, which is why last needs no check of its own.
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t\r\n");
  return std::string(text.substr(first, last - first + 1));
}

// Whether the object's property of that name is a yes/no one, whose text form is "True" or "False".
bool IsBooleanProperty(const Reflectable& obj, const std::string& name) {
  const TPropInfo* info = obj.classInfo().FindProperty(name);
  return info != nullptr && info->Kind == TPropKind::Bool;
}

// The bindings a text can be written into. Counts, records and unbound rows are left out, and both
// Store and SpreadsOverChildren rely on that.
bool IsScalar(const TPPBinding& binding) {
  return std::holds_alternative<double*>(binding) || std::holds_alternative<std::int32_t*>(binding) ||
         std::holds_alternative<bool*>(binding) || std::holds_alternative<std::string*>(binding) ||
         std::holds_alternative<TPPByte>(binding);
}

// Joins several lambdas into one overload set for std::visit, which then picks the handler by the
// type of the alternative held.
template <class... F>
struct Overloaded : F... {
  using F::operator()...;
};
// Lets Overloaded{...} be written without naming the lambdas' types, which cannot be spelled.
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

}  // namespace

// Splits at the first '=' only: "a=b=c" has caption "a" and value "b=c". A line without '=' is all
// caption, and PickValue gives an empty text for it.
std::string PickCaption(const std::string& line) { return line.substr(0, line.find('=')); }

std::string PickValue(const std::string& line) {
  const auto eq = line.find('=');
  return eq == std::string::npos ? std::string() : line.substr(eq + 1);
}

std::vector<std::string> OpacityPickList() {
  std::vector<std::string> list;
  // Counting in integers and dividing once per entry keeps rounding errors from adding up, so the
  // last entry is exactly 1.0.
  for (int k = 1; k <= 10; ++k) {
    const std::string text = FormatFloat("0.0", k / 10.0);
    list.push_back(text + "=" + text);
  }
  return list;
}

bool TPPSnapshot::Holds() const {
  // An empty snapshot, as a caption or a childless plain group gives, has nothing to write back.
  if (!std::holds_alternative<std::monostate>(Own)) return true;
  for (const TChild& child : Children)
    if (!std::holds_alternative<std::monostate>(child.Value)) return true;
  return false;
}

bool operator==(const TPPSnapshot::TChild& a, const TPPSnapshot::TChild& b) {
  // Row is left out of the comparison: a rebuild replaces the row objects, while position and key
  // still identify the child.
  return a.Position == b.Position && a.Key == b.Key && a.Value == b.Value;
}

bool operator==(const TPPSnapshot& a, const TPPSnapshot& b) { return a.Own == b.Own && a.Children == b.Children; }

// ---- Creation and binding ------------------------------------------------------------------------

TProxyItem::TProxyItem(TProxyItem* TheParent, TPPKind Kind_, TPPType ValType_) : Kind(Kind_), ValType(ValType_) {
  if (TheParent != nullptr) {
    // A top-level row keeps the default Level of 1, so its children get 2 and their children 3.
    Level = static_cast<std::uint8_t>(TheParent->Level + 1);
    HasParent = true;
    Parent = TheParent;
  }
  if (Kind == ppkBoolean || Kind == ppkDropDownList) ReadOnly = true;
}

std::shared_ptr<TProxyItem> TProxyItem::Create(TProxyItem* TheParent, TPPKind Kind, TPPType ValType) {
  // Ownership by shared_ptr from the start is what makes shared_from_this usable on the row.
  return std::make_shared<TProxyItem>(TheParent, Kind, ValType);
}

void TProxyItem::CheckType(TPPType expected, const char* what) const {
  // The message carries whatever Key holds at this moment, so a row bound before its Key is set
  // reports an empty name.
  if (ValType != expected)
    throw std::logic_error(std::string("a row of another value type cannot be bound to ") + what + " (" + Key + ")");
}

void TProxyItem::Bind(double& value) {
  CheckType(pptFloat, "a real");
  // Only the address is kept, here and in the other overloads: the bound value must outlive the
  // row's use of it. Binding again replaces the earlier target.
  PVal = &value;
}

void TProxyItem::Bind(std::int32_t& value) {
  CheckType(pptInteger, "an integer");
  PVal = &value;
}

void TProxyItem::Bind(bool& value) {
  CheckType(pptBoolean, "a Boolean");
  PVal = &value;
}

void TProxyItem::Bind(std::string& value) {
  CheckType(pptString, "a string");
  PVal = &value;
}

void TProxyItem::BindByte(std::uint8_t& value, int Min, int Max) {
  CheckType(pptInteger, "a byte");
  // The limits are only recorded here; BoundRefusal applies them when a text is stored, and the
  // value already in the field is not checked.
  PVal = TPPByte{&value, Min, Max};
}

void TProxyItem::BindCount(std::function<int()> read) {
  CheckType(pptInteger, "a count");
  ReadOnly = true;
  PVal = TPPCount{std::move(read)};
}

void TProxyItem::BindProperty(Reflectable& obj, std::string name) {
  CheckType(pptProperty, "a property");
  // PVal stays untouched, so HasBinding is false for a row bound only to a property; such rows are
  // told apart by ValType.
  PropertyObject = &obj;
  PropertyName = std::move(name);
}

// ---- Text of a row -------------------------------------------------------------------------------

std::string TProxyItem::BoundText() const {
  if (ValType == pptDateTime) return {};
  return std::visit(Overloaded{
                        [](std::monostate) { return std::string(); },
                        [this](double* v) { return FormatFloat(FormatStr.empty() ? kDefaultFieldFormat : FormatStr, *v); },
                        [](std::int32_t* v) { return std::to_string(*v); },
                        [](bool* v) { return std::string(*v ? kYes : kNo); },
                        [](std::string* v) { return *v; },
                        [](const TPPByte& b) { return std::to_string(static_cast<int>(*b.Field)); },
                        [](const TPPCount& c) { return std::to_string(c.Read()); },
                        [this](const TPPRecord&) { return Value; },
                    },
                    PVal);
}

// Refreshes Value in two steps: first the raw text of the property or field, then, for drop-down
// lists, the caption that stands for it. Plain groups and record rows skip the first step and keep
// the Value they have.
void TProxyItem::GetItemValue() {
  if (ValType == pptProperty) {
    if (PropertyObject == nullptr) return;
    std::string text;
    try {
      text = TIniPersist::GetPropValue(*PropertyObject, PropertyName);
    } catch (const EIniPersist&) {
      return;  // a property without a text form keeps the text it had
    }
    double number = 0;
    // A text that does not parse as a number is shown as it came, without the format.
    if (Kind == ppkFloat && TryStrToFloat(text, number))
      text = FormatStr.empty() ? FloatToStr(number) : FormatFloat(FormatStr, number);
    // A yes/no property reads in Russian, as the rows bound to a Boolean field do.
    if (IsBooleanProperty(*PropertyObject, PropertyName)) text = text == "True" ? kYes : kNo;
    Value = text;
  } else if (ValType == pptDateTime || (HasBinding() && !std::holds_alternative<TPPRecord>(PVal))) {
    // A row without a ValueKnown callback counts as known. While the value is unknown BoundText is
    // not called, so a count is not computed either.
    Value = ValueKnown && !ValueKnown() ? std::string(kUnknownValueText) : BoundText();
  }
  if (Kind != ppkDropDownList) return;
  for (const std::string& line : PickList) {
    // With the line "Red=2", a raw value of "2" is shown as "Red", or stays "2" when
    // ShowPickListValue is set. The first matching line wins; without a match the raw value stays.
    if (PickValue(line) != Value) continue;
    if (!ShowPickListValue) Value = PickCaption(line);
    return;
  }
}

// ---- Storing a text ------------------------------------------------------------------------------

bool TProxyItem::SpreadsOverChildren() const {
  if (!IsGroupKind(Kind) || ValType == pptProperty) return false;
  // A group bound to a scalar writes its own value unless NeedExpandValue is set. A group bound to
  // nothing, to a count or to a record has no text target of its own and spreads.
  return !(IsScalar(PVal) && !NeedExpandValue);
}

std::vector<std::shared_ptr<TProxyItem>> TProxyItem::Children() const {
  // Scans all the engine's rows and keeps direct children only, since a grandchild has another
  // Parent. A row not yet in an engine has none.
  std::vector<std::shared_ptr<TProxyItem>> children;
  if (OwnerList == nullptr) return children;
  for (const auto& row : OwnerList->ProxyItems)
    if (row->Parent == this) children.push_back(row);
  return children;
}

TStoreOutcome TProxyItem::SpreadText(const std::string& fValue) {
  const TStringGroups pieces = ParseBracketList(fValue);
  const auto children = Children();
  // A group without children neither takes nor refuses the text.
  if (children.empty()) return {};
  if (pieces.size() != children.size())
    return {false, "«" + Key + "»: нужен список из " + std::to_string(children.size()) + " значений в виде [a; b; ...], а не «" +
                       Trim(fValue) + "»"};
  // All or nothing: a piece refused puts back what the pieces before it wrote.
  std::vector<TPPSnapshot::TValue> before;
  // Exact values are saved rather than texts: a child showing "0.12" for 0.1234 gets 0.1234 back,
  // not the rounded number.
  for (const auto& child : children) before.push_back(child->OwnValue());
  for (std::size_t i = 0; i < children.size(); ++i) {
    const TStoreOutcome outcome = children[i]->Store(Trim(pieces[i]));
    // The test is on Refusal, not Taken: a piece equal to the text its child already shows is not
    // taken, yet must not stop the rest.
    if (outcome.Refusal.empty()) continue;
    // Stops before i, because the row that refused its text is not among those already written.
    for (std::size_t k = 0; k < i; ++k) children[k]->RestoreValue(before[k]);
    return outcome;
  }
  if (OwnerList != nullptr) OwnerList->SetExpandValue(*this);
  // Taken even when every piece matched what its child showed already.
  return {true, {}};
}

// Must stay in step with StoreBound: whatever conversion is done there has to be checked here
// first, since Store writes as soon as this returns an empty text.
std::string TProxyItem::BoundRefusal(const std::string& text) const {
  const auto notAnInteger = [&text] {
    return "«" + text + "» — не целое число от " + std::to_string(std::numeric_limits<std::int32_t>::min()) + " до " +
           std::to_string(std::numeric_limits<std::int32_t>::max());
  };
  // Reals are held to the row's Range, or to TPPRange::Any() without one. Booleans and strings
  // reach the last handler and are never refused here.
  return std::visit(Overloaded{
                        [this, &text](double* const&) { return Range.value_or(TPPRange::Any()).Refusal(text); },
                        [&](std::int32_t* const&) -> std::string {
                          int parsed = 0;
                          return TryStrToInt(text, parsed) ? std::string() : notAnInteger();
                        },
                        [&](const TPPByte& b) -> std::string {
                          int parsed = 0;
                          // Parsed as a full integer before the limits are applied: 300 is refused
                          // here, whereas the cast in StoreBound would turn it into 44.
                          if (!TryStrToInt(text, parsed)) return notAnInteger();
                          // Both limits are allowed: an enumeration bound with 4 ordinals has
                          // limits 0 and 3, so 3 passes and 4 is refused.
                          if (parsed < b.Min || parsed > b.Max)
                            return "«" + text + "» — недопустимое значение: нужно целое число от " +
                                   std::to_string(b.Min) + " до " + std::to_string(b.Max);
                          return {};
                        },
                        [](const auto&) -> std::string { return {}; },
                    },
                    PVal);
}

void TProxyItem::StoreBound(const std::string& text) {
  // The typed handlers win over the const auto& one, so only unbound rows, counts and records end
  // in the one that does nothing. A Boolean becomes true for the exact text of kYes alone.
  std::visit(Overloaded{
                 [&text](double* v) { *v = CheckedStrToFloat(text); },
                 [&text](std::int32_t* v) { *v = SafeStrToInt(text); },
                 [&text](bool* v) { *v = text == kYes; },
                 [&text](std::string* v) { *v = text; },
                 [&text](const TPPByte& b) { *b.Field = static_cast<std::uint8_t>(SafeStrToInt(text)); },
                 [](const auto&) {},
             },
             PVal);
}

// The text is taken by value because it is rewritten into the form the property expects before it
// is set.
TStoreOutcome TProxyItem::StoreProperty(std::string text) {
  if (PropertyObject == nullptr) return {};
  if (Kind == ppkFloat)
    if (const std::string why = Range.value_or(TPPRange::Any()).Refusal(text); !why.empty())
      return {false, "«" + Key + "»: " + why};
  // Reverses the translation GetItemValue makes for display, so the property receives "True" or
  // "False" and never the Russian word.
  if (IsBooleanProperty(*PropertyObject, PropertyName)) {
    if (text != kYes && text != kNo) return {false, "«" + Key + "»: «" + text + "» — нужно «Да» или «Нет»"};
    text = text == kYes ? "True" : "False";
  }
  try {
    // The date is passed on as the text of a number. Converting inside the try turns an
    // EConvertError into a refusal that names the row instead of letting it leave Store.
    if (Kind == ppkDateTime) text = FloatToStr(StrToDateTime(text));
    TIniPersist::SetPropFromString(*PropertyObject, PropertyName, text);
  } catch (const EConvertError& e) {
    return {false, "«" + Key + "»: " + e.what()};
  } catch (const EIniPersist& e) {
    return {false, "«" + Key + "»: " + e.what()};
  }
  return {true, {}};
}

// The order of the steps matters: the pick list replaces a caption by its value before any route
// sees the text, and properties and groups are dealt with before the scalar check, which would
// drop them.
TStoreOutcome TProxyItem::Store(const std::string& fValue) {
  // Guards precision as well as saving work: a field of 0.1234 shown as "0.12" would be rounded if
  // its own unchanged text were stored back.
  if (fValue == Value) return {};
  std::string text = Trim(fValue);
  if (Kind == ppkDropDownList) {
    // The person picks a caption, the object gets its value: with the line "Red=2", "Red" is
    // stored as "2". Other texts, even the raw "2", are refused unless they are captions too.
    const auto line = std::find_if(PickList.begin(), PickList.end(),
                                   [&text](const std::string& l) { return PickCaption(l) == text; });
    if (line == PickList.end()) return {false, "«" + Key + "»: «" + text + "» нет среди значений списка"};
    text = PickValue(*line);
  }
  if (ValType == pptProperty) return StoreProperty(text);
  if (SpreadsOverChildren()) return SpreadText(fValue);
  if (ValType == pptDateTime) {
    PreValue = Value;
    return {};
  }
  // Rows bound to nothing, to a count or to a whole record store nothing.
  if (!IsScalar(PVal)) return {};
  if (const std::string why = BoundRefusal(text); !why.empty()) return {false, "«" + Key + "»: " + why};
  StoreBound(text);
  // Value has not been refreshed yet, so PreValue receives the text shown before this change.
  // Calling GetItemValue first would lose it.
  PreValue = Value;
  return {true, {}};
}

// ---- Exact values --------------------------------------------------------------------------------

TPPSnapshot::TValue TProxyItem::OwnValue() const {
  if (ValType == pptProperty) {
    if (PropertyObject == nullptr) return {};
    // Names the variant alternative outright instead of leaving the choice to an implicit
    // conversion.
    return TPPSnapshot::TValue(std::in_place_type<TPropValue>, TIniPersist::GetTypedValue(*PropertyObject, PropertyName));
  }
  // Each field type keeps its own alternative, a byte apart from a 32-bit integer, so RestoreValue
  // can match the copy to the binding.
  return std::visit(Overloaded{
                        [](double* v) { return TPPSnapshot::TValue(*v); },
                        [](std::int32_t* v) { return TPPSnapshot::TValue(*v); },
                        [](bool* v) { return TPPSnapshot::TValue(*v); },
                        [](std::string* v) { return TPPSnapshot::TValue(*v); },
                        [](const TPPByte& b) { return TPPSnapshot::TValue(*b.Field); },
                        [](const auto&) { return TPPSnapshot::TValue(); },
                    },
                    PVal);
}

// Writes without the checks of Store and leaves Value alone, so the row shows its old text until
// GetItemValue runs.
void TProxyItem::RestoreValue(const TPPSnapshot::TValue& value) {
  if (const auto* prop = std::get_if<TPropValue>(&value)) {
    if (PropertyObject != nullptr) TIniPersist::SetTypedValue(*PropertyObject, PropertyName, *prop);
    return;
  }
  // A copy whose type differs from the binding's, or an empty one, changes nothing.
  std::visit(Overloaded{
                 [&value](double* v) {
                   if (const auto* x = std::get_if<double>(&value)) *v = *x;
                 },
                 [&value](std::int32_t* v) {
                   if (const auto* x = std::get_if<std::int32_t>(&value)) *v = *x;
                 },
                 [&value](bool* v) {
                   if (const auto* x = std::get_if<bool>(&value)) *v = *x;
                 },
                 [&value](std::string* v) {
                   if (const auto* x = std::get_if<std::string>(&value)) *v = *x;
                 },
                 [&value](const TPPByte& b) {
                   if (const auto* x = std::get_if<std::uint8_t>(&value)) *b.Field = *x;
                 },
                 [](const auto&) {},
             },
             PVal);
}

// ---- Check boxes and colours ---------------------------------------------------------------------

bool TProxyItem::BoolValue() const {
  // Reads the property itself rather than Value, which holds the Russian word for display.
  if (ValType == pptProperty)
    return PropertyObject != nullptr && TIniPersist::GetPropValue(*PropertyObject, PropertyName) == "True";
  const auto* field = std::get_if<bool*>(&PVal);
  // get_if gives a pointer to the stored pointer, hence the double dereference. A row not bound to
  // a Boolean reads as false.
  return field != nullptr && **field;
}

// Goes round Store: Locked and ReadOnly are not looked at and Value is not refreshed, so both are
// up to the caller.
void TProxyItem::SetBoolValue(bool value) {
  if (ValType == pptProperty) {
    if (PropertyObject != nullptr) TIniPersist::SetPropFromString(*PropertyObject, PropertyName, value ? "True" : "False");
    return;
  }
  if (const auto* field = std::get_if<bool*>(&PVal)) **field = value;
}

TColor TProxyItem::ColorValue() const {
  if (ValType == pptProperty) {
    int colour = 0;
    if (PropertyObject != nullptr) TryStrToInt(TIniPersist::GetPropValue(*PropertyObject, PropertyName), colour);
    return colour;
  }
  const auto* field = std::get_if<std::int32_t*>(&PVal);
  // A colour lives in a 32-bit integer field; a row bound to anything else reads as 0.
  return field != nullptr ? **field : 0;
}

void TProxyItem::SetColorValue(TColor value) {
  if (ValType == pptProperty) {
    // Written as decimal text, the form ColorValue parses back.
    if (PropertyObject != nullptr) TIniPersist::SetPropFromString(*PropertyObject, PropertyName, std::to_string(value));
    return;
  }
  if (const auto* field = std::get_if<std::int32_t*>(&PVal)) **field = value;
}
