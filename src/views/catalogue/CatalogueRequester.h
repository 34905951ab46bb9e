#pragma once
// The window that opened the catalogue for a pick: a noise source dialog (a source pick) or the
// object tree window (a construction pick). The catalogue tells it what the pick changed.

class TWorld;
class TWorldBasis;

class ICatalogueRequester {
 public:
  enum class Kind { SoundDialog, ObjectTree };
  virtual ~ICatalogueRequester() = default;
  virtual Kind RequesterKind() const = 0;

  // A noise source dialog: shows the source's data again after a pick, and rebuilds the
  // attribute rows of a source whose category changed.
  virtual void RefreshSndView() {}
  virtual void SetGroupName() {}

  // The object tree window: the object its inspector shows (a world, or a model object) and the
  // rebuild of its sheet.
  struct TInspected {
    TWorld* World = nullptr;
    TWorldBasis* Object = nullptr;
  };
  virtual TInspected InspectedObject() const { return {}; }
  virtual void ReAddValuseList() {}
};
