// What the project manager needs of the application's document. The application implements it
// and hands it to CProjectMgr::SetDocument, so the store does not depend on the application.
#pragma once

class prjDocListener_A {
  public:
    virtual ~prjDocListener_A() = default;

    // The document's modified flag as last set; saving does nothing while it is false.
    virtual bool IsModified() const = 0;
    // Stores the flag and shows it in the title ("*" after the project's name).
    virtual void SetModifiedFlag(bool modified) = 0;
    // Tells the user of a failure the manager reports itself, in a message box with an OK
    // button.
    virtual void ShowMessage(const char16_t* text) = 0;
};
