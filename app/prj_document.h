// The project document as the project commands use it. The document belongs to the user
// interface, which implements this interface and announces its document once it exists; the
// project manager sees the same object through prjDocListener_A.
#pragma once

#include <cstdint>
#include <string>

#include "store/projects/project_doc_listener.h"

class prjDocument_A : public prjDocListener_A {
  public:
    // Each operation shows its own error to the user and answers whether it succeeded.
    // Creates a project of the name (from the template when one is named) and makes it the
    // active one.
    virtual bool NewProject(const std::u16string& name, const std::u16string& templateName,
                            bool report) = 0;
    // Makes the workspace project of the name the active one.
    virtual bool OpenProject(const std::u16string& name) = 0;
    // Imports a project file into the workspace; the imported project's name, empty when
    // nothing was imported.
    virtual std::u16string ImportProjectArchive(const std::u16string& path, int32_t flag) = 0;
};

// Null withdraws the document.
void SetPrjDocument(prjDocument_A* document);
// The document, null while there is none.
prjDocument_A* GetPrjDocument();
