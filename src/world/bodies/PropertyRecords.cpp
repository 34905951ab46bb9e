/*
 * Fills the coefficients of the property records from name tables held in one shared instance.
 * Assigning a name field changes no coefficient by itself; the matching name-change method must
 * run afterwards to look up the row and copy its value. tau multiplies the factors as they stand,
 * so the look-ups come before it.
 */
#include "world/bodies/PropertyRecords.h"

namespace {

// Copies value `index` of the row named `name` into `target`; a missing row or value leaves it.
void TakeTableValue(const TRealNameTable& table, const std::string& name, std::size_t index, double& target) {
  const TRealNameValue* row = FindNameRow(table, name);
  if (row != nullptr && index < row->Values.size()) target = row->Values[index];
}

// Positions within a row's Values, so the tables must be loaded in this column order.
constexpr std::size_t kFasadKoefOtrFas = 0;
constexpr std::size_t kFasadKoefOtrMat = 1;
constexpr std::size_t kTauValue = 0;

}  // namespace

TKEONameTables& KEONameTables() {
  // Created on the first call and shared by all callers, so reloaded tables serve the next
  // look-up.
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
  *this = other;
}

void TWallProps::OnFasadMaterialNameChange() {
  TakeTableValue(KEONameTables().FasadMaterials, FasadMaterialName, kFasadKoefOtrFas, KoefOtrFas);
  TakeTableValue(KEONameTables().FasadMaterials, FasadMaterialName, kFasadKoefOtrMat, KoefOtrMat);
}

void TRoomWallProps::Assign(const TRoomWallProps& other) {
  *this = other;
}

void TRoomWallProps::OnFasadMaterialNameChange() {
  TakeTableValue(KEONameTables().FasadMaterials, FasadMaterialName, kFasadKoefOtrMat, KoefOtrMat);
}

void TGapProps::Assign(const TGapProps& other) {
  *this = other;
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

// No look-up here sets tau5, and a factor left at its initial 0 makes the product 0. Factors 0.8,
// 0.5, 1, 1 and 0.5 give 0.2.
double TGapProps::tau() {
  tau0 = tau1 * tau2 * tau3 * tau4 * tau5;
  return tau0;
}

void TGapProps::OnTauNameChangeAll() {
  OnTau1NameChange();
  OnTau2NameChange();
  OnTau3NameChange();
  OnTau4NameChange();
}
