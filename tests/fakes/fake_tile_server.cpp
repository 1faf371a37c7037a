#include "tests/fakes/fake_tile_server.h"

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QRegularExpression>

namespace {

const QRegularExpression kTilePath(QStringLiteral("^/(\\d+)/(\\d+)/(\\d+)\\.png$"));

QByteArray TilePng(int z, int x, int y) {
    QImage tile(256, 256, QImage::Format_RGB32);
    tile.fill(QColor::fromHsv((z * 40 + x * 7 + y * 13) % 360, 60, 230));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    tile.save(&buffer, "PNG");
    return png;
}

}  // namespace

FakeTileServer::FakeTileServer() {
    ServeWith([](const QString& path) {
        const QRegularExpressionMatch m = kTilePath.match(path);
        if (!m.hasMatch()) return Reply{};
        return Reply{true, "image/png",
                     TilePng(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt()),
                     "Cache-Control: public, max-age=86400\r\n"};
    });
}

QString FakeTileServer::TileUrl() const {
    return Url(QStringLiteral("/{z}/{x}/{y}.png"));
}

QStringList FakeTileServer::TileRequests() const {
    return Requests().filter(kTilePath);
}
