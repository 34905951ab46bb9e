-- The schema version of this file: the newest the program knows, so that no upgrade step is due
-- when the program first connects to it.
insert into DBParams (Name, Value) values ('DBVersion', '3332');
