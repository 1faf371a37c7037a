// wivProjectDoc_C: opens, creates, commits and closes the database of one project folder. The
// folder holds the project file "ulvouser.ulvox", which is read and checked first, and the
// database "ulvouser.poi", made with empty tables when the folder has none.
#pragma once

#include <cstdint>
#include <memory>

#include "base/string_pool.h"
#include "base/wide_string.h"

class wivProjectDB;
struct quvoXNode_C;

// Last errors of a document.
enum wivProjectDocError : int32_t {
    kPrjDocErrInit = 8435,    // no string pool, or no folder, to open
    kPrjDocErrCreate = 8436,  // no string pool or folder to create, or the file not written
    kPrjDocErrParse = 8950,   // the project file is missing, malformed or rejected
    kPrjDocErrDB = 12531,     // the database could not be made or opened
};

class wivProjectDoc_C {
  public:
    enum State : int32_t { kClosed = 0, kOpen = 1, kFailed = 2 };

    wivProjectDoc_C();
    ~wivProjectDoc_C();
    wivProjectDoc_C(const wivProjectDoc_C&) = delete;
    wivProjectDoc_C& operator=(const wivProjectDoc_C&) = delete;

    // The folder's database, or null (the last error says why). An open document is closed
    // first. A failed open or create drops the string pool, so that every later one fails with
    // kPrjDocErrInit: a failed document is thrown away, not reused.
    wivProjectDB* Open(const char16_t* folder);
    // Writes a new project file (an existing one is overwritten) and opens the database (an
    // existing one as it is).
    wivProjectDB* Create(const char16_t* folder, int language);
    // Commits and closes the database and forgets the project.
    void Close();
    // False unless open.
    bool Commit();

    State GetState() const { return m_state; }
    int GetLanguage() const { return m_language; }
    int32_t GetLastError() const { return m_lastError; }
    wivProjectDB* GetDB() const { return m_db.get(); }
    const char16_t* GetXmlPath() const { return m_xmlPath; }
    const char16_t* GetDBPath() const { return m_dbPath; }
    // What the last open or create did, in English lines.
    const char16_t* GetMessage() const { return m_message.GetBuffer(); }
    // The name of the language index: "EN" for 0.
    const char16_t* GetLanguageName() const;

  private:
    bool SetPaths(const char16_t* folder);
    bool WriteProjectXml() const;
    bool ReadProjectXml(const quvoXNode_C* root);
    int32_t GenerateDB(const quvoXNode_C* root);
    // The error's last step: with an error the database and the pool go and the state is
    // failed; without one the message says so and the state is open.
    wivProjectDB* Finish(int32_t error, const char16_t* success);
    void ClearPaths();

    State m_state = kClosed;
    int m_language = 0;
    int32_t m_lastError = 0;
    std::unique_ptr<wivProjectDB> m_db;
    std::unique_ptr<quvoStringPool_C> m_pool;
    const char16_t* m_xmlPath = nullptr;
    const char16_t* m_dbPath = nullptr;
    quvoWStr_C m_message;
};
