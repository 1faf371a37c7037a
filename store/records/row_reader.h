// Reading the rows of a project file into records: the columns of one row, and the rows of the
// large kinds of a file read by several connections at once.
//
// The load reads the rows of a kind in stored (rowid) order and takes the k-th row for the
// record of id k. The parallel read splits the rowids into consecutive ranges, the first open
// downward, and accepts a range only when it holds exactly the rows its place in that order
// says, each with the id its position gives it: then every record receives the very row the
// one-connection load would have given it. Any other file (a gap, a row out of place, a locked
// or changed file) makes it fail, and the caller loads the kind the one way, which decides as
// it always has.
#pragma once

#include <cstdint>
#include <vector>

#include "store/records/record_layout.h"

struct sqlite3_stmt;
struct wivObject_C;
class quvoStringPool_C;
class wivKindPool_C;

// Sets the column fields of the record from the row the statement stands on (fID and fZero
// are its first two columns). Texts are interned into strings, side columns go to the pool of
// the record's kind, or by their slot into sides when given; a record's fields not read stay.
void wivRow_ReadColumns(sqlite3_stmt* row, const wivLayout& layout, wivObject_C* obj,
                        quvoStringPool_C* strings, wivKindPool_C* pool, double* sides = nullptr);

// Whether the layout's rows can be decoded away from the thread that owns the store: they hold
// no texts, which would go into the store's string pool.
bool wivRow_IsParallelLayout(const wivLayout& layout);

// One kind to read: its table, columns, and its pool, which already holds the records of ids 1
// to rows, made in id order and not yet marked deleted.
struct wivParallelKind {
    const char16_t* table = nullptr;
    const wivLayout* columns = nullptr;
    wivKindPool_C* pool = nullptr;
    uint32_t rows = 0;
};

// How many connections read a load of rows rows at once: 1 (the one-connection load) below the
// threshold or on a single core.
int wivParallelRows_Threads(uint64_t rows);
// Sets the threshold in rows and the threads to use above it (0: one a core, fewer for fewer
// rows); the benchmark that finds the threshold and the tests that compare both loads on small
// files use it. (0, 0) brings the defaults back.
void wivParallelRows_Configure(uint32_t threshold, int threads);

// Reads the rows of every kind into its records on threads connections of their own to the file
// at path, each in one read transaction. The caller's own connection must hold its read
// transaction on the file open (a SHARED lock, which no writer can commit past) and have
// written nothing, so all read the database it sees. A deleted row sets m_deleted of its record
// to 1; the caller links such records in id order. False when a connection or statement failed
// or a range did not hold the rows expected: the records are then partly filled.
bool wivParallelRows_Read(const char16_t* path, const std::vector<wivParallelKind>& kinds,
                          int threads);
