// Asked before reading the device log: the log alone, or the log and then the photos of a folder,
// which the read tracks geotag.
#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class CDlgReadLogAndPhoto : public QDialog {
    Q_OBJECT

  public:
    explicit CDlgReadLogAndPhoto(QWidget* parent);

    // After OK: the folder typed or browsed, and whether its photos are to be imported (only
    // with a folder).
    const QString& PhotoFolder() const { return m_photoFolder; }
    bool ImportPhotos() const { return m_importPhotos; }

  private:
    void EnableFolder();
    void OnBrowse();
    void OnOk();

    QRadioButton* m_logOnly;
    QRadioButton* m_withPhotos;
    QLabel* m_folderLabel;
    QLineEdit* m_folder;
    QPushButton* m_browse;
    QString m_photoFolder;
    bool m_importPhotos = false;
};
