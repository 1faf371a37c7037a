// The project document as the project commands use it. The document belongs to the user
// interface, which implements this interface and announces its document once it exists; the
// project manager sees the same object through prjDocListener_A.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "store/projects/project_doc_listener.h"

// What became of an operation that may put a question to the user first.
enum class prjOutcome {
    kDone,
    kFailed,
    // The user would not go on: nothing was changed.
    kDeclined,
};

class prjDocument_A : public prjDocListener_A {
  public:
    // Each operation shows its own error to the user and answers whether it succeeded.
    // Creates a project of the name (from the template when one is named) and makes it the
    // active one.
    virtual bool NewProject(const std::u16string& name, const std::u16string& templateName,
                            bool report) = 0;
    // Makes the workspace project of the name the active one.
    virtual bool OpenProject(const std::u16string& name) = 0;
    // Carries the active project's changes into its workspace folder.
    virtual bool SaveProject() = 0;
    // Goes on with a copy of the active project under the name.
    virtual bool SaveProjectAs(const std::u16string& name) = 0;
    // Writes the project of the name to the project file, then goes on with the workspace
    // project named like the file (the active project saved under that name).
    virtual prjOutcome ExportProject(const std::u16string& name, const std::u16string& path) = 0;
    // Deletes the workspace project, asking first when it is the active one.
    virtual bool DeleteProject(const std::u16string& name) = 0;
    // Imports a project file into the workspace; the imported project's name, empty when
    // nothing was imported. A file that may replace the active project asks about its unsaved
    // changes first; one that replaced it leaves no project active.
    virtual std::u16string ImportProjectArchive(const std::u16string& path, int32_t flag) = 0;
    // Runs replace, which may replace the active project, once the user was asked whether to
    // save its unsaved changes, as the menu commands ask before they replace it; not asked
    // again while replace runs. False, without running it, when the user cancels or the save
    // fails.
    virtual bool AfterSaveQuestion(const std::function<bool()>& replace) { return replace(); }
};

// Null withdraws the document.
void SetPrjDocument(prjDocument_A* document);
// The document, null while there is none.
prjDocument_A* GetPrjDocument();
