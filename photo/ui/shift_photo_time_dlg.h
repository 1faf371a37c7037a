// CShiftPhotoTimeDlg: asks by how much to move the photos' shot times (a sign, days, hours,
// minutes and seconds) and for which photos: all, those selected in the photo list, or those of
// one camera model. It changes nothing itself; OnShiftPhotoTime hands its values to the
// program's "shiftPhotoTime" command.
#pragma once

#include <QDialog>
#include <cstdint>
#include <string>

#include "app/photo_library_link.h"

class CPhotoManager;
class QComboBox;
class QLineEdit;
class QRadioButton;

class CShiftPhotoTimeDlg : public QDialog {
    Q_OBJECT

  public:
    // The camera list holds the library's camera models, the first one chosen.
    explicit CShiftPhotoTimeDlg(CPhotoManager& library, QWidget* parent = nullptr);

    bool GetAddTime() const { return m_bAddTime; }
    int32_t GetDays() const { return m_nDays; }
    int32_t GetHours() const { return m_nHours; }
    int32_t GetMinutes() const { return m_nMinutes; }
    int32_t GetSeconds() const { return m_nSeconds; }
    // PhotoShiftRule: 0 all photos, 1 selected photos, 2 by camera.
    int32_t GetRule() const { return m_nRule; }
    const std::u16string& GetCamera() const { return m_strCamera; }
    PhotoTimeShift_S GetShift() const;

  private:
    void LocalizeTexts();
    void UpdateSignButtons();
    void UpdateRuleButtons();
    void OnBnClickedOk();

    bool m_bAddTime = true;
    int32_t m_nDays = 0;
    int32_t m_nHours = 0;
    int32_t m_nMinutes = 0;
    int32_t m_nSeconds = 0;
    int32_t m_nRule = 2;
    std::u16string m_strCamera;

    QRadioButton* m_plus;
    QRadioButton* m_minus;
    QLineEdit* m_days;
    QLineEdit* m_hours;
    QLineEdit* m_minutes;
    QLineEdit* m_seconds;
    QRadioButton* m_allPhotos;
    QRadioButton* m_selectedPhotos;
    QRadioButton* m_byCamera;
    QComboBox* m_camera;
};

// "Shift Photo Time...": shows the dialog and, on OK, moves the times through the program's
// command, which records itself. Cancel does nothing.
void OnShiftPhotoTime(CPhotoManager& library, QWidget* parent);
