// CmyPOIDoc: the tracker's document. It holds no project data itself: the project lives in the
// project manager, and the document carries out the project operations on it, keeps the
// window title and the modified flag, and brings the panes up to date after each operation.
#pragma once

#include <QString>
#include <cstdint>
#include <string>

#include "app/icon_image_pool.h"
#include "app/prj_document.h"

class CMainFrame;

class CmyPOIDoc : public prjDocument_A {
  public:
    // Registers on the program bus.
    CmyPOIDoc();
    ~CmyPOIDoc() override;
    CmyPOIDoc(const CmyPOIDoc&) = delete;
    CmyPOIDoc& operator=(const CmyPOIDoc&) = delete;

    // The frame that shows the document: its title and panes follow the document.
    void SetFrame(CMainFrame* frame) { m_frame = frame; }

    // The new-document step of start-up: the document starts empty.
    bool OnNewDocument();

    bool NewProject(const std::u16string& name, const std::u16string& templateName,
                    bool report) override;
    bool OpenProject(const std::u16string& name) override;
    std::u16string ImportProjectArchive(const std::u16string& path, int32_t flag) override;

    bool IsModified() const override { return m_modified; }
    void SetModifiedFlag(bool modified) override;
    void ShowMessage(const char16_t* text) override;

    const QString& GetTitle() const { return m_title; }
    void SetTitle(const QString& title);
    // The file the project was last imported from; empty after a new project.
    const std::u16string& LastProjectFile() const { return m_lastProjectFile; }
    int32_t ListenerKey() const { return m_listenerKey; }

  private:
    // Brings the frame's photo panes and map page up to date with the active project.
    void UpdateContents();
    void FireProjectChange();
    static int32_t OnProjectEvent(int32_t sender, int32_t code, void* payload, void* self);

    CMainFrame* m_frame = nullptr;
    IconPool m_prjIconListHdl;
    QString m_title;
    std::u16string m_lastProjectFile;
    bool m_modified = false;
    int32_t m_listenerKey;
};
