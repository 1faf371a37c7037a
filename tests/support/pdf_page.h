// The first page of a PDF file as pdftoppm (poppler) renders it: an outside judge of a printout.
#pragma once

#include <QImage>
#include <QString>
#include <string>

#include "tests/support/run_tool.h"

namespace testsupport {

// Null when the tool fails or the file holds no page.
inline QImage RenderPdfPage(const std::string& pdf, int dpi = 72) {
    const std::string prefix = pdf + ".page";
    if (RunTool({"pdftoppm", "-png", "-r", std::to_string(dpi), "-f", "1", "-l", "1", "-singlefile",
                 pdf, prefix}) != 0)
        return {};
    return QImage(QString::fromStdString(prefix + ".png"));
}

// How many pixels of the image lie within the tolerance of the colour in every channel.
inline int CountNear(const QImage& image, QRgb colour, int tolerance) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            count += std::abs(qRed(p) - qRed(colour)) <= tolerance &&
                     std::abs(qGreen(p) - qGreen(colour)) <= tolerance &&
                     std::abs(qBlue(p) - qBlue(colour)) <= tolerance;
        }
    }
    return count;
}

}  // namespace testsupport
