// The pick buttons of the catalogue: the current catalogue record copied into a noise source's
// initial data or over a construction record, with its literature reference registered.
#include "noise/model/AcousticProps.h"
#include "noise/model/DataModuleUnit.h"
#include "noise/model/SoundCommander.h"
#include "noise/model/SoundObj.h"
#include "platform/UserInteraction.h"
#include "views/catalogue/AgregatsData.h"
#include "views/catalogue/CatalogueRequester.h"
#include "views/kit/EditOutcomeMessages.h"
#include "world/Architect.h"
#include "world/bodies/Body.h"
#include "world/bodies/Gap.h"
#include "world/bodies/RoomFloorWall.h"
#include "world/bodies/RoomWall.h"

using platform::SqlDataSet;

namespace {

// The data set's integer is cast down to int, the width used here for ids.
int IntegerOf(const SqlDataSet& set, const char* column) { return static_cast<int>(set.AsInteger(column)); }

// The nine column names are the stem plus a band index, so the stem "KatIn" reads KatIn0 to KatIn8
// into bands[0] to bands[8].
TOktavArray BandsOf(const SqlDataSet& set, const std::string& stem) {
  TOktavArray bands{};
  for (int i = 0; i < 9; ++i) bands[static_cast<std::size_t>(i)] = set.AsReal(stem + std::to_string(i));
  return bands;
}

// Takes the props by non-const reference, so callers pass the ones kept in the model, not a
// temporary: whatever RegisterSource writes into them stays there. A source without a commander
// ends the pick by an exception, which Pick turns into a message.
void Register(TSoundCommander* commander, TSourceProps& props) {
  if (commander == nullptr) throw std::runtime_error("У источника нет списка источников информации");
  commander->RegisterSource(props);
}

void PickVent(const SqlDataSet& set, TSoundObj& snd) {
  TInitialSoundVals& data = snd.InitialData;
  data.Vent.useKat = true;
  // The ventilation set names this flag isDBA, while PickSS reads the same model field from
  // isAkorr.
  data.isAkorr = set.AsBoolean("isDBA");
  data.isLp = set.AsBoolean("isLp");
  // Set without asking the record, because the ventilation values copied below are nine-band
  // arrays.
  data.isOktav = true;
  data.Ro = set.AsReal("Ro");
  // Firm and mark share one display name, "Firm, Mark", in the same form PickGlushitel uses.
  data.Vent.VentName = set.AsText("Firm") + ", " + set.AsText("Mark");
  data.Vent.VentID = IntegerOf(set, "VLID");
  data.SourceProps.SourceID = IntegerOf(set, "SourceID");
  data.SourceProps.SubSourceID = IntegerOf(set, "SubSourceID");
  Register(snd.Commander, data.SourceProps);
  data.Vent.KatIn = BandsOf(set, "KatIn");
  data.Vent.KatOut = BandsOf(set, "KatOut");
  data.Vent.KatOkr = BandsOf(set, "KatOkr");
}

// Copies a ready noise source: flags, reference, names, dimensions, the overall levels and the
// nine bands. Unlike the ventilation pick, it takes isOktav from the record.
void PickSS(const SqlDataSet& set, const std::string& categoryText, TSoundObj& snd, ICatalogueRequester* requester) {
  TInitialSoundVals& data = snd.InitialData;
  data.isAkorr = set.AsBoolean("isAkorr");
  data.isLp = set.AsBoolean("isLp");
  data.isOktav = set.AsBoolean("isOktav");
  data.Ro = set.AsReal("Ro");
  data.SourceProps.SourceID = IntegerOf(set, "SourceID");
  data.SourceProps.SubSourceID = IntegerOf(set, "SubSourceID");
  Register(snd.Commander, data.SourceProps);
  data.AnySound.SSName = set.AsText("Name");
  data.AnySound.SSSubName = set.AsText("SubName");
  data.AnySound.SSID = IntegerOf(set, "SSID");
  // The requester is told about the category only when it differs from the stored one, since
  // SetGroupName makes the dialog rebuild its attribute rows. The new name is stored first, so the
  // rebuild already finds it.
  if (data.AnySound.SSGroupName != categoryText) {
    data.AnySound.SSGroupName = categoryText;
    if (requester != nullptr && requester->RequesterKind() == ICatalogueRequester::Kind::SoundDialog)
      requester->SetGroupName();
  }
  data.SrcWidth = set.AsReal("SrcWidth");
  data.SrcLength = set.AsReal("SrcLength");
  data.SrcHeight = set.AsReal("SrcHeight");
  data.SoundVals.La = set.AsReal("La");
  data.SoundVals.MaxLa = set.AsReal("Lmax");
  data.SoundVals.Okt = BandsOf(set, "Kat");
}

void PickKorrScale(const SqlDataSet& set, TSoundObj& snd) {
  TKorrScale& scale = snd.InitialData.KorrScale;
  scale.Scale = BandsOf(set, "Kat");
  scale.Source.SourceID = IntegerOf(set, "SourceID");
  // This set is read by the column SourceSubID; the other picks read SubSourceID.
  scale.Source.SubSourceID = IntegerOf(set, "SourceSubID");
  Register(snd.Commander, scale.Source);
}

// Adds a silencer to the source's path instead of replacing one, so picking the same record twice
// leaves two entries.
void PickGlushitel(const SqlDataSet& set, TSoundObj& snd) {
  TNGlushitel silencer;
  silencer.Name = set.AsText("Firm") + ", " + set.AsText("Mark");
  silencer.useL = set.AsBoolean("useL");
  silencer.Val = BandsOf(set, "Kat");
  silencer.Source.SourceID = IntegerOf(set, "SourceID");
  silencer.Source.SubSourceID = IntegerOf(set, "SubSourceID");
  std::vector<TNGlushitel>& path = snd.InitialData.Vent.Glushitel;
  path.push_back(silencer);
  // The element inside the vector is registered, not the local silencer, because push_back stored
  // a copy and changes to the local one would no longer reach the model.
  Register(snd.Commander, path.back().Source);
}

// Joins two data sets: the name and reference come from the current row of the list, the
// directions from all rows of the values set, one direction per row.
void PickDiagramm(const SqlDataSet& list, const SqlDataSet& values, TSoundObj& snd) {
  TOktavDirectivity& diagram = snd.InitialData.OktavDirectivity;
  diagram.Name = list.AsText("Name");
  diagram.Source.SourceID = IntegerOf(list, "SourceID");
  diagram.Source.SubSourceID = IntegerOf(list, "SubSourceID");
  Register(snd.Commander, diagram.Source);
  // Must run before the loop, which only adds; otherwise the directions of the earlier diagram
  // would mix with the picked ones.
  diagram.Clear();
  // Column positions are looked up once, so the loop reads each cell by row and index without
  // searching by name again.
  const int angle = values.FieldIndex("Angle");
  std::array<int, 9> bands{};
  for (int i = 0; i < 9; ++i) bands[static_cast<std::size_t>(i)] = values.FieldIndex("Kat" + std::to_string(i));
  for (int r = 0; r < values.RecordCount(); ++r) {
    TOktavArray val{};
    for (int i = 0; i < 9; ++i)
      val[static_cast<std::size_t>(i)] = platform::SqlValueToReal(values.Value(r, bands[static_cast<std::size_t>(i)]));
    diagram.AddDirection(platform::SqlValueToReal(values.Value(r, angle)), val);
  }
}

// The inspector's object takes the picked record as its own, or spreads it to its parts.
void ApplyToInspected(const ICatalogueRequester::TInspected& inspected) {
  // A shown world takes precedence over an object: the global wall, floor, upper floor and gap
  // properties are applied through the whole world and the object is not looked at.
  if (inspected.World != nullptr) {
    inspected.World->ApplyGlobalRoomWallProps();
    inspected.World->ApplyGlobalRoomFloorProps();
    inspected.World->ApplyGlobalRoomUpFloorProps();
    inspected.World->ApplyGlobalGapProps();
    return;
  }
  // A body spreads the properties to its parts, while a gap, wall or slab is marked as having its
  // own. A null Object fails all the casts, so nothing happens.
  if (auto* body = dynamic_cast<TBody*>(inspected.Object)) {
    body->ApplyGlobalRoomWallProps();
    body->ApplyGlobalRoomFloorProps();
    body->ApplyGlobalRoomUpFloorProps();
    body->ApplyGlobalGapProps();
  } else if (auto* gap = dynamic_cast<TGap*>(inspected.Object)) {
    TellEditOutcome(gap->SetNoDefaultProps());
  } else if (auto* wall = dynamic_cast<TRoomWall*>(inspected.Object)) {
    wall->SetNoDefaultProps();
  } else if (auto* slab = dynamic_cast<TRoomFloorWall*>(inspected.Object)) {
    slab->SetNoDefaultProps();
  }
}

}  // namespace

// Requires a non-null SenderSnd, which Pick checks before calling. A page without a sound pick
// returns false and refreshes nothing.
bool TAgregatsData::PickForSound(int page) {
  TSoundObj& snd = *SenderSnd;
  switch (page) {
    case kPageVent: PickVent(VentDataSet, snd); break;
    case kPageSS: PickSS(SSDataSet, CurrentCategoryText(), snd, SenderForm); break;
    case kPageKorrScale: PickKorrScale(KorrScaleDataSet, snd); break;
    case kPageGlushitel: PickGlushitel(GlushitelDataSet, snd); break;
    case kPageDiagramms: PickDiagramm(DiagrammsListDataSet, DiagrammsDataSet, snd); break;
    default: return false;
  }
  // Comes after the copy so that the dialog shows the new data; an object tree requester is not
  // refreshed here.
  if (SenderForm != nullptr && SenderForm->RequesterKind() == ICatalogueRequester::Kind::SoundDialog)
    SenderForm->RefreshSndView();
  return true;
}

// Without a SenderObj no record is copied, but the object tree steps at the end still run. Pick
// calls this for the isolation and absorption pages alone, so the else branch means absorption.
void TAgregatsData::PickConstruction(int page) {
  if (SenderObj != nullptr) {
    if (!SQLiteDM) throw std::runtime_error("Нет базы данных");
    if (page == kPageIsolation) {
      if (PIsolation == nullptr) throw std::runtime_error("Нет записи звукоизоляции");
      // The record is read into a local and copied to the target after the lookup succeeds, so a
      // missing id leaves the target as it was.
      TSoundWallIsolation record;
      if (!SQLiteDM->GetIsolationByID(IntegerOf(IsolationDataSet, "WallIsolationID"), record))
        throw std::runtime_error("Запись звукоизоляции не найдена");
      *PIsolation = record;
      Register(SenderObj->SoundCommander.get(), PIsolation->Source);
    } else {
      if (PAbsorption == nullptr) throw std::runtime_error("Нет записи звукопоглощения");
      TSoundWallAbsorption record;
      if (!SQLiteDM->GetAbsorptionByID(IntegerOf(AbsorptionDataSet, "WallAbsorptionID"), record))
        throw std::runtime_error("Запись звукопоглощения не найдена");
      *PAbsorption = record;
      Register(SenderObj->SoundCommander.get(), PAbsorption->Source);
    }
  }
  if (SenderForm != nullptr && SenderForm->RequesterKind() == ICatalogueRequester::Kind::ObjectTree) {
    // The sheet is rebuilt first, and then the inspected object receives the construction or
    // passes it to its parts.
    SenderForm->ReAddValuseList();
    ApplyToInspected(SenderForm->InspectedObject());
  }
}

bool TAgregatsData::Pick(int page) {
  const bool construction = page == kPageIsolation || page == kPageAbsorption;
  // A sound pick needs a source to write to, while a construction pick works through SenderObj and
  // may go on without one.
  if (!construction && SenderSnd == nullptr) return false;
  try {
    if (construction) {
      PickConstruction(page);
      return true;
    }
    return PickForSound(page);
  } catch (const std::exception& e) {
    // The exception's own text is kept in LastError; the user sees the general failure message.
    LastError = e.what();
    platform::ShowMessage(kPickFailed);
    return false;
  }
}
