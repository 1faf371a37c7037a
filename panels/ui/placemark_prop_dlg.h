// CPlacemarkPropDlg: the properties of one placemark: its name, the time and position of its
// GPS fix, its altitude, the photos attached to it as thumbnails, and its description. OK runs
// the objectProperty command with name and description; photos are attached and detached at
// once through the photo commands, and the photo panes hear of it once, when the dialog closes.
#pragma once

#include <QDialog>
#include <QImage>
#include <string>

#include "app/cmd_listener_key.h"
#include "app/resource_ids.h"

class QLabel;
class QLineEdit;
class QListView;
class QPlainTextEdit;
class QStandardItemModel;
class QTimer;
class QToolButton;
struct wivPOI_C;

class CPlacemarkPropDlg : public QDialog {
    Q_OBJECT

  public:
    // The controls tests and callers find, by the names they use (app/resource_ids.h numbers
    // them).
    static constexpr int kAltitudeId = kCtlPlacemarkAltitude;
    static constexpr int kAttachId = kCtlPlacemarkAttach;
    static constexpr int kDateTimeId = kCtlPlacemarkDateTime;
    static constexpr int kDescriptionId = kCtlPlacemarkDescription;
    static constexpr int kDetachId = kCtlPlacemarkDetach;
    static constexpr int kLatitudeId = kCtlPlacemarkLatitude;
    static constexpr int kLongitudeId = kCtlPlacemarkLongitude;
    static constexpr int kNameId = kCtlPlacemarkName;
    static constexpr int kThumbWidth = 120;
    static constexpr int kThumbHeight = 90;
    // The item data of a photo: the path the library knows it by.
    static constexpr int kPhotoRole = Qt::UserRole + 1;

    CPlacemarkPropDlg(wivPOI_C* poi, QWidget* parent);
    ~CPlacemarkPropDlg() override;

    // The thumbnail of a picture file: scaled while decoding to fit 120 x 90 and centred on
    // white; all white for a file that is no picture.
    static QImage Thumbnail(const std::u16string& path);

    QStandardItemModel* PhotoModel() const { return m_photos; }
    // How many thumbnails are still to be decoded.
    int PendingThumbnails() const { return m_pending; }

    void OnAttachPhotos();
    void OnDetachPhotos();
    void done(int result) override;

  private:
    void LoadObject();
    void FillPhotoList();
    void DecodeSomeThumbnails();
    void UpdateDetachButton();
    void OnOK();
    bool eventFilter(QObject* watched, QEvent* event) override;

    wivPOI_C* m_poi;
    QLineEdit* m_name;
    QLabel* m_dateTime;
    QLabel* m_latitude;
    QLabel* m_longitude;
    QLabel* m_altitude;
    QToolButton* m_attach;
    QToolButton* m_detach;
    QListView* m_list;
    QStandardItemModel* m_photos;
    QPlainTextEdit* m_description;
    QTimer* m_thumbTimer;
    int m_pending = 0;
    // Photos were attached or detached while the dialog was open.
    bool m_attached = false;
    bool m_detached = false;
    cmdListenerKey_C m_sender;
};
