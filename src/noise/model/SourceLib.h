#pragma once
// The data sources a world's reference values and protocols cite: one list per world
// (TSourceList, kept by the calculation commander), one object per literature source or data
// origin (TSourceObj) with the places cited inside it, and the small reference a value keeps to
// a source and place (TSourceProps).
//
// A source's number in the protocols is its index in the list: item 0 is the user's own input
// data, the others are cited as [n]. Sources are only added while a world is open, so indexes
// stay stable.

#include <memory>
#include <string>
#include <vector>

class TSourceList;

// One data source with the places ("Таблица 2", "Рис. 3.3а") cited inside it.
class TSourceObj {
 public:
  TSourceObj();

  // The list that holds the source (none while it is not listed).
  TSourceList* OwnerList = nullptr;
  // The source's key in the reference database; 0 for the default source and for sources read
  // back from a project file.
  int SourceID = 0;
  // A permanent source (the literature the commander registers for a new world): KillMeIf
  // never frees it.
  bool isDefault = false;
  // Number of references registered to the source.
  int LinksCount = 0;
  // The full citation text; AddSource matches sources by it.
  std::string SourceName;
  std::string ShortName;
  std::string WebLink;
  // The places cited inside the source. Entry 0, empty, stands for no particular place.
  std::vector<std::string> SubSources;

  // The source's index in its list; -1 when it is not listed.
  int ListID() const;

  // The index of SSName among the places, appended when absent; letter case is ignored.
  int AddSubSource(const std::string& SSName);
  // The places as text, each followed by ";" (the empty entry 0 included).
  std::string GenSubSourcesString() const;
  // Replaces the places by those of a text made by GenSubSourcesString (";" or ":" end a place;
  // repeated places collapse; an empty text gives the single empty entry).
  void MakeSubSourcesFromString(const std::string& str);
  // "[n]" for a listed source n above 0, otherwise the default-source name of its list; the
  // empty text when the source has no list.
  std::string GetAlias() const;
  // Releases one link. A non-permanent source whose links run out is removed from its list and
  // destroyed: the caller must not touch it afterwards.
  void KillMeIf();
};

// The owning list of a world's data sources. While in use, item 0 is the default source named
// DefaultSourceName.
class TSourceList {
 public:
  // An empty list whose default source, item 0, gets the name fDefName (none for an empty name).
  explicit TSourceList(const std::string& fDefName);
  TSourceList(const TSourceList&) = delete;
  TSourceList& operator=(const TSourceList&) = delete;
  ~TSourceList();

  int Count() const { return static_cast<int>(Items.size()); }
  TSourceObj* Item(int index) const;
  // The index of the source in the list; -1 when it is not there.
  int IndexOf(const TSourceObj* source) const;

  // Registers one reference to the source with the citation text fName (letter case counts) and
  // returns it; an unknown text appends a new source with fSID. An empty fName gives item 0
  // without counting a link. Null when the list has no item 0 to give.
  TSourceObj* AddSource(const std::string& fName, int fSID);
  // The item at that index; an index out of range gives item 0 (null for an empty list).
  TSourceObj* GetSource(int SourceIDX) const;
  // Registers the literature source SourceID of the reference database with its place
  // SubSourceID (their texts looked up there) and returns it; null when the program has no
  // reference database module. An unknown SourceID gives item 0; a database error is raised.
  TSourceObj* FindSourceInDB(int SourceID, int SubSourceID);
  // Takes the source out of the list and destroys it.
  void Remove(TSourceObj* source);

  const std::string& DefaultSourceName() const { return FDefaultSourceName; }
  // A new name renames item 0, or creates it when the list is empty; the same name changes
  // nothing.
  void SetDefaultSourceName(const std::string& value);

 private:
  std::string FDefaultSourceName;
  std::vector<std::unique_ptr<TSourceObj>> Items;
};

// The reference of a value record to the source it comes from and the place cited in it.
struct TSourceProps {
  // The registered source (not owned); null when no source is cited.
  TSourceObj* SourceObj = nullptr;
  // Keys of the source and of the place in the reference database.
  int SourceID = 0;
  int SubSourceID = 0;
  // The source's index in the list, as a project file stores it.
  int SListIDX = 0;
  // The index of the cited place in SourceObj->SubSources.
  int SSListIDX = 0;

  // The text by which a protocol cites the reference: "Исходные данные" without a source; the
  // source's alias alone without a valid place; the place alone for item 0; otherwise the place
  // immediately followed by the alias, as in "Таблица 2[3]".
  std::string Alias() const;
};
