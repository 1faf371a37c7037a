// wivDBUpgrade_C: brings a project database of schema version 9 to 17 to the current version,
// one step a version, on the open connection and inside its open transaction.
#pragma once

#include <initializer_list>

#include "store/records/sql_text.h"

class quvoSqlite_C;

class wivDBUpgrade_C {
  public:
    explicit wivDBUpgrade_C(quvoSqlite_C* db) : m_db(db) {}

    // Runs the steps from the stored version up to the current one, stopping at the first that
    // fails; false at once for a version outside 9 to 17.
    bool Run(int version);

    bool UpgradeTo10();
    bool UpgradeTo11();
    bool UpgradeTo12();
    bool UpgradeTo13();
    bool UpgradeTo14();
    bool UpgradeTo15();
    bool UpgradeTo16();
    // The watts of a sport file's points.
    bool UpgradeTo17();
    // The flags of the points: which readings of 0 were made, and where a pause ends.
    bool UpgradeTo18();

    // Appends one summary row (kind, layout, 0, 0, table name); a null name stays NULL. A new
    // file's summary is made of these rows too.
    bool InsertSummaryRow(int kind, int layout, const char16_t* table);

  private:
    bool StepTo(int version);
    // Formats, prepares, steps once and finalizes; true when it could be prepared and stepped.
    bool Exec(const char* format, std::initializer_list<wivSqlArg> args);
    bool SetVersion(int version);
    // The rows of a table replaced by a new layout move into the new table, column by column
    // where the names match, so that no waypoint or line is lost.
    bool CopyRows(const char16_t* from, const char16_t* to);

    quvoSqlite_C* m_db;
};
