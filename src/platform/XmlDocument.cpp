#include "platform/XmlDocument.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <pugixml.hpp>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "platform/TextEncoding.h"

namespace platform {

namespace {

// Element text is read with these options: the standard ones (entities expanded, line ends
// normalised, CDATA kept as a node of its own) plus a blank-only text kept when it is an
// element's one child, so that a value of blanks reads back as it was written. Read as a
// fragment, text beside the document element is kept, so that HasOneDocumentElement sees it.
constexpr unsigned kParseOptions = pugi::parse_default | pugi::parse_ws_pcdata_single | pugi::parse_fragment;
// Two blanks per nesting level; control characters, which XML cannot hold, are left out.
constexpr const char* kIndent = "  ";
constexpr unsigned kSaveOptions = pugi::format_indent | pugi::format_skip_control_chars;

// U+FFFD, the replacement character, in UTF-8.
constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";

pugi::xml_node Node(pugi::xml_node_struct* node) {
  return pugi::xml_node(node);
}

bool IsElement(const pugi::xml_node& node) {
  return node.type() == pugi::node_element;
}

pugi::xml_node FirstElementFrom(pugi::xml_node node) {
  while (node && !IsElement(node)) node = node.next_sibling();
  return node;
}

// ---- UTF-8 ---------------------------------------------------------------------------------

// The length of the valid UTF-8 sequence at text[i], or 0 when none starts there.
std::size_t Utf8SequenceLength(std::string_view text, std::size_t i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(i);
  if (lead < 0x80) return 1;
  std::size_t length = 0;
  std::uint32_t code = 0;
  std::uint32_t smallest = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, code = lead & 0x1Fu, smallest = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, code = lead & 0x0Fu, smallest = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, code = lead & 0x07u, smallest = 0x10000;
  } else {
    return 0;
  }
  if (i + length > text.size()) return 0;
  for (std::size_t k = 1; k < length; ++k) {
    if ((byte(i + k) & 0xC0u) != 0x80) return 0;
    code = (code << 6) | (byte(i + k) & 0x3Fu);
  }
  if (code < smallest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  return length;
}

bool IsAllowedControl(char c) {
  return c == '\t' || c == '\n';
}

bool IsCleanText(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const char c = text[i];
    if (static_cast<unsigned char>(c) < 0x20 && !IsAllowedControl(c)) return false;
    const std::size_t length = Utf8SequenceLength(text, i);
    if (length == 0) return false;
    i += length;
  }
  return true;
}

// The text as a reader of the saved document will see it: CR LF and CR become LF, other control
// characters are dropped and bytes that are no UTF-8 become U+FFFD.
std::string CleanText(std::string_view text) {
  std::string clean;
  clean.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const char c = text[i];
    if (c == '\r') {
      clean.push_back('\n');
      i += (i + 1 < text.size() && text[i + 1] == '\n') ? 2 : 1;
      continue;
    }
    if (static_cast<unsigned char>(c) < 0x20 && !IsAllowedControl(c)) {
      ++i;
      continue;
    }
    const std::size_t length = Utf8SequenceLength(text, i);
    if (length == 0) {
      clean.append(kReplacementCharacter);
      ++i;
      continue;
    }
    clean.append(text.substr(i, length));
    i += length;
  }
  return clean;
}

// ---- Encodings -----------------------------------------------------------------------------

struct WideForm {
  const char* iconvName;
  std::size_t bomLength;
};

bool StartsWithBytes(std::string_view bytes, std::string_view prefix) {
  return bytes.substr(0, prefix.size()) == prefix;
}

// The UTF-16 or UTF-32 form of a document, told by its byte-order mark or by its first character
// "<" (XML 1.0, appendix F); none for a document in bytes.
const WideForm* DetectWideForm(std::string_view bytes) {
  static const WideForm kUtf32BE{"UTF-32BE", 4}, kUtf32LE{"UTF-32LE", 4}, kUtf16BE{"UTF-16BE", 2},
      kUtf16LE{"UTF-16LE", 2}, kUtf32BENoBom{"UTF-32BE", 0}, kUtf32LENoBom{"UTF-32LE", 0},
      kUtf16BENoBom{"UTF-16BE", 0}, kUtf16LENoBom{"UTF-16LE", 0};
  using namespace std::string_view_literals;
  if (StartsWithBytes(bytes, "\x00\x00\xFE\xFF"sv)) return &kUtf32BE;
  if (StartsWithBytes(bytes, "\xFF\xFE\x00\x00"sv)) return &kUtf32LE;
  if (StartsWithBytes(bytes, "\xFE\xFF"sv)) return &kUtf16BE;
  if (StartsWithBytes(bytes, "\xFF\xFE"sv)) return &kUtf16LE;
  if (StartsWithBytes(bytes, "\x00\x00\x00\x3C"sv)) return &kUtf32BENoBom;
  if (StartsWithBytes(bytes, "\x3C\x00\x00\x00"sv)) return &kUtf32LENoBom;
  if (bytes.size() >= 4 && bytes[0] == '\0' && bytes[1] == '<' && bytes[2] == '\0') return &kUtf16BENoBom;
  if (bytes.size() >= 4 && bytes[0] == '<' && bytes[1] == '\0' && bytes[3] == '\0') return &kUtf16LENoBom;
  return nullptr;
}

char AsciiLower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualsAsciiNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  return true;
}

bool StartsWithAsciiNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && EqualsAsciiNoCase(text.substr(0, prefix.size()), prefix);
}

bool IsXmlBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// An encoding name as XML allows it: [A-Za-z] ([A-Za-z0-9._] | '-')*.
bool IsEncodingName(std::string_view name) {
  if (name.empty() || !((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z'))) return false;
  for (char c : name) {
    const bool letterOrDigit = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    if (!letterOrDigit && c != '.' && c != '_' && c != '-') return false;
  }
  return true;
}

// The encoding named in the XML declaration at the start of the text; empty when the text has
// no declaration or the declaration names none. False for a declaration that cannot be read.
bool DeclaredEncoding(std::string_view text, std::string& encoding) {
  encoding.clear();
  if (!(StartsWithBytes(text, "<?xml") && text.size() > 5 && IsXmlBlank(text[5]))) return true;
  const std::size_t end = text.find("?>");
  if (end == std::string_view::npos) return false;
  const std::string_view declaration = text.substr(0, end);
  std::size_t at = declaration.find("encoding");
  if (at == std::string_view::npos) return true;
  at += 8;
  while (at < declaration.size() && IsXmlBlank(declaration[at])) ++at;
  if (at >= declaration.size() || declaration[at] != '=') return false;
  ++at;
  while (at < declaration.size() && IsXmlBlank(declaration[at])) ++at;
  if (at >= declaration.size() || (declaration[at] != '"' && declaration[at] != '\'')) return false;
  const char quote = declaration[at++];
  const std::size_t close = declaration.find(quote, at);
  if (close == std::string_view::npos) return false;
  encoding = std::string(declaration.substr(at, close - at));
  return IsEncodingName(encoding);
}

bool IsUtf8Name(std::string_view encoding) {
  return EqualsAsciiNoCase(encoding, "UTF-8") || EqualsAsciiNoCase(encoding, "UTF8");
}

// The encodings of two or four bytes per character, which a document in bytes cannot be in.
bool IsWideName(std::string_view encoding) {
  return StartsWithAsciiNoCase(encoding, "UTF-16") || StartsWithAsciiNoCase(encoding, "UTF-32") ||
         StartsWithAsciiNoCase(encoding, "UTF16") || StartsWithAsciiNoCase(encoding, "UTF32") ||
         StartsWithAsciiNoCase(encoding, "UCS");
}

// The document made UTF-8 text ready for the parser, in place: `text` becomes the UTF-8 text from
// position `start` on (past a byte-order mark). Text already in UTF-8 is only checked, not copied.
bool DecodeDocument(std::string& text, std::size_t& start, std::string& error) {
  start = 0;
  const std::string_view bytes = text;
  if (const WideForm* wide = DetectWideForm(bytes)) {
    std::string utf8;
    if (!ConvertToUtf8(bytes.substr(wide->bomLength), wide->iconvName, utf8, error)) return false;
    text = std::move(utf8);
    return true;
  }
  const std::string_view body = StartsWithBytes(bytes, "\xEF\xBB\xBF") ? bytes.substr(3) : bytes;
  start = bytes.size() - body.size();
  std::string encoding;
  if (!DeclaredEncoding(body, encoding)) {
    error = "the XML declaration cannot be read";
    return false;
  }
  if (encoding.empty() || IsUtf8Name(encoding)) {
    if (!IsValidUtf8(body)) {
      error = "the text is not valid UTF-8";
      return false;
    }
    return true;
  }
  if (IsWideName(encoding)) {
    error = "the document is not in its declared encoding " + encoding;
    return false;
  }
  std::string utf8;
  if (!ConvertToUtf8(body, encoding, utf8, error)) return false;
  // An encoding that is not a superset of ASCII turns the declaration itself into something else.
  if (!StartsWithBytes(utf8, "<?xml")) {
    error = "the declared encoding " + encoding + " does not keep the declaration readable";
    return false;
  }
  text = std::move(utf8);
  start = 0;
  return true;
}

// A document has one document element and nothing but blanks, comments and processing
// instructions beside it.
bool HasOneDocumentElement(const pugi::xml_document& doc) {
  int elements = 0;
  for (pugi::xml_node node = doc.first_child(); node; node = node.next_sibling()) {
    if (IsElement(node)) {
      ++elements;
    } else if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata) {
      return false;
    }
  }
  return elements == 1;
}

struct StringWriter : pugi::xml_writer {
  std::string text;
  void write(const void* data, std::size_t size) override { text.append(static_cast<const char*>(data), size); }
};

}  // namespace

// ---- XmlElement ------------------------------------------------------------------------------

std::string_view XmlElement::Name() const {
  return node_ ? std::string_view(Node(node_).name()) : std::string_view();
}

XmlElement XmlElement::Parent() const {
  if (!node_) return {};
  const pugi::xml_node parent = Node(node_).parent();
  return IsElement(parent) ? XmlElement(parent.internal_object()) : XmlElement();
}

namespace {

// Every change of any document (loading, clearing, appending, setting a text, freeing one) moves
// this count on: an index of an element's children taken before is no longer trusted.
std::atomic<std::uint64_t> documentChanges{0};

void DocumentsChanged() {
  documentChanges.fetch_add(1, std::memory_order_acq_rel);
}

// The readers ask an element for its children by name one after another (the fields of a body, of
// a calculation point): from the second name asked of an element, its children are found in an
// index by name made from one walk, kept for the last few elements asked on this thread while no
// document has changed. Each name keeps its first child in document order.
class TChildIndexCache {
 public:
  pugi::xml_node_struct* Find(pugi::xml_node_struct* parent, std::string_view name) {
    const std::uint64_t changes = documentChanges.load(std::memory_order_acquire);
    TEntry& entry = EntryOf(parent, changes);
    if (++entry.lookups < 2) return Walk(parent, name);
    if (!entry.made) Make(entry);
    const auto at = std::lower_bound(entry.children.begin(), entry.children.end(), name,
                                     [](const TChild& child, std::string_view n) { return child.name < n; });
    return at != entry.children.end() && at->name == name ? at->node : nullptr;
  }

  // The first child element named `name` in document order, found by walking the children.
  static pugi::xml_node_struct* Walk(pugi::xml_node_struct* parent, std::string_view name) {
    for (pugi::xml_node child = Node(parent).first_child(); child; child = child.next_sibling())
      if (IsElement(child) && IsName(child.name(), name)) return child.internal_object();
    return nullptr;
  }

 private:
  // The element name `text` (ended by a NUL) is `name`: compared up to the first difference,
  // without measuring the name first. A NUL in `name` matches no name.
  static bool IsName(const char* text, std::string_view name) {
    for (const char c : name) {
      if (c == '\0' || *text != c) return false;
      ++text;
    }
    return *text == '\0';
  }

  struct TChild {
    std::string_view name;
    pugi::xml_node_struct* node;
  };
  struct TEntry {
    pugi::xml_node_struct* parent = nullptr;
    std::uint64_t changes = 0;
    int lookups = 0;
    bool made = false;
    std::vector<TChild> children;
  };
  static constexpr std::size_t kEntries = 4;

  TEntry& EntryOf(pugi::xml_node_struct* parent, std::uint64_t changes) {
    for (TEntry& entry : entries_)
      if (entry.parent == parent && entry.changes == changes) return entry;
    TEntry& entry = entries_[next_];
    next_ = (next_ + 1) % kEntries;
    entry.parent = parent;
    entry.changes = changes;
    entry.lookups = 0;
    entry.made = false;
    entry.children.clear();
    return entry;
  }

  static void Make(TEntry& entry) {
    for (pugi::xml_node child = Node(entry.parent).first_child(); child; child = child.next_sibling())
      if (IsElement(child)) entry.children.push_back({child.name(), child.internal_object()});
    // Sorted by name, a name's children in document order: the first of them stays.
    std::stable_sort(entry.children.begin(), entry.children.end(),
                     [](const TChild& a, const TChild& b) { return a.name < b.name; });
    entry.children.erase(std::unique(entry.children.begin(), entry.children.end(),
                                     [](const TChild& a, const TChild& b) { return a.name == b.name; }),
                         entry.children.end());
    entry.made = true;
  }

  std::array<TEntry, kEntries> entries_;
  std::size_t next_ = 0;
};

TChildIndexCache& ChildIndexCache() {
  thread_local TChildIndexCache cache;
  return cache;
}

}  // namespace

namespace {

thread_local XmlReadJournal* currentJournal = nullptr;

}  // namespace

XmlElement XmlElement::FirstChild(std::string_view name) const {
  if (!node_) return {};
  pugi::xml_node_struct* found = ChildIndexCache().Find(node_, name);
  if (currentJournal != nullptr && found != nullptr) currentJournal->Note(found);
  return XmlElement(found);
}

XmlElement XmlElement::FirstChildElement() const {
  if (!node_) return {};
  return XmlElement(FirstElementFrom(Node(node_).first_child()).internal_object());
}

XmlElement XmlElement::NextSiblingElement() const {
  if (!node_) return {};
  return XmlElement(FirstElementFrom(Node(node_).next_sibling()).internal_object());
}

std::size_t XmlElement::ChildCount() const {
  std::size_t count = 0;
  for (XmlElement child : Children()) {
    (void)child;
    ++count;
  }
  return count;
}

XmlElement XmlElement::Child(std::size_t index) const {
  for (XmlElement child : Children()) {
    if (index == 0) return child;
    --index;
  }
  return {};
}

bool XmlElement::IsTextElement() const {
  if (!node_) return false;
  const pugi::xml_node only = Node(node_).first_child();
  return only && only.type() == pugi::node_pcdata && !only.next_sibling();
}

std::string_view XmlElement::Text() const {
  if (currentJournal != nullptr && node_ != nullptr) currentJournal->Note(node_);
  if (!IsTextElement()) return {};
  return Node(node_).first_child().value();
}

std::string_view XmlElement::Attribute(std::string_view name) const {
  if (!node_) return {};
  for (pugi::xml_attribute a = Node(node_).first_attribute(); a; a = a.next_attribute()) {
    const std::string_view full = a.name();
    const std::size_t colon = full.rfind(':');
    if (full == name || (colon != std::string_view::npos && full.substr(colon + 1) == name)) return a.value();
  }
  return {};
}

XmlElement XmlElement::AppendChild(std::string_view name) {
  DocumentsChanged();
  if (!node_ || name.empty()) throw std::runtime_error("XML: an element cannot be appended here");
  pugi::xml_node child = Node(node_).append_child(std::string(name).c_str());
  if (!child) throw std::runtime_error("XML: the element \"" + std::string(name) + "\" cannot be appended");
  return XmlElement(child.internal_object());
}

void XmlElement::SetText(std::string_view text) {
  DocumentsChanged();
  if (!node_) throw std::runtime_error("XML: text set on no element");
  pugi::xml_node node = Node(node_);
  while (node.first_child()) node.remove_child(node.first_child());
  if (text.empty()) return;
  pugi::xml_node pcdata = node.append_child(pugi::node_pcdata);
  const bool stored = IsCleanText(text) ? pcdata.set_value(text.data(), text.size()) : [&] {
    const std::string clean = CleanText(text);
    return pcdata.set_value(clean.data(), clean.size());
  }();
  if (!stored) throw std::runtime_error("XML: the text of \"" + std::string(Name()) + "\" cannot be set");
}

// ---- XmlDocument -----------------------------------------------------------------------------

XmlDocument::XmlDocument() : doc_(std::make_unique<pugi::xml_document>()) {}

XmlDocument::~XmlDocument() {
  DocumentsChanged();
}

bool XmlDocument::Fail(std::string reason) {
  DocumentsChanged();
  doc_->reset();
  std::string().swap(text_);
  lastError_ = std::move(reason);
  return false;
}

bool XmlDocument::LoadFile(const std::string& path) {
  Clear();
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return Fail("no file at \"" + path + "\"");
  std::string bytes;
  try {
    // Read at once into a list of the file's size: a project file runs to tens of megabytes.
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file) return Fail("the file cannot be opened");
    const std::streamoff size = file.tellg();
    if (size < 0) return Fail("the file cannot be read");
    bytes.resize(static_cast<std::size_t>(size));
    file.seekg(0);
    file.read(bytes.data(), size);
    if (file.bad()) return Fail("the file cannot be read");
    bytes.resize(static_cast<std::size_t>(file.gcount()));
  } catch (const std::exception& error) {
    return Fail(std::string("the file cannot be read: ") + error.what());
  }
  return LoadText(std::move(bytes));
}

bool XmlDocument::LoadBytes(std::string_view bytes) {
  return LoadText(std::string(bytes));
}

bool XmlDocument::LoadText(std::string bytes) {
  Clear();
  std::string error;
  std::size_t start = 0;
  if (!DecodeDocument(bytes, start, error)) return Fail(error);
  // The document is parsed in the text itself, which it keeps: its names and texts point into it.
  text_ = std::move(bytes);
  DocumentsChanged();
  const pugi::xml_parse_result parsed =
      doc_->load_buffer_inplace(text_.data() + start, text_.size() - start, kParseOptions, pugi::encoding_utf8);
  if (!parsed) return Fail(std::string(parsed.description()) + " at offset " + std::to_string(parsed.offset));
  if (!HasOneDocumentElement(*doc_)) return Fail("the document has not exactly one document element");
  return true;
}

XmlElement XmlDocument::DocumentElement() const {
  return XmlElement(doc_->document_element().internal_object());
}

void XmlDocument::Clear() {
  DocumentsChanged();
  doc_->reset();
  std::string().swap(text_);
  lastError_.clear();
}

XmlElement XmlDocument::CreateDocumentElement(std::string_view name) {
  Clear();
  pugi::xml_node declaration = doc_->append_child(pugi::node_declaration);
  declaration.append_attribute("version") = "1.0";
  declaration.append_attribute("encoding") = "UTF-8";
  XmlElement document(doc_->internal_object());
  return document.AppendChild(name);
}

std::string XmlDocument::SaveToString() const {
  StringWriter writer;
  doc_->save(writer, kIndent, kSaveOptions, pugi::encoding_utf8);
  return std::move(writer.text);
}

bool IsValidUtf8(std::string_view text) {
  constexpr std::uint64_t kHighBits = 0x8080808080808080ull;
  for (std::size_t i = 0; i < text.size();) {
    // A file is mostly plain ASCII, which is valid UTF-8 byte by byte: passed eight bytes at a time.
    if (i + sizeof(std::uint64_t) <= text.size()) {
      std::uint64_t eight = 0;
      std::memcpy(&eight, text.data() + i, sizeof eight);
      if ((eight & kHighBits) == 0) {
        i += sizeof eight;
        continue;
      }
    }
    const std::size_t length = Utf8SequenceLength(text, i);
    if (length == 0) return false;
    i += length;
  }
  return true;
}

// ---- The read journal ------------------------------------------------------------------------

XmlReadJournal::XmlReadJournal() : previous_(currentJournal) {
  currentJournal = this;
}

XmlReadJournal::~XmlReadJournal() {
  currentJournal = previous_;
}

XmlReadJournal* XmlReadJournal::Current() {
  return currentJournal;
}

void XmlReadJournal::Note(const pugi::xml_node_struct* node) {
  read_.insert(node);
}

void XmlReadJournal::NoteRead(XmlElement element) {
  if (element) Note(element.node_);
}

void XmlReadJournal::NoteReadWhole(XmlElement element) {
  if (element) readWhole_.insert(element.node_);
}

bool XmlReadJournal::HoldsSomething(XmlElement element) {
  if (element.FirstChildElement()) return true;
  // Its text is looked at without the journal noting it.
  return element.IsTextElement() && *Node(element.node_).first_child().value() != '\0';
}

bool XmlReadJournal::Collect(XmlElement element, std::vector<XmlElement>& passed) const {
  if (readWhole_.contains(element.node_)) return true;
  const std::size_t before = passed.size();
  bool anyRead = read_.contains(element.node_);
  for (XmlElement child : element.Children()) {
    if (Collect(child, passed)) {
      anyRead = true;
    } else if (HoldsSomething(child)) {
      passed.push_back(child);
    }
  }
  // Nothing of it was read: its parent names it, not what lies inside.
  if (!anyRead) passed.resize(before);
  return anyRead;
}

std::vector<XmlElement> XmlReadJournal::PassedOver(XmlElement root) const {
  std::vector<XmlElement> passed;
  for (XmlElement child : root.Children()) {
    if (!Collect(child, passed) && HoldsSomething(child)) passed.push_back(child);
  }
  return passed;
}

}  // namespace platform
