-- Schema of the reference database hgbase.db3: every table the program reads or writes, with
-- its columns in the order the program's statements and the catalogue dialogs expect them.
--
-- Conventions: octave columns come in nines for 31.5, 63, 125, 250, 500, 1000, 2000, 4000 and
-- 8000 Hz (Kat0..Kat8, d31..d8000, n31..n8000); the duct-element tables have eight, f63..f8000.
-- SourceID with SubSourceID (SourceSubID in the older tables) cite a row of Sources and of
-- SubSources; 0 cites nothing. Booleans are the integers 0 and 1. Text sizes are those the
-- catalogue dialogs edit; SQLite does not enforce them.

-- Named parameters of the file; DBVersion holds the schema version the upgrades compare.
create table DBParams (Name varchar(500) PRIMARY KEY not null, Value varchar(500));

-- Literature and data sources; SourceID is the number printed as [n] in protocols.
create table Sources (
  SourceID integer primary key,
  AgregatTip integer,
  Descr varchar(500),
  ShortName varchar(255),
  WebLink varchar(255));

-- Places cited inside a source ("Таблица 2", "Рис. 3.3а").
create table SubSources (
  SubSourceID integer primary key,
  SourceID integer,
  SubLink varchar(255),
  Tip integer);

-- Sound absorption coefficients of constructions and surfaces.
create table WallAbsorption (
  WallAbsorptionID integer primary key,
  Name varchar(400),
  Conditions varchar(400),
  Density real,
  WallWidth varchar(100),
  AirWidth varchar(100),
  Kat0 real, Kat1 real, Kat2 real, Kat3 real, Kat4 real, Kat5 real, Kat6 real, Kat7 real, Kat8 real,
  KatAll real,
  SourceID integer,
  SourceSubID integer,
  WallType integer,
  RecType integer);

-- Airborne sound insulation of constructions, dB; KatAll is the index Rw.
create table WallIsolation (
  WallIsolationID integer primary key,
  Name varchar(400),
  Conditions varchar(400),
  Weight real,
  WallWidth varchar(100),
  AirWidth varchar(100),
  Kat0 real, Kat1 real, Kat2 real, Kat3 real, Kat4 real, Kat5 real, Kat6 real, Kat7 real, Kat8 real,
  KatAll real,
  SourceID integer,
  SourceSubID integer,
  WallType integer,
  RecType integer);

-- Kinds of calculation points with their permissible levels by day and by night.
create table MicrofTips (
  Tip integer primary key,
  Name varchar(500),
  d31 real, d63 real, d125 real, d250 real, d500 real, d1000 real, d2000 real, d4000 real, d8000 real,
  n31 real, n63 real, n125 real, n250 real, n500 real, n1000 real, n2000 real, n4000 real, n8000 real,
  d_dBa real, d_dBaMax real, n_dBa real, n_dBaMax real,
  isPom integer,
  SourceID integer,
  SubSourceID integer,
  state integer);

-- Directivity diagrams and their points.
create table DiagrammsList (
  DiagID integer primary key,
  Name text,
  SourceID integer,
  SubSourceID integer);

create table Diagramms (
  DID integer primary key,
  DiagID integer,
  Name varchar(255),
  Angle real,
  Val real,
  Kat0 real default 0, Kat1 real default 0, Kat2 real default 0, Kat3 real default 0, Kat4 real default 0, Kat5 real default 0, Kat6 real default 0, Kat7 real default 0, Kat8 real default 0);

-- Octave correction scales that spread a single A-level over the bands: by the spectrum index
-- K (Kmin <= K < Kmax) and, for the transport flows, by a fixed code in Kmin = Kmax.
create table NKorrScale (
  KorrID integer primary key,
  SourceID integer,
  SourceSubID integer,
  Name varchar(500),
  Kmin real,
  Kmax real,
  Kat0 real, Kat1 real, Kat2 real, Kat3 real, Kat4 real, Kat5 real, Kat6 real, Kat7 real, Kat8 real,
  Description varchar(500),
  tip integer);

-- Octave spectra of transport flows (RoadTip: 0 road traffic, 1 tram, 2 railway,
-- 4 trolleybus, 5 vessels, 6 open metro lines).
create table RoadKorrScale (
  RKorrID integer primary key,
  SourceID integer,
  SourceSubID integer,
  RoadTip integer,
  Name text,
  Kat0 real, Kat1 real, Kat2 real, Kat3 real, Kat4 real, Kat5 real, Kat6 real, Kat7 real, Kat8 real);

-- Kinds of noise sources offered to the user.
create table SoundTips (Tip integer primary key, Name text, used integer);

-- Catalogue of arbitrary noise sources: categories and sources.
create table SSGroups (
  SSGroupID integer primary key,
  GroupName varchar(255),
  NameTitle varchar(255),
  SubNameTitle varchar(255),
  Val1Title varchar(255), Val2Title varchar(255), Val3Title varchar(255), Val4Title varchar(255), Val5Title varchar(255),
  UseVal1 integer, UseVal2 integer, UseVal3 integer, UseVal4 integer, UseVal5 integer);

create table SSList (
  SSID integer primary key,
  SSGroupID integer,
  Name varchar(255),
  SubName varchar(255),
  isOktav integer,
  isAkorr integer,
  isLp integer,
  Ro real,
  SourceID integer,
  SubSourceID integer,
  SrcWidth real, SrcLength real, SrcHeight real,
  La real,
  Lmax real,
  Kat0 real, Kat1 real, Kat2 real, Kat3 real, Kat4 real, Kat5 real, Kat6 real, Kat7 real, Kat8 real,
  val1 real, val2 real, val3 real, val4 real, val5 real);

-- Catalogue of fans: sound power at the inlet, at the outlet and to the surroundings.
create table VentList (
  VLID integer primary key,
  Firm varchar(255),
  Mark varchar(255),
  isDBA integer,
  isLp integer,
  Ro real,
  KatIn0 real, KatIn1 real, KatIn2 real, KatIn3 real, KatIn4 real, KatIn5 real, KatIn6 real, KatIn7 real, KatIn8 real, KatInAll real,
  KatOut0 real, KatOut1 real, KatOut2 real, KatOut3 real, KatOut4 real, KatOut5 real, KatOut6 real, KatOut7 real, KatOut8 real, KatOutAll real,
  KatOkr0 real, KatOkr1 real, KatOkr2 real, KatOkr3 real, KatOkr4 real, KatOkr5 real, KatOkr6 real, KatOkr7 real, KatOkr8 real, KatOkrAll real,
  SourceID integer,
  SubSourceID integer);

-- Catalogue of duct silencers.
create table GlushitelList (
  GLID integer primary key,
  Firm varchar(255),
  Mark varchar(255),
  isDba integer,
  Kat0 real, Kat1 real, Kat2 real, Kat3 real, Kat4 real, Kat5 real, Kat6 real, Kat7 real, Kat8 real,
  KatAll real,
  useL integer,
  SourceID integer,
  SubSourceID integer);

-- Duct network elements: attenuation by a size bracket minval..maxval in mm.
create table VozduhovodTips (CircleFlag integer, minval real, maxval real, f63 real, f125 real, f250 real, f500 real, f1000 real, f2000 real, f4000 real, f8000 real);
create table PovorotTips (PovorotTip integer, povorottipname text, minval real, maxval real, f63 real, f125 real, f250 real, f500 real, f1000 real, f2000 real, f4000 real, f8000 real);
create table OtragenieTips (minval real, maxval real, f63 real, f125 real, f250 real, f500 real, f1000 real, f2000 real, f4000 real, f8000 real);
create table OtragenieTips25 (minval real, maxval real, f63 real, f125 real, f250 real, f500 real, f1000 real, f2000 real, f4000 real, f8000 real);
create table dL3Vals (minval real, maxval real, f63 real, f125 real, f250 real, f500 real, f1000 real, f2000 real, f4000 real, f8000 real);

-- Daylight: facade materials and the light-transmission factors of openings.
create table FasadMaterials (
  IDFasadMaterials integer primary key,
  Name text,
  KoefOtrMat real,
  KoefOtrFas real);
create table tau1 (Name text, val real);
create table tau2 (Name text, val real);
create table tau3 (Name text, val real);
create table tau4 (Name text, val real);

-- Colour schemes of fields: the older form (kept for files upgraded from it) and the current.
create table ColorSheme (ColorShemeID integer, ColorShemeName text, ColorShemeStep real, ColorShemeMinValue real);
create table NewColorSheme (ColorShemeID INTEGER PRIMARY KEY, ColorShemeName text, ColorShemeStep real, ColorShemeMinValue real);
create table ColorShemeList (ColorShemeID integer, ColorIndex integer, Color integer);

-- The colour index (ACI) of DXF drawings with the RGB of each index.
create table ACItoRGB (ACI integer primary key, RED integer, Green integer, Blue integer);
