#include "areamap/ui/raster_map_view.h"

#include <QImageReader>
#include <QPaintDevice>
#include <QPainter>
#include <QRectF>
#include <QString>
#include <QtGlobal>
#include <algorithm>
#include <cstring>
#include <utility>

#include "app/debug_dump_file.h"
#include "areamap/raster_map_placement.h"
#include "platform/regular_file.h"
#include "platform/utf16.h"

namespace {

// Qt's own cap on what one decode may allocate, in MiB: the largest map, with room for the
// decoder's own buffers.
constexpr int kDecodeAllocationLimitMb = 320;

// The JPEG decoder decodes a file that was cut short as far as it goes, fills the rest with grey
// and only warns; Qt's JPEG reader passes the warning to the log under its own category. While
// an object of this class lives, such a warning is noticed (and still logged as before).
class CutJpegWatch {
  public:
    CutJpegWatch() {
        s_seen = false;
        s_previous = qInstallMessageHandler(Handler);
    }
    ~CutJpegWatch() { qInstallMessageHandler(s_previous); }
    CutJpegWatch(const CutJpegWatch&) = delete;
    CutJpegWatch& operator=(const CutJpegWatch&) = delete;
    bool Seen() const { return s_seen; }

  private:
    static void Handler(QtMsgType type, const QMessageLogContext& context, const QString& text) {
        if (context.category && std::strcmp(context.category, "qt.gui.imageio.jpeg") == 0 &&
            text.contains(QStringLiteral("premature end"), Qt::CaseInsensitive)) {
            s_seen = true;
        }
        if (s_previous) s_previous(type, context, text);
    }

    static inline QtMessageHandler s_previous = nullptr;
    static inline bool s_seen = false;
};

}  // namespace

CRMapView& CRMapView::Instance() {
    static CRMapView layer;
    static const bool scanned = [] {
        for (const std::u16string& folder : RasterMapFolders()) layer.ScanFolder(folder);
        return true;
    }();
    (void)scanned;
    return layer;
}

CRMapView::CRMapView(int64_t decodedBudget)
    : m_images(static_cast<size_t>(std::max<int64_t>(decodedBudget, 0))) {}

void CRMapView::SetView(QPaintDevice* window, const wivGeoPos& centre, int level) {
    if (!window) return;
    m_window = window;
    m_viewport.SetView(centre.lon, centre.lat, level, window->width(), window->height());
}

void CRMapView::Draw(QPainter& painter) {
    if (!m_window) return;
    for (int i = 0; i < m_catalog.GetCount(); ++i) {
        RasterMapEntry& entry = m_catalog.GetEntry(i);
        RasterMapPlacement at;
        if (!PlaceRasterMap(entry, m_viewport, &at)) continue;
        const QImage* image = ImageOf(entry);
        if (!image) continue;
        painter.drawImage(QRectF(at.targetX, at.targetY, at.targetWidth, at.targetHeight), *image,
                          QRectF(at.sourceX, at.sourceY, at.sourceWidth, at.sourceHeight));
    }
}

const QImage* CRMapView::ImageOf(RasterMapEntry& entry) {
    if (m_failed.count(&entry)) return nullptr;
    if (const QImage* kept = m_images.Find(&entry)) return kept;
    // Room first, so that the decoded images never pass the budget by more than this one.
    m_images.MakeRoom(static_cast<size_t>(int64_t{entry.width} * entry.height * 4));
    QImage pixels;
    if (!Decode(entry, &pixels)) {
        m_failed.insert(&entry);
        CDebugDumpFile::Instance().WriteLine(
            (u">>Raster map dropped, its image cannot be decoded: " + entry.imagePath + u"\n")
                .c_str());
        return nullptr;
    }
    const auto bytes = static_cast<size_t>(pixels.sizeInBytes());
    return &m_images.Put(&entry, std::move(pixels), bytes);
}

bool CRMapView::Decode(const RasterMapEntry& entry, QImage* image) {
    // The file may have been replaced since the scan.
    if (!platform::IsRegularFile(platform::ToUtf8(entry.imagePath))) return false;
    QImageReader reader(QString::fromStdU16String(entry.imagePath));
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(false);
    reader.setAllocationLimit(kDecodeAllocationLimitMb);
    const CutJpegWatch cut;
    if (!reader.read(image) || cut.Seen() || image->width() != entry.width ||
        image->height() != entry.height) {
        return false;
    }
    // Drawn often, stretched: in a format the painter draws without converting it each time.
    image->convertTo(image->hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                              : QImage::Format_RGB32);
    return !image->isNull();
}
