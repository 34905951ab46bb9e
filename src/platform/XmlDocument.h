#pragma once
// XML documents of the program's files (projects, calculated fields, plans): a thin layer over
// pugixml with just what the file readers and writers need.
//
// Reading: a document is loaded whole from a file or from bytes. UTF-8 and UTF-16/UTF-32 (told by
// their byte-order mark or by the first characters) are read as they are; a single-byte encoding
// declared in the XML declaration ("windows-1251" in older files) is converted to UTF-8 first;
// a document without a declared encoding must be valid UTF-8. An unknown encoding, a text that
// is not valid in its encoding and a text that is not well-formed XML all fail the load, so no
// text other than UTF-8 ever leaves this layer.
//
// Elements: only child elements count as children (comments, processing instructions and the
// blanks between elements never do). A text element is an element whose one child is one plain
// text; every other element (empty, holding elements, holding a CDATA section) has the empty text.
// Looking an element up never creates it.
//
// Writing: elements are appended in order; the document is saved as UTF-8 with the declaration
// encoding="UTF-8", one element per line, indented by two blanks per level.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace pugi {
struct xml_node_struct;
class xml_document;
}  // namespace pugi

namespace platform {

class XmlChildRange;
class XmlReadJournal;

// A handle to one element of a document; a null handle stands for "no such element" and every
// query on it gives nothing (no children, the empty name and text). Valid as long as its
// document is neither cleared nor loaded again.
class XmlElement {
 public:
  XmlElement() = default;

  explicit operator bool() const { return node_ != nullptr; }
  bool IsNull() const { return node_ == nullptr; }

  std::string_view Name() const;
  // The element that holds this one; a null handle for the document element.
  XmlElement Parent() const;

  // The first child element of that name (exact, case-sensitive), or a null handle.
  XmlElement FirstChild(std::string_view name) const;
  // The first and the next element among the siblings, or a null handle.
  XmlElement FirstChildElement() const;
  XmlElement NextSiblingElement() const;
  // The number of child elements and the child element at a position (null outside).
  std::size_t ChildCount() const;
  XmlElement Child(std::size_t index) const;

  // An element whose one child node is one plain text.
  bool IsTextElement() const;
  // The text of a text element; the empty text for any other element. Refers to the document.
  std::string_view Text() const;

  // The value of the attribute of that name, or of the namespaced one whose local name it is
  // ("r:id" for "id"); the empty text when there is none. Refers to the document.
  std::string_view Attribute(std::string_view name) const;

  // Appends a child element and returns it. Throws std::runtime_error when the element cannot be
  // appended (a null handle, an invalid name).
  XmlElement AppendChild(std::string_view name);
  // Makes the element a text element with that text (an empty text leaves it empty). Line ends
  // become "\n", as any reader sees them; control characters other than tab and line end, and
  // bytes that are not UTF-8, are replaced so that the saved document stays readable.
  void SetText(std::string_view text);

  // The child elements in document order: for (XmlElement child : node.Children()).
  XmlChildRange Children() const;

  friend bool operator==(const XmlElement& a, const XmlElement& b) { return a.node_ == b.node_; }

 private:
  friend class XmlDocument;
  friend class XmlReadJournal;
  explicit XmlElement(pugi::xml_node_struct* node) : node_(node) {}
  pugi::xml_node_struct* node_ = nullptr;
};

// Walks the child elements of an element in document order.
class XmlChildIterator {
 public:
  explicit XmlChildIterator(XmlElement at) : at_(at) {}
  XmlElement operator*() const { return at_; }
  XmlChildIterator& operator++() {
    at_ = at_.NextSiblingElement();
    return *this;
  }
  bool operator!=(const XmlChildIterator& other) const { return !(at_ == other.at_); }

 private:
  XmlElement at_;
};

class XmlChildRange {
 public:
  explicit XmlChildRange(XmlElement first) : first_(first) {}
  XmlChildIterator begin() const { return XmlChildIterator(first_); }
  XmlChildIterator end() const { return XmlChildIterator(XmlElement()); }

 private:
  XmlElement first_;
};

inline XmlChildRange XmlElement::Children() const {
  return XmlChildRange(FirstChildElement());
}

class XmlDocument {
 public:
  XmlDocument();
  ~XmlDocument();
  XmlDocument(const XmlDocument&) = delete;
  XmlDocument& operator=(const XmlDocument&) = delete;

  // Loads the file whole; false (the document then empty) when it cannot be read, is not in a
  // readable encoding or is not well-formed XML with one document element. LastError says why.
  bool LoadFile(const std::string& path);
  bool LoadBytes(std::string_view bytes);
  const std::string& LastError() const { return lastError_; }

  // The document element, or a null handle for an empty document.
  XmlElement DocumentElement() const;
  // Drops everything.
  void Clear();
  // Drops everything and starts a new document with that document element.
  XmlElement CreateDocumentElement(std::string_view name);

  // The whole document as UTF-8 text with its declaration, indented by two blanks.
  std::string SaveToString() const;

 private:
  bool Fail(std::string reason);
  // Decodes the text, parses the document in it and keeps it.
  bool LoadText(std::string bytes);
  std::unique_ptr<pugi::xml_document> doc_;
  // The text a loaded document was parsed in (its names and texts point into it).
  std::string text_;
  std::string lastError_;
};

// Notes which elements the readers of a document looked at, so that what they passed over can be
// named (a later version's elements, a second element of a name of which only the first counts).
// While a journal lives on a thread, every element FirstChild finds there and every element whose
// Text is taken there counts as read; a journal made while another lives stands in for it until
// it ends. Handles of several documents may be noted in one journal.
class XmlReadJournal {
 public:
  XmlReadJournal();
  ~XmlReadJournal();
  XmlReadJournal(const XmlReadJournal&) = delete;
  XmlReadJournal& operator=(const XmlReadJournal&) = delete;

  // Counts the element as read although nothing of it is taken (an element a reader knows and
  // passes over on purpose); the second form counts all it holds as read too (an element a
  // reader leaves whole, or drops).
  void NoteRead(XmlElement element);
  void NoteReadWhole(XmlElement element);
  // The elements under root that no reader looked at while their parent was read, outermost ones
  // only, in document order. The parent is read when it, or anything inside it, was looked at;
  // root itself counts as read. An element holding neither text nor elements holds nothing to
  // lose and is never listed.
  std::vector<XmlElement> PassedOver(XmlElement root) const;

  // The journal of the calling thread, or none.
  static XmlReadJournal* Current();

 private:
  friend class XmlElement;
  void Note(const pugi::xml_node_struct* node);
  // Whether the element or anything inside it was read; what was passed over inside a read one
  // is added to passed.
  bool Collect(XmlElement element, std::vector<XmlElement>& passed) const;
  static bool HoldsSomething(XmlElement element);
  std::unordered_set<const pugi::xml_node_struct*> read_;
  std::unordered_set<const pugi::xml_node_struct*> readWhole_;
  XmlReadJournal* previous_;
};

// Whether the bytes are valid UTF-8 (no overlong forms, no surrogates, nothing above U+10FFFF).
bool IsValidUtf8(std::string_view text);

}  // namespace platform
