/*
 * Maps command names to entry functions and runs them, singly or line by line from a script, and
 * keeps a record of commands and the latest result. AddCommand interns each name, so that
 * FindCommand can compare addresses; Execute and PlayScript both go through that lookup.
 * LogCommand writes nothing until OpenLogFiles has opened the record file. OpenLogFiles also
 * creates m_sys, without which GetStateFolder answers with an empty path.
 */
#include "app/cmd_registry.h"

#include <filesystem>
#include <system_error>

#include "app/debug_dump_file.h"
#include "app/script_file.h"
#include "base/file_wrappers.h"
#include "base/json_reader.h"
#include "platform/folders.h"
#include "platform/utf16.h"
#include "store/projects/prj_message.h"

// A node of the binding table; names are interned, so a name's address is its identity.
struct cmdRegistry_C::Binding {
    const char16_t* name;
    cmdEntryFn entry;
    Binding* next;
};

namespace {

bool g_playingScript = false;

uint32_t NameHash(const void* name) {
    const auto bits = reinterpret_cast<uintptr_t>(name);
    // Hashes the address, not the characters, so it suits interned names only. The second shift
    // mixes in the high bits of a 64-bit address, which the cast of the first would lose.
    return static_cast<uint32_t>(bits >> 3) ^ static_cast<uint32_t>(bits >> 35);
}

std::u16string Number(int64_t n) {
    return platform::FromUtf8(std::to_string(n));
}

// A path that names something other than a regular file, or nothing yet (the file is made).
bool NamesNoRegularFile(const char16_t* path) {
    std::error_code error;
    const std::filesystem::file_type type =
        std::filesystem::status(quvoNativePath(path), error).type();
    // A path whose status cannot be read, for instance in a folder without access, has neither
    // type and is refused too.
    return type != std::filesystem::file_type::not_found &&
           type != std::filesystem::file_type::regular;
}

// Both paths name one existing file, by whatever names.
bool SameFile(const char16_t* a, const char16_t* b) {
    std::error_code error;
    // Compares the files themselves, so a link or another spelling of the path matches. When a
    // file does not exist yet the answer is false, which lets a new record file through.
    return std::filesystem::equivalent(quvoNativePath(a), quvoNativePath(b), error) && !error;
}

void Trace(const std::u16string& text) {
    CDebugDumpFile::Instance().WriteLine(text.c_str());
}

}  // namespace

cmdRegistry_C& cmdRegistry_C::Instance() {
    static cmdRegistry_C registry;
    return registry;
}

cmdRegistry_C::cmdRegistry_C()
    : m_names(4096), m_bindings(static_cast<int32_t>(sizeof(Binding)), 64) {
    m_table.Init(
        [](const void* entry) { return NameHash(static_cast<const Binding*>(entry)->name); },
        NameHash,
        [](const void* entry, const void* name) -> uint8_t {
            return static_cast<const Binding*>(entry)->name == name;
        },
        [](const void* entry) -> void* { return static_cast<const Binding*>(entry)->next; },
        [](void* entry, void* next) {
            static_cast<Binding*>(entry)->next = static_cast<Binding*>(next);
        },
        512, 0);
}

cmdRegistry_C::~cmdRegistry_C() {
    m_recordFile.CloseIfOpen();
    m_dumpFile.CloseIfOpen();
    m_sys.reset();
}

void cmdRegistry_C::OpenLogFiles(const char16_t* recordPath, const char16_t* dumpPath,
                                 const char16_t* scriptPath) {
    // First, so that the trace can tell of a refused file.
    if (!m_sys) m_sys = std::make_unique<quvoSys_C>();
    // The two files are independent: when one is refused, the other is still tried.
    OpenUnlessScript(m_recordFile, recordPath, scriptPath, u"log");
    OpenUnlessScript(m_dumpFile, dumpPath, scriptPath, u"dump");
}

bool cmdRegistry_C::OpenUnlessScript(uniFile_C& file, const char16_t* path,
                                     const char16_t* scriptPath, const char16_t* switchName) {
    if (!path) return false;
    // This has to come before the file is opened for writing, which would destroy the script that
    // is about to be played.
    if (scriptPath && SameFile(path, scriptPath)) {
        const std::u16string name = switchName;
        Trace(u">>OpenLogFiles: -" + name + u" names the -play script, not opened\n");
        PrjMessageBox(u"-" + name + u" names the script that -play runs:\n" + path +
                          u"\nThe script is kept as it is, and -" + name + u" is ignored.",
                      kPrjMessageOk);
        return false;
    }
    // A later call starts the file of its path anew: records never go to a file nobody named.
    file.CloseIfOpen();
    // Opening a FIFO for writing waits for a reader that may never come; a device or a folder
    // is no record either.
    if (NamesNoRegularFile(path)) {
        const std::u16string name = switchName;
        Trace(u">>OpenLogFiles: -" + name + u" names no regular file, not opened\n");
        PrjMessageBox(u"-" + name + u" names " + path + u", which is not a regular file.\n-" +
                          name + u" is ignored.",
                      kPrjMessageOk);
        return false;
    }
    return file.Open(path, uniFile_C::kWrite, uniFile_C::kUtf16LE);
}

cmdRegistry_C::Binding* cmdRegistry_C::Find(const char16_t* internedName) const {
    return static_cast<Binding*>(m_table.Find(internedName));
}

bool cmdRegistry_C::AddCommand(const char16_t* name, cmdEntryFn entry) {
    if (!name || !entry) return false;
    const char16_t* interned = m_names.Intern(name);
    // The first registration of a name wins; a second one is refused and leaves the entry function
    // unchanged.
    if (Find(interned)) return false;
    auto* binding = static_cast<Binding*>(m_bindings.Alloc());
    if (!binding) return false;
    binding->name = interned;
    binding->entry = entry;
    return m_table.Insert(binding);
}

void cmdRegistry_C::RegisterCmdTable(int count, const cmdTableRow_S* rows) {
    // The results are ignored, so a duplicate or incomplete row does not keep the rows after it
    // from being registered.
    for (int i = 0; i < count; ++i) AddCommand(rows[i].name, rows[i].entry);
}

cmdEntryFn cmdRegistry_C::FindCommand(const char16_t* name) {
    // The name must be interned before the search: the caller's copy of the same text has another
    // address and would not be found.
    const Binding* binding = name ? Find(m_names.Intern(name)) : nullptr;
    return binding ? binding->entry : nullptr;
}

bool cmdRegistry_C::Execute(const char16_t* name, const quvoJsonValue_C& args) {
    const cmdEntryFn entry = FindCommand(name);
    if (!entry) return false;
    entry(args);
    // True means that the command was found and called; it tells nothing of how the command ended.
    return true;
}

void cmdRegistry_C::LogCommand(const char16_t* name, const quvoJsonValue_C& args) {
    if (!m_recordFile.IsOpen() || !name) return;
    // Text-mode line end of the original recorder: the LF of "\r\n" is written as CR LF.
    const std::u16string line = name + (u'(' + args.ToString(u"", true)) + u");\r\n";
    m_recordFile.WriteChars(line.data(), static_cast<int>(line.size()));
    // Flushed line by line, so that the record already holds a command that records itself before
    // its work, should that work bring the program down.
    m_recordFile.Flush();
}

void cmdRegistry_C::SetResult(int32_t status, const quvoJsonValue_C& value) {
    m_result.status = status;
    // The old value is emptied before the copy, so the argument must not be the stored result
    // itself.
    m_result.value.Free();
    m_result.value.CopyFrom(&value);
}

void cmdRegistry_C::PlayScript(const char16_t* path) {
    if (!path) return;
    cmdScriptFile_C file;
    if (!file.Open(path)) {
        Trace(u">>PlayScript: cannot open the script\n");
        PrjMessageBox(u"The script " + std::u16string(path) + u" cannot be opened.", kPrjMessageOk);
        return;
    }
    std::u16string name, args;
    // Clears a stop left over from an earlier script. The flag is tested between lines only, so a
    // stop requested by a running command takes effect when that command returns.
    m_stopScript = false;
    while (!m_stopScript) {
        const cmdScriptLine got = file.ReadScriptLine(name, args);
        if (got == kScriptEnd) return;
        if (got != kScriptLine) {
            ReportScriptStop(path, file.GetLineNumber(), got == kScriptTooLong);
            return;
        }
        // A fresh reader for each line, so that the error count below concerns this line's
        // arguments alone.
        quvoJsonReader_C reader;
        const std::unique_ptr<quvoJsonValue_C> value(
            reader.ParseW(args.c_str(), static_cast<int>(args.size())));
        // The reader keeps what it could read of broken text; a command must not run with
        // half of its arguments, so it gets none.
        if (reader.GetErrorCount() > 0) value->Free();
        // The answer is ignored: a line with an unknown command name is passed over and the script
        // goes on, whereas a line that is no command at all ends it above.
        Execute(name.c_str(), *value);
    }
}

// Reports a line that could not be read as a command, to the trace and to the user. Earlier lines
// have already run and are not undone.
void cmdRegistry_C::ReportScriptStop(const char16_t* path, int64_t line, bool tooLong) {
    Trace(u">>PlayScript: stopped at line " + Number(line) + u"\n");
    const std::u16string what =
        tooLong ? u" is longer than " + Number(cmdScriptFile_C::kMaxLineChars) + u" characters."
                : u" is not a command: a name followed by its arguments in parentheses.";
    PrjMessageBox(u"Line " + Number(line) + u" of the script " + path + what +
                      u"\nThe script stopped there: that line and the ones after it did not run.",
                  kPrjMessageOk);
}

void cmdRegistry_C::SetPlayingScript(bool playing) {
    // One flag for the whole process. PlayScript neither sets nor clears it, so it has to be
    // switched separately around a run.
    g_playingScript = playing;
}

bool cmdRegistry_C::IsPlayingScript() {
    return g_playingScript;
}

std::u16string cmdRegistry_C::GetStateFolder() const {
    // Before the first OpenLogFiles there is no m_sys, and the empty answer then means that the
    // folder is unknown.
    if (!m_sys || !m_sys->GetFileName()) return {};
    return platform::FromUtf8(platform::StateFolder(platform::ToUtf8(m_sys->GetFileName())));
}
