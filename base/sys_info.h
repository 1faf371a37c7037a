// The program's own build date, notice, file name and folder.
#pragma once

// One per process.
class quvoSys_C {
  public:
    quvoSys_C();
    ~quvoSys_C();
    quvoSys_C(const quvoSys_C&) = delete;
    quvoSys_C& operator=(const quvoSys_C&) = delete;

    // Copies the build date and notice, and the executable's folder (with its trailing '/')
    // and file name when its path names an existing file.
    void Init();

    // Each text is null until Init has set it; the name and folder stay null when the
    // executable's path cannot be read.
    const char16_t* GetBuildDate() const { return m_buildDate; }
    const char16_t* GetNotice() const { return m_notice; }
    const char16_t* GetFileName() const { return m_fileName; }
    const char16_t* GetFolder() const { return m_folder; }

  private:
    void FreeTexts();

    char16_t* m_buildDate;
    char16_t* m_notice;
    char16_t* m_fileName;
    char16_t* m_folder;
};

// The folder of the running executable with a trailing '/', in a process-wide buffer that the
// next call overwrites; empty when the executable's path does not name an existing file.
const char16_t* quvoGetExeFolder();
