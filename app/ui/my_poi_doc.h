// CmyPOIDoc: the tracker's document. It holds no project data itself: the project lives in the
// project manager, and the document carries out the project operations on it (create, open,
// save, save under another name, export to a project file, delete, import), keeps the window
// title and the modified flag, asks whether to save before the project is replaced, and brings
// the panes and the track editor's map pages up to date after each operation.
#pragma once

#include <QString>
#include <cstdint>
#include <string>

#include "app/icon_image_pool.h"
#include "app/photo_events.h"
#include "app/prj_document.h"
#include "app/ui/track_editor_pages.h"

class CMainFrame;

class CmyPOIDoc : public prjDocument_A {
  public:
    // Registers on the program bus.
    CmyPOIDoc();
    ~CmyPOIDoc() override;
    CmyPOIDoc(const CmyPOIDoc&) = delete;
    CmyPOIDoc& operator=(const CmyPOIDoc&) = delete;

    // The frame that shows the document: its title and panes follow the document.
    void SetFrame(CMainFrame* frame);
    // Asks the save question before the user's close of the frame, and opens the project files
    // dropped on it.
    void ConnectFrame(CMainFrame& frame);

    // The new-document step: the document starts empty (map pages removed).
    bool OnNewDocument();

    bool NewProject(const std::u16string& name, const std::u16string& templateName,
                    bool report) override;
    bool OpenProject(const std::u16string& name) override;
    bool SaveProject() override;
    bool SaveProjectAs(const std::u16string& name) override;
    prjOutcome ExportProject(const std::u16string& name, const std::u16string& path) override;
    bool DeleteProject(const std::u16string& name) override;
    std::u16string ImportProjectArchive(const std::u16string& path, int32_t flag) override;
    bool AfterSaveQuestion(const std::function<bool()>& replace) override;

    // Rebuilds the photo lists, the destinations, the map pages and the panes from the active
    // project. preloadDestinations: a new project, which takes the preloaded destinations when
    // the options say so.
    void UpdateContents(bool preloadDestinations = false);
    // The Save and Save As commands: exports the project to the project file last written or
    // read (when reusePath is set and there is one) or to one the user chooses. True when it
    // was saved.
    bool SaveProjectFileDialog(const std::u16string& name, bool reusePath);
    // "Save changes to ...?" while the project is modified: Yes saves (true only when that
    // worked), No lets the changes go, Cancel keeps everything (false).
    bool SaveModified();
    // The user's close of the frame: true when it may go ahead.
    bool CanCloseFrame();
    // Opens the project file with the openProject command, after the save question.
    void OpenDocumentFile(const QString& path);
    // "New Project": a new project named "Untitled", after the save question.
    void OnFileNew();
    // "Open Project...": the project file the user chooses, after the save question.
    void OnFileOpen();

    bool IsModified() const override { return m_modified; }
    void SetModifiedFlag(bool modified) override;
    void ShowMessage(const char16_t* text) override;

    const QString& GetTitle() const { return m_title; }
    void SetTitle(const QString& title);
    // The project file last written or read; empty after a new project.
    const std::u16string& LastProjectFile() const { return m_lastProjectFile; }
    int32_t ListenerKey() const { return m_events.Get(); }
    CTrackEditorPages& MapPages() { return m_mapPages; }

  private:
    // The openProject command on the file, the save question answered already.
    void OpenProjectFile(const QString& path);
    // Removes the map pages and clears the photo view's photo.
    void RemoveContents();
    // The project manager closed the active project (deleted or replaced): the document shows
    // none and has no changes left to ask about.
    void ForgetClosedProject();
    // True when the user agrees that the workspace project of the name, not the active one,
    // is replaced.
    bool AskReplaceProject(const std::u16string& name);
    // Hands every line of the active project to the sport log.
    void GiveTracksToSportLog();
    void FireProjectChange();
    void OnLogChange(const EvtLogChange& change);
    void OnPhotoChange(const EvtPhotoChange& change);
    void OnDBModified(const EvtDBModified&) { SetModifiedFlag(true); }

    CMainFrame* m_frame = nullptr;
    IconPool m_prjIconListHdl;
    CTrackEditorPages m_mapPages;
    QString m_title;
    std::u16string m_lastProjectFile;
    bool m_modified = false;
    // The user answered the save question for the command now running: not asked again.
    bool m_saveAnswered = false;
    CEventListener<&CmyPOIDoc::OnLogChange, &CmyPOIDoc::OnPhotoChange, &CmyPOIDoc::OnDBModified>
        m_events{this};
};
