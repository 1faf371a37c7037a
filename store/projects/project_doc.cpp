/*
 * Opens a project folder by reading its XML file and then its database, or creates one by writing
 * that XML first. Open and Create both run through SetPaths and GenerateDB and end in Finish,
 * which settles the state, the last error and the returned pointer. The two paths are texts held
 * by the string pool, so they are cleared whenever the pool is dropped or replaced.
 */
#include "store/projects/project_doc.h"

#include <new>

#include "base/uni_file.h"
#include "base/wide_text_buffer.h"
#include "store/projects/project_db.h"
#include "store/projects/project_xml.h"

namespace {

constexpr int32_t kPoolFirstBlock = 1024;

std::unique_ptr<quvoStringPool_C> NewPool() {
    return std::unique_ptr<quvoStringPool_C>(new (std::nothrow) quvoStringPool_C(kPoolFirstBlock));
}

}  // namespace

wivProjectDoc_C::wivProjectDoc_C() : m_pool(NewPool()) {}

// Members are destroyed in reverse order of declaration, which would free m_pool ahead of m_db;
// the explicit reset turns that round.
wivProjectDoc_C::~wivProjectDoc_C() {
    // The database commits and closes before anything else of the document goes.
    m_db.reset();
}

const char16_t* wivProjectDoc_C::GetLanguageName() const {
    const char16_t* name = wivProjectLanguageName(m_language);
    return name ? name : wivProjectLanguageName(0);
}

void wivProjectDoc_C::ClearPaths() {
    m_xmlPath = nullptr;
    m_dbPath = nullptr;
}

bool wivProjectDoc_C::SetPaths(const char16_t* folder) {
    if (!folder || !*folder || !m_pool) {
        m_lastError = kPrjDocErrInit;
        return false;
    }
    quvoWStr_C base(folder);
    // The last character can be read because an empty folder was refused above. Both "/data/p" and
    // "/data/p/" give "/data/p/ulvouser.ulvox".
    if (base.GetAt(base.GetLength() - 1) != u'/') base.AppendChar(u'/');
    quvoWStr_C xml(base);
    xml.Append(u"ulvouser.ulvox");
    quvoWStr_C db(base);
    db.Append(u"ulvouser.poi");
    // The local strings end with this call, so the members point at the pool's texts instead.
    m_xmlPath = m_pool->Intern(xml.GetBuffer());
    m_dbPath = m_pool->Intern(db.GetBuffer());
    return true;
}

bool wivProjectDoc_C::WriteProjectXml() const {
    quvoWTextBuf_C text;
    quvoWStr_C language(u"    language=\"");
    language.Append(GetLanguageName());
    language.Append(u"\"\n");
    // The chain stops at the first append that fails, and the file is saved only from a complete
    // text.
    bool ok = text.Append(u"<ulvoPROJECT\n", 0) && text.Append(u"    name=\"ulvouser\"\n", 0) &&
              text.Append(language.GetBuffer(), 0) &&
              text.Append(u"    poi=\"ulvouser.poi\"\n", 0) && text.Append(u"    >\n", 0) &&
              text.Append(u"\n", 0) && text.Append(u"</ulvoPROJECT>\n", 0);
    // LF goes out as CR LF.
    return ok && text.SaveToFile(m_xmlPath, uniFile_C::kUtf16LE);
}

bool wivProjectDoc_C::ReadProjectXml(const quvoXNode_C* root) {
    if (!root) return false;
    wivProjectXml_C xml(root);
    if (!xml.IsValid()) return false;
    m_language = wivProjectXml_GetValue(xml);
    return true;
}

int32_t wivProjectDoc_C::GenerateDB(const quvoXNode_C* root) {
    if (!m_dbPath) return kPrjDocErrDB;
    m_db.reset(new (std::nothrow) wivProjectDB(this));
    // A database that fails to open stays in m_db until Finish drops it.
    if (!m_db || !wivProjectDB_Open(m_db.get(), m_dbPath)) return kPrjDocErrDB;
    // The project file has no elements below its root, so it brings nothing into the database.
    (void)root;
    return 0;
}

// With an error the result is null, because m_db has just been reset. Otherwise the document keeps
// ownership, and the pointer is good until the next Close or the destructor.
wivProjectDB* wivProjectDoc_C::Finish(int32_t error, const char16_t* success) {
    if (error != 0) {
        m_db.reset();
        m_pool.reset();
        ClearPaths();
        m_state = kFailed;
    } else {
        m_message.Append(success);
        m_state = kOpen;
    }
    m_lastError = error;
    return m_db.get();
}

wivProjectDB* wivProjectDoc_C::Open(const char16_t* folder) {
    if (m_state == kOpen) Close();
    if (!SetPaths(folder)) {
        // Assign, not Append: a failed document is not closed first, so its old lines are still
        // here.
        m_message.Assign(u"Error: init project failed. \n");
        return Finish(kPrjDocErrInit, nullptr);
    }
    int32_t error = 0;
    {
        // The block keeps the parser, and so the root, alive through GenerateDB, and ends it
        // before Finish may free the pool it was given.
        wivProjectXmlFile_C file(&m_message, m_pool.get());
        if (file.Parse(m_xmlPath) && ReadProjectXml(file.GetRoot())) {
            m_message.Append(u" Generate DB ... \n");
            error = GenerateDB(file.GetRoot());
            if (error != 0) m_message.Append(u"Error: failed to generate DB. \n");
        } else {
            m_message.Append(u"Error: failed to parse. \n");
            error = kPrjDocErrParse;
        }
    }
    return Finish(error, u"Open successfully. \n");
}

wivProjectDB* wivProjectDoc_C::Create(const char16_t* folder, int language) {
    if (m_state == kOpen) Close();
    // Set after Close, which resets it to 0, and before WriteProjectXml, which takes the language
    // from this member.
    m_language = language;
    int32_t error = 0;
    // A language outside the table would write a project file that no open accepts.
    if (!wivProjectLanguageName(language) || !SetPaths(folder) || !WriteProjectXml()) {
        error = kPrjDocErrCreate;
    } else {
        m_message.Append(u" Create DB ... \n");
        error = GenerateDB(nullptr);
        if (error != 0) m_message.Append(u"Error: failed to create DB. \n");
    }
    return Finish(error, u"Create successfully. \n");
}

// Works in each state. After a failure m_pool is null and stays so, which means closing does not
// make a failed document usable again.
void wivProjectDoc_C::Close() {
    m_message.Empty();
    m_state = kClosed;
    m_language = 0;
    m_lastError = 0;
    ClearPaths();
    m_db.reset();
    // Drops the texts of the closed project.
    if (m_pool) m_pool = NewPool();
}

bool wivProjectDoc_C::Commit() {
    return m_state == kOpen && m_db && wivProjectDB_Commit(m_db.get());
}
