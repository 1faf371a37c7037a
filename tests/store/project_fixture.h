// A project database in a temporary folder, opened in a store, for the tests of the object
// operations; with a text form of a record's stored fields to compare records across reopen.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "store/records/object_records.h"
#include "store/records/object_store.h"
#include "store/records/record_layout.h"
#include "store/records/store_db.h"
#include "tests/store/store_test_util.h"
#include "tests/support/test_files.h"

namespace storetest {

// Each test gets its own fixture object, opened by SetUp; an assertion that fails there keeps the
// test body from running. A test can write through the store and then look at the same file from
// outside with Tool.
class ProjectStore : public testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(Open()); }

    std::string Path() const { return dir.File("ulvouser.poi"); }
    bool Open() {
        // The wide path lives in a member, so the pointer handed to the store stays valid until
        // the next Open. U16 widens byte by byte, which suits plain ASCII paths.
        wpath = U16(Path());
        return store.Open(wivKindTable(), wpath.c_str(), owner);
    }
    // Commits, closes and opens the file again: every record is read back from its row.
    void Reopen() {
        // A failed assertion leaves only this helper, not the test that called it, so the test
        // would go on with a store that may be closed.
        ASSERT_TRUE(store.Commit());
        store.Close();
        ASSERT_TRUE(Open());
    }
    // A separate process reads the file, so it sees only what the store has committed.
    std::string Tool(const std::string& sql) const { return Sqlite3Tool(Path(), sql); }
    // SQLite counts the changed rows since the connection was opened; compare the numbers before
    // and after an operation, without a Reopen between them.
    int Changes() { return sqlite3_total_changes(store.GetDB()->GetConnection()->GetHandle()); }

    template <class R = wivObject_C>
    R* Find(int kind, uint32_t id) {
        // The cast is unchecked: R must be the record type of that kind. A null result stays null.
        return static_cast<R*>(wivStore_FindObject(&store, kind, id));
    }
    // False both for a record that is not found and for one marked deleted.
    bool Live(int kind, uint32_t id) {
        wivObject_C* r = Find(kind, id);
        return r && !r->m_deleted;
    }

    testsupport::TempFolder dir;
    std::u16string wpath;
    wivStoreOwner* owner = nullptr;  // none: the store stands alone
    // Declared last, so it is destroyed first, before the path and the folder that holds its file.
    wivStore store;
};

// Every stored field of the record as "column=value;" text, texts by content (null apart).
inline std::string StoredFields(const wivObject_C* obj) {
    const wivLayout* layout = wivLayout_Get(wivObj_GetLayout(obj));
    if (!layout) return "<no layout>";
    std::string out = "fZero=" + std::to_string(obj->m_deleted) + ";";
    const char* base = reinterpret_cast<const char*>(obj);
    // Columns come in layout order, so two records of one kind can be compared as whole strings.
    for (int i = 0; i < layout->count; ++i) {
        const wivColumn& c = layout->columns[i];
        out += Narrow(c.name) + "=";
        const char* p = base + c.offset;
        switch (c.fieldType) {
            case wivFieldType::kU32: {
                // Copying the bytes out avoids reading the field through a pointer of an unrelated
                // type.
                uint32_t v;
                std::memcpy(&v, p, sizeof v);
                out += std::to_string(v);
                break;
            }
            case wivFieldType::kI32:
            case wivFieldType::kMapPos: {
                int32_t v;
                std::memcpy(&v, p, sizeof v);
                out += std::to_string(v);
                break;
            }
            case wivFieldType::kU8:
                out += std::to_string(static_cast<unsigned>(*reinterpret_cast<const uint8_t*>(p)));
                break;
            case wivFieldType::kU16: {
                uint16_t v;
                std::memcpy(&v, p, sizeof v);
                out += std::to_string(v);
                break;
            }
            case wivFieldType::kDouble:
            case wivFieldType::kSide: {
                double v;
                // For a side value the offset is a key passed to the getter, not a place inside
                // the record, so p is not read.
                if (c.fieldType == wivFieldType::kSide)
                    v = wivObj_GetSideValue(obj, static_cast<int>(c.offset));
                else
                    std::memcpy(&v, p, sizeof v);
                char text[32];
                // Seventeen significant digits tell any two different finite doubles apart; 0.1
                // gives 0.10000000000000001. The longest such text has 24 characters and fits the
                // buffer.
                std::snprintf(text, sizeof text, "%.17g", v);
                out += text;
                break;
            }
            case wivFieldType::kText: {
                const char16_t* t;
                std::memcpy(&t, p, sizeof t);
                // The quotes keep an empty text ('') apart from a null pointer (NULL).
                out += t ? "'" + Narrow(t) + "'" : "NULL";
                break;
            }
            case wivFieldType::kFlag:
                // The flag is taken from the record's own member; the column's offset plays no
                // part.
                out += std::to_string(obj->m_flag);
                break;
        }
        out += ";";
    }
    return out;
}

}  // namespace storetest
