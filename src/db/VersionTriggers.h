#pragma once
// The triggers that keep the versions a window compares before it writes back what it showed,
// written once here from schema.sql's list of versioned tables and the columns that count.

#include <QString>

namespace appdb {

// The schema script with its version tokens written out as triggers:
//  "{{record-version: <table>}}": the record's own Version, from the one counter MasterVersion,
//    changed by its insert and by any update of it (<table>_VersionIn, <table>_VersionChange);
//  "{{document-version: <table>}}": Transactions.Version, raised by an update of the header or
//    by an insert, delete or update of a row of <table> (its TranNo names the document), unless
//    the write under way raised it already (RaisedVersions).
// Either may end in "but <column>, ..." (every other column of the table counts) or "of
// <column>, ..." (only these count): a column the program keeps for itself (a running balance,
// a line's copy of its document's date) changes no version.
QString withVersionTriggers(const QString& script);

} // namespace appdb
