/*
 * Holds the program's fixed texts and the parts of its executable's path as heap copies owned by
 * one object. The constructor counts the instance and runs Init, which drops the old texts before
 * copying new ones; the destructor frees them. The free function repeats the path lookup on each
 * call.
 */
#include "base/sys_info.h"

#include <cstring>
#include <string>

#include "base/memory_alloc.h"
#include "base/path_query.h"
#include "platform/folders.h"
#include "platform/utf16.h"

namespace {

int g_instances = 0;

// The size includes the terminator, which c_str() supplies. The caller owns the block and frees it
// with quvoFree; null when the allocation fails.
char16_t* CopyText(const std::u16string& text) {
    const size_t bytes = (text.size() + 1) * sizeof(char16_t);
    auto* copy = static_cast<char16_t*>(quvoMalloc(bytes, false));
    if (copy) std::memcpy(copy, text.c_str(), bytes);
    return copy;
}

// The executable's path when it names an existing file, else empty.
std::u16string ExistingExecutable() {
    const std::u16string path = platform::FromUtf8(platform::ExecutablePath());
    if (path.empty() || !quvoPath_C(path.c_str(), u'/').IsFile()) return {};
    return path;
}

}  // namespace

quvoSys_C::quvoSys_C()
    : m_buildDate(nullptr), m_notice(nullptr), m_fileName(nullptr), m_folder(nullptr) {
    if (g_instances > 0) quvoAssertFailed("..\\..\\quvoSys\\sys", 39);
    ++g_instances;
    Init();
}

quvoSys_C::~quvoSys_C() {
    FreeTexts();
    --g_instances;
}

void quvoSys_C::FreeTexts() {
    quvoFree(m_buildDate);
    quvoFree(m_notice);
    quvoFree(m_fileName);
    quvoFree(m_folder);
    // Nulling lets Init run again and leaves name and folder null if it returns early.
    m_buildDate = m_notice = m_fileName = m_folder = nullptr;
}

void quvoSys_C::Init() {
    FreeTexts();
    m_buildDate = CopyText(u"2006/07/30");
    m_notice = CopyText(u"GPS trip tracker and planner base library");
    const std::u16string path = ExistingExecutable();
    if (path.empty()) return;
    // For "/opt/app/run" nameAt is 9: folder "/opt/app/", name "run".
    const size_t nameAt = path.rfind(u'/') + 1;
    m_folder = CopyText(path.substr(0, nameAt));
    m_fileName = CopyText(path.substr(nameAt));
}

const char16_t* quvoGetExeFolder() {
    static std::u16string folder;
    folder = ExistingExecutable();
    // Without a '/', rfind gives npos, and npos + 1 wraps to 0.
    folder.resize(folder.rfind(u'/') + 1);  // empty stays empty
    return folder.c_str();
}
