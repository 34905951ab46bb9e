#pragma once
// The sectors of a window's daylight sketch (plan or section): the window sector
// (TMainDrawingSector: the wall with its opening, the room, the loggia, the light angle, the
// dimensions of room, wall and window and the north arrow), a sector of an opposing building
// (TBodyDrawingSector: the projection of its facade, its distance and width or height, and the
// rays of each sub-sector) and a sky sector (TSpaceDrawingSector: its rays and angle, in section
// the arc of its angular height). A sector holds a copy of its record in the sheet's plane and
// builds child items from it once; afterwards it only draws its children.
//
// Sector files carry the children's styles: one JSON object with the children's objects under
// "Horiz…" keys on a plan sheet and "Vert…" keys on a section, applied by position (element i
// to child i).

#include <string>

#include "daylight/KEOSector.h"
#include "views/drawings/CustomDrawingItem.h"

class TGPDrawingText;
class TGPDrawingTextArrow;

class TCustomDrawingSector : public TCustomDrawingItem {
 public:
  TCustomDrawingSector(TGDIPPlot* fParentPlot, TCustomDrawingItem* fParentDrawingItem, const TSector& fSector,
                       int fSectorType);

  TSector Sector;
  // 0 for the window sector, 2 for the others; not used in drawing.
  std::uint8_t SectorType = 0;
  // The sky and body sectors of a section are numbered from 1; 0 elsewhere.
  int SectorIndex = 0;

  void Draw() override;
  // Builds the children from the record; a failure ends it (logged), keeping what was made.
  virtual void FillData() = 0;
  // The first direct child that is a callout with a straight leader under the plane point; none.
  TGPDrawingTextArrow* ArrowUnderPoint(const TXYZ& p) const;
  // The first direct child that is a text (callouts included) under the point; none.
  TGPDrawingText* TextUnderPoint(const TXYZ& p) const;

 protected:
  bool IsPlan() const;
  // The key of a sector file pair on this sector's sheet: "Horiz" + name or "Vert" + name.
  std::string FileKey(const char* name) const;
  // The children's objects, every one of them.
  std::string ChildrenFile(const char* name) const;
  // Applies the pair's elements, as templates, to the children in order. Throws ESheetJsonError
  // when the text is no object with that array or the array is longer than the children.
  void ApplyChildrenFile(const std::string& JSContent, const char* name);
};

class TMainDrawingSector : public TCustomDrawingSector {
 public:
  using TCustomDrawingSector::TCustomDrawingSector;
  using TCustomDrawingItem::FromJSONString;
  using TCustomDrawingItem::ToJSONString;

  std::string ClassName() const override { return "TMainDrawingSector"; }
  void FillData() override;
  // The sector file: "HorizMainSector" or "VertMainSector" with every child.
  std::string ToJSONString() const;
  void FromJSONString(const std::string& JSContent);

 private:
  void FillPlan();
  void FillSection();
};

class TBodyDrawingSector : public TCustomDrawingSector {
 public:
  using TCustomDrawingSector::TCustomDrawingSector;
  using TCustomDrawingItem::FromJSONString;
  using TCustomDrawingItem::ToJSONString;

  std::string ClassName() const override { return "TBodyDrawingSector"; }
  void FillData() override;
  // The sector file: the children without children of their own under "…BodySector", then the
  // children of the first sub-sector group under "…BodySubSector" (empty without groups).
  std::string ToJSONString() const;
  // The sector array to the children in order, then the sub-sector array to the children of every
  // sub-sector group.
  void FromJSONString(const std::string& JSContent);
};

class TSpaceDrawingSector : public TCustomDrawingSector {
 public:
  using TCustomDrawingSector::TCustomDrawingSector;
  using TCustomDrawingItem::FromJSONString;
  using TCustomDrawingItem::ToJSONString;

  std::string ClassName() const override { return "TSpaceDrawingSector"; }
  void FillData() override;
  // The sector file: "HorizSpaceSector" or "VertSpaceSector" with every child.
  std::string ToJSONString() const;
  void FromJSONString(const std::string& JSContent);
};
