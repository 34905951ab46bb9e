// The daylight catalogue of room types and the reference name tables of the daylight settings.

#include "daylight/KEOLib.h"

#include "core/GeometryTypes.h"
#include "noise/model/DataModuleUnit.h"
#include "world/bodies/PropertyRecords.h"

namespace {

// A name table described as the reference database holds it, with no rows yet read.
void DescribeTable(TRealNameTable& table, const char* caption, const char* source,
                   std::vector<std::string> valueNames, std::vector<std::string> fieldNames) {
  table.TableCaption = caption;
  table.SourceTableName = source;
  table.NamesName = "Name";
  table.ValueNames = std::move(valueNames);
  table.FieldNames = std::move(fieldNames);
}

// The four τ tables share one shape, a single value column captioned "Значение" and taken from the
// field val, so they differ just in caption and source table.
void DescribeTauTable(TRealNameTable& table, const char* caption, const char* source) {
  DescribeTable(table, caption, source, {"Значение"}, {"val"});
}

}  // namespace

TKEOTablesLoad LoadKEOTables() {
  TKEONameTables& tables = KEONameTables();
  // Describing a table leaves its rows alone, so when there is no module the skipped read keeps
  // whatever rows it held. The table is the sole argument of the read, which is why its source and
  // field names are filled in first.
  const auto read = [](TRealNameTable& table) {
    if (SQLiteDM != nullptr) SQLiteDM->ReadRealNameTable(table);
  };
  DescribeTable(tables.FasadMaterials, "Материалы фасада", "FasadMaterials",
                {"Средневзвешенный коэф.отражения фасада", "Коэф.отражения материала"},
                {"KoefOtrFas", "KoefOtrMat"});
  read(tables.FasadMaterials);
  DescribeTauTable(tables.Tau1, "Коэф. светопропускания материала", "tau1");
  read(tables.Tau1);
  DescribeTauTable(tables.Tau2, "Коэф. потерь в светопроёмах", "tau2");
  read(tables.Tau2);
  DescribeTauTable(tables.Tau3, "Коэф. потерь в несущих конструкциях", "tau3");
  read(tables.Tau3);
  DescribeTauTable(tables.Tau4, "Коэф. потерь в солнцезащитных устройствах", "tau4");
  read(tables.Tau4);
  FillRoomKategories();
  // An empty path, found when no folder holds the file, puts the shipped tables in use and gives
  // no message.
  return LoadKEOMethodTablesFile(FindKEOMethodTablesFile());
}
