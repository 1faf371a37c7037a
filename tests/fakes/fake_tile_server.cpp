/*
 * Answers tile requests through the handler it gives to its base server. The handler takes z, x
 * and y from the path, derives the ETag from them, and sends either a 304 or a PNG in the tile's
 * colour. Each answer is noted in one of two lists, while TileRequests filters the base's request
 * list and so holds both kinds.
 */
#include "tests/fakes/fake_tile_server.h"

#include <QBuffer>
#include <QColor>
#include <QHash>
#include <QImage>
#include <QRegularExpression>

namespace {

const QRegularExpression kTilePath(QStringLiteral("^/(\\d+)/(\\d+)/(\\d+)\\.png$"));

// Each colour's picture is encoded once a process: a map page asks for hundreds of tiles, and
// making and encoding each anew was a good part of what the tests' own process did meanwhile.
QByteArray TilePng(QRgb colour) {
    static QHash<QRgb, QByteArray> encoded;
    const auto known = encoded.constFind(colour);
    if (known != encoded.constEnd()) return *known;
    QImage tile(256, 256, QImage::Format_RGB32);
    tile.fill(colour);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    tile.save(&buffer, "PNG");
    encoded.insert(colour, png);
    return png;
}

QByteArray HeaderValue(const QList<QByteArray>& head, const QByteArray& name) {
    for (const QByteArray& line : head) {
        // The colon is part of the match, so a longer header name with the same beginning does not
        // pass. Trimming also removes the CR that splitting the head at LF leaves on the line.
        if (line.toLower().startsWith(name.toLower() + ":"))
            return line.mid(name.size() + 1).trimmed();
    }
    return {};
}

}  // namespace

QRgb FakeTileServer::TileColour(int z, int x, int y) {
    // The hue wraps at 360: z 10, x 5, y 3 give 400 + 35 + 39 = 474, so hue 114.
    return QColor::fromHsv((z * 40 + x * 7 + y * 13) % 360, 60, 230).rgb();
}

FakeTileServer::FakeTileServer() {
    ServeWith([this](const QString& path, const QList<QByteArray>& head) {
        const QRegularExpressionMatch m = kTilePath.match(path);
        if (!m.hasMatch()) return Reply{};
        const int z = m.captured(1).toInt(), x = m.captured(2).toInt(), y = m.captured(3).toInt();
        const QByteArray etag = QStringLiteral("\"%1-%2-%3\"").arg(z).arg(x).arg(y).toLatin1();
        const QByteArray headers = m_cacheHeaders + "ETag: " + etag + "\r\n";
        if (HeaderValue(head, "If-None-Match") == etag) {
            m_notModified << path;
            // The status text is what keeps the base server from turning this reply, whose found
            // is false, into its 404 page.
            return Reply{false, "image/png", {}, headers, "304 Not Modified"};
        }
        m_pictures << path;
        return Reply{true, "image/png", TilePng(TileColour(z, x, y)), headers, {}};
    });
}

QString FakeTileServer::TileUrl() const {
    return Url(QStringLiteral("/{z}/{x}/{y}.png"));
}

QStringList FakeTileServer::TileRequests() const {
    return Requests().filter(kTilePath);
}
