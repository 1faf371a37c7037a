// The wizard that sends tracks of the open project to the JogNote training diary as workouts:
// the user ticks tracks, gives each a sport type and a diary text, enters the account, and
// Finish signs in once and posts one workout per track.
#pragma once

#include <QWizard>
#include <QWizardPage>
#include <cstdint>
#include <vector>

#include "panels/ui/select_track_dlg.h"
#include "upload/jognote_client.h"
#include "upload/jognote_upload_item.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class quvoProgress_C;
class CUploadJogNoteWizard;
class CUploadProgress;

class CJogNoteSelTrackDlg : public QWizardPage {
    Q_OBJECT

  public:
    explicit CJogNoteSelTrackDlg(CUploadJogNoteWizard& wizard);
    CSelTrackGridListWnd* Grid() const { return m_grid; }
    // Rebuilds the wizard's upload list from the ticked rows; refuses to leave without one.
    bool validatePage() override;

  private:
    CUploadJogNoteWizard& m_wizard;
    CSelTrackGridListWnd* m_grid;
};

class CJogNoteUploadSettingDlg : public QWizardPage {
    Q_OBJECT

  public:
    explicit CJogNoteUploadSettingDlg(CUploadJogNoteWizard& wizard);
    // Refills the track list and sets every item's sport type to its default; each time the
    // page is shown.
    void Refresh();
    QComboBox* Tracks() const { return m_tracks; }
    QLineEdit* Diary() const { return m_diary; }
    QRadioButton* Jog() const { return m_jog; }
    QRadioButton* Walk() const { return m_walk; }
    QRadioButton* Bike() const { return m_bike; }

  private:
    void FillTrackCombo();
    void ShowSelectedItem();
    CUploadJogNoteItem* SelectedItem();
    void OnSport(const char16_t* type, bool on);

    CUploadJogNoteWizard& m_wizard;
    QComboBox* m_tracks;
    QLineEdit* m_diary;
    QRadioButton* m_jog;
    QRadioButton* m_walk;
    QRadioButton* m_bike;
};

class CJogNoteAccountSettingDlg : public QWizardPage {
    Q_OBJECT

  public:
    explicit CJogNoteAccountSettingDlg(CUploadJogNoteWizard& wizard);
    // The first time the page is shown: the site link and the remembered account.
    void initializePage() override;
    // At Finish: false, with a message, when a field is empty; else hands the account to the
    // wizard and remembers it (or forgets it) as the box says.
    bool ApplySettings();
    QLineEdit* Mail() const { return m_mail; }
    QLineEdit* Password() const { return m_password; }
    QCheckBox* Remember() const { return m_remember; }

  private:
    CUploadJogNoteWizard& m_wizard;
    QLineEdit* m_mail;
    QLineEdit* m_password;
    QCheckBox* m_remember;
    QLabel* m_site;
    bool m_initialised = false;
};

class CUploadJogNoteWizard : public QWizard {
    Q_OBJECT

  public:
    CUploadJogNoteWizard(const QString& caption, QWidget* parent, int firstPage = 0);
    ~CUploadJogNoteWizard() override;

    void AddPages();
    // Signs in and sends every item; true when every track was accepted. While a request
    // waits, the progress dialog comes up and its Cancel ends the run at once, without a
    // message.
    bool UploadAll();
    // Shows the message of an HTTP status that ended the run (0: no reply).
    void HttpStatusText(int32_t status);
    bool Result() const { return m_result; }

    std::vector<CUploadJogNoteItem>& UploadList() { return m_uploadList; }
    JogNoteAccount& Account() { return m_account; }
    CJogNoteSelTrackDlg* TrackPage() const { return m_trackPage; }
    CJogNoteUploadSettingDlg* SettingsPage() const { return m_settingsPage; }
    CJogNoteAccountSettingDlg* AccountPage() const { return m_accountPage; }

    // How long a refused workout waits before it is sent again.
    static int RetryDelayMs;

  protected:
    void accept() override;

  private:
    // Date, metres, seconds and route of every item, the dialog showing how far it got.
    void BuildWorkout(quvoProgress_C& progress);
    // Sends every item once signed in; false when a refusal ended the run (its message shown)
    // or the user cancelled.
    bool UploadWorkouts(JogNoteClient& client, CUploadProgress& progress);

    std::vector<CUploadJogNoteItem> m_uploadList;
    JogNoteAccount m_account;
    CJogNoteSelTrackDlg* m_trackPage;
    CJogNoteUploadSettingDlg* m_settingsPage;
    CJogNoteAccountSettingDlg* m_accountPage;
    bool m_result = false;
    int m_firstPage = 0;
};

// The text a status that ended the run shows.
QString JogNoteStatusText(int32_t status);
