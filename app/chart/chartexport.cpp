#include "app/chart/chartexport.h"

#include <algorithm>
#include <stdexcept>

#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QSaveFile>
#include <QSvgGenerator>

#include "app/chart/chartpicture.h"

namespace vitogram {
namespace {

[[noreturn]] void FailToSave(const QString& path, const QString& reason) {
  throw std::runtime_error(
      (QStringLiteral("Не удалось сохранить диаграмму в «") + path + QStringLiteral("»: ") + reason)
          .toStdString());
}

void OpenForSaving(QSaveFile& file) {
  if (!file.open(QIODevice::WriteOnly)) FailToSave(file.fileName(), file.errorString());
}

void Commit(QSaveFile& file) {
  if (!file.commit()) FailToSave(file.fileName(), file.errorString());
}

}  // namespace

void SaveChartPng(const ChartPicture& picture, const QString& path) {
  // Twice the pixels, so that the picture stays sharp when enlarged.
  constexpr int kScale = 2;
  QImage image(QSize(picture.Width(), picture.Height()) * kScale, QImage::Format_RGB32);
  image.setDevicePixelRatio(kScale);
  image.fill(Qt::white);
  {
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    picture.Paint(painter, ChartColours::ForPaper());
  }
  QSaveFile file(path);
  OpenForSaving(file);
  if (!image.save(&file, "PNG")) FailToSave(path, file.errorString());
  Commit(file);
}

void SaveChartSvg(const ChartPicture& picture, const QString& path) {
  QSaveFile file(path);
  OpenForSaving(file);
  QSvgGenerator generator;
  generator.setOutputDevice(&file);
  generator.setSize(QSize(picture.Width(), picture.Height()));
  generator.setViewBox(QRect(0, 0, picture.Width(), picture.Height()));
  generator.setResolution(96);
  generator.setTitle(QStringLiteral("Диаграмма"));
  generator.setDescription(QStringLiteral("Съеденное за приём пищи в процентах дневной нормы"));
  QPainter painter;
  if (!painter.begin(&generator)) FailToSave(path, file.errorString());
  picture.Paint(painter, ChartColours::ForPaper());
  painter.end();
  Commit(file);
}

void PrintChart(const ChartPicture& picture, QPrinter* printer) {
  QPainter painter;
  if (!painter.begin(printer)) {
    throw std::runtime_error("Не удалось начать печать диаграммы.");
  }
  // The whole chart on one page, as wide as the page allows.
  const QRectF page = printer->pageRect(QPrinter::DevicePixel);
  const double scale = std::min(page.width() / picture.Width(), page.height() / picture.Height());
  painter.scale(scale, scale);
  painter.setRenderHint(QPainter::Antialiasing);
  picture.Paint(painter, ChartColours::ForPaper());
  painter.end();
}

}  // namespace vitogram
