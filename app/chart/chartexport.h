#pragma once

// The chart on paper and in files: black on white, at the picture's width.
// A file is written through QSaveFile, so one written part-way is never left
// behind and one that stood there before stays as it was. Each throws
// std::runtime_error with the message for the user.

#include <QString>

class QPrinter;

namespace vitogram {

class ChartPicture;

// A PNG of twice the picture's pixels, so that it stays sharp when enlarged.
void SaveChartPng(const ChartPicture& picture, const QString& path);
// An SVG whose texts stay texts.
void SaveChartSvg(const ChartPicture& picture, const QString& path);
// The whole chart on one page, as wide as the page allows.
void PrintChart(const ChartPicture& picture, QPrinter* printer);

}  // namespace vitogram
