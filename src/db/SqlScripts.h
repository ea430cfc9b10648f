#pragma once
// The SQL files of this folder, compiled into the library.

namespace appdb {

// Every CREATE TABLE and CREATE INDEX of the database (schema.sql), its version tokens
// (appdb::withVersionTriggers) and naming tokens (vouchers::withNamingRules) written out.
const char* schemaScript();
// The fixed rows of a new database that do not depend on the day (delivered.sql).
const char* deliveredScript();

} // namespace appdb
