#include "world/bodies/PropertyRecords.h"

namespace {

// Copies value `index` of the row named `name` into `target`; a missing row or value leaves it.
void TakeTableValue(const TRealNameTable& table, const std::string& name, std::size_t index, double& target) {
  const TRealNameValue* row = FindNameRow(table, name);
  if (row != nullptr && index < row->Values.size()) target = row->Values[index];
}

constexpr std::size_t kFasadKoefOtrFas = 0;
constexpr std::size_t kFasadKoefOtrMat = 1;
constexpr std::size_t kTauValue = 0;

}  // namespace

TKEONameTables& KEONameTables() {
  static TKEONameTables tables;
  return tables;
}

TCurrentDefaultProps& CurrentDefaultProps() {
  static TCurrentDefaultProps props;
  return props;
}

const TRealNameValue* FindNameRow(const TRealNameTable& table, const std::string& name) {
  for (const TRealNameValue& row : table.Rows) {
    if (row.Name == name) return &row;
  }
  return nullptr;
}

void TWallProps::Assign(const TWallProps& other) {
  NoDefault = other.NoDefault;
  Width = other.Width;
  FasadMaterialName = other.FasadMaterialName;
  KoefOtrMat = other.KoefOtrMat;
  KoefOtrFas = other.KoefOtrFas;
  KoefOtrSound = other.KoefOtrSound;
  SoundProps.Assign(other.SoundProps);
}

void TWallProps::OnFasadMaterialNameChange() {
  TakeTableValue(KEONameTables().FasadMaterials, FasadMaterialName, kFasadKoefOtrFas, KoefOtrFas);
  TakeTableValue(KEONameTables().FasadMaterials, FasadMaterialName, kFasadKoefOtrMat, KoefOtrMat);
}

void TRoomWallProps::Assign(const TRoomWallProps& other) {
  NoDefault = other.NoDefault;
  Width = other.Width;
  FasadMaterialName = other.FasadMaterialName;
  KoefOtrMat = other.KoefOtrMat;
  KoefOtrSound = other.KoefOtrSound;
  SoundProps.Assign(other.SoundProps);
}

void TRoomWallProps::OnFasadMaterialNameChange() {
  TakeTableValue(KEONameTables().FasadMaterials, FasadMaterialName, kFasadKoefOtrMat, KoefOtrMat);
}

void TGapProps::Assign(const TGapProps& other) {
  NoDefault = other.NoDefault;
  PerepletWidth = other.PerepletWidth;
  BlockSize = other.BlockSize;
  QuartaWidth = other.QuartaWidth;
  SNIPKz = other.SNIPKz;
  MF = other.MF;
  tau0 = other.tau0;
  tau1 = other.tau1;
  tau2 = other.tau2;
  tau3 = other.tau3;
  tau4 = other.tau4;
  tau5 = other.tau5;
  tau1Name = other.tau1Name;
  tau2Name = other.tau2Name;
  tau3Name = other.tau3Name;
  tau4Name = other.tau4Name;
  FortochkaS = other.FortochkaS;
  KlapanExists = other.KlapanExists;
  KlapanIsolation = other.KlapanIsolation;
  SoundProps.Assign(other.SoundProps);
}

void TGapProps::OnTau1NameChange() {
  TakeTableValue(KEONameTables().Tau1, tau1Name, kTauValue, tau1);
}

void TGapProps::OnTau2NameChange() {
  TakeTableValue(KEONameTables().Tau2, tau2Name, kTauValue, tau2);
}

void TGapProps::OnTau3NameChange() {
  TakeTableValue(KEONameTables().Tau3, tau3Name, kTauValue, tau3);
}

void TGapProps::OnTau4NameChange() {
  TakeTableValue(KEONameTables().Tau4, tau4Name, kTauValue, tau4);
}

void TGapProps::OnTauNameChangeAll() {
  OnTau1NameChange();
  OnTau2NameChange();
  OnTau3NameChange();
  OnTau4NameChange();
}
