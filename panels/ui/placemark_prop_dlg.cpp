/*
 * Shows one placemark in a dialog and writes the changes back. The constructor builds the widgets
 * and ends with LoadObject, which fills the labels and edits and leaves the photos to
 * FillPhotoList. That puts blank items into the model and starts a timer, on which
 * DecodeSomeThumbnails replaces the blanks in small batches. Attaching or detaching runs its
 * command right away, sets a flag and refills the list; done turns the flags into one photo event.
 * Name and description wait for OnOK, so Cancel drops them but keeps the photo changes.
 */
#include "panels/ui/placemark_prop_dlg.h"

#include <QDateTime>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QLocale>
#include <QPainter>
#include <QPlainTextEdit>
#include <QStandardItemModel>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "app/map_edit_events.h"
#include "app/options_store.h"
#include "app/photo_cmd_object.h"
#include "app/photo_events.h"
#include "app/program_resources.h"
#include "app/resource_ids.h"
#include "app/track_cmd_object.h"
#include "app/ui/control_id.h"
#include "app/ui/localized_text.h"
#include "app/ui/ok_cancel_buttons.h"
#include "app/ui/ui_prompts.h"
#include "base/x_message_box_params.h"
#include "photo/photo.h"
#include "photo/photo_manager.h"
#include "platform/image_kit.h"
#include "store/objects/field_definition.h"
#include "store/objects/field_value.h"
#include "store/objects/poi.h"
#include "store/objects/type_record.h"
#include "store/objects/view_point.h"
#include "store/objects/visual_style.h"
#include "store/objects/waypoint.h"
#include "store/records/object_records.h"
#include "store/values/coord_value.h"
#include "store/values/lat_long_text.h"
#include "store/values/unit_formatter.h"

namespace {

// Thumbnails decoded between two turns of the event loop: the dialog answers meanwhile.
constexpr int kThumbsPerTurn = 4;
// 100-nanosecond units from 1601-01-01 to 1970-01-01.
constexpr int64_t kFileTimeEpoch = 116444736000000000LL;

// Label and pattern pairs, parted by bars and closed by two of them: in the BMP entry the part
// with the brackets is what the user reads, the part after it what is matched. A new entry needs
// both halves, or the pairs behind it shift by one.
const QString kPhotoFilter = QStringLiteral(
    "Photo File (all photo type)|*.BMP;*.DIB;*.RLE;*.JPG;*.JPEG;*.JPE;*.JFIF;*.GIF;*.TIF;*.TIFF;"
    "*.PNG|BMP (*.BMP;*.DIB;*.RLE)|*.BMP;*.DIB;*.RLE|JPEG (*.JPG;*.JPEG;*.JPE;*.JFIF)|*.JPG;"
    "*.JPEG;*.JPE;*.JFIF|GIF (*.GIF)|*.GIF|TIFF (*.TIF;*.TIFF)|*.TIF;*.TIFF|PNG (*.PNG)|*.PNG|"
    "All files|*.*||");

QString Text(const std::u16string& text) {
    return QString::fromStdU16String(text);
}

// The placemark's "Description": the value of the last field of its type of that name that the
// placemark has.
std::u16string DescriptionOf(const wivPOI_C* poi) {
    std::u16string text;
    wivObjList defs;
    wivType_ListValDefs(wivObj_GetType(poi), defs, false);
    for (auto* pos = defs.GetHeadPosition(); pos;) {
        auto* def = static_cast<wivFieldDef_C*>(defs.GetNext(pos));
        const char16_t* name = wivValD_GetName(def);
        // A definition may have no name, and a string must not be built from null, so that is
        // tested first.
        if (!name || std::u16string(name) != u"Description") continue;
        // The loop goes on after a match, which lets a later field win. A value without text still
        // counts and sets the result back to empty, whereas a field the placemark has no value for
        // leaves the earlier text alone.
        if (wivValue_C* value = wivPOI_GetValue(def, poi)) {
            const char16_t* held = wivVal_GetText(value);
            text = held ? held : u"";
        }
    }
    return text;
}

// Joins the halves to a count of 100-nanosecond units since 1601, takes off the display offset and
// turns the rest into milliseconds since 1970. A minute is 60 * 10,000,000 = 600,000,000 units, a
// millisecond 10,000. For halves that make exactly kFileTimeEpoch, an offset of 0 shows 00:00:00
// on 1970-01-01 and an offset of 60 shows 23:00:00 on the day before.
QString DateTimeText(uint32_t high, uint32_t low) {
    // The high half is widened before the shift, because shifting a 32-bit value by 32 is
    // undefined.
    const int64_t fileTime = int64_t((uint64_t(high) << 32) | low);
    const int64_t shown =
        fileTime - int64_t(CPhotoManager::Instance().GetDisplayTimeOffset()) * 600000000LL;
    // Read as UTC so that Qt adds no time zone: the offset above is the sole shift.
    const QDateTime at = QDateTime::fromMSecsSinceEpoch((shown - kFileTimeEpoch) / 10000, Qt::UTC);
    if (!at.isValid()) return QStringLiteral("-");
    const QLocale locale = QLocale::system();
    // The date follows the system locale, while the time keeps its 24-hour form in any locale.
    return QStringLiteral("%1 %2").arg(locale.toString(at.date(), QLocale::ShortFormat),
                                       at.time().toString(QStringLiteral("HH:mm:ss")));
}

// Copies the pixels, so the image may outlive the raster. The raster's rows follow each other
// without padding, hence row y starts at y * width; on the image's side scanLine finds the row,
// whatever its stride.
QImage FromRaster(const platform::RasterImage& raster) {
    QImage image(raster.width, raster.height, QImage::Format_RGB32);
    for (int y = 0; y < raster.height; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(image.scanLine(y));
        // The cast comes before the product, so that a large picture's offset is not computed in
        // int.
        std::copy_n(raster.pixels.data() + size_t(y) * raster.width, raster.width, row);
    }
    return image;
}

}  // namespace

// The widgets are children of the dialog and go with it. The placemark is borrowed: it may be
// null, and otherwise has to stay valid as long as the dialog uses it.
CPlacemarkPropDlg::CPlacemarkPropDlg(wivPOI_C* poi, QWidget* parent)
    : QDialog(parent),
      m_poi(poi),
      m_name(Named(new QLineEdit(this), kCtlPlacemarkName)),
      m_dateTime(Named(new QLabel(this), kCtlPlacemarkDateTime)),
      m_latitude(Named(new QLabel(this), kCtlPlacemarkLatitude)),
      m_longitude(Named(new QLabel(this), kCtlPlacemarkLongitude)),
      m_altitude(Named(new QLabel(this), kCtlPlacemarkAltitude)),
      m_attach(Named(new QToolButton(this), kCtlPlacemarkAttach)),
      m_detach(Named(new QToolButton(this), kCtlPlacemarkDetach)),
      m_list(Named(new QListView(this), kCtlPlacemarkPhotoList)),
      m_photos(new QStandardItemModel(this)),
      m_description(Named(new QPlainTextEdit(this), kCtlPlacemarkDescription)),
      m_thumbTimer(new QTimer(this)) {
    setWindowTitle(LocalizedText(kStrPlaceMarkProperty));
    setSizeGripEnabled(true);
    auto* top = new QGridLayout();
    top->addWidget(new QLabel(LocalizedText(kStrNameLabel), this), 0, 0);
    top->addWidget(m_name, 0, 1);

    auto* gps = new QGroupBox(LocalizedText(kStrGpsInfo), this);
    auto* rows = new QGridLayout(gps);
    const std::pair<uint32_t, QLabel*> values[] = {{kStrDateTimeLabel, m_dateTime},
                                                   {kStrLatitudeLabel, m_latitude},
                                                   {kStrLongitudeLabel, m_longitude},
                                                   {kStrAltitudeLabel, m_altitude}};
    int row = 0;
    for (const auto& [label, value] : values) {
        rows->addWidget(new QLabel(LocalizedText(label), gps), row, 0);
        rows->addWidget(value, row++, 1);
    }
    rows->setColumnStretch(1, 1);

    auto* photoRow = new QHBoxLayout();
    photoRow->addWidget(new QLabel(LocalizedText(kStrPhotosLabel), this));
    photoRow->addStretch(1);
    // One id gives a button both its icon and its tooltip, so it has to exist as an icon resource
    // and as a string.
    for (auto [button, icon] :
         {std::pair{m_attach, kStrAttachPhotos}, {m_detach, kStrDetachPhotos}}) {
        button->setIcon(QIcon(QString::fromStdString(IconResourcePath(icon))));
        button->setToolTip(LocalizedText(icon));
        photoRow->addWidget(button);
    }
    connect(m_attach, &QToolButton::clicked, this, &CPlacemarkPropDlg::OnAttachPhotos);
    connect(m_detach, &QToolButton::clicked, this, &CPlacemarkPropDlg::OnDetachPhotos);

    m_list->setViewMode(QListView::IconMode);
    m_list->setIconSize(QSize(kThumbWidth, kThumbHeight));
    m_list->setResizeMode(QListView::Adjust);
    m_list->setMovement(QListView::Static);
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setUniformItemSizes(true);
    m_list->setModel(m_photos);
    // Only a click changes the detach button, as the list's own click notice does.
    m_list->viewport()->installEventFilter(this);

    // With an interval of 0 the timer fires once the waiting events are worked off, so clicks and
    // repaints get their turn between two batches.
    m_thumbTimer->setInterval(0);
    connect(m_thumbTimer, &QTimer::timeout, this, &CPlacemarkPropDlg::DecodeSomeThumbnails);

    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    QDialogButtonBox* buttons = OkCancelButtons(this);
    // Goes to OnOK and not straight to accept, because OnOK may refuse to close the dialog.
    connect(buttons, &QDialogButtonBox::accepted, this, &CPlacemarkPropDlg::OnOK);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(gps);
    layout->addLayout(photoRow);
    layout->addWidget(m_list, 1);
    layout->addWidget(new QLabel(LocalizedText(kStrDescriptionLabel), this));
    layout->addWidget(m_description, 1);
    layout->addWidget(line);
    layout->addWidget(buttons);
    resize(480, 620);
    // Comes last: it writes to the widgets and the model made above and may start the timer.
    LoadObject();
}

CPlacemarkPropDlg::~CPlacemarkPropDlg() = default;

// Draws onto a white canvas and returns that canvas untouched when a step fails: no image kit, no
// usable size, or nothing decoded. Callers therefore get an image of the same size in each case
// and need no error path.
QImage CPlacemarkPropDlg::Thumbnail(const std::u16string& path) {
    QImage thumb(kThumbWidth, kThumbHeight, QImage::Format_RGB888);
    thumb.fill(Qt::white);
    platform::ImageKit* kit = platform::GetImageKit();
    int width = 0, height = 0;
    if (!kit || !kit->ReadSize(path, &width, &height) || width <= 0 || height <= 0) return thumb;
    // The smaller ratio makes both sides fit. A picture of 1000 x 2000 gives min(0.12, 0.045) =
    // 0.045, thus 45 x 90, drawn 37 pixels from the left. One of 60 x 45 is enlarged by 2.
    const double scale = std::min(double(kThumbWidth) / width, double(kThumbHeight) / height);
    // Adding 0.5 rounds to the nearest pixel. The lower bound is for very long pictures: 20000 x
    // 50 is scaled by 0.006, so its height of 0.3 would become 0 and is raised to 1.
    const int w = std::clamp(int(width * scale + 0.5), 1, kThumbWidth);
    const int h = std::clamp(int(height * scale + 0.5), 1, kThumbHeight);
    platform::RasterImage scaled;
    if (!kit->LoadScaled(path, w, h, &scaled) || scaled.IsEmpty()) return thumb;
    QPainter painter(&thumb);
    // Centred by the size that was really decoded, which need not be the w and h asked for.
    painter.drawImage((kThumbWidth - scaled.width) / 2, (kThumbHeight - scaled.height) / 2,
                      FromRaster(scaled));
    return thumb;
}

// Fills the dialog from the placemark. Without one it empties the texts and returns before the
// photo list; FillPhotoList, OnAttachPhotos and OnOK test m_poi for themselves.
void CPlacemarkPropDlg::LoadObject() {
    if (!m_poi) {
        for (QLabel* value : {m_dateTime, m_latitude, m_longitude, m_altitude}) value->clear();
        m_name->clear();
        m_description->clear();
        UpdateDetachButton();
        return;
    }
    const char16_t* name = wivObj_GetName(m_poi);
    m_name->setText(Text(name ? name : u""));

    // A placemark shown by a track's view point has the fix of that track point.
    wivGeoPos pos = wivPOI_GetGeoPos(m_poi);
    uint32_t high = 0, low = 0;
    bool timed = false;
    wivObjList vps;
    wivWayPoint_C* wp = nullptr;
    // Of several view points the first decides. If it has no track point, wp stays null and the
    // placemark's own position and time are shown.
    if (wivPOI_CollectVPs(m_poi, vps) > 0) {
        auto* first = vps.GetHeadPosition();
        wp = wivVP_GetWayPoint(static_cast<wivViewPoint_C*>(vps.GetNext(first)));
    }
    if (wp) {
        pos = wivWayPoint_GetGeoPos(wp);
        double speed = 0;
        // A track point whose time is zero in both halves counts as untimed and shows a dash
        // instead of a date in 1601.
        timed = wivWayPoint_GetLogData(wp, &high, &low, &speed) && (high || low);
    } else {
        timed = wivObj_GetStartTimeProps(m_poi, &high, &low);
    }
    m_dateTime->setText(timed ? DateTimeText(high, low) : QStringLiteral("-"));
    // An altitude at or below kGeoNoValue counts as missing and must not reach the formatter as a
    // number.
    if (pos.alt > kGeoNoValue) {
        std::u16string value, unit;
        GetUnitFormatter().FormatAltitude(pos.alt, value, unit);
        m_altitude->setText(QStringLiteral("%1 %2").arg(Text(value), Text(unit)));
    } else {
        m_altitude->setText(QStringLiteral("-"));
    }
    m_latitude->setText(Text(LatLongText(pos.lat, CCoordValue::kLatitude, g_LatLongUnit)));
    m_longitude->setText(Text(LatLongText(pos.lon, CCoordValue::kLongitude, g_LatLongUnit)));
    FillPhotoList();
    m_description->setPlainText(Text(DescriptionOf(m_poi)));
    UpdateDetachButton();
}

// Rebuilds the list from the photo manager, so it also serves after an attach or a detach.
// Clearing the model drops the selection too, which is why the detach button is brought up to date
// at the end.
void CPlacemarkPropDlg::FillPhotoList() {
    m_photos->clear();
    m_list->setUpdatesEnabled(false);
    std::vector<CPhoto*> photos;
    if (m_poi) CPhotoManager::Instance().FindPhotosOfObject(m_poi, photos);
    QImage blank(kThumbWidth, kThumbHeight, QImage::Format_RGB888);
    blank.fill(Qt::white);
    const QIcon waiting(QPixmap::fromImage(blank));
    for (const CPhoto* photo : photos) {
        auto* item = new QStandardItem(waiting, Text(photo->GetFileName()));
        // Three roles in a row: the original path, by which OnDetachPhotos names the photo to the
        // command; the path the picture is read from; and whether its thumbnail has been decoded.
        item->setData(Text(photo->GetOrgPath()), kPhotoRole);
        item->setData(Text(photo->GetPath()), kPhotoRole + 1);
        item->setData(false, kPhotoRole + 2);
        m_photos->appendRow(item);
    }
    // The pictures are decoded a few at a time, so that many large photos keep the dialog
    // answering.
    m_pending = int(photos.size());
    // Starting a running timer just restarts it. If a refill finds no photos while the timer still
    // runs, the next DecodeSomeThumbnails stops it.
    if (m_pending > 0) m_thumbTimer->start();
    m_list->setUpdatesEnabled(true);
    m_list->viewport()->update();
    UpdateDetachButton();
}

// Decodes the first few unmarked items, then returns to the event loop. Ten photos take turns of
// 4, 4 and 2, m_pending going 10, 6, 2, 0, where the timer stops. Looking for the mark from the
// top, not going on from a remembered row, keeps this right when FillPhotoList replaces the items
// between two turns.
void CPlacemarkPropDlg::DecodeSomeThumbnails() {
    int done = 0;
    for (int row = 0; row < m_photos->rowCount() && done < kThumbsPerTurn; ++row) {
        QStandardItem* item = m_photos->item(row);
        if (item->data(kPhotoRole + 2).toBool()) continue;
        item->setIcon(QIcon(
            QPixmap::fromImage(Thumbnail(item->data(kPhotoRole + 1).toString().toStdU16String()))));
        // Marked whether or not the picture could be read: a bad file keeps its white thumbnail
        // and is not tried again on the next turn.
        item->setData(true, kPhotoRole + 2);
        --m_pending;
        ++done;
    }
    // No unmarked item was found, so the count is forced to 0 and the timer cannot go on firing
    // for nothing.
    if (done == 0) m_pending = 0;
    if (m_pending <= 0) m_thumbTimer->stop();
}

void CPlacemarkPropDlg::UpdateDetachButton() {
    m_detach->setEnabled(m_list->selectionModel() && m_list->selectionModel()->hasSelection());
}

// The filter sees the mouse release before the list does, when the selection may still change. The
// zero delay puts the update behind the list's own handling, and passing the event on lets that
// handling happen.
bool CPlacemarkPropDlg::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_list->viewport() && event->type() == QEvent::MouseButtonRelease)
        QTimer::singleShot(0, this, &CPlacemarkPropDlg::UpdateDetachButton);
    return QDialog::eventFilter(watched, event);
}

void CPlacemarkPropDlg::OnAttachPhotos() {
    if (!m_poi) return;
    const QStringList files = Prompts().OpenFiles(this, kPhotoFilter);
    if (files.isEmpty()) return;
    std::vector<std::u16string> paths;
    for (const QString& file : files) paths.push_back(file.toStdU16String());
    // The photo panes hear of it when the dialog closes, once.
    if (photoCmdObj_C::Instance()->AttachPhoto(m_poi, paths, false)->status != kCmdSuccess) return;
    // Set after the command succeeded, so a refused attach leaves the list as it is and gives done
    // nothing to announce.
    m_attached = true;
    FillPhotoList();
}

// The paths are collected before the command and the refill, because FillPhotoList deletes the
// items they are read from.
void CPlacemarkPropDlg::OnDetachPhotos() {
    const QModelIndexList selected = m_list->selectionModel()->selectedIndexes();
    if (selected.isEmpty()) return;
    std::vector<int> rows;
    for (const QModelIndex& index : selected) rows.push_back(index.row());
    // Selected indexes come in no promised order; sorting hands the command the photos from top to
    // bottom.
    std::sort(rows.begin(), rows.end());
    std::vector<std::u16string> photos;
    for (int row : rows)
        photos.push_back(m_photos->item(row)->data(kPhotoRole).toString().toStdU16String());
    if (photoCmdObj_C::Instance()->DetachPhoto(photos, false)->status != kCmdSuccess) return;
    m_detached = true;
    FillPhotoList();
}

void CPlacemarkPropDlg::OnOK() {
    if (!m_poi) return accept();
    PlacemarkProps props;
    props.name = m_name->text().toStdU16String();
    props.description = m_description->toPlainText().toStdU16String();
    const wivVStyle_C* style = wivObj_GetVStyle(m_poi);
    // The dialog has no control for the icon, so the present icon name goes along with the edited
    // values.
    if (style && style->fVSIconName) props.iconName = style->fVSIconName;
    // Without its type a placemark has no field to keep a description in.
    if (!wivObj_GetType(m_poi) && !props.description.empty()) {
        Prompts().Message(this, LocalizedMessage(kStrNoTypeForDescription),
                          kXmbOk | kXmbIconExclamation);
        // The dialog stays open with the typed text kept, and nothing has been written up to here.
        m_description->setFocus();
        return;
    }
    // Runs before accept, which leads to done: the new properties are set before the photo event
    // goes out.
    trackCmdObj_C::Instance()->SetObjectProperty(m_poi, props);
    accept();
}

// Both accept and reject end here, so the photo event goes out on Cancel as well. If photos were
// attached and detached in one session, the single event says kPhotosAdded.
void CPlacemarkPropDlg::done(int result) {
    m_thumbTimer->stop();
    if (m_attached || m_detached)
        FirePhotoChange(m_sender.Get(), m_attached ? kPhotosAdded : kPhotosRemoved);
    // Reset so that showing and closing the same dialog again does not repeat the event.
    m_attached = m_detached = false;
    QDialog::done(result);
}
