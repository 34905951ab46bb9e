-- The reference database hgbase.db3, built beside the program by the sqlite3 shell from this
-- file and the parts it reads (run from the folder of this file): the schema first, then the
-- reference rows table by table, last the schema version.
BEGIN;
.read hgbase/00-schema.sql
.read hgbase/10-literature.sql
.read hgbase/20-constructions.sql
.read hgbase/30-norms.sql
.read hgbase/40-scales.sql
.read hgbase/50-catalogue.sql
.read hgbase/60-ventilation.sql
.read hgbase/70-daylight.sql
.read hgbase/80-colours.sql
.read hgbase/90-version.sql
COMMIT;
