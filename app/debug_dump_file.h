// The program's running trace, "debug.log" in its per-user state folder: how far start-up,
// document operations and event deliveries got, flushed after every text so that it tells where
// a program that stopped unexpectedly was. Recreated at every start.
//
// The file is UTF-16LE with FF FE; texts follow each other as given, each "\n" written as CR LF.
// While a program writes its trace, it holds a lock on the file: a second program that starts
// meanwhile runs without a trace instead of emptying the first one's.
#pragma once

#include <string>

#include "base/uni_file.h"

class CDebugDumpFile {
  public:
    // The process's trace, made on the first call in the state folder that the command
    // registry's system record names; without one (or when the file cannot be written) the
    // program runs without a trace.
    static CDebugDumpFile& Instance();

    // Creates or empties the file at path and writes the opening text; an empty path, a file
    // that cannot be written or one that another program is tracing into leaves it closed.
    explicit CDebugDumpFile(const std::u16string& path);
    // Writes the closing text.
    ~CDebugDumpFile();
    CDebugDumpFile(const CDebugDumpFile&) = delete;
    CDebugDumpFile& operator=(const CDebugDumpFile&) = delete;

    // Writes the text and flushes; nothing when there is no file. Failures are dropped.
    void WriteLine(const char16_t* text);
    bool IsOpen() const { return m_file.IsOpen(); }

  private:
    uniFile_C m_file;
    int m_lockFd = -1;
};

// The project manager's trace callback: passes its labels to the process's trace.
void DebugTraceCallback(const char16_t* text);
