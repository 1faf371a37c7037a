// The named-command registry: binds command names to entry functions, records every command
// that runs to a record file, plays scripts of such records, and keeps the result of the last
// command. It also owns the process's system record, from which the program's folders come.
//
// Record files are UTF-16LE with FF FE, one command a line: its name, "(", its arguments as
// compact JSON (nothing for a command without arguments), ");" and the line end CR CR LF.
//
// What the user must hear of (a refused file, a script that stopped) goes through the message
// callback of the core (PrjMessageBox), which the user interface installs before the command
// line is processed, and into the trace.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "app/cmd_result.h"
#include "base/block_pool.h"
#include "base/hash_table.h"
#include "base/json_value.h"
#include "base/string_pool.h"
#include "base/sys_info.h"
#include "base/uni_file.h"

// Runs a command from its argument object (normally a JSON object; type 0 when a script line
// held no valid JSON). Returns the command's own result record.
using cmdEntryFn = cmdResult_S* (*)(const quvoJsonValue_C& args);

// One row of a command object's table.
struct cmdTableRow_S {
    const char16_t* name;
    cmdEntryFn entry;
};

class cmdRegistry_C {
  public:
    // The process's registry, made on the first call and destroyed at exit, after everything
    // made later.
    static cmdRegistry_C& Instance();

    cmdRegistry_C();
    ~cmdRegistry_C();
    cmdRegistry_C(const cmdRegistry_C&) = delete;
    cmdRegistry_C& operator=(const cmdRegistry_C&) = delete;

    // Creates the record and the dump file of the paths that are not null (an empty path or one
    // that cannot be created leaves that file absent, without a message), then the system
    // record. A record or dump path that names the script about to be played is refused with a
    // message instead, so that the script is never emptied before it runs. Called once, at
    // start-up, with the command line's -log, -dump and -play values.
    void OpenLogFiles(const char16_t* recordPath, const char16_t* dumpPath,
                      const char16_t* scriptPath = nullptr);

    // False for a null name or entry and for a name already bound: the first binding stays.
    bool AddCommand(const char16_t* name, cmdEntryFn entry);
    // AddCommand for each row in order; refusals are ignored.
    void RegisterCmdTable(int count, const cmdTableRow_S* rows);
    // Runs the command bound to the name; false when none is.
    bool Execute(const char16_t* name, const quvoJsonValue_C& args);

    // Appends the command to the record file and hands it to the system at once, so that a
    // crash loses no command that ran; nothing when not recording.
    void LogCommand(const char16_t* name, const quvoJsonValue_C& args);
    bool IsRecording() const { return m_recordFile.IsOpen(); }

    // Stores the status and a copy of the result, replacing the last ones.
    void SetResult(int32_t status, const quvoJsonValue_C& value);
    const cmdResult_S& GetResult() const { return m_result; }

    // Runs the script's commands in order. An unbound name is skipped; a line that is not a
    // command stops the script there, and the user is told which line of which file.
    void PlayScript(const char16_t* path);
    // Ends the script that is playing once the command now running returns; nothing when none
    // is. A script's exitProg ends the program, and no later line may run after its exit.
    void StopScript() { m_stopScript = true; }

    // Set before the start-up script runs, never cleared.
    static void SetPlayingScript(bool playing);
    static bool IsPlayingScript();

    // The system record, null before OpenLogFiles.
    const quvoSys_C* GetSysRecord() const { return m_sys.get(); }
    // Where the running program keeps its per-user state (the trace, the run marker), named
    // after the program, ending in '/' and created when missing; empty before OpenLogFiles or
    // when the program's own path cannot be read.
    std::u16string GetStateFolder() const;

  private:
    struct Binding;

    bool OpenUnlessScript(uniFile_C& file, const char16_t* path, const char16_t* scriptPath,
                          const char16_t* switchName);
    Binding* Find(const char16_t* internedName) const;
    void ReportScriptStop(const char16_t* path, int64_t line, bool tooLong);

    uniFile_C m_recordFile;
    uniFile_C m_dumpFile;
    std::unique_ptr<quvoSys_C> m_sys;
    quvoStringPool_C m_names;
    quvoBlockPool_C m_bindings;
    quvoHashTable_C m_table;
    cmdResult_S m_result;
    bool m_stopScript = false;
};
